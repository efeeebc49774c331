/*
 * Answers the AI requests: handle() picks a route by path and method, and a chat turn passes its
 * gates in chatStream() before anything is streamed. Refusals come in two shapes: an HTTP error
 * status for a bad session, body, picture, suspension or level, and a 200 event stream holding one
 * error event for the age, guardian, busy and model-address cases. A turn let through is played
 * from the script by startTurn() or answered by an endpoint through startModelTurn(). Both keep
 * the student's id in m_activeUsers until the turn's finished signal, and chatStream() reads that
 * set before it starts either.
 */
#include "local_backend/services/ai_chat_host.h"

#include "local_backend/rpc/daily_streak.h"
#include "local_backend/server/log_categories.h"
#include "local_backend/server/response_stream.h"
#include "local_backend/rpc/question_bank_sql.h"
#include "local_backend/server/deferred_response.h"
#include "local_backend/services/ai_chat_context.h"
#include "local_backend/services/ai_model_stream.h"
#include "local_backend/services/ai_model_turn.h"

#include <QDebug>

namespace kelvra::backend {

namespace {

// Ends the media type of a data URL; the encoded bytes start right after it. sizeof counts the
// closing zero too, hence the - 1 where the length is needed.
constexpr char kDataUrlBase64[] = ";base64,";

// The code is left out when null. The members of extra are copied last, so one named like an
// earlier key replaces it.
HttpResponse aiRefusal(int status, const char *code, const QString &text, Json extra = Json::object())
{
    Json body = Json::object();
    if (code)
        body["code"] = code;
    body["error"] = text;
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body[it.key()] = it.value();
    return HttpResponse::json(status, body);
}

// Whether the pictures of a turn are data URLs within the caps; the refusal otherwise.
std::optional<HttpResponse> checkImages(const Json &images)
{
    // chatStream() passes null when the body has no "images", so a turn without pictures ends
    // here.
    if (images.is_null())
        return std::nullopt;
    if (!images.is_array())
        return aiRefusal(400, nullptr, QStringLiteral("As imagens enviadas são inválidas."));
    // The count is tested before the loop, so an overlong list is refused without copying its
    // pictures.
    if (images.size() > size_t(AiChatHost::kMaxImages))
        return aiRefusal(413, nullptr, QStringLiteral("Envie no máximo %1 imagens por mensagem.").arg(AiChatHost::kMaxImages));
    for (const Json &image : images) {
        // An entry that is not a string becomes an empty array, which fails the prefix test below
        // and gets the same 400 as a malformed URL.
        const QByteArray url = image.is_string() ? QByteArray::fromStdString(image.get<std::string>()) : QByteArray();
        const qsizetype comma = url.indexOf(kDataUrlBase64);
        if (!url.startsWith("data:image/") || comma < 0)
            return aiRefusal(400, nullptr, QStringLiteral("As imagens enviadas são inválidas."));
        // Base64 carries 3 bytes in 4 characters, so the size is worked out without decoding:
        // 2796200 characters give 2097150 bytes and pass, four more give 2097153 and exceed the
        // 2097152 allowed.
        const qsizetype encoded = url.size() - comma - qsizetype(sizeof(kDataUrlBase64) - 1);
        if (encoded / 4 * 3 > AiChatHost::kMaxImageBytes)
            return aiRefusal(413, nullptr, QStringLiteral("Cada imagem pode ter no máximo 2 MB."));
    }
    return std::nullopt;
}

} // namespace

// The database, clock, keys and catalogue are held by reference and shared with the grading host,
// so they must outlive this object.
AiChatHost::AiChatHost(Database &db, const ServerClock &clock, const AccessKeys &keys, const ApiCatalogue &catalogue,
                       QObject *parent)
    : QObject(parent), m_db(db), m_clock(clock), m_keys(keys), m_catalogue(catalogue), m_analysis(db, clock, keys)
{
}

// The timers are kept as a bare pointer and not owned: they must stay alive as long as turns,
// gradings or checks can start.
void AiChatHost::setModel(AiModelEndpoint endpoint, bool fromClient, AiModelLimits limits, TimerSource *timers)
{
    m_model = std::move(endpoint);
    m_modelFromClient = fromClient;
    m_limits = limits;
    m_modelTimers = timers;
}

// There are three outcomes: an endpoint; none with *problem untouched, meaning no model is set;
// none with *problem filled. Callers therefore pass an empty string and test it before the result,
// or a mistyped address would pass for "no model" and be answered by the script.
std::optional<AiModelEndpoint> AiChatHost::modelFor(const HttpRequest &request, QString *problem)
{
    // Once the address header is there, the operator's endpoint is no fallback: a bad address is
    // reported and the request is not sent to a model the student did not name.
    if (m_modelFromClient && request.hasHeader(kModelUrlHeader)) {
        const QString url = QString::fromUtf8(request.header(kModelUrlHeader)).trimmed();
        const QString name = QString::fromUtf8(request.header(kModelNameHeader)).trimmed();
        if (const QString why = AiModelEndpoint::problemWith(url, name); !why.isEmpty()) {
            *problem = why;
            return std::nullopt;
        }
        return AiModelEndpoint{QUrl(url), name, request.header(kModelKeyHeader).trimmed()};
    }
    if (m_model.isSet())
        return m_model;
    return std::nullopt;
}

// A known path with the wrong method gets 405, an unknown path 404.
HttpResponse AiChatHost::handle(const HttpRequest &request, const QString &subPath)
{
    if (subPath == QLatin1String("ai/chat/stream")) {
        if (request.method != "POST")
            return serviceError(405, QStringLiteral("Método não permitido."));
        return chatStream(request);
    }
    if (subPath == QLatin1String("ai/settings")) {
        if (request.method != "GET" && request.method != "PUT")
            return serviceError(405, QStringLiteral("Método não permitido."));
        return settingsRoute(request);
    }
    if (subPath == QLatin1String("ai/questions/create")) {
        if (request.method != "POST")
            return serviceError(405, QStringLiteral("Método não permitido."));
        return createSimulation(request);
    }
    if (subPath == QLatin1String("ai/questions/analyze")) {
        if (request.method != "POST")
            return serviceError(405, QStringLiteral("Método não permitido."));
        QString problem;
        const auto model = modelFor(request, &problem);
        if (!problem.isEmpty())
            return aiRefusal(400, "model_invalid", problem);
        TimerSource &timers = m_modelTimers ? *m_modelTimers : TimerSource::system();
        // The active set is lent by address, so the grading can keep to the same one-at-a-time
        // rule as the chat turns. Without a model, none is passed and the set is not lent.
        return m_analysis.analyze(request, model ? QuestionAnalysisHost::ModelRun{*model, m_limits, &timers, &m_activeUsers}
                                                 : std::optional<QuestionAnalysisHost::ModelRun>());
    }
    if (subPath == QLatin1String("ai/model/check")) {
        if (request.method != "POST")
            return serviceError(405, QStringLiteral("Método não permitido."));
        return checkModel(request);
    }
    return serviceError(404, QStringLiteral("Recurso não encontrado."));
}

// The session comes first because each later gate needs the caller. The body and pictures are
// checked before any procedure or table is asked.
HttpResponse AiChatHost::chatStream(const HttpRequest &request)
{
    const auto bearer = m_keys.bearer(request, m_clock.now());
    if (bearer.state != AccessKeys::BearerState::User)
        return aiRefusal(401, nullptr, QStringLiteral("Sessão inválida ou expirada. Entre de novo."));
    const Caller &caller = bearer.caller;

    const auto body = parseJson(request.body);
    if (!body || !body->is_object())
        return aiRefusal(400, nullptr, QStringLiteral("Pedido inválido."));
    const QString message = readString(*body, "message").trimmed();
    if (message.isEmpty())
        return aiRefusal(400, nullptr, QStringLiteral("Escreva uma mensagem."));
    const Json images = body->contains("images") ? body->at("images") : Json(nullptr);
    if (auto refused = checkImages(images))
        return *refused;

    if (readBool(callAs(caller, QStringLiteral("me_account_status")), "suspended"))
        return aiRefusal(403, "account_suspended", QStringLiteral("Sua conta está suspensa."));
    const auto profile = m_db.one(QStringLiteral("SELECT level, xp FROM user_profiles WHERE user_id = ?"), {caller.userId});
    // The higher of the stored level and the one the XP has earned counts, so a stored level that
    // lags behind does not lock the student out. A caller with no profile row counts as level 1
    // and is refused.
    const int level = profile ? std::max(int(readInt(*profile, "level", 1)), levelForXp(readInt(*profile, "xp"))) : 1;
    if (level < kRequiredLevel)
        return aiRefusal(403, "level_required", QStringLiteral("A Kelvra AI abre no nível %1.").arg(kRequiredLevel),
                       Json{{"requiredLevel", kRequiredLevel}});

    // The empty user id means this stream holds no slot.
    if (const auto [code, text] = inBodyRefusal(caller); !code.isEmpty())
        return startTurn({}, aiChatRefusal(code, text));
    // The id must stay empty here above all: with it, the end of this short refusal would remove
    // the student from the set while the first turn is still running.
    if (m_activeUsers.contains(caller.userId))
        return startTurn({}, aiChatRefusal(QStringLiteral("too_many_active_turns"),
                                           QStringLiteral("Você já tem respostas em andamento. Espere elas terminarem.")));
    QString problem;
    const auto model = modelFor(request, &problem);
    if (!problem.isEmpty())
        return startTurn({}, aiChatRefusal(QStringLiteral("model_invalid"), problem));
    // The context is gathered after the last gate, so a refused turn does not read it.
    AiTurnInput input = readAiTurnInput(m_db, m_clock.now(), caller.userId, *body, userConfigOf(caller.userId),
                                        figuresBase(m_baseUrl));
    if (model)
        return startModelTurn(caller.userId, *model, std::move(input));
    return startTurn(caller.userId, aiChatScript(input));
}

std::pair<QString, QString> AiChatHost::inBodyRefusal(const Caller &caller)
{
    // Age goes before the guardian's controls, so a student refused on both counts is told the age
    // reason.
    if (readString(callAs(caller, QStringLiteral("fn_my_age_bracket")), "bracket") == QLatin1String("under_14"))
        return {QStringLiteral("age_restricted"), QStringLiteral("A Kelvra AI está disponível a partir dos 14 anos.")};
    // The guardian's controls, as the application reads them; none applied means allowed.
    const Json controls = readObject(callAs(caller, QStringLiteral("me_guardian_status")), "controls");
    if (!controls.empty() && !readBool(controls, "ai"))
        return {QStringLiteral("guardian_blocked"), QStringLiteral("Seu responsável desativou a Kelvra AI para você.")};
    return {};
}

// A procedure of the backend run as the caller; an object, empty when it is missing or
// refuses.
Json AiChatHost::callAs(const Caller &caller, const QString &procedure)
{
    const auto reply = callWith(caller, procedure, Json::object());
    return reply && reply->is_object() ? *reply : Json::object();
}

std::optional<Json> AiChatHost::callWith(const Caller &caller, const QString &procedure, const Json &params, QString *error)
{
    const ProcedureSpec *spec = m_catalogue.procedure(procedure);
    if (!spec) {
        if (error)
            *error = QStringLiteral("missing procedure");
        return std::nullopt;
    }
    RpcCall call{procedure, params, caller, m_db, m_clock.now(), QUrl(), QString()};
    // A handler refuses by throwing. Caught here, the refusal becomes "none" with its text in
    // *error; otherwise it would leave through the route that made the call.
    try {
        return spec->handler(call);
    } catch (const std::exception &e) {
        qCWarning(lcBackend) << "⚠️ backend: AI host could not run" << procedure << e.what();
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

// userId: the student whose one turn this is; empty for a refusal, which holds no slot.
HttpResponse AiChatHost::startTurn(const QString &userId, QList<AiTurnStep> steps)
{
    HttpResponse response;
    response.status = 200;
    response.setHeader("Content-Type", "text/event-stream; charset=utf-8");
    response.setHeader("Cache-Control", "no-cache");
    // The stream is shared because the turn goes on writing to it after this function has returned
    // the response.
    response.stream = std::make_shared<ResponseStream>();
    auto *turn = new AiChatTurn(response.stream, std::move(steps), m_timings, this);
    // The id goes in and the signal is connected before start(), so even a turn that finishes
    // inside start() frees its slot.
    if (!userId.isEmpty())
        m_activeUsers.insert(userId);
    connect(turn, &AiChatTurn::finished, this, [this, turn, userId] {
        if (!userId.isEmpty())
            m_activeUsers.remove(userId);
        // Deletion is put off to the event loop, as this code runs inside a signal of the turn
        // itself.
        turn->deleteLater();
    });
    turn->start();
    return response;
}

// Unlike startTurn(), this takes the slot without testing the id, so it must be called with a real
// student who has passed the gates.
HttpResponse AiChatHost::startModelTurn(const QString &userId, const AiModelEndpoint &endpoint, AiTurnInput input)
{
    HttpResponse response;
    response.status = 200;
    response.setHeader("Content-Type", "text/event-stream; charset=utf-8");
    response.setHeader("Cache-Control", "no-cache");
    response.stream = std::make_shared<ResponseStream>();
    TimerSource &timers = m_modelTimers ? *m_modelTimers : TimerSource::system();
    auto *turn = new AiModelTurn(response.stream, endpoint, std::move(input), m_limits, m_timings.pingMs, timers, this);
    m_activeUsers.insert(userId);
    connect(turn, &AiModelTurn::finished, this, [this, turn, userId] {
        m_activeUsers.remove(userId);
        turn->deleteLater();
    });
    turn->start();
    return response;
}

// {"ok": true, "message"} once the endpoint streamed a first piece of a tiny reply, else
// {"ok": false, "message"} with the reason, in Portuguese. Nothing of the student's goes.
HttpResponse AiChatHost::checkModel(const HttpRequest &request)
{
    const auto bearer = m_keys.bearer(request, m_clock.now());
    if (bearer.state != AccessKeys::BearerState::User)
        return aiRefusal(401, nullptr, QStringLiteral("Sessão inválida ou expirada. Entre de novo."));
    QString problem;
    const auto model = modelFor(request, &problem);
    // A wrong or missing configuration is a result of the check, so it comes as 200 with "ok"
    // false and not as an error status.
    if (!problem.isEmpty())
        return HttpResponse::json(200, Json{{"ok", false}, {"message", problem}});
    if (!model)
        return HttpResponse::json(200, Json{{"ok", false}, {"message", "Nenhum modelo configurado: a Kelvra AI usa as respostas prontas."}});
    HttpResponse response;
    response.deferred = std::make_shared<DeferredResponse>();
    TimerSource &timers = m_modelTimers ? *m_modelTimers : TimerSource::system();
    const Json messages = Json::array({Json{{"role", "user"}, {"content", "Responda apenas: ok"}}});
    auto *probe = new AiModelStream(*model, messages, 8, m_limits.silenceMs, timers, this);
    // The callbacks hold the reply weakly: if the response is dropped before the model speaks,
    // lock() gives null and there is just the probe to clean up.
    std::weak_ptr<DeferredResponse> weak = response.deferred;
    const QString name = model->model;
    const auto answer = [probe, weak, name](bool ok, const QString &message) {
        if (const auto deferred = weak.lock())
            deferred->resolve(HttpResponse::json(200, Json{{"ok", ok}, {"message", message}}));
        // One piece is proof enough, so the rest of the reply is cut off. The probe is deleted
        // later because this runs inside one of its own signals.
        probe->abort();
        probe->deleteLater();
    };
    connect(probe, &AiModelStream::piece, this, [answer, name] {
        answer(true, QStringLiteral("O modelo %1 respondeu.").arg(name));
    });
    // A stream that completes without having sent a piece also counts as an answer; other endings
    // give the probe's reason.
    connect(probe, &AiModelStream::ended, this, [probe, answer, name](AiModelStream::End end) {
        if (end == AiModelStream::End::complete)
            answer(true, QStringLiteral("O modelo %1 respondeu.").arg(name));
        else
            answer(false, probe->failureText(end));
    });
    // The probe is the connection's context, so the connection goes with it and a client that
    // leaves late cannot reach a deleted probe.
    connect(response.deferred.get(), &DeferredResponse::clientGone, probe, [probe] {
        probe->abort();
        probe->deleteLater();
    });
    probe->start();
    return response;
}

} // namespace kelvra::backend

#include "moc_ai_chat_host.cpp"
