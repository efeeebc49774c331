// The grading of written answers against the local backend's AI host: what is sent (body
// keys in order, Base64, the session's token), how refusals and failed exchanges become
// the panel's messages, how replies are read, XP once per question, and the time-outs.

#include "core/models/discursive_answer_result.h"
#include "core/models/question_parse_error.h"
#include "core/services/questions/discursive_answer_service.h"
#include "local_backend/services/question_bank_seed.h"
#include "question_test_support.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {
// Shared by the injected failures, the latency control and the request filters. It has to be the
// path as the backend sees it, prefix included; with another path the failures and delays would
// miss the call under test.
const QString kAnalyzePath = QStringLiteral("/ai-host/ai/questions/analyze");

// Ids picked from the seed bank; solution is the worked solution of withSolution and is sent back
// as an answer by the XP test.
struct SeededDiscursive {
    QString withSolution;
    QString solution;
    QString withoutSolution; // a discursive question whose solution each test removes
    QString objective;
};

// Every question of the bank has its worked solution: the one "without" is a second
// discursive question, whose solution init() takes away through the test control.
SeededDiscursive seededDiscursive()
{
    SeededDiscursive out;
    // Bank order decides: the first objective question, then the first and the second of another
    // type. Later ones are passed over. A bank with too few leaves an id empty, which init()
    // catches before a test can use it.
    for (const backend::SeedQuestion &q : backend::QuestionBankSeed::build().questions) {
        if (q.questionType == QLatin1String("objective")) {
            if (out.objective.isEmpty())
                out.objective = q.id;
        } else if (out.withSolution.isEmpty()) {
            out.withSolution = q.id;
            out.solution = q.solution;
        } else if (out.withoutSolution.isEmpty()) {
            out.withoutSolution = q.id;
        }
    }
    return out;
}

// How a call ended: the result, or the exception's kind and message, or another error.
struct Graded {
    // One of three outcomes is filled in: result, kind, or otherError. Tests check the optional
    // they expect before reading it, with message as the text shown when it is empty.
    std::optional<DiscursiveAnswerResult> result;
    std::optional<DiscursiveAnswerException::Kind> kind;
    QString message;
    bool otherError = false;
};

// Runs analyze() to its end and turns a thrown exception into data, so that the rows can compare
// kind and message with QCOMPARE. limitMs bounds the wait of the test itself and is separate from
// the service's own time-outs.
Graded grade(DiscursiveAnswerService &service, const QString &id, std::optional<QString> text,
             QList<PickedCompressedImage> images = {}, int limitMs = 10000)
{
    auto r = runTask(service.analyze(id, std::move(text), std::move(images)), limitMs);
    Graded g;
    // A call still running at the limit has no outcome to read, so it has to be sorted out before
    // failed() and value() are used.
    if (!r.finished()) {
        g.otherError = true;
        g.message = QStringLiteral("did not finish");
        return g;
    }
    if (!r.failed()) {
        g.result = r.value();
        return g;
    }
    try {
        // The error is held as an exception pointer; rethrowing it is what gives back its type.
        // The specific catch has to stand before the catch-all, or kind would stay empty.
        std::rethrow_exception(r.outcome->error);
    } catch (const DiscursiveAnswerException &e) {
        g.kind = e.kind();
        g.message = e.message();
    } catch (...) {
        g.otherError = true;
        g.message = r.error();
    }
    return g;
}
} // namespace

// Lets Kind travel through the data columns (addColumn and QFETCH). The macro has to stand at
// global scope, hence the qualified name outside the namespaces.
Q_DECLARE_METATYPE(kelvra::DiscursiveAnswerException::Kind)

class TestDiscursiveAnswerService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs init() and cleanup() around each data row, not once per function, so each row
    // starts the session and makes a student of its own.
    void init();
    void cleanup() { m_session.stop(); }
    void refusalsOfTheHost_data();
    void refusalsOfTheHost();
    void mappedFailures_data();
    void mappedFailures();
    void requestBodiesAndHeaders_data();
    void requestBodiesAndHeaders();
    void signedOutSendsNothing();
    void plainHttpAwayFromLoopbackSendsNothing();
    void replyReaders_data();
    void replyReaders();
    void gradedOnceForXp();
    void timeOuts_data();
    void timeOuts();

private:
    // Reads the address from the running backend, so it can only be called once init() has started
    // the session. The default receive time-out of 120 s is far above the 10 s of grade(), so a
    // stuck call shows as "did not finish" and not as the service's time-out message.
    DiscursiveAnswerService service(int receiveMs = 120000)
    {
        DiscursiveAnswerService::Options o;
        o.baseUrl = m_session.backend().aiUrl();
        o.receiveTimeout = std::chrono::milliseconds(receiveMs);
        return DiscursiveAnswerService(o);
    }
    LocalSession m_session;
    // Read once, when the test object is built, from the same seed code; the ids are therefore
    // known before the backend starts.
    SeededDiscursive m_bank = seededDiscursive();
};

void TestDiscursiveAnswerService::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(!newStudent(m_session, "davi").isEmpty());
    // Stops here if the bank lacks one of the three kinds, instead of letting a test send an empty
    // id.
    QVERIFY(!m_bank.withSolution.isEmpty() && !m_bank.withoutSolution.isEmpty() && !m_bank.objective.isEmpty());
    // Json() is null, which takes the solution away. The control needs the running session, so
    // this comes after start().
    QCOMPARE(m_session.control(QStringLiteral("question_solution"), Json{{"question_id", m_bank.withoutSolution}, {"solution", Json()}}), 200);
}

void TestDiscursiveAnswerService::refusalsOfTheHost_data()
{
    using K = DiscursiveAnswerException::Kind;
    QTest::addColumn<qint64>("xp");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<K>("kind");
    QTest::addColumn<QString>("message");
    // 400 is the least XP that reaches level 5: sqrt(400) / 5 is 4, plus 1. With 399 the root is
    // about 19.97, the quotient about 3.99, cut to 3, and the level stays 4.
    const qint64 level5 = 400; // floor(sqrt(400) / 5) + 1 = 5
    // The other conditions are met here, with a solved question and a text, so the level alone can
    // cause the refusal.
    QTest::newRow("below level 5") << qint64(0) << "with" << "uma ideia" << K::LevelRequired
                                   << "A correção por IA libera no Nível 5. Continue praticando!";
    QTest::newRow("unknown question") << level5 << "00000000-0000-0000-0000-000000000000" << "uma ideia"
                                      << K::QuestionNotFound << "Questão não encontrada.";
    QTest::newRow("no official solution") << level5 << "without" << "uma ideia" << K::NoSolution
                                          << "Esta questão ainda não possui gabarito oficial disponível.";
    // Three spaces count as no text, and grade() passes no images by default, so nothing is left
    // to mark.
    QTest::newRow("neither text nor image") << level5 << "with" << "   " << K::MissingInput
                                            << "Escreva sua resolução ou anexe uma imagem antes de enviar.";
    // The refusals above have a kind with a fixed message. This one has none of its own: it falls
    // to Generic and carries the text the host wrote.
    QTest::newRow("objective question: the host's own text") << level5 << "objective" << "A" << K::Generic
                                                             << "Esta questão não é discursiva.";
}

void TestDiscursiveAnswerService::refusalsOfTheHost()
{
    QFETCH(qint64, xp);
    QFETCH(QString, question);
    QFETCH(QString, answer);
    QFETCH(DiscursiveAnswerException::Kind, kind);
    QFETCH(QString, message);
    QVERIFY(m_session.setProfileColumns(Json{{"xp", xp}}));
    // The rows are built without the bank's ids and use words for them. A value that is none of
    // the three words goes out as the id itself, as in the unknown question row.
    const QString id = question == QLatin1String("with")        ? m_bank.withSolution
                       : question == QLatin1String("without")   ? m_bank.withoutSolution
                       : question == QLatin1String("objective") ? m_bank.objective
                                                                : question;
    DiscursiveAnswerService s = service();
    const Graded g = grade(s, id, answer);
    // Reading an empty optional is undefined, so this check has to come before *g.kind. If it
    // fails, it prints how the call really ended.
    QVERIFY2(g.kind, qPrintable(g.message));
    QCOMPARE(*g.kind, kind);
    QCOMPARE(g.message, message);
}

// These replies are injected, so the rows test the service's reading of status and body apart from
// the host's own checks.
void TestDiscursiveAnswerService::mappedFailures_data()
{
    using K = DiscursiveAnswerException::Kind;
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body"); // JSON, or raw text when it starts with "raw:"
    QTest::addColumn<K>("kind");
    QTest::addColumn<QString>("message");
    // The body's error text "x" is not shown: for 400 the status alone gives the kind and the
    // message.
    QTest::newRow("400") << 400 << R"({"error":"x"})" << K::MissingInput
                         << "Escreva sua resolução ou anexe uma imagem antes de enviar.";
    // The body asks for level 9 and the message still says 5, so the text is fixed and not built
    // from requiredLevel.
    QTest::newRow("403 level, required level not shown") << 403 << R"({"code":"level_required","requiredLevel":9})"
                                                         << K::LevelRequired
                                                         << "A correção por IA libera no Nível 5. Continue praticando!";
    // Only the code level_required turns a 403 into LevelRequired. With another code the fixed
    // access message is used, and the body's own "suspensa" is not shown.
    QTest::newRow("403 other code") << 403 << R"({"code":"account_suspended","error":"suspensa"})" << K::Generic
                                    << "Você não tem acesso a este recurso.";
    QTest::newRow("403 body not an object") << 403 << "raw:<html>forbidden</html>" << K::Generic
                                            << "Você não tem acesso a este recurso.";
    QTest::newRow("404") << 404 << "{}" << K::QuestionNotFound << "Questão não encontrada.";
    QTest::newRow("409") << 409 << "{}" << K::NoSolution << "Esta questão ainda não possui gabarito oficial disponível.";
    // For a status without a kind of its own, a text under error becomes the message. The next two
    // rows show the fallback, which names the status code, for a body that is not JSON and for an
    // error that is a number.
    QTest::newRow("500 with error text") << 500 << R"({"error":"Fila de correção cheia."})" << K::Generic
                                         << "Fila de correção cheia.";
    QTest::newRow("502 html: the exchange's description") << 502 << "raw:<html>bad gateway</html>" << K::Generic
                                                          << "O serviço de correção respondeu com o código 502.";
    QTest::newRow("500 error not a text") << 500 << R"({"error":12})" << K::Generic
                                          << "O serviço de correção respondeu com o código 500.";
}

void TestDiscursiveAnswerService::mappedFailures()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(DiscursiveAnswerException::Kind, kind);
    QFETCH(QString, message);
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}}));
    // The prefix "raw:" is four characters long, hence mid(4); the rest goes in as a JSON string,
    // which stands for a raw body. Other rows have to hold valid JSON, since the parsed value is
    // dereferenced without a check.
    const Json injected = body.startsWith(QLatin1String("raw:")) ? Json(body.mid(4)) : *parseJson(body);
    // The failure has to be set before the call: it is used up by the next request to this path.
    QVERIFY(failNext(m_session, kAnalyzePath, status, injected));
    DiscursiveAnswerService s = service();
    const Graded g = grade(s, m_bank.withSolution, QStringLiteral("resolução"));
    QVERIFY2(g.kind, qPrintable(g.message));
    QCOMPARE(*g.kind, kind);
    QCOMPARE(g.message, message);
}

// Expected bodies are written as exact text, because the test compares text: a changed key order
// or an added space fails the row.
void TestDiscursiveAnswerService::requestBodiesAndHeaders_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("images");
    QTest::addColumn<QString>("expected"); // %1: the question id
    // The text is trimmed at both ends but not inside, and with no images the imageAttachments key
    // is left out instead of being sent as an empty list.
    QTest::newRow("text trimmed, no images")
        << "  n(n+1) é par \n" << 0 << R"({"questionId":"%1","source":"olympiad","userAnswer":"n(n+1) é par"})";
    // Base64 turns three bytes into four characters. The JPEG sample ff d8 01 01 gives "/9gB" for
    // the first three bytes and "AQ==" for the last one; 89 50 4e 47 gives "iVBORw==" the same
    // way. A blank text leaves userAnswer out.
    QTest::newRow("images only, spaces count as no text")
        << "   " << 2
        << R"({"questionId":"%1","source":"olympiad","imageAttachments":[{"mimeType":"image/jpeg","data":"/9gBAQ=="},{"mimeType":"image/png","data":"iVBORw=="}]})";
    QTest::newRow("both") << "ok" << 1
                          << R"({"questionId":"%1","source":"olympiad","userAnswer":"ok","imageAttachments":[{"mimeType":"image/jpeg","data":"/9gBAQ=="}]})";
}

void TestDiscursiveAnswerService::requestBodiesAndHeaders()
{
    QFETCH(QString, answer);
    QFETCH(int, images);
    QFETCH(QString, expected);
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}}));
    const QList<PickedCompressedImage> all{{QByteArray::fromHex("ffd80101"), QStringLiteral("image/jpeg")},
                                           {QByteArray::fromHex("89504e47"), QStringLiteral("image/png")}};
    // Forgets what was received before, so that the count of one further down is about this call
    // alone.
    QVERIFY(clearReceivedRequests(m_session.backend().baseUrl()));
    RequestLog log(m_session.backend());
    DiscursiveAnswerService s = service();
    // mid(0, images) takes the first images of the list: none for 0, the JPEG for 1, both for 2.
    const Graded g = grade(s, m_bank.withSolution, answer, all.mid(0, images));
    QVERIFY2(g.result, qPrintable(g.message));

    std::vector<RequestLog::Entry> sent;
    for (const RequestLog::Entry &e : log.entries())
        if (e.path == kAnalyzePath)
            sent.push_back(e);
    // Checks the count before front(), which needs an entry, and shows that one grading sends one
    // request.
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(QString::fromUtf8(sent.front().body), expected.arg(m_bank.withSolution));
    const Json received = receivedRequests(m_session.backend().baseUrl(), kAnalyzePath);
    QCOMPARE(received.size(), size_t(1));
    const Json headers = readObject(received.at(0), "headers");
    // HTTP header names have no fixed case, so the lookup ignores it. A missing header gives a
    // null string, which then fails the comparison.
    const auto header = [&](const char *name) {
        for (auto it = headers.begin(); it != headers.end(); ++it)
            if (QString::fromStdString(it.key()).compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return it.value().get<QString>();
        return QString();
    };
    QCOMPARE(header("content-type"), QStringLiteral("application/json"));
    QCOMPARE(header("authorization"), QStringLiteral("Bearer ") + DiscursiveAnswerService::sessionToken());
    // Without this, an empty token on both sides would let the bare "Bearer " pass the line above.
    QVERIFY(!DiscursiveAnswerService::sessionToken().isEmpty());
}

void TestDiscursiveAnswerService::signedOutSendsNothing()
{
    QVERIFY(m_session.signOut());
    // The log is opened after signing out, so requests of the sign-out are not what is being
    // looked at.
    RequestLog log(m_session.backend());
    DiscursiveAnswerService s = service();
    const Graded g = grade(s, m_bank.withSolution, QStringLiteral("resposta"));
    QVERIFY(g.kind);
    QCOMPARE(*g.kind, DiscursiveAnswerException::Kind::Generic);
    QCOMPARE(g.message, QStringLiteral("Usuário não autenticado."));
    // The message alone would not prove that nothing left the device; the log does, for the
    // grading path.
    for (const RequestLog::Entry &e : log.entries())
        QVERIFY(e.path != kAnalyzePath);
}

void TestDiscursiveAnswerService::plainHttpAwayFromLoopbackSendsNothing()
{
    // Two bases are accepted: HTTPS on another host, and the local backend's own address. The
    // plain HTTP one below is refused.
    QVERIFY(DiscursiveAnswerService::acceptableBase(QUrl(QStringLiteral("https://ai.example.com"))));
    QVERIFY(DiscursiveAnswerService::acceptableBase(m_session.backend().aiUrl()));
    DiscursiveAnswerService::Options o;
    o.baseUrl = QUrl(QStringLiteral("http://ai.example.com"));
    // Keeps the test short should the service try to connect after all.
    o.connectTimeout = std::chrono::milliseconds(500);
    DiscursiveAnswerService s(o);
    const Graded g = grade(s, m_bank.withSolution, QStringLiteral("resposta"));
    QVERIFY(g.kind);
    QCOMPARE(g.message, QStringLiteral("Não foi possível avaliar sua resposta."));
}

void TestDiscursiveAnswerService::replyReaders_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<qint64>("score");
    QTest::addColumn<qint64>("maxScore");
    // One number packs the feedback: -1 for no feedback object, otherwise the sizes of both lists
    // plus one for a comment.
    QTest::addColumn<int>("feedback"); // -1 none, else strong + improve + (general ? 1 : 0)
    QTest::addColumn<QString>("xp");   // "" when absent
    // An empty body is still a result: score 0, the default maximum of 50, no feedback and no XP.
    QTest::newRow("empty body") << "" << true << qint64(0) << qint64(50) << -1 << "";
    // The score is cut and not rounded: 7.9 gives 7.
    QTest::newRow("score cut, max absent") << R"({"score":7.9})" << true << qint64(7) << qint64(50) << -1 << "";
    QTest::newRow("feedback not an object") << R"({"score":3,"maxScore":10,"feedback":"bom"})" << true << qint64(3)
                                            << qint64(10) << -1 << "";
    // A text where a list belongs reads as an empty list, and list items that are not texts are
    // turned into texts: ["a",2] gives "a" and "2". With the comment that makes 0 + 2 + 1 = 3.
    QTest::newRow("good as a text reads empty")
        << R"({"feedback":{"good":"tudo","bad":["a",2],"general":"ok"},"xpEarned":4})" << true << qint64(0) << qint64(50)
        << 3 << "4";
    // An xpEarned of 0 is kept apart from an absent one: "0" here, an empty text in the rows
    // above.
    QTest::newRow("carried keys of the right kind")
        << R"({"questionId":"q","source":"olympiad","xpMax":10,"xpForQuestion":10,"profileXp":90,"alreadyAwarded":true,"xpEarned":0})"
        << true << qint64(0) << qint64(50) << -1 << "0";
    // From here on a wrong type fails the whole reply. The number columns of these rows are
    // fillers, since the test returns before it compares them.
    QTest::newRow("score as a text") << R"({"score":"40"})" << false << qint64(0) << qint64(0) << 0 << "";
    QTest::newRow("analysis as a number") << R"({"analysisMd":3})" << false << qint64(0) << qint64(0) << 0 << "";
    QTest::newRow("alreadyAwarded as a number") << R"({"alreadyAwarded":1})" << false << qint64(0) << qint64(0) << 0 << "";
    QTest::newRow("source as a number") << R"({"source":1})" << false << qint64(0) << qint64(0) << 0 << "";
    QTest::newRow("profileXp as a text") << R"({"profileXp":"9"})" << false << qint64(0) << qint64(0) << 0 << "";
    QTest::newRow("general as a number") << R"({"feedback":{"general":5}})" << false << qint64(0) << qint64(0) << 0 << "";
    QTest::newRow("an array") << "[1]" << false << qint64(0) << qint64(0) << 0 << "";
}

void TestDiscursiveAnswerService::replyReaders()
{
    QFETCH(QString, reply);
    QFETCH(bool, readable);
    QFETCH(qint64, score);
    QFETCH(qint64, maxScore);
    QFETCH(int, feedback);
    QFETCH(QString, xp);
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}}));
    // Json() stands for the empty body; other replies are passed as a string, so that they arrive
    // as the row wrote them.
    QVERIFY(failNext(m_session, kAnalyzePath, 200, reply.isEmpty() ? Json() : Json(reply)));
    DiscursiveAnswerService s = service();
    const Graded g = grade(s, m_bank.withSolution, QStringLiteral("resposta"));
    if (!readable) {
        // An unreadable reply is not turned into a DiscursiveAnswerException, so it arrives
        // through the catch-all of grade().
        QVERIFY2(g.otherError, "an unreadable reply must fail with its reading error");
        return;
    }
    QVERIFY2(g.result, qPrintable(g.message));
    QCOMPARE(g.result->score, score);
    QCOMPARE(g.result->maxScore, maxScore);
    if (feedback < 0) {
        QVERIFY(!g.result->feedback);
    } else {
        QVERIFY(g.result->feedback);
        const DiscursiveFeedback &f = *g.result->feedback;
        QCOMPARE(int(f.strongPoints.size() + f.pointsToImprove.size() + (f.generalComment.isEmpty() ? 0 : 1)), feedback);
        // These two checks hold fixed values for the one row with feedback. A new row with other
        // lists needs columns of its own.
        QVERIFY(f.strongPoints.isEmpty());
        QCOMPARE(f.pointsToImprove, QStringList({QStringLiteral("a"), QStringLiteral("2")}));
    }
    QCOMPARE(g.result->xpEarned ? QString::number(*g.result->xpEarned) : QString(), xp);
}

void TestDiscursiveAnswerService::gradedOnceForXp()
{
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}}));
    DiscursiveAnswerService s = service();
    // The solution itself covers every term: the best grade a text alone can reach.
    const Graded first = grade(s, m_bank.withSolution, m_bank.solution);
    QVERIFY2(first.result, qPrintable(first.message));
    // Above 30 of 50 leaves room for points that a text alone does not reach, without tying the
    // test to the exact grade.
    QVERIFY(first.result->score > 30);
    QCOMPARE(first.result->maxScore, qint64(50));
    QVERIFY(first.result->analysis && first.result->analysis->contains(QLatin1String("$$")));
    QVERIFY(first.result->xpEarned && *first.result->xpEarned > 0);
    // The same question and text again: the grading is repeated with the same score, but the XP is
    // given once.
    const Graded again = grade(s, m_bank.withSolution, m_bank.solution);
    QVERIFY(again.result);
    QCOMPARE(again.result->score, first.result->score);
    // Compares with an optional holding 0, so a reply that leaves xpEarned out would fail.
    QCOMPARE(again.result->xpEarned, std::optional<qint64>(0));
}

void TestDiscursiveAnswerService::timeOuts_data()
{
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<int>("receiveMs");
    QTest::addColumn<bool>("graded");
    // Both rows keep the delay more than a second away from the time-out (200 against 1500 ms,
    // 1500 against 400 ms), so a slow machine does not change the outcome.
    QTest::newRow("answer within the receive time-out") << 200 << 1500 << true;
    QTest::newRow("answer later than the receive time-out") << 1500 << 400 << false;
}

void TestDiscursiveAnswerService::timeOuts()
{
    QFETCH(int, delayMs);
    QFETCH(int, receiveMs);
    QFETCH(bool, graded);
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}}));
    // The delay is tied to the grading path, so other requests keep their speed. This control
    // answers 204, where question_solution answers 200.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", delayMs}, {"path", kAnalyzePath}}), 204);
    DiscursiveAnswerService s = service(receiveMs);
    const Graded g = grade(s, m_bank.withSolution, QStringLiteral("resposta"));
    if (graded) {
        QVERIFY2(g.result, qPrintable(g.message));
        return;
    }
    QVERIFY(g.kind);
    QCOMPARE(*g.kind, DiscursiveAnswerException::Kind::Generic);
    // The time-out has no kind of its own; only this message tells it apart from other Generic
    // failures.
    QCOMPARE(g.message, QStringLiteral("O serviço de correção demorou demais para responder."));
}

KELVRA_TEST_CLASS(TestDiscursiveAnswerService)
#include "tst_discursive_answer_service.moc"
