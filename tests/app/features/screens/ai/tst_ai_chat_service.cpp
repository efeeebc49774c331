// The AI chat service against the in-process local backend's AI host: every way a stream
// ends (scripted bodies through the failure control, refusals of 400 and more, time-outs,
// a cancel, a replaced stream), the request body as the host received it, the settings,
// grant and revoke, and creating a simulation with each refusal.

#include "features/screens/ai/services/ai_chat_service.h"
#include "support/backend_controls.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"

#include <QCoroAsyncGenerator>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// Request paths as the backend's log and failure control see them, host prefix included. The tests
// use them both to arm an answer and to find the request afterwards, so a wrong path would leave
// an armed failure waiting and the real host answering.
const QString kStreamPath = QStringLiteral("/ai-host/ai/chat/stream");
const QString kSettingsPath = QStringLiteral("/ai-host/ai/settings");
const QString kCreatePath = QStringLiteral("/ai-host/ai/questions/create");

// Flattens an event to one string, so that a whole turn compares as a QStringList and a mismatch
// prints readably. Just the parts under test are kept: a complete with reply "Pronto" and quality
// "fast" becomes "complete:Pronto|fast", and its cards and routes are left out.
QString describeEvent(const AiChatStreamEvent &event)
{
    return std::visit(
        [](const auto &e) -> QString {
            using E = std::decay_t<decltype(e)>;
            // The branches are chosen at compile time. The last one takes whatever type is left
            // and reads requiredLevel, so a new event type without that member stops the build
            // here instead of being described wrongly.
            if constexpr (std::is_same_v<E, AiChatStatusEvent>)
                return QStringLiteral("status:") + e.step.key + u':' + e.step.label;
            else if constexpr (std::is_same_v<E, AiChatDeltaEvent>)
                return QStringLiteral("delta:") + e.text;
            else if constexpr (std::is_same_v<E, AiChatTitleEvent>)
                return QStringLiteral("title:") + e.title;
            else if constexpr (std::is_same_v<E, AiChatResetEvent>)
                return QStringLiteral("reset");
            else if constexpr (std::is_same_v<E, AiChatCompleteEvent>)
                return QStringLiteral("complete:") + e.response.reply + u'|' + e.response.quality.value_or(QString());
            else if constexpr (std::is_same_v<E, AiChatErrorEvent>)
                return QStringLiteral("error:") + e.error;
            else
                return QStringLiteral("level:") + QString::number(e.requiredLevel);
        },
        event);
}

// Held through a shared_ptr by the test and the reading coroutine alike, so a test can look at the
// events while the turn still runs and the coroutine keeps a valid target if the test returns
// early.
struct Collected {
    QStringList events;
    bool done = false;
};

// Reads a turn to its end; after `cancelAfter` events the service is cancelled (the
// reading goes on, so anything that still came would be seen), or with stopAfter the
// listener stops reading.
QCoro::Task<> collectTurn(AiChatService *service, AiChatTurnInput input, std::shared_ptr<Collected> out, int cancelAfter = -1,
                          int stopAfter = -1)
{
    auto events = service->streamMessage(std::move(input));
    QCORO_FOREACH(const AiChatStreamEvent &event, events) {
        out->events << describeEvent(event);
        // The event is recorded before either limit is checked, so a limit of 1 means that exactly
        // one event has been seen. The size is at least 1 here, which is why the default of -1
        // switches a limit off.
        if (out->events.size() == cancelAfter)
            service->cancelStream();
        // Leaving the loop abandons the generator, which is destroyed with this coroutine's
        // locals. That is how a listener that walks away is played, without any call to
        // cancelStream.
        if (out->events.size() == stopAfter)
            break;
    }
    out->done = true;
}

// The message of the AiChatException a failed call raised; another error's own text.
template<typename T>
QString chatErrorOf(const TaskResult<T> &r)
{
    // A call that unexpectedly succeeded gives a text of its own, so the comparison in the test
    // fails with a clear value and no null exception is rethrown.
    if (!r.failed())
        return QStringLiteral("no error");
    // The error is stored as an exception pointer, and rethrowing it is the way to learn its type.
    try {
        std::rethrow_exception(r.outcome->error);
    } catch (const AiChatException &e) {
        return e.message();
    } catch (...) {
        // The prefix keeps an unexpected exception from passing for a chat error with the same
        // text. createAnswerShapes relies on it to tell the two kinds apart.
        return QStringLiteral("other: ") + r.error();
    }
}

// The smallest turn a test needs. History, images, log and context keep their defaults, so the
// payload cases add just what they check.
AiChatTurnInput turn(const QString &message)
{
    AiChatTurnInput in;
    in.message = message;
    in.quality = QStringLiteral("auto");
    return in;
}

} // namespace

class TestAiChatService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void scriptedBodies_data();
    void scriptedBodies();
    void refusalAnswers_data();
    void refusalAnswers();
    void aTurnOfTheHost();
    void payloads_data();
    void payloads();
    void signedOutSendsNothing();
    void headTimeOutAndCancel();
    void idleTimeOut();
    void cancelMidBodySilencesEverything();
    void listenerStoppingFreesTheTurn();
    void aNewStreamReplacesTheOld();
    void settingsGrantAndRevoke();
    void settingsAnswersWithoutConfiguration();
    void settingsRefusalsOfTheHost_data();
    void settingsRefusalsOfTheHost();
    void createSimulation();
    void createRefusals_data();
    void createRefusals();
    void createAnswerShapes();

private:
    // The default limits of 30 s and 60 s are longer than the 15 s that run() waits, so a time-out
    // event can be expected only in tests that pass shorter ones. The token option is left at its
    // default; signedOutSendsNothing builds its own options to replace it.
    std::unique_ptr<AiChatService> service(std::chrono::milliseconds head = 30s, std::chrono::milliseconds idle = 60s)
    {
        AiChatService::Options o;
        o.baseUrl = m_session.backend().aiUrl();
        o.headTimeout = head;
        o.idleTimeout = idle;
        return std::make_unique<AiChatService>(o);
    }
    // Plays a whole turn and returns its events. A turn that hangs or throws comes back as a
    // single "did not finish" entry, so the caller's comparison fails and shows the reason.
    QStringList run(AiChatService &s, AiChatTurnInput input)
    {
        auto out = std::make_shared<Collected>();
        auto r = runTask(collectTurn(&s, std::move(input), out), 15000);
        if (!r.finished() || r.failed())
            return {QStringLiteral("did not finish: ") + r.error()};
        return out->events;
    }
    // Sets the host's tempo in milliseconds. All three values are sent on each call, so pace(1)
    // also puts the ping and slow times back to 15000 and 20000 after a test has changed them.
    bool pace(int stepMs, int pingMs = 15000, int slowMs = 20000)
    {
        return m_session.control(QStringLiteral("ai"), Json{{"step_ms", stepMs}, {"ping_ms", pingMs}, {"slow_ms", slowMs}}) == 200;
    }
    // Sends an empty change to the AI control just to read the count in its answer. The fallback
    // is -1 and not 0, because the tests wait for 0 and an answer without the count must not look
    // like a freed turn.
    int activeTurns()
    {
        const auto r = callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/ai"), Json::object());
        return int(readInt(r.json, "active_turns", -1));
    }
    // Started in init() and stopped in cleanup(), which Qt Test runs around each test function and
    // each data row, so profile changes and armed failures do not carry over.
    LocalSession m_session;
    QString m_uid;
};

void TestAiChatService::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(LocalSession::email("iara.ai"));
    QVERIFY(!m_uid.isEmpty());
    // The level matters to nearly every test: with xp 0 the host answers a turn with "level:5" and
    // refuses to create a simulation. The birth year keeps the student above the age of 14 named
    // in the restriction text.
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}, {"birth_month", 1}, {"birth_year", 2008}})); // level 5
    // Short steps keep whole turns quick. Tests that must act in the middle of a turn slow it down
    // themselves.
    QVERIFY(pace(1));
    // The cached configuration is static and outlives each service object, so without the reset a
    // test would start with the previous student's settings.
    AiChatService::cachedUserConfig().reset();
}

void TestAiChatService::cleanup()
{
    m_session.stop();
}

// Each row pairs the raw text of an event stream with the descriptions expected from it. A row
// with an empty list expects the turn to end without a single event, not even an error.
void TestAiChatService::scriptedBodies_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("events");
    const QString broken = QString::fromUtf8(AiChatService::kCouldNotTalk);
    QTest::newRow("one delta") << "event: delta\ndata: {\"text\":\"Oi\"}\n\n" << QStringList{"delta:Oi"};
    // The two data lines form one JSON text, {"text": followed by "Oi"}. Neither half would parse
    // alone, so parsing must wait for the blank line that closes the block.
    QTest::newRow("data split over two lines joins without a line feed")
        << "event: delta\ndata: {\"text\":\ndata: \"Oi\"}\n\n" << QStringList{"delta:Oi"};
    // [DONE] is not JSON either, yet it is skipped and does not fail the turn as broken data does.
    // The blank line also clears the event name, so the data after it belongs to no event and is
    // dropped.
    QTest::newRow("[DONE] and a blank line without a name")
        << "event: delta\ndata: [DONE]\n\n\ndata: {\"text\":\"x\"}\n\n" << QStringList{};
    QTest::newRow("last block without a blank line") << "event: delta\ndata: {\"text\":\"fim\"}" << QStringList{"delta:fim"};
    // The later event line wins, so the block is a status and not a delta. The comment and the id
    // are ignored, and a step without a label gets the default one.
    QTest::newRow("CRLF, comments and a second event line")
        << ": ping\r\nevent: delta\r\nevent: status\r\nid: 3\r\ndata: {\"key\":\"a\"}\r\n\r\n" << QStringList{"status:a:Analisando seu contexto"};
    QTest::newRow("title of spaces gives nothing") << "event: title\ndata: {\"title\":\"   \"}\n\n" << QStringList{};
    QTest::newRow("title trimmed") << "event: title\ndata: {\"title\":\" Frações \"}\n\n" << QStringList{"title:Frações"};
    // Names are matched with their case: "Delta" counts as unknown and is passed over quietly.
    QTest::newRow("reset and an unknown name") << "event: reset\ndata: {}\n\nevent: Delta\ndata: {\"text\":\"x\"}\n\n"
                                               << QStringList{"reset"};
    QTest::newRow("error without code or text") << "event: error\ndata: {}\n\n" << QStringList{"error:Erro ao gerar resposta"};
    // For this code the fixed text replaces the one the server sent, so "outro" must not show up.
    QTest::newRow("age: the fixed text")
        << "event: error\ndata: {\"code\":\"age_restricted\",\"error\":\"outro\"}\n\n"
        << QStringList{"error:A Kelvra AI está disponível a partir dos 14 anos."};
    QTest::newRow("too many turns without text")
        << "event: error\ndata: {\"code\":\"too_many_active_turns\"}\n\n"
        << QStringList{"error:Você já tem respostas em andamento. Espere elas terminarem."};
    // The level is cut to a whole number, not rounded: 7.9 gives 7, where rounding would give 8.
    QTest::newRow("level in the body") << "event: error\ndata: {\"code\":\"level_required\",\"requiredLevel\":7.9}\n\n"
                                       << QStringList{"level:7"};
    // An error event is only passed on and reading continues. Compare the next row, where
    // unreadable data does end the turn.
    QTest::newRow("an error does not end the stream")
        << "event: error\ndata: {\"error\":\"x\"}\n\nevent: delta\ndata: {\"text\":\"y\"}\n\n" << QStringList{"error:x", "delta:y"};
    // The first delta has already been delivered and stays. The broken block then ends the turn
    // with one error, so the valid "b" after it is not reported.
    QTest::newRow("data that is not JSON fails the turn")
        << "event: delta\ndata: {\"text\":\"a\"}\n\nevent: delta\ndata: {oops\n\nevent: delta\ndata: {\"text\":\"b\"}\n\n"
        << QStringList{"delta:a", "error:" + broken};
    QTest::newRow("a text of the wrong type fails the turn") << "event: delta\ndata: {\"text\":5}\n\n" << QStringList{"error:" + broken};
    // Valid JSON of another shape is dropped without an error, unlike text that does not parse or
    // a field of the wrong type.
    QTest::newRow("JSON that is not an object gives nothing") << "event: delta\ndata: [1,2]\n\n" << QStringList{};
    // The plain string among the insight cards does not spoil the answer, whereas in the row below
    // an object given for suggestedRoutes fails the whole turn.
    QTest::newRow("complete")
        << "event: complete\ndata: {\"reply\":\"Pronto\",\"quality\":\"fast\",\"insightCards\":[\"x\"]}\n\n"
        << QStringList{"complete:Pronto|fast"};
    QTest::newRow("a complete that does not read fails the turn")
        << "event: complete\ndata: {\"reply\":\"Pronto\",\"suggestedRoutes\":{}}\n\n" << QStringList{"error:" + broken};
}

void TestAiChatService::scriptedBodies()
{
    QFETCH(QString, body);
    QFETCH(QStringList, events);
    // With a count of 1 the scripted body answers a single request on the stream path. Status 200
    // and the event-stream type send it through the normal reading of a stream and not through the
    // handling of refusals.
    Json control{{"path", kStreamPath}, {"count", 1}, {"status", 200}, {"raw", body}, {"content_type", "text/event-stream"}};
    QVERIFY(callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), control).status < 300);
    auto s = service();
    QCOMPARE(run(*s, turn(QStringLiteral("Oi"))), events);
}

// Refusals that come as a plain HTTP answer, before any stream. The rows fix the order of choice:
// a known code first, then the body's own trimmed text, then the raw body, and the general text
// when none of these gives anything.
void TestAiChatService::refusalAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body"); // JSON, or raw text after "raw:"
    QTest::addColumn<QStringList>("events");
    // The body names no level, so the event falls back to 5.
    QTest::newRow("403 level without required level") << 403 << R"({"code":"level_required"})" << QStringList{"level:5"};
    QTest::newRow("403 suspended") << 403 << R"({"code":"account_suspended","error":"x"})"
                                   << QStringList{"error:Sua conta está suspensa."};
    QTest::newRow("403 another code") << 403 << R"({"code":"guardian","error":"  Bloqueado  "})" << QStringList{"error:Bloqueado"};
    QTest::newRow("401 text trimmed") << 401 << R"({"error":" Sessão inválida "})" << QStringList{"error:Sessão inválida"};
    QTest::newRow("500 HTML page as it is") << 500 << "raw:<html><body>Erro interno</body></html>"
                                            << QStringList{"error:<html><body>Erro interno</body></html>"};
    // A JSON object without a text is not shown raw, so the reader gets the general message. The
    // array in the last row is shown as it stands, like the HTML page.
    QTest::newRow("500 code without text") << 500 << R"({"code":"x"})" << QStringList{"error:Falha ao iniciar o streaming"};
    QTest::newRow("502 empty body") << 502 << "raw:" << QStringList{"error:Falha ao iniciar o streaming"};
    QTest::newRow("503 JSON that is not an object") << 503 << "raw:[1]" << QStringList{"error:[1]"};
}

void TestAiChatService::refusalAnswers()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QStringList, events);
    // The mark is four characters long, and what follows is wrapped as a JSON string without being
    // parsed. The other rows are dereferenced straight after parsing, so their bodies must be
    // valid JSON.
    const Json injected = body.startsWith(QLatin1String("raw:")) ? Json(body.mid(4)) : *parseJson(body);
    QVERIFY(failNext(m_session, kStreamPath, status, injected));
    auto s = service();
    QCOMPARE(run(*s, turn(QStringLiteral("Oi"))), events);
}

void TestAiChatService::aTurnOfTheHost()
{
    RequestLog log(m_session.backend());
    auto s = service();
    AiChatTurnInput in = turn(QStringLiteral("Como estudo frações?"));
    in.quality = QStringLiteral("deep");
    const QStringList events = run(*s, in);
    // Four is the least a full turn can have: a status, a title, a delta and the complete.
    QVERIFY2(events.size() >= 4, qPrintable(events.join(u'\n')));
    QVERIFY(events.first().startsWith(QLatin1String("status:")));
    QVERIFY(std::any_of(events.cbegin(), events.cend(), [](const QString &e) { return e.startsWith(QLatin1String("title:")); }));
    // The pieces are joined again to check that the final reply is exactly what was streamed.
    // mid(6) drops the "delta:" in front of each piece.
    QString streamed;
    for (const QString &e : events)
        if (e.startsWith(QLatin1String("delta:")))
            streamed += e.mid(6);
    QCOMPARE(events.last(), QString(QStringLiteral("complete:") + streamed + QStringLiteral("|deep")));
    QCOMPARE(activeTurns(), 0);

    // A level the host does not open: the level event and nothing else.
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 0}, {"birth_month", 1}, {"birth_year", 2008}}));
    QCOMPARE(run(*s, turn(QStringLiteral("Oi"))), QStringList{"level:5"});
    // The host's bodies: as the service built them, token only in the header.
    bool sawToken = false;
    // The flag records that a stream request was logged at all. Without it the loop would also
    // pass on a log that holds none.
    for (const auto &e : log.entries()) {
        if (e.path == kStreamPath) {
            QVERIFY(!e.body.contains("Bearer"));
            sawToken = true;
        }
    }
    QVERIFY(sawToken);
}

void TestAiChatService::payloads_data()
{
    // The shape names a case that payloads() builds, and keys lists the top-level keys expected in
    // the body, in their order.
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("keys");
    QTest::newRow("least") << "least" << "message,history,aiConfig";
    QTest::newRow("everything") << "everything"
                                << "message,history,flLog,sessionSummary,appContext,images,questionAttachments,aiConfig";
    // Values that are present but blank leave their keys out, so the list is the same as for the
    // smallest turn.
    QTest::newRow("empty log, blank summary, empty context") << "blank" << "message,history,aiConfig";
}

void TestAiChatService::payloads()
{
    QFETCH(QString, shape);
    QFETCH(QString, keys);
    AiChatTurnInput in = turn(QStringLiteral("Me ajuda"));
    // The permission is set on purpose: the aiConfig check below expects only the log flag and the
    // quality, so permissions must stay out of the request.
    in.config = AiUserConfig{false, {QStringLiteral("cycle.reorder_trail")}};
    in.quality = QStringLiteral("fast");
    ChatMessage earlier;
    earlier.content = QStringLiteral("Foto");
    earlier.images = {QByteArray("x")};
    if (shape == QLatin1String("everything")) {
        in.history = {earlier};
        // Units 0 to 1022 are "a" and the pair takes units 1023 and 1024. A cut at 1024 would keep
        // half a character, so the whole pair has to go, which leaves the 1023 units checked
        // below.
        in.flLog = QString(1023, u'a') + QString::fromUtf8("𝛼") + QString(4000, u'b'); // a pair across the cut
        in.sessionSummary = QStringLiteral("  Resumo  ");
        in.appContext = Json{{"route", "/ai-chat"}, {"surface", "ai_chat"}};
        in.images = {PickedCompressedImage{QByteArray("\x01\x02\x03\x04", 4), QStringLiteral("image/jpeg")}};
        // Four values go in, but only the source and the id are expected in the request.
        in.questionAttachments = {AiQuestionAttachment{QStringLiteral("olympiad"), QStringLiteral("q9"), QStringLiteral("Q9"), QStringLiteral("p")}};
    } else if (shape == QLatin1String("blank")) {
        in.flLog = QString();
        in.sessionSummary = QStringLiteral("   ");
        in.appContext = Json::object();
    }
    // The log is created before the turn so that it covers the request. How the turn ends does not
    // matter here, only what reached the host.
    RequestLog log(m_session.backend());
    auto s = service();
    (void)run(*s, in);
    std::optional<Json> received;
    for (const auto &e : log.entries())
        if (e.path == kStreamPath)
            received = parseJson(e.body);
    QVERIFY(received);
    QStringList got;
    for (auto it = received->begin(); it != received->end(); ++it)
        got << QString::fromStdString(it.key());
    QCOMPARE(got.join(u','), keys);
    QCOMPARE(toJsonText(received->at("aiConfig")), QStringLiteral(R"({"flLogEnabled":false,"quality":"fast"})"));
    // Compares the body that travelled with the one buildPayload gives for the same input, so
    // nothing is added or lost on the way.
    QCOMPARE(toJsonText(*received), toJsonText(AiChatService::buildPayload(in)));
    if (shape == QLatin1String("everything")) {
        QCOMPARE(readString(*received, "flLog").size(), 1023);
        QCOMPARE(readString(*received, "sessionSummary"), QStringLiteral("Resumo"));
        // The bytes 1, 2, 3 and 4 encode to AQIDBA==, and the media type of the picked image goes
        // into the data URL.
        QCOMPARE(toJsonText(received->at("images")), QStringLiteral(R"(["data:image/jpeg;base64,AQIDBA=="])"));
        QCOMPARE(toJsonText(received->at("questionAttachments")), QStringLiteral(R"([{"source":"olympiad","id":"q9"}])"));
        // An image from an earlier turn is not sent again. Its message carries a note with the
        // number of images in front of the text, here one image and "Foto".
        QCOMPARE(toJsonText(received->at("history")),
                 QStringLiteral(R"([{"role":"user","content":"[1 imagem(ns) anexada(s) nesta mensagem, visíveis só naquele turno] Foto"}])"));
    }
}

void TestAiChatService::signedOutSendsNothing()
{
    RequestLog log(m_session.backend());
    AiChatService::Options o;
    o.baseUrl = m_session.backend().aiUrl();
    // The student is still signed in from init(); the empty token alone makes the service treat
    // the caller as signed out.
    o.token = [] { return QString(); };
    AiChatService s(o);
    // Each call reports the lack of a token in its own way: the stream with an error event,
    // reading and granting with an empty result, saving with neither a configuration nor a block,
    // and creating with an exception.
    QCOMPARE(run(s, turn(QStringLiteral("Oi"))), QStringList{"error:Usuário não autenticado"});
    KELVRA_AWAIT(settings, s.fetchSettings());
    QVERIFY(!settings.value());
    KELVRA_AWAIT(saved, s.saveSettings(AiUserConfig{}));
    QVERIFY(!saved.value().userConfig && !saved.value().blocked);
    KELVRA_AWAIT(granted, s.grantPermission(QStringLiteral("cycle.reorder_trail")));
    QVERIFY(!granted.value());
    auto created = runTask(s.createSimulation(SimulationDraft{}));
    QCOMPARE(chatErrorOf(created), QStringLiteral("Usuário não autenticado"));
    // Only the AI host's paths are forbidden, since other backend traffic may share the log.
    for (const auto &e : log.entries())
        QVERIFY2(!e.path.startsWith(QLatin1String("/ai-host")), qPrintable(e.path));
}

void TestAiChatService::headTimeOutAndCancel()
{
    // The delay of 1500 ms is ten times the head limit of 150 ms used below, so the time-out is
    // reached well before the answer. It stays in force for the cancelled turn too.
    QCOMPARE(m_session.control(QStringLiteral("latency"), Json{{"ms", 1500}, {"path", kStreamPath}}), 204);
    auto s = service(150ms);
    QCOMPARE(run(*s, turn(QStringLiteral("Oi"))), QStringList{QString(QStringLiteral("error:") + QString::fromUtf8(AiChatService::kTimedOut))});
    // Cancelled while waiting for the head: nothing at all.
    auto out = std::make_shared<Collected>();
    auto r = startTask(collectTurn(s.get(), turn(QStringLiteral("Oi")), out));
    // The cancel follows the start at once, inside the 150 ms limit. Any later and the time-out's
    // error would turn up in a list that must stay empty.
    s->cancelStream();
    QVERIFY(waitUntil([&] { return r.finished(); }, 5000));
    QCOMPARE(out->events, QStringList{});
}

void TestAiChatService::idleTimeOut()
{
    QVERIFY(pace(1, 60000, 60000)); // a slow turn with no pings inside the idle time
    // The head limit stays at 30 s, so the error can only come from the 300 ms allowed between
    // pieces of the body. Events before the pause may arrive, which is why only the last one is
    // compared.
    auto s = service(30s, 300ms);
    const QStringList events = run(*s, turn(QStringLiteral("responde lento")));
    QVERIFY2(!events.isEmpty(), "no events");
    QCOMPARE(events.last(), QString(QStringLiteral("error:") + QString::fromUtf8(AiChatService::kTimedOut)));
}

void TestAiChatService::cancelMidBodySilencesEverything()
{
    // Steps of 20 ms leave room between events, so the cancel after the first one lands in the
    // middle of the body.
    QVERIFY(pace(20));
    auto s = service();
    auto out = std::make_shared<Collected>();
    auto r = runTask(collectTurn(s.get(), turn(QStringLiteral("Como estudo frações?")), out, 1), 10000);
    QVERIFY(r.finished());
    QCOMPARE(out->events.size(), 1);
    QVERIFY(out->events.first().startsWith(QLatin1String("status:")));
    // A quiet listener is not enough: the host must also notice that the request is gone. That
    // takes a moment, hence the wait.
    QVERIFY(waitUntil([&] { return activeTurns() == 0; }, 5000));
}

void TestAiChatService::listenerStoppingFreesTheTurn()
{
    QVERIFY(pace(20));
    auto s = service();
    auto out = std::make_shared<Collected>();
    // Same setting as the cancel test, but here the listener just stops after one event. Dropping
    // the generator has to release the request by itself.
    auto r = runTask(collectTurn(s.get(), turn(QStringLiteral("Como estudo frações?")), out, -1, 1), 10000);
    QVERIFY(r.finished());
    QCOMPARE(out->events.size(), 1);
    QVERIFY(waitUntil([&] { return activeTurns() == 0; }, 5000));
    // The instance streams again at once.
    QVERIFY(pace(1));
    QVERIFY(run(*s, turn(QStringLiteral("De novo"))).last().startsWith(QLatin1String("complete:")));
}

void TestAiChatService::aNewStreamReplacesTheOld()
{
    // Pings every 20 ms show the old connection is alive during its pause of 3000 ms, so the new
    // stream is what ends it.
    QVERIFY(pace(1, 20, 3000)); // the old turn pauses with pings
    auto s = service();
    auto old = std::make_shared<Collected>();
    auto first = startTask(collectTurn(s.get(), turn(QStringLiteral("responde lento")), old));
    // Waiting for an event makes sure that the old stream is already in its body when the second
    // one starts on the same service.
    QVERIFY(waitUntil([&] { return !old->events.isEmpty(); }, 5000));
    // The host holds one turn per student: wait until the old one is let go.
    auto fresh = std::make_shared<Collected>();
    auto second = startTask(collectTurn(s.get(), turn(QStringLiteral("Oi de novo")), fresh));
    QVERIFY(waitUntil([&] { return first.finished() && second.finished(); }, 10000));
    // A replaced stream ends in silence. An error or a complete here would reach a listener whose
    // turn has already been given up.
    for (const QString &e : std::as_const(old->events))
        QVERIFY2(!e.startsWith(QLatin1String("error:")) && !e.startsWith(QLatin1String("complete:")), qPrintable(e));
    QVERIFY2(!fresh->events.isEmpty(), "the new stream gave nothing");
    // Two endings are right, depending on timing: a full answer, or the "respostas em andamento"
    // refusal if the host still counted the old turn when the new request came.
    QVERIFY2(fresh->events.last().startsWith(QLatin1String("complete:")) || fresh->events.last().contains(QLatin1String("andamento")),
             qPrintable(fresh->events.join(u'\n')));
    // The old stream's clean-up left the new one's client alone: it can still be cancelled
    // and a third stream runs.
    QVERIFY(waitUntil([&] { return activeTurns() == 0; }, 5000));
    QVERIFY(run(*s, turn(QStringLiteral("Terceira"))).last().startsWith(QLatin1String("complete:")));
}

void TestAiChatService::settingsGrantAndRevoke()
{
    auto s = service();
    KELVRA_AWAIT(first, s->fetchSettings());
    QVERIFY(first.value());
    const AiSettings settings = *first.value();
    QCOMPARE(settings.qualityLevels, AiQualityLevel::builtIn());
    QCOMPARE(settings.defaultQuality, QStringLiteral("auto"));
    QCOMPARE(settings.userConfig, std::optional<AiUserConfig>(AiUserConfig{true, {}}));
    // Reading the settings also fills the static cache, which later steps compare after each
    // change.
    QCOMPARE(AiChatService::cachedUserConfig(), settings.userConfig);

    KELVRA_AWAIT(saved, s->saveSettings(AiUserConfig{false, {}}));
    QCOMPARE(saved.value().userConfig, std::optional<AiUserConfig>(AiUserConfig{false, {}}));
    QVERIFY(!saved.value().blocked);
    KELVRA_AWAIT(granted, s->grantPermission(QStringLiteral("cycle.set_target_date")));
    KELVRA_AWAIT(granted2, s->grantPermission(QStringLiteral("cycle.reorder_trail")));
    // Permissions keep the order in which they were granted, and the second grant adds to the
    // first.
    QCOMPARE(granted2.value()->grantedPermissions,
             (QStringList{QStringLiteral("cycle.set_target_date"), QStringLiteral("cycle.reorder_trail")}));
    // The second argument turns the call into a revoke, which takes out only the named permission.
    KELVRA_AWAIT(revoked, s->grantPermission(QStringLiteral("cycle.set_target_date"), true));
    QCOMPARE(revoked.value()->grantedPermissions, QStringList{QStringLiteral("cycle.reorder_trail")});
    QCOMPARE(AiChatService::cachedUserConfig(), revoked.value());
    // The host does not know this key, so the result is empty. The cache must still hold the last
    // accepted configuration, not be emptied by the refusal.
    KELVRA_AWAIT(unknown, s->grantPermission(QStringLiteral("apagar_tudo")));
    QVERIFY(!unknown.value());
    QCOMPARE(AiChatService::cachedUserConfig(), revoked.value());

    // Kept on the server for this student only.
    KELVRA_AWAIT(again, s->fetchSettings());
    QCOMPARE(again.value()->userConfig, std::optional<AiUserConfig>(AiUserConfig{false, {QStringLiteral("cycle.reorder_trail")}}));
    QVERIFY(m_session.signOut());
    // The cache is cleared as a consequence of signing out and not by this test, so it is waited
    // for. The next student would otherwise see this one's permissions.
    QVERIFY(waitUntil([] { return !AiChatService::cachedUserConfig(); }, 5000));
    QVERIFY(!m_session.signUp(LocalSession::email("outra.ai")).isEmpty());
    KELVRA_AWAIT(other, s->fetchSettings());
    QCOMPARE(other.value()->userConfig, std::optional<AiUserConfig>(AiUserConfig{true, {}}));

    // Suspended: the save is blocked.
    QCOMPARE(m_session.control(QStringLiteral("account_suspension"), Json{{"user_id", SupabaseBackend::currentUserId()}}), 200);
    KELVRA_AWAIT(blocked, s->saveSettings(AiUserConfig{false, {}}));
    QVERIFY(blocked.value().blocked && !blocked.value().userConfig);
    KELVRA_AWAIT(unavailable, s->fetchSettings());
    QVERIFY(!unavailable.value());
}

void TestAiChatService::settingsAnswersWithoutConfiguration()
{
    auto s = service();
    // Seeded with a permission the calls below do not use, so any overwriting of the cache would
    // show.
    AiChatService::cachedUserConfig() = AiUserConfig{true, {QStringLiteral("cycle.archive_group")}};
    // An empty object with status 200 is read differently by the two calls: a grant cannot tell
    // the resulting list and gives nothing, while the save below takes the configuration it sent
    // as accepted and caches it.
    QVERIFY(failNext(m_session, kSettingsPath, 200, Json::object()));
    KELVRA_AWAIT(granted, s->grantPermission(QStringLiteral("cycle.reorder_trail")));
    QVERIFY(!granted.value());
    QCOMPARE(AiChatService::cachedUserConfig()->grantedPermissions, QStringList{QStringLiteral("cycle.archive_group")});
    QVERIFY(failNext(m_session, kSettingsPath, 200, Json::object()));
    KELVRA_AWAIT(saved, s->saveSettings(AiUserConfig{false, {QStringLiteral("x")}}));
    QCOMPARE(saved.value().userConfig, std::optional<AiUserConfig>(AiUserConfig{false, {QStringLiteral("x")}}));
    QCOMPARE(AiChatService::cachedUserConfig(), saved.value().userConfig);
    // A 200 whose body is not an object does not count as saved, but it is not a block either.
    QVERIFY(failNext(m_session, kSettingsPath, 200, Json("<html>ok</html>")));
    KELVRA_AWAIT(notObject, s->saveSettings(AiUserConfig{}));
    QVERIFY(!notObject.value().userConfig && !notObject.value().blocked);
    // A text where a flag belongs makes the whole answer unusable; the service does not fill in a
    // default for it.
    QVERIFY(failNext(m_session, kSettingsPath, 200, Json{{"userConfig", {{"flLogEnabled", "sim"}}}}));
    KELVRA_AWAIT(wrongType, s->fetchSettings());
    QVERIFY(!wrongType.value());
    QVERIFY(failNext(m_session, kSettingsPath, 500, Json()));
    KELVRA_AWAIT(failed, s->saveSettings(AiUserConfig{}));
    QVERIFY(!failed.value().userConfig && !failed.value().blocked);
}

// These rows speak to the host directly, since the service would not send most of such bodies.
// They hold the local host to its contract: one known change per request, with a value of the
// right type.
void TestAiChatService::settingsRefusalsOfTheHost_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("status");
    QTest::newRow("no session") << QByteArray("GET") << "" << false << 401;
    QTest::newRow("two changes at once") << QByteArray("PUT") << R"({"flLogEnabled":true,"grantPermission":"cycle.reorder_trail"})" << true << 400;
    QTest::newRow("no change") << QByteArray("PUT") << R"({})" << true << 400;
    QTest::newRow("another key") << QByteArray("PUT") << R"({"grantedPermissions":["cycle.reorder_trail"]})" << true << 400;
    QTest::newRow("unknown permission") << QByteArray("PUT") << R"({"revokePermission":"admin"})" << true << 400;
    QTest::newRow("flag not a flag") << QByteArray("PUT") << R"({"flLogEnabled":"false"})" << true << 400;
    QTest::newRow("not JSON") << QByteArray("PUT") << "{" << true << 400;
    // The accepted counterpart, which shows that the refusals above come from the bodies and not
    // from the way the request is made.
    QTest::newRow("known key") << QByteArray("PUT") << R"({"grantPermission":"cycle.archive_group"})" << true << 200;
}

void TestAiChatService::settingsRefusalsOfTheHost()
{
    QFETCH(QByteArray, method);
    QFETCH(QString, body);
    QFETCH(bool, signedIn);
    QFETCH(int, status);
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(m_session.backend().aiUrl().toString() + QStringLiteral("/ai/settings")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    if (signedIn) {
        const auto session = SupabaseBackend::client().auth()->currentSession();
        request.setRawHeader("Authorization", "Bearer " + session->accessToken.toUtf8());
    }
    // The reply belongs to the network manager, so it is released with it when a failed check
    // returns before deleteLater.
    QNetworkReply *reply = net.sendCustomRequest(request, method, body.toUtf8());
    QVERIFY(waitUntil([reply] { return reply->isFinished(); }, 5000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
    // Refusals must be JSON objects too, with a text under "error"; a bare status or a page of
    // HTML would fail here.
    const auto answer = parseJson(reply->readAll());
    QVERIFY(answer && answer->is_object());
    if (status == 200)
        QVERIFY(answer->contains("userConfig"));
    else
        QVERIFY(!readString(*answer, "error").isEmpty());
    reply->deleteLater();
}

void TestAiChatService::createSimulation()
{
    auto s = service();
    SimulationDraft draft;
    draft.title = QStringLiteral("Revisão de contagem");
    draft.questionCount = 4;
    draft.subject = QStringLiteral("matematica"); // accents and case aside
    KELVRA_AWAIT(created, s->createSimulation(draft));
    const QString roomId = created.value().id;
    QVERIFY(!roomId.isEmpty());
    // The returned id is used in the backend's own room calls, which proves that a playable room
    // was made and not just that the answer had the right shape.
    const Json started = callRpc(QStringLiteral("start_room"), Json{{"p_room_id", roomId}});
    QVERIFY2(readBool(started, "success"), qPrintable(toJsonText(started)));
    const Json exam = callRpc(QStringLiteral("get_room_questions"), Json{{"p_room_id", roomId}});
    QCOMPARE(readArray(exam, "questions").size(), std::size_t(4));

    // Chosen questions are taken as given, in their order.
    QStringList ids;
    for (const Json &q : readArray(exam, "questions"))
        ids << readString(q, "id");
    // Turned round so that a host returning its own order, and not the chosen one, would be
    // noticed.
    std::reverse(ids.begin(), ids.end());
    // Another student (the first is in the exam just started): the same questions chosen.
    QVERIFY(m_session.signOut());
    QVERIFY(!m_session.signUp(LocalSession::email("outro.ai")).isEmpty());
    // A new account starts with its own profile, so it needs the level again before it may create
    // anything.
    QVERIFY(m_session.setProfileColumns(Json{{"xp", 400}, {"birth_month", 1}, {"birth_year", 2008}}));
    SimulationDraft fixed;
    fixed.title = QStringLiteral("As mesmas, ao contrário");
    // Three of the four ids, with no question count set: the list alone decides what goes into the
    // room.
    fixed.questionIds = ids.mid(0, 3);
    KELVRA_AWAIT(second, s->createSimulation(fixed));
    QVERIFY(callRpc(QStringLiteral("start_room"), Json{{"p_room_id", second.value().id}}).value("success", false));
    QStringList got;
    for (const Json &q : readArray(callRpc(QStringLiteral("get_room_questions"), Json{{"p_room_id", second.value().id}}), "questions"))
        got << readString(q, "id");
    QCOMPARE(got, ids.mid(0, 3));
}

// The statuses separate three reasons: 400 for a draft that is wrong in itself, 422 for one that
// is well formed but cannot be filled with questions, and 403 for the student's level.
void TestAiChatService::createRefusals_data()
{
    QTest::addColumn<QString>("draft");
    QTest::addColumn<qint64>("xp");
    QTest::addColumn<int>("status");
    QTest::newRow("unknown mode") << R"({"mode":"relampago","questionCount":3})" << qint64(400) << 400;
    QTest::newRow("no questions") << R"({"questionCount":0})" << qint64(400) << 400;
    QTest::newRow("too many") << R"({"questionCount":31})" << qint64(400) << 400;
    QTest::newRow("a given id that does not exist") << R"({"questionIds":["nao-existe"]})" << qint64(400) << 422;
    QTest::newRow("too few match") << R"({"questionCount":3,"topic":"termodinâmica quântica"})" << qint64(400) << 422;
    QTest::newRow("below level 5") << R"({"questionCount":3})" << qint64(0) << 403;
}

void TestAiChatService::createRefusals()
{
    QFETCH(QString, draft);
    QFETCH(qint64, xp);
    QFETCH(int, status);
    // Replaces the xp given in init(), so that the last row falls below the level while the others
    // stay above it.
    QVERIFY(m_session.setProfileColumns(Json{{"xp", xp}, {"birth_month", 1}, {"birth_year", 2008}}));
    auto s = service();
    auto r = runTask(s->createSimulation(SimulationDraft::fromJson(*parseJson(draft))));
    QVERIFY(r.failed());
    try {
        std::rethrow_exception(r.outcome->error);
    } catch (const AiChatException &e) {
        // The host's status has to survive in the exception, so a caller can tell the reasons
        // apart without reading the text.
        QCOMPARE(e.status(), status);
        // A brace would mean that the raw JSON body was passed on as the message.
        QVERIFY2(!e.message().isEmpty() && !e.message().contains(QLatin1String("{")), qPrintable(e.message()));
    } catch (...) {
        QFAIL(qPrintable(r.error()));
    }
}

void TestAiChatService::createAnswerShapes()
{
    auto s = service();
    // A "created" object without an id still counts as an answer, and the id comes back empty. A
    // caller has to check it before opening a room.
    QVERIFY(failNext(m_session, kCreatePath, 200, Json{{"created", Json::object()}}));
    KELVRA_AWAIT(noId, s->createSimulation(SimulationDraft{}));
    QCOMPARE(noId.value().id, QString());
    // Without "created" the answer is refused with the service's own text, as an AiChatException.
    QVERIFY(failNext(m_session, kCreatePath, 200, Json{{"ok", true}}));
    auto invalid = runTask(s->createSimulation(SimulationDraft{}));
    QCOMPARE(chatErrorOf(invalid), QStringLiteral("Resposta inválida do servidor"));
    // Here "created" exists but is a string. The error raised is not an AiChatException, so code
    // that catches only that type would let this one through.
    QVERIFY(failNext(m_session, kCreatePath, 200, Json{{"created", "abc"}}));
    auto wrongType = runTask(s->createSimulation(SimulationDraft{}));
    QVERIFY(wrongType.failed());
    QVERIFY(chatErrorOf(wrongType).startsWith(QLatin1String("other: ")));
}

KELVRA_TEST_CLASS(TestAiChatService)

#include "tst_ai_chat_service.moc"
