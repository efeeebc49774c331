/*
 * Talks to the AI host over HTTP: short JSON calls come back as coroutine results, and a chat turn
 * comes back as a generator of typed events. The settings calls and the model check go through
 * sendJson, which turns any failure into none, while creating a simulation posts on its own and
 * reports failures as exceptions. streamMessage builds the payload, opens one HttpStream, joins
 * its lines into blocks and parses each block into an event. cancelStream and the running
 * generator meet in a shared StreamState. The settings calls also refresh one process-wide
 * configuration, which a sign-out step empties.
 */
#include "features/screens/ai/services/ai_chat_service.h"

#include "core/app/log_categories.h"
#include "core/app/service_addresses.h"
#include "core/services/account_status_service.h"
#include "core/services/ai_model_choice.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "platform/net/http_stream.h"
#include "platform/net/sse_block_assembler.h"

#include <QDebug>
#include <QHostAddress>

namespace kelvra {

namespace {

// The constant exists for its initializer: the sign-out step is registered while the statics are
// set up, so it works even if no AiChatService was ever made. It drops both the cached
// configuration and the held model key, so neither passes to the next user.
const bool kAiChatConfigResetRegistered = AccountDataResets::addSignedOutReset(
    SignedOutStep::aiChatConfig, "AiChatService", [](QString) -> QCoro::Task<> {
        AiChatService::cachedUserConfig().reset();
        AiModelChoice::instance().forgetHeldKey();
        co_return;
    });

// Plain ASCII, so errorMessageOf can read it with fromLatin1; the accented texts in this class
// need fromUtf8.
constexpr char kStreamFailed[] = "Falha ao iniciar o streaming";

// The first n UTF-16 units, never ending on the first half of a surrogate pair.
QString cutUnits(const QString &text, qsizetype n)
{
    if (text.size() <= n)
        return text;
    QString cut = text.left(n);
    // With n = 1024 and a pair in units 1024 and 1025, the cut would end on half a character;
    // dropping that half gives 1023 units.
    if (!cut.isEmpty() && cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// The object of an answer body; an empty body counts as {}; none when it is not an object.
std::optional<Json> answerObject(const QByteArray &body)
{
    // A success without a body therefore reaches the callers as an object with no fields, not as a
    // failure.
    if (body.trimmed().isEmpty())
        return Json::object();
    auto parsed = parseJson(body);
    // Arrays, strings and numbers are refused here, so callers can look up fields without checking
    // the type again.
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    return parsed;
}

} // namespace

// The open stream of an instance, shared with the streams it started so that either may
// go first.
struct AiChatService::StreamState {
    // Raised by cancelStream and lowered when a new turn starts; the generator tests it after its
    // waits.
    bool cancelled = false;
    // Null while no stream is open, including the time a turn still waits for its model headers.
    std::shared_ptr<net::HttpStream> current;
};

AiChatService::AiChatService() : AiChatService(Options{}) {}

AiChatService::AiChatService(Options options) : m_options(std::move(options)), m_stream(std::make_shared<StreamState>())
{
    // The timeouts come from m_options because options has already been moved from when the body
    // runs.
    net::HttpClientOptions http;
    http.defaultHeaders = {{"Content-Type", "application/json"}};
    http.connectTimeout = m_options.connectTimeout;
    http.receiveTimeout = m_options.receiveTimeout;
    m_client = std::make_unique<net::HttpClient>(std::move(http));
}

// A generator that has already started may outlive the service. It holds its own share of the
// state, finds cancelled raised there when it resumes, and ends before it touches a member again.
AiChatService::~AiChatService()
{
    cancelStream();
}

std::optional<AiUserConfig> &AiChatService::cachedUserConfig()
{
    // Built on the first call, so the order in which other statics are set up does not matter.
    static std::optional<AiUserConfig> cached;
    return cached;
}

// Plain http passes for "localhost" and for literal loopback addresses such as 127.0.0.1. Any
// other host name does not parse as an address, so it is refused without a name lookup.
bool AiChatService::acceptableBase(const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty())
        return false;
    if (base.scheme() == QLatin1String("https"))
        return true;
    const QString host = base.host();
    return base.scheme() == QLatin1String("http") && (host == QLatin1String("localhost") || QHostAddress(host).isLoopback());
}

// Returns an empty URL when the base is not acceptable, which callers must test before sending.
// The paths start with a slash, so the base loses its trailing one: a base path of "/api/" gives
// "/api/ai/settings" rather than a doubled slash.
QUrl AiChatService::endpoint(const char *path) const
{
    const QUrl base = m_options.baseUrl.isEmpty() ? ServiceAddresses::fromBuild().aiUrl : m_options.baseUrl;
    if (!acceptableBase(base))
        return {};
    return QUrl(base.toString(QUrl::StripTrailingSlash) + QLatin1String(path));
}

// An empty string means nobody is signed in, and each caller stops on it before building a
// request. The token function from the options wins over the session, and the backend client is
// only asked for once it is initialized.
QString AiChatService::accessToken() const
{
    if (m_options.token)
        return m_options.token();
    if (!SupabaseBackend::isInitialized())
        return {};
    auto *auth = SupabaseBackend::client().auth();
    if (!auth)
        return {};
    const auto session = auth->currentSession();
    return session ? session->accessToken : QString();
}

// Gives none for an unusable address, a failed reply or a body that is not an object. Any verb
// other than GET and PUT is sent as POST, and a GET ignores the body. status is left untouched
// when no request was made, so the caller has to initialize it.
QCoro::Task<std::optional<Json>> AiChatService::sendJson(QByteArray verb, const char *path, QString token, QByteArray body,
                                                         int *status, QList<net::Header> extraHeaders)
{
    const QUrl url = endpoint(path);
    if (url.isEmpty())
        co_return std::nullopt;
    net::GetRequest request;
    request.url = url;
    request.headers = {{"Authorization", "Bearer " + token.toUtf8()}};
    request.headers.append(extraHeaders);
    // The request carries the bearer token, and from checkModel also the model headers, so
    // redirects must stay on the same origin.
    request.sameOriginRedirectsOnly = true;
    net::NetReply reply;
    if (verb == "GET")
        reply = co_await m_client->get(std::move(request));
    else if (verb == "PUT")
        reply = co_await m_client->put(std::move(request), std::move(body));
    else
        reply = co_await m_client->post(std::move(request), std::move(body));
    // Written before the reply is judged, so a caller that gets none can still tell one refusal
    // from another, as saveSettings does with 403.
    if (status)
        *status = reply.status;
    if (!reply.ok()) {
        qCWarning(lcAiChat) << "⚠️ AI:" << path << "failed with status" << reply.status;
        co_return std::nullopt;
    }
    co_return answerObject(reply.body);
}

// The endpoint and key travel only in the headers made by headersFor; the body is an empty object.
// Every failure becomes ok = false with a text to show, so the caller needs no separate error
// path.
QCoro::Task<AiModelCheck> AiChatService::checkModel(AiModelEndpointChoice choice, QByteArray key)
{
    const QString token = accessToken();
    if (token.isEmpty())
        co_return AiModelCheck{false, QString::fromUtf8(kNotSignedIn)};
    const QList<net::Header> headers = AiModelChoice::headersFor(choice, key);
    const auto answer = co_await sendJson("POST", "/ai/model/check", token, QByteArrayLiteral("{}"), nullptr, headers);
    if (!answer)
        co_return AiModelCheck{false, QStringLiteral("Não foi possível testar agora. Tente de novo.")};
    const QString message = readString(*answer, "message");
    co_return AiModelCheck{readBool(*answer, "ok"), message.isEmpty() ? QStringLiteral("Sem resposta do teste.") : message};
}

QCoro::Task<std::optional<AiSettings>> AiChatService::fetchSettings()
{
    const QString token = accessToken();
    if (token.isEmpty())
        co_return std::nullopt;
    const auto answer = co_await sendJson("GET", "/ai/settings", token, QByteArray());
    if (!answer)
        co_return std::nullopt;
    try {
        AiSettings settings = AiSettings::fromJson(*answer);
        // Settings that carry no user configuration leave the cached one as it was.
        if (settings.userConfig)
            cachedUserConfig() = settings.userConfig;
        co_return settings;
    } catch (const std::exception &e) {
        qCWarning(lcAiChat) << "⚠️ AI: the settings do not read:" << e.what();
        co_return std::nullopt;
    }
}

QCoro::Task<AiConfigSaveResult> AiChatService::saveSettings(AiUserConfig config)
{
    const QString token = accessToken();
    if (token.isEmpty())
        co_return AiConfigSaveResult{};
    int status = 0;
    const QByteArray body = toJsonBytes(config.toJson());
    const auto answer = co_await sendJson("PUT", "/ai/settings", token, body, &status);
    // Only a 403 raises the second field of the result; a missing token or any other failure
    // leaves it false.
    if (!answer)
        co_return AiConfigSaveResult{std::nullopt, status == 403};
    try {
        // The host may answer without "userConfig", or with no body at all; the configuration just
        // sent then counts as the saved one. The cache is written after parsing, so an answer that
        // does not read leaves the old value in place.
        AiUserConfig saved = config;
        if (const Json *given = airecord::object(*answer, "userConfig"))
            saved = AiUserConfig::fromJson(*given);
        cachedUserConfig() = saved;
        co_return AiConfigSaveResult{saved, false};
    } catch (const std::exception &e) {
        qCWarning(lcAiChat) << "⚠️ AI: the saved settings do not read:" << e.what();
        co_return AiConfigSaveResult{};
    }
}

QCoro::Task<std::optional<AiUserConfig>> AiChatService::grantPermission(QString key, bool revoke)
{
    const QString token = accessToken();
    if (token.isEmpty())
        co_return std::nullopt;
    Json request = Json::object();
    // The same address as saveSettings, but with a single field: key "x" sends {"grantPermission":
    // "x"}, or {"revokePermission": "x"} when revoke is set.
    request[revoke ? "revokePermission" : "grantPermission"] = key;
    const QByteArray body = toJsonBytes(request);
    const auto answer = co_await sendJson("PUT", "/ai/settings", token, body);
    if (!answer)
        co_return std::nullopt;
    try {
        const Json *given = airecord::object(*answer, "userConfig");
        // Unlike saveSettings there is nothing to fall back on, since the request held only a key
        // and not a whole configuration.
        if (!given)
            co_return std::nullopt;
        AiUserConfig config = AiUserConfig::fromJson(*given);
        cachedUserConfig() = config;
        co_return config;
    } catch (const std::exception &e) {
        qCWarning(lcAiChat) << "⚠️ AI: the permission answer does not read:" << e.what();
        co_return std::nullopt;
    }
}

// Reports failure by throwing: AiChatException for a missing token, a bad address, a refused
// request or an answer without "created", and AiRecordError for an answer that is not an object.
// It does not use sendJson because that discards the body of a failed reply, which holds the
// host's error text.
QCoro::Task<SimulationCreateResult> AiChatService::createSimulation(SimulationDraft draft)
{
    const QString token = accessToken();
    if (token.isEmpty())
        throw AiChatException(QString::fromUtf8(kNotSignedIn));
    const QUrl url = endpoint("/ai/questions/create");
    if (url.isEmpty())
        throw AiChatException(QStringLiteral("Endereço do serviço de IA inválido."));
    net::GetRequest request;
    request.url = url;
    request.headers = {{"Authorization", "Bearer " + token.toUtf8()}};
    request.sameOriginRedirectsOnly = true;
    const Json payload{{"simulationDraft", draft.toJson()}};
    QByteArray body = toJsonBytes(payload);
    const net::NetReply reply = co_await m_client->post(std::move(request), std::move(body));
    if (!reply.ok()) {
        // The host's own text when it gave one.
        QString message = QStringLiteral("Não foi possível criar o simulado.");
        // Only an answer of 400 or more may replace the general text. A 422 with {"error": "x"}
        // shows "x"; a blank error or a body that is not an object keeps the general one.
        if (const auto object = answerObject(reply.body); object && reply.status >= 400) {
            if (const QString given = readString(*object, "error").trimmed(); !given.isEmpty())
                message = given;
        }
        qCWarning(lcAiChat) << "⚠️ AI: creating a simulation failed with status" << reply.status;
        throw AiChatException(message, reply.status);
    }
    Json answer = Json::object();
    // An empty body stays {} and is refused below for lacking "created".
    if (!reply.body.trimmed().isEmpty()) {
        auto parsed = parseJson(reply.body);
        if (!parsed || !parsed->is_object())
            throw AiRecordError("the creation answer is not an object");
        answer = std::move(*parsed);
    }
    const Json *created = airecord::object(answer, "created");
    if (!created)
        throw AiChatException(QStringLiteral("Resposta inválida do servidor"));
    co_return SimulationCreateResult{airecord::text(*created, "id", {})};
}

// The flag goes up before cancel() is called, so a generator woken by it already finds itself
// silenced. It is raised even with no stream open, which is what stops a turn still waiting for
// its model headers. The local pointer keeps the stream alive during the call.
void AiChatService::cancelStream()
{
    m_stream->cancelled = true;
    if (auto current = std::move(m_stream->current)) {
        m_stream->current.reset();
        current->cancel();
    }
}

// "message", "history" and "aiConfig" are always present; the other fields are left out when they
// have nothing to say, rather than sent empty.
Json AiChatService::buildPayload(const AiChatTurnInput &in)
{
    Json payload = Json::object();
    payload["message"] = in.message;
    Json history = Json::array();
    for (const ChatMessage &m : in.history)
        history.push_back(m.toHistoryJson());
    payload["history"] = std::move(history);
    // Keeps the beginning of the log, at most kFlLogLimit units.
    if (in.flLog && !in.flLog->isEmpty())
        payload["flLog"] = cutUnits(*in.flLog, kFlLogLimit);
    if (in.sessionSummary) {
        if (const QString summary = in.sessionSummary->trimmed(); !summary.isEmpty())
            payload["sessionSummary"] = summary;
    }
    if (in.appContext.is_object() && !in.appContext.empty())
        payload["appContext"] = in.appContext;
    if (!in.images.isEmpty()) {
        Json images = Json::array();
        // Each image becomes a data URL: the bytes "abc" with type image/png give
        // "data:image/png;base64,YWJj".
        for (const PickedCompressedImage &image : in.images)
            images.push_back(QString(QStringLiteral("data:") + image.mimeType + QStringLiteral(";base64,")
                                     + QString::fromLatin1(image.bytes.toBase64())));
        payload["images"] = std::move(images);
    }
    if (!in.questionAttachments.isEmpty()) {
        Json attachments = Json::array();
        for (const AiQuestionAttachment &a : in.questionAttachments)
            attachments.push_back(a.toRequestJson());
        payload["questionAttachments"] = std::move(attachments);
    }
    Json config = in.config.toJson();
    // Set after toJson, so the quality chosen for this turn wins over one the configuration may
    // carry.
    config["quality"] = in.quality;
    payload["aiConfig"] = std::move(config);
    return payload;
}

std::optional<AiChatStreamEvent> AiChatService::parseStreamEvent(const std::optional<QString> &name, const QString &data)
{
    // "[DONE]" has to be caught before parsing: it is not valid JSON and would otherwise raise and
    // fail the turn.
    if (!name || data.isEmpty() || data == QLatin1String("[DONE]"))
        return std::nullopt;
    const auto parsed = parseJson(data);
    if (!parsed)
        throw std::runtime_error("an event's data is not JSON");
    const Json &object = *parsed;
    // Valid JSON that is not an object is skipped, as is an unknown event name at the end; only
    // data that does not parse or a record that does not read raises.
    if (!object.is_object())
        return std::nullopt;
    using namespace airecord;
    if (*name == QLatin1String("status"))
        return AiChatStatusEvent{{text(object, "key", {}), text(object, "label", QStringLiteral("Analisando seu contexto"))}};
    if (*name == QLatin1String("delta"))
        return AiChatDeltaEvent{text(object, "text", {})};
    if (*name == QLatin1String("title")) {
        const QString title = text(object, "title", {}).trimmed();
        if (title.isEmpty())
            return std::nullopt;
        return AiChatTitleEvent{title};
    }
    if (*name == QLatin1String("reset"))
        return AiChatResetEvent{};
    if (*name == QLatin1String("complete"))
        return AiChatCompleteEvent{AiChatResponse::fromJson(object)};
    // The code decides the outcome: too many turns keeps the host's text if there is one, the age
    // limit always shows the text here, and a missing level becomes its own event type. With
    // "requiredLevel": 7 that event carries 7, and without the field it carries 5.
    if (*name == QLatin1String("error")) {
        const QString code = readString(object, "code");
        const auto error = text(object, "error");
        if (code == QLatin1String("too_many_active_turns"))
            return AiChatErrorEvent{error.value_or(QStringLiteral("Você já tem respostas em andamento. Espere elas terminarem."))};
        if (code == QLatin1String("age_restricted"))
            return AiChatErrorEvent{QStringLiteral("A Kelvra AI está disponível a partir dos 14 anos.")};
        if (code == QLatin1String("level_required"))
            return AiLevelRequiredEvent{int(number(object, "requiredLevel").value_or(5))};
        return AiChatErrorEvent{error.value_or(QStringLiteral("Erro ao gerar resposta"))};
    }
    return std::nullopt;
}

// A JSON object gives its "error" text, or the general text if that is blank. Any other body is
// shown as it came, so "Bad gateway" stays "Bad gateway", and an empty one gives the general text.
QString AiChatService::errorMessageOf(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    const auto parsed = parseJson(body);
    if (parsed && parsed->is_object()) {
        const QString error = readString(*parsed, "error").trimmed();
        return error.isEmpty() ? QString::fromLatin1(kStreamFailed) : error;
    }
    return text.isEmpty() ? QString::fromLatin1(kStreamFailed) : text;
}

// Transport and parsing failures arrive as a last error event instead of an exception, while a
// cancelled turn ends with no event. Every wait and every yield is a point where a cancel can come
// in, hence the repeated silenced() checks.
QCoro::AsyncGenerator<AiChatStreamEvent> AiChatService::streamMessage(AiChatTurnInput input)
{
    const QString token = accessToken();
    if (token.isEmpty()) {
        AiChatStreamEvent refused = AiChatErrorEvent{QString::fromUtf8(kNotSignedIn)};
        co_yield refused;
        co_return;
    }
    // The order matters: cancelStream raises the shared flag, so it must be lowered afterwards or
    // the new turn would silence itself.
    cancelStream();
    const std::shared_ptr<StreamState> state = m_stream;
    state->cancelled = false;
    // The student's own model, named to the embedded backend (its key read once).
    const QList<net::Header> model = co_await AiModelChoice::instance().requestHeaders();
    // A cancel during the wait above found no current stream to stop, so the flag is its only
    // trace.
    if (state->cancelled)
        co_return;

    net::StreamRequest request;
    request.url = endpoint("/ai/chat/stream");
    request.headers = {{"Authorization", "Bearer " + token.toUtf8()},
                       {"Content-Type", "application/json"},
                       {"Accept", "text/event-stream"}};
    request.headers.append(model);
    request.body = toJsonBytes(buildPayload(input));
    request.headTimeout = m_options.headTimeout;
    request.idleTimeout = m_options.idleTimeout;
    const auto stream = std::make_shared<net::HttpStream>(std::move(request));
    // Published before open(), so cancelStream can also reach a stream that is still connecting.
    state->current = stream;

    // On every way out: this stream's client is closed, and forgotten as the current one
    // only while it still is.
    struct Cleanup {
        std::shared_ptr<StreamState> state;
        std::shared_ptr<net::HttpStream> stream;
        // Also runs when the caller drops the generator at a yield, since destroying the coroutine
        // destroys its locals. The comparison keeps an older turn from clearing the stream a newer
        // one has put in current.
        ~Cleanup()
        {
            if (state->current == stream)
                state->current.reset();
            stream->cancel();
        }
    } cleanup{state, stream};
    // Two signs are needed: a newer turn lowers the shared flag again, while the older stream's
    // own error still says Cancelled.
    const auto silenced = [&state, &stream] { return state->cancelled || stream->error() == net::StreamError::Cancelled; };

    std::optional<QString> failure;
    const bool opened = co_await stream->open();
    if (silenced())
        co_return;
    if (!opened) {
        failure = QString::fromUtf8(stream->error() == net::StreamError::HeadTimeout ? kTimedOut : kCouldNotTalk);
    } else if (stream->status() >= 400) {
        const QByteArray body = stream->errorBody();
        const auto parsed = parseJson(body);
        QString code;
        if (parsed && parsed->is_object())
            code = readString(*parsed, "code");
        // The suspension is reported to the account service as well as shown in the chat, because
        // it concerns more than this turn.
        if (stream->status() == 403 && code == QLatin1String("account_suspended")) {
            AccountStatusService::instance().onSuspendedResponse();
            failure = QStringLiteral("Sua conta está suspensa.");
        } else if (stream->status() == 403 && code == QLatin1String("level_required")) {
            std::optional<qint64> level;
            // A requiredLevel that does not read as a number falls back to 5 here; inside the
            // stream the same data would raise and fail the turn.
            try {
                level = airecord::number(*parsed, "requiredLevel");
            } catch (const std::exception &) {
                level.reset();
            }
            AiChatStreamEvent required = AiLevelRequiredEvent{int(level.value_or(5))};
            co_yield required;
            // Leaves at once, so no error event follows the level event.
            co_return;
        } else {
            qCWarning(lcAiChat) << "⚠️ AI: the chat stream was refused with status" << stream->status();
            failure = errorMessageOf(body);
        }
    } else {
        net::SseBlockAssembler assembler(net::SseFraming::compactJson());
        bool broken = false;
        QCORO_FOREACH(const QString &line, stream->lines()) {
            if (silenced())
                co_return;
            std::optional<AiChatStreamEvent> event;
            if (auto block = assembler.addLine(line)) {
                try {
                    event = parseStreamEvent(block->name, block->data);
                } catch (const std::exception &e) {
                    qCWarning(lcAiChat) << "⚠️ AI: a stream event does not read:" << e.what();
                    // A co_yield is not allowed inside a catch handler, so the flag carries the
                    // failure out and the error event is sent at the end.
                    broken = true;
                }
            }
            if (broken)
                break;
            if (event) {
                co_yield *event;
                // The consumer may have cancelled while it handled the event it was just given.
                if (silenced())
                    co_return;
            }
        }
        if (silenced())
            co_return;
        // Tested first, because the stream itself may report no error when only an event was
        // unreadable.
        if (broken) {
            failure = QString::fromUtf8(kCouldNotTalk);
        } else if (stream->error() == net::StreamError::IdleTimeout) {
            failure = QString::fromUtf8(kTimedOut);
        } else if (stream->error() != net::StreamError::None) {
            qCWarning(lcAiChat) << "⚠️ AI: the chat stream broke off:" << stream->errorText();
            failure = QString::fromUtf8(kCouldNotTalk);
        } else {
            std::optional<AiChatStreamEvent> last;
            try {
                // A final block can still be waiting in the assembler when the lines run out. It
                // is used only after an end without error; what remains of a stream that broke off
                // is dropped.
                if (auto block = assembler.finish())
                    last = parseStreamEvent(block->name, block->data);
            } catch (const std::exception &e) {
                qCWarning(lcAiChat) << "⚠️ AI: a stream event does not read:" << e.what();
                failure = QString::fromUtf8(kCouldNotTalk);
            }
            if (last)
                co_yield *last;
        }
    }
    // The single place that sends a transport or parsing failure, so a turn gets at most one such
    // event, after everything already delivered.
    if (failure && !silenced()) {
        AiChatStreamEvent failed = AiChatErrorEvent{*failure};
        co_yield failed;
    }
}

} // namespace kelvra
