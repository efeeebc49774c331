/*
 * Grades a student's written answer, either at once by counting words shared with the official
 * solution or later from a language model's reply. The analyze method runs its checks in a fixed
 * order, each with its own refusal, then passes the text to gradeOf or gradeWithModel. Both ways
 * end in gradedReply, the one place here that records a grading and works out its XP, so a refused
 * or failed grading leaves no row behind. The model way returns a response whose deferred part a
 * signal handler resolves later, while a shared set of user ids marks who has a request running.
 */
#include "local_backend/services/question_analysis_host.h"

#include "local_backend/server/server_clock.h"
#include "local_backend/rpc/daily_streak.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/deferred_response.h"
#include "local_backend/server/log_categories.h"
#include "local_backend/services/ai_model_prompt.h"
#include "local_backend/services/ai_model_stream.h"

#include <QRegularExpression>
#include <QSet>
#include <variant>

namespace kelvra::backend {

namespace {
// Compared exactly with the type the client names, so "image/JPEG" or "image/jpg" is refused. The
// picture's bytes are not checked against the type.
const QSet<QString> kGradedMimeTypes{QStringLiteral("image/jpeg"), QStringLiteral("image/png"), QStringLiteral("image/webp"),
                                     QStringLiteral("image/heic")};

// A null code leaves "code" out of the body, for refusals that have only a text to show. The extra
// fields are copied last, so one named "code" or "error" would replace the value set before it.
HttpResponse analysisRefusal(int status, const char *code, const QString &text, Json extra = Json::object())
{
    Json body = Json::object();
    if (code)
        body["code"] = code;
    body["error"] = text;
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body[it.key()] = it.value();
    return HttpResponse::json(status, body);
}

// The words of a text that carry meaning: letters only, four or more, lower case.
QSet<QString> gradedTerms(const QString &text)
{
    // Digits, symbols and short words split the text and are dropped: "Soma dos ângulos: 180"
    // gives {"soma", "ângulos"}. The result is a set, so repeating a word gains nothing.
    static const QRegularExpression word(QStringLiteral(R"(\p{L}{4,})"));
    QSet<QString> out;
    for (auto it = word.globalMatch(text.toLower()); it.hasNext();)
        out.insert(it.next().captured());
    return out;
}

// The pictures as sent, or the refusal: at most four, known types, standard Base64.
std::variant<int, HttpResponse> countedImages(const Json &body)
{
    // A missing field, null and an empty list all count as zero pictures. Whether zero is
    // acceptable is left to analyze, which also knows if there is text.
    const auto it = body.find("imageAttachments");
    if (it == body.end() || it->is_null())
        return 0;
    if (!it->is_array())
        return analysisRefusal(400, nullptr, QStringLiteral("As imagens enviadas são inválidas."));
    // The count is checked before the loop, so no more than four pictures are ever decoded for one
    // request.
    if (it->size() > size_t(QuestionAnalysisHost::kMaxImages))
        return analysisRefusal(413, nullptr,
                               QStringLiteral("Envie no máximo %1 imagens.").arg(QuestionAnalysisHost::kMaxImages));
    for (const Json &image : *it) {
        const QString mime = image.is_object() ? readString(image, "mimeType") : QString();
        const QByteArray data = image.is_object() ? readString(image, "data").toLatin1() : QByteArray();
        // Strict decoding fails on any character outside the Base64 alphabet, so a data URL with
        // its "data:image/png;base64," prefix is refused. An empty string decodes without error,
        // which is why emptiness is tested separately below.
        auto decoded = QByteArray::fromBase64Encoding(data, QByteArray::AbortOnBase64DecodingErrors);
        if (!kGradedMimeTypes.contains(mime) || !decoded || decoded.decoded.isEmpty())
            return analysisRefusal(400, nullptr, QStringLiteral("As imagens enviadas são inválidas."));
        if (decoded.decoded.size() > QuestionAnalysisHost::kMaxImageBytes)
            return analysisRefusal(413, nullptr, QStringLiteral("Cada imagem pode ter no máximo 1 MB."));
    }
    return int(it->size());
}

// Builds the fixed feedback of the word-count grading from the score and from what was sent. With
// a top score of 50 the praise for the main steps starts at 40 (40 * 10 = 50 * 8) and the kinder
// general line at 25. Integer products keep both limits exact.
Json analysisFeedback(int score, bool wrote, int images)
{
    Json good = Json::array();
    Json bad = Json::array();
    if (wrote)
        good.push_back("Você organizou a resolução por escrito.");
    if (images > 0)
        good.push_back("As fotos mostram o desenvolvimento à mão.");
    if (score * 10 >= QuestionAnalysisHost::kMaxScore * 8)
        good.push_back("Os passos principais do gabarito aparecem na sua resposta.");
    else
        bad.push_back("Alguns passos do gabarito oficial não aparecem na resposta.");
    if (!wrote)
        bad.push_back("Explique por escrito a ideia de cada passo.");
    return Json{{"good", good},
                {"bad", bad},
                {"general", score * 2 >= QuestionAnalysisHost::kMaxScore ? "Bom caminho: revise os detalhes e siga praticando."
                                                                         : "Compare sua resposta com o gabarito e tente de novo."}};
}
} // namespace

QuestionAnalysisHost::QuestionAnalysisHost(Database &db, const ServerClock &clock, const AccessKeys &keys)
    : m_db(db), m_clock(clock), m_keys(keys)
{
}

// Adds three capped parts, using integer division throughout. If the solution has 8 terms and the
// answer uses 5 of them in 130 characters with one photo, the grade is 30 * 5 / 8 = 18, plus 130 /
// 20 = 6, plus 5, so 29 of 50.
int QuestionAnalysisHost::gradeOf(const QString &answer, int images, const QString &solution)
{
    const QSet<QString> expected = gradedTerms(solution);
    const QSet<QString> used = gradedTerms(answer);
    // QSet::intersect changes the set it is called on, so it works on a copy; the full size of
    // expected is still needed as the divisor below.
    const qsizetype covered = expected.isEmpty() ? 0 : QSet<QString>(expected).intersect(used).size();
    // Up to 30 for the solution's terms, up to 10 for what was written, up to 10 for photos.
    const int terms = expected.isEmpty() ? 0 : int(30 * covered / expected.size());
    // Ten points need 200 characters after trimming; padding with blanks at the ends does not
    // help.
    const int length = int(std::min<qsizetype>(10, answer.trimmed().size() / 20));
    // Two photos already reach the cap of 10, and further ones add nothing.
    const int photos = std::min(10, images * 5);
    return std::clamp(terms + length + photos, 0, kMaxScore);
}

// Checks run from the caller to the question to the answer, and the first that fails decides the
// status. Nothing is written before they have all passed, so a refused request can be sent again
// without using up the question's XP.
HttpResponse QuestionAnalysisHost::analyze(const HttpRequest &request, std::optional<ModelRun> model)
{
    const auto bearer = m_keys.bearer(request, m_clock.now());
    if (bearer.state != AccessKeys::BearerState::User)
        return analysisRefusal(401, nullptr, QStringLiteral("Sessão inválida ou expirada. Entre de novo."));
    const QString uid = bearer.caller.userId;
    const auto body = parseJson(request.body);
    if (!body || !body->is_object())
        return analysisRefusal(400, nullptr, QStringLiteral("Pedido inválido."));

    // The higher of the stored level and the level the XP amounts to counts, so a stored level
    // that lags behind the XP does not lock a student out. Without a profile row the level is 1,
    // below the required 5.
    const auto profile = m_db.one(QStringLiteral("SELECT level, xp FROM user_profiles WHERE user_id = ?"), {uid});
    const int level = profile ? std::max(int(readInt(*profile, "level", 1)), levelForXp(readInt(*profile, "xp"))) : 1;
    if (level < kRequiredLevel)
        return analysisRefusal(403, "level_required", QStringLiteral("A correção por IA abre no nível %1.").arg(kRequiredLevel),
                               Json{{"requiredLevel", kRequiredLevel}});

    const QString questionId = readString(*body, "questionId");
    const auto question = m_db.one(QStringLiteral("SELECT question_type, statement, solution FROM questions WHERE id = ?"), {questionId});
    if (!question)
        return analysisRefusal(404, nullptr, QStringLiteral("Questão não encontrada."));
    if (readString(*question, "question_type") != QLatin1String("discursive"))
        return analysisRefusal(422, nullptr, QStringLiteral("Esta questão não é discursiva."));
    const QString solution = readString(*question, "solution");
    if (solution.trimmed().isEmpty())
        return analysisRefusal(409, nullptr, QStringLiteral("Sem gabarito oficial."));

    // Pictures are validated even when a model will grade, although only their count is used here
    // and the model is given the text alone.
    const auto images = countedImages(*body);
    if (const auto *refused = std::get_if<HttpResponse>(&images))
        return *refused;
    const int imageCount = std::get<int>(images);
    const QString answer = readString(*body, "userAnswer").trimmed();
    if (answer.isEmpty() && imageCount == 0)
        return analysisRefusal(400, nullptr, QStringLiteral("Envie um texto ou uma imagem."));

    if (model) {
        if (answer.isEmpty())
            return analysisRefusal(422, nullptr, QStringLiteral("O modelo configurado lê só texto: escreva sua resolução para ele corrigir."));
        // gradeWithModel adds the user to this same set right after the check, with no return to
        // the event loop between, so two requests of one user cannot both pass on this thread.
        if (model->activeUsers && model->activeUsers->contains(uid))
            return analysisRefusal(429, "too_many_active_turns",
                                   QStringLiteral("Você já tem uma resposta da IA em andamento. Espere ela terminar."));
        return gradeWithModel(uid, questionId, readString(*question, "statement"), solution, answer, *model);
    }

    const int score = gradeOf(answer, imageCount, solution);
    const QString analysis =
        QStringLiteral("**Correção automática**\n\nSua resposta foi comparada com o gabarito oficial.\n\n"
                       "$$\\text{nota} = \\frac{%1}{%2}$$\n\nReveja os passos que faltaram e tente de novo quando quiser.")
            .arg(score)
            .arg(kMaxScore);
    return gradedReply(uid, questionId, score, analysis, analysisFeedback(score, !answer.isEmpty(), imageCount));
}

// Shared end of both grading ways; the model way calls it only when the reply has arrived, so the
// times stored are those of the grading and not of the request.
HttpResponse QuestionAnalysisHost::gradedReply(const QString &uid, const QString &questionId, int score, const QString &analysis,
                                               const Json &feedback)
{
    qint64 xp = 0;
    bool already = false;
    qint64 profileXp = 0;
    // The look-up for an earlier grading has to come before the insert, or each grading would find
    // its own row. One transaction keeps the row, the XP and the question counter together.
    m_db.transaction([&] {
        already = m_db.one(QStringLiteral("SELECT 1 FROM discursive_gradings WHERE user_id = ? AND question_id = ?"),
                           {uid, questionId})
                      .has_value();
        // Integer division rounds down: a score of 37 earns 10 * 37 / 50 = 7 XP, and a score below
        // 5 earns none. Even a first grading worth 0 counts as the first, so a better repeat earns
        // nothing.
        xp = already ? 0 : qint64(kXpForQuestion) * score / kMaxScore;
        // Called on repeats too, with 0 XP, because its return value fills "profileXp" in the
        // reply.
        profileXp = creditXp(m_db, uid, xp, QStringLiteral("grading:") + questionId, m_clock.now());
        if (!already)
            m_db.exec(QStringLiteral("UPDATE user_profiles SET total_questions_answered = total_questions_answered + 1, "
                                     "updated_at = ? WHERE user_id = ?"),
                      {timestampText(m_clock.now()), uid});
        m_db.exec(QStringLiteral("INSERT INTO discursive_gradings(id, user_id, question_id, score, xp_earned, graded_at) "
                                 "VALUES (lower(hex(randomblob(16))), ?, ?, ?, ?, ?)"),
                  {uid, questionId, qint64(score), xp, timestampText(m_clock.now())});
    });
    return HttpResponse::json(200, Json{{"questionId", questionId},
                                        {"source", "olympiad"},
                                        {"score", score},
                                        {"maxScore", kMaxScore},
                                        {"analysisMd", analysis},
                                        {"feedback", feedback},
                                        {"xpEarned", xp},
                                        {"xpMax", kXpForQuestion},
                                        {"xpForQuestion", kXpForQuestion},
                                        {"profileXp", profileXp},
                                        {"alreadyAwarded", already}});
}

// Starts the model's request and returns at once with an unresolved deferred reply. The handlers
// below run later, so they capture copies of the ids, not the reference parameters. The set of
// active users is kept as a raw pointer and must outlive the stream.
HttpResponse QuestionAnalysisHost::gradeWithModel(const QString &uid, const QString &questionId, const QString &statement,
                                                  const QString &solution, const QString &answer, const ModelRun &model)
{
    HttpResponse response;
    response.deferred = std::make_shared<DeferredResponse>();
    TimerSource &timers = model.timers ? *model.timers : TimerSource::system();
    const Json messages = aiGradingMessages({statement, solution, answer, kMaxScore});
    auto *stream = new AiModelStream(model.endpoint, messages, model.limits.gradingMaxTokens, model.limits.silenceMs, timers, this);
    QSet<QString> *active = model.activeUsers;
    if (active)
        active->insert(uid);
    // The handler holds the reply weakly, so a waiting stream does not keep it alive. If it is
    // gone when the model ends, the handler stops before gradedReply, and neither a row nor XP is
    // stored.
    std::weak_ptr<DeferredResponse> weak = response.deferred;
    // Frees the user for a next request and disposes of the stream. It must run on success, on
    // failure and when the client leaves, or the user would keep getting 429.
    const auto release = [stream, active, uid] {
        if (active)
            active->remove(uid);
        stream->deleteLater();
    };
    connect(stream, &AiModelStream::ended, this, [this, stream, weak, release, uid, questionId](AiModelStream::End end) {
        const auto deferred = weak.lock();
        // Safe to call before the stream is read below: deleteLater only deletes once control is
        // back in the event loop, so failureText and text still work in this handler.
        release();
        if (!deferred)
            return;
        if (end != AiModelStream::End::complete) {
            deferred->resolve(analysisRefusal(end == AiModelStream::End::timedOut ? 504 : 502, "model_failure",
                                              stream->failureText(end)));
            return;
        }
        const auto grading = parseAiGrading(stream->text(), kMaxScore);
        if (!grading) {
            qCWarning(lcBackend) << "⚠️ backend: the model's grading reply did not read as a grade";
            deferred->resolve(analysisRefusal(502, "model_unreadable",
                                              QStringLiteral("A correção da IA veio num formato que não deu para ler. Tente de novo.")));
            return;
        }
        Json good = Json::array();
        for (const QString &t : grading->good)
            good.push_back(t);
        Json bad = Json::array();
        for (const QString &t : grading->bad)
            bad.push_back(t);
        const Json feedback{{"good", good}, {"bad", bad}, {"general", grading->general}};
        deferred->resolve(gradedReply(uid, questionId, grading->score, grading->analysisMd, feedback));
    });
    // With the stream as context object, Qt drops this connection when the stream is destroyed, so
    // the captured pointer is not used after that.
    connect(response.deferred.get(), &DeferredResponse::clientGone, stream, [stream, release] {
        stream->abort();
        release();
    });
    // Started only after both connections exist, so an end reported straight away still finds its
    // handler.
    stream->start();
    return response;
}

} // namespace kelvra::backend

#include "moc_question_analysis_host.cpp"
