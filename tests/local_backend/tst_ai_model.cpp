// The AI host on a model: chat turns and gradings answered by an OpenAI-compatible
// endpoint (the protocol server in tests/support), the events the application reads, the
// failures said in the stream (a refusal, a cut, a silence timed on a manual clock), one
// request at a time per student, the student's own endpoint named by request headers on
// the embedded backend only, the check route, and the program's options.

#include "backend_fixture.h"
#include "local_backend/services/ai_chat_host.h"
#include "local_backend/services/ai_model_options.h"
#include "local_backend/services/ai_model_prompt.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/net/http_stream.h"
#include "platform/net/sse_block_assembler.h"
#include "support/backend_controls.h"
#include "support/chat_completions_server.h"
#include "support/coro_test.h"
#include "support/manual_timers.h"

#include <QCoroAsyncGenerator>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

struct ModelTurn {
    int status = 0;
    QList<net::SseBlock> blocks;
    bool done = false;

    [[nodiscard]] QStringList names() const
    {
        QStringList out;
        for (const auto &b : blocks)
            out << b.name;
        return out;
    }
    [[nodiscard]] Json last(const QString &name) const
    {
        Json found;
        for (const auto &b : blocks)
            if (b.name == name)
                found = parseJson(b.data.toUtf8()).value_or(Json());
        return found;
    }
    [[nodiscard]] QString streamed() const
    {
        QString text;
        for (const auto &b : blocks)
            if (b.name == QLatin1String("delta"))
                text += readString(parseJson(b.data.toUtf8()).value_or(Json()), "text");
        return text;
    }
    [[nodiscard]] QStringList statusKeys() const
    {
        QStringList out;
        for (const auto &b : blocks)
            if (b.name == QLatin1String("status"))
                out << readString(parseJson(b.data.toUtf8()).value_or(Json()), "key");
        return out;
    }
};

QCoro::Task<> readModelTurn(std::shared_ptr<net::HttpStream> stream, std::shared_ptr<ModelTurn> turn)
{
    net::SseBlockAssembler blocks(net::SseFraming::compactJson());
    if (co_await stream->open()) {
        turn->status = stream->status();
        QCORO_FOREACH(const QString &line, stream->lines()) {
            if (auto b = blocks.addLine(line))
                turn->blocks << *b;
        }
        if (auto b = blocks.finish())
            turn->blocks << *b;
    }
    turn->done = true;
}

const Json kModelStudent{{"xp", 1000}, {"birth_month", 1}, {"birth_year", 2008}};

Json modelChat(const QString &message, Json history = Json::array())
{
    return Json{{"message", message}, {"history", std::move(history)}, {"aiConfig", Json{{"flLogEnabled", true}, {"quality", "auto"}}}};
}

QString seededDiscursiveId()
{
    for (const backend::SeedQuestion &q : backend::QuestionBankSeed::build().questions)
        if (q.questionType != QLatin1String("objective"))
            return q.id;
    return {};
}

} // namespace

class TestAiModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void chatTurns_data();
    void chatTurns();
    void theRequestAndItsPrompt();
    void slowFirstToken_data();
    void slowFirstToken();
    void oneRequestPerStudentAndAClientThatLeaves();
    void theStudentsOwnEndpoint_data();
    void theStudentsOwnEndpoint();
    void grading_data();
    void grading();
    void gradingRefusedBeforeTheModel();
    void checkRoute_data();
    void checkRoute();
    void gradingReplies_data();
    void gradingReplies();
    void programOptions_data();
    void programOptions();

private:
    bool startBackend(bool operatorModel, bool fromClient);
    QString student(const QString &name);
    std::shared_ptr<ModelTurn> startTurn(const QString &token, const Json &body, const QList<net::Header> &extra = {});
    ModelTurn runTurn(const QString &token, const Json &body, const QList<net::Header> &extra = {});

    test::ChatCompletionsServer m_model;
    test::ManualTimers m_timers;
    std::unique_ptr<test::BackendFixture> m_fixture;
    QList<std::shared_ptr<net::HttpStream>> m_streams;
    QHash<QString, QString> m_uids;
};

void TestAiModel::init()
{
    QVERIFY(m_model.listen());
    m_model.setScript({});
    m_model.requests.clear();
    m_model.authorizations.clear();
    m_model.paths.clear();
    QVERIFY(startBackend(true, false));
}

void TestAiModel::cleanup()
{
    m_streams.clear();
    m_fixture.reset();
    m_model.close();
    m_uids.clear();
}

bool TestAiModel::startBackend(bool operatorModel, bool fromClient)
{
    m_streams.clear();
    m_fixture.reset();
    backend::LocalBackendOptions options = test::BackendFixture::defaultOptions();
    if (operatorModel)
        options.aiModel = {m_model.baseUrl(), QStringLiteral("tutor-pequeno"), QByteArrayLiteral("chave-secreta")};
    options.aiModelFromClient = fromClient;
    options.aiModelLimits.silenceMs = 30'000;
    options.aiModelTimers = &m_timers;
    m_fixture = std::make_unique<test::BackendFixture>(options);
    // The scripted tutor, where it answers, at once.
    return m_fixture->started
           && test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/ai"), Json{{"step_ms", 0}}).status == 200;
}

QString TestAiModel::student(const QString &name)
{
    const Json session = m_fixture->signUp(name + QStringLiteral("@kelvra.test"));
    const QString token = test::BackendFixture::accessToken(session);
    Json profile = kModelStudent;
    profile["user_id"] = test::BackendFixture::userId(session);
    if (test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/user_profile"), profile).status != 204)
        return {};
    m_uids.insert(token, test::BackendFixture::userId(session));
    return token;
}

std::shared_ptr<ModelTurn> TestAiModel::startTurn(const QString &token, const Json &body, const QList<net::Header> &extra)
{
    net::StreamRequest request;
    request.url = QUrl(m_fixture->backend->aiUrl().toString() + QStringLiteral("/ai/chat/stream"));
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "text/event-stream"},
                       {"Authorization", "Bearer " + token.toUtf8()}};
    request.headers.append(extra);
    request.body = toJsonBytes(body);
    request.idleTimeout = 10s;
    auto stream = std::make_shared<net::HttpStream>(request);
    m_streams << stream;
    auto turn = std::make_shared<ModelTurn>();
    (void)test::runTask(readModelTurn(stream, turn), 0);
    return turn;
}

ModelTurn TestAiModel::runTurn(const QString &token, const Json &body, const QList<net::Header> &extra)
{
    const auto turn = startTurn(token, body, extra);
    if (!test::waitUntil([turn] { return turn->done; }, 10000))
        return {};
    return *turn;
}

void TestAiModel::chatTurns_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QByteArray>("raw");
    QTest::addColumn<QString>("end");      // the last event
    QTest::addColumn<QString>("said");     // in the error's text
    QTest::addColumn<QString>("streamed"); // what the deltas carried

    const QStringList pieces{QStringLiteral("Oi! "), QStringLiteral("A área é $\\pi r^2$"), QStringLiteral(", com $r = 2$.")};
    const QString whole = pieces.join(QString());
    QTest::newRow("deltas and a stop") << 200 << pieces << true << false << QByteArray() << "complete" << "" << whole;
    QTest::newRow("a refusal") << 500 << QStringList() << true << false << QByteArray() << "error" << "código 500" << "";
    QTest::newRow("a wrong key") << 401 << QStringList() << true << false << QByteArray() << "error" << "confira a chave" << "";
    QTest::newRow("an unknown model") << 404 << QStringList() << true << false << QByteArray() << "error" << "nome do modelo" << "";
    QTest::newRow("a cut connection keeps what arrived") << 200 << pieces.mid(0, 2) << false << true << QByteArray() << "error"
                                                         << "parou no meio" << pieces.mid(0, 2).join(QString());
    QTest::newRow("a body that ends without its end") << 200 << pieces << false << false << QByteArray() << "error"
                                                      << "parou no meio" << whole;
    QTest::newRow("a stop with no text") << 200 << QStringList() << true << false << QByteArray() << "error" << "sem responder"
                                         << "";
    QTest::newRow("an endpoint that ignores stream")
        << 200 << QStringList() << true << false
        << QByteArray(R"({"choices":[{"index":0,"message":{"role":"assistant","content":"Tudo certo."},"finish_reason":"stop"}]})")
        << "complete" << "" << "Tudo certo.";
    QTest::newRow("another kind of server") << 200 << QStringList() << true << false
                                            << QByteArray("<html><body>Bem-vindo ao servidor</body></html>") << "error"
                                            << "compatível com a OpenAI" << "";
}

void TestAiModel::chatTurns()
{
    QFETCH(int, status);
    QFETCH(QStringList, pieces);
    QFETCH(bool, finish);
    QFETCH(bool, cut);
    QFETCH(QByteArray, raw);
    QFETCH(QString, end);
    QFETCH(QString, said);
    QFETCH(QString, streamed);
    test::ChatCompletionsServer::Script script;
    script.status = status;
    script.pieces = pieces;
    script.finish = finish;
    script.cut = cut;
    script.raw = raw;
    m_model.setScript(script);
    const QString token = student(QStringLiteral("ana"));
    QVERIFY(!token.isEmpty());

    const ModelTurn turn = runTurn(token, modelChat(QStringLiteral("Qual a área de um círculo de raio 2?")));
    QVERIFY(turn.done);
    QCOMPARE(turn.status, 200);
    QCOMPARE(turn.names().last(), end);
    QCOMPARE(turn.names().count(end), 1);
    QCOMPARE(turn.streamed(), streamed);
    QCOMPARE(turn.statusKeys().mid(0, 3), (QStringList{"contexto", "contexto", "modelo"}));
    QCOMPARE(turn.names().contains(QStringLiteral("title")), true); // a first turn
    if (end == QLatin1String("complete")) {
        const Json done = turn.last(QStringLiteral("complete"));
        QCOMPARE(readString(done, "reply"), streamed);
        QVERIFY(readString(done, "sessionSummary").contains(QStringLiteral("círculo")));
        QVERIFY(!readString(done, "quality").isEmpty());
    } else {
        const QString text = readString(turn.last(QStringLiteral("error")), "error");
        QVERIFY2(text.contains(said), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("chave-secreta")));
    }
    QCOMPARE(m_model.requests.size(), 1);
    // The slot is free again: a second turn is answered, not refused.
    m_model.setScript(test::ChatCompletionsServer::Script::replying({QStringLiteral("De novo.")}));
    const ModelTurn again = runTurn(token, modelChat(QStringLiteral("e agora?")));
    QCOMPARE(again.names().last(), QStringLiteral("complete"));
}

void TestAiModel::theRequestAndItsPrompt()
{
    m_model.setScript(test::ChatCompletionsServer::Script::replying({QStringLiteral("ok")}));
    const QString token = student(QStringLiteral("bia"));
    const Json history = Json::array({Json{{"role", "user"}, {"content", "O que é uma PA?"}},
                                      Json{{"role", "assistant"}, {"content", "Uma sequência de razão constante."}}});
    Json body = modelChat(QStringLiteral("E a soma dos termos?"), history);
    body["sessionSummary"] = "O aluno perguntou: O que é uma PA?";
    const ModelTurn turn = runTurn(token, body);
    QCOMPARE(turn.names().last(), QStringLiteral("complete"));
    QVERIFY(!turn.names().contains(QStringLiteral("title"))); // not a first turn

    QCOMPARE(m_model.paths, (QList<QByteArray>{"/v1/chat/completions"}));
    QCOMPARE(m_model.authorizations, (QList<QByteArray>{"Bearer chave-secreta"}));
    const Json sent = m_model.requests.value(0);
    QCOMPARE(readString(sent, "model"), QStringLiteral("tutor-pequeno"));
    QCOMPARE(readBool(sent, "stream"), true);
    QCOMPARE(readInt(sent, "max_tokens"), 1024);
    const Json messages = readArray(sent, "messages");
    QCOMPARE(messages.size(), size_t(4));
    QCOMPARE(readString(messages.at(0), "role"), QStringLiteral("system"));
    const QString prompt = readString(messages.at(0), "content");
    for (const char *needed : {"português do Brasil", "olimpíadas", "LaTeX", "$...$", "$$...$$", "Nível 7", "1000 XP",
                               "Resumo da conversa até aqui: O aluno perguntou: O que é uma PA?"})
        QVERIFY2(prompt.contains(QString::fromUtf8(needed)), needed);
    QCOMPARE(readString(messages.at(1), "content"), QStringLiteral("O que é uma PA?"));
    QCOMPARE(readString(messages.at(2), "role"), QStringLiteral("assistant"));
    QCOMPARE(readString(messages.at(3), "content"), QStringLiteral("E a soma dos termos?"));

    // With the context off the prompt holds none of the student's numbers.
    body["aiConfig"] = Json{{"flLogEnabled", false}, {"quality", "fast"}};
    (void)runTurn(token, body);
    const QString offPrompt = readString(readArray(m_model.requests.value(1), "messages").at(0), "content");
    QVERIFY(!offPrompt.contains(QStringLiteral("1000 XP")));
    QVERIFY(offPrompt.contains(QStringLiteral("desligou o uso do contexto")));
}

void TestAiModel::slowFirstToken_data()
{
    QTest::addColumn<bool>("released");
    QTest::newRow("the first token comes") << true;
    QTest::newRow("it never comes: the silence ends the turn") << false;
}

void TestAiModel::slowFirstToken()
{
    QFETCH(bool, released);
    m_model.setScript(test::ChatCompletionsServer::Script::replying({QStringLiteral("Finalmente.")}, true));
    const QString token = student(QStringLiteral("caio"));
    const auto turn = startTurn(token, modelChat(QStringLiteral("oi")));
    // The turn shows it is waiting on the model, with nothing of the reply yet.
    QVERIFY(test::waitUntil([&] { return m_model.holding() && turn->statusKeys().contains(QStringLiteral("modelo")); }, 10000));
    m_timers.advance(29'999);
    QCoreApplication::processEvents();
    QVERIFY(!turn->done);
    QVERIFY(!turn->names().contains(QStringLiteral("delta")));
    if (released) {
        m_model.release();
        QVERIFY(test::waitUntil([&] { return turn->done; }, 10000));
        QCOMPARE(turn->names().last(), QStringLiteral("complete"));
        QCOMPARE(turn->streamed(), QStringLiteral("Finalmente."));
        return;
    }
    m_timers.advance(1);
    QVERIFY(test::waitUntil([&] { return turn->done; }, 10000));
    QCOMPARE(turn->names().last(), QStringLiteral("error"));
    QCOMPARE(readString(turn->last(QStringLiteral("error")), "code"), QStringLiteral("model_timeout"));
    QVERIFY(readString(turn->last(QStringLiteral("error")), "error").contains(QStringLiteral("demorou demais")));
    // The model's connection was closed, not left behind.
    QVERIFY(test::waitUntil([&] { return m_model.openConnections == 0; }, 10000));
}

void TestAiModel::oneRequestPerStudentAndAClientThatLeaves()
{
    m_model.setScript(test::ChatCompletionsServer::Script::replying({QStringLiteral("pronto")}, true));
    const QString ana = student(QStringLiteral("ana"));
    const QString bia = student(QStringLiteral("bia"));
    const auto first = startTurn(ana, modelChat(QStringLiteral("primeira")));
    QVERIFY(test::waitUntil([&] { return m_model.holding(); }, 10000));

    // The same student again: refused in the stream; the model is not asked.
    const ModelTurn second = runTurn(ana, modelChat(QStringLiteral("segunda")));
    QCOMPARE(second.names(), QStringList{QStringLiteral("error")});
    QCOMPARE(readString(second.last(QStringLiteral("error")), "code"), QStringLiteral("too_many_active_turns"));
    // Nor may a grading run beside it.
    const test::Reply grading = m_fixture->client->post(QStringLiteral("/ai-host/ai/questions/analyze"),
                                                        Json{{"questionId", seededDiscursiveId()}, {"userAnswer", "x"}}, ana);
    QCOMPARE(grading.status, 429);
    QCOMPARE(m_model.requests.size(), 1);

    // Another student is not held up by her turn.
    m_model.setScript(test::ChatCompletionsServer::Script::replying({QStringLiteral("oi, Bia")}));
    QCOMPARE(runTurn(bia, modelChat(QStringLiteral("oi"))).names().last(), QStringLiteral("complete"));

    // Her client goes away: the model's request ends with it, and her slot is free.
    m_streams.first()->cancel();
    QVERIFY(test::waitUntil([&] { return m_model.openConnections == 0; }, 10000));
    QCOMPARE(test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/ai"), Json::object()).json.value("active_turns", -1), 0);
    QCOMPARE(runTurn(ana, modelChat(QStringLiteral("terceira"))).names().last(), QStringLiteral("complete"));
}

void TestAiModel::theStudentsOwnEndpoint_data()
{
    QTest::addColumn<bool>("fromClient");
    QTest::addColumn<bool>("headers");
    QTest::addColumn<bool>("modelAsked");
    QTest::newRow("embedded: the settings page's endpoint") << true << true << true;
    QTest::newRow("embedded without one: the script") << true << false << false;
    QTest::newRow("a program's backend ignores a student's endpoint") << false << true << false;
}

void TestAiModel::theStudentsOwnEndpoint()
{
    QFETCH(bool, fromClient);
    QFETCH(bool, headers);
    QFETCH(bool, modelAsked);
    QVERIFY(startBackend(false, fromClient));
    m_model.setScript(test::ChatCompletionsServer::Script::replying({QStringLiteral("do modelo do aluno")}));
    const QString token = student(QStringLiteral("davi"));
    QList<net::Header> extra;
    if (headers)
        extra = {{backend::AiChatHost::kModelUrlHeader, m_model.baseUrl().toString().toUtf8()},
                 {backend::AiChatHost::kModelNameHeader, "meu-modelo"},
                 {backend::AiChatHost::kModelKeyHeader, "minha-chave"}};
    const ModelTurn turn = runTurn(token, modelChat(QStringLiteral("Me explica frações?")), extra);
    QCOMPARE(turn.names().last(), QStringLiteral("complete"));
    QCOMPARE(m_model.requests.size(), modelAsked ? 1 : 0);
    if (modelAsked) {
        QCOMPARE(readString(m_model.requests.first(), "model"), QStringLiteral("meu-modelo"));
        QCOMPARE(m_model.authorizations.first(), QByteArray("Bearer minha-chave"));
        QCOMPARE(turn.streamed(), QStringLiteral("do modelo do aluno"));
    } else {
        QVERIFY(turn.statusKeys().contains(QStringLiteral("revisao"))); // the scripted tutor's steps
    }
    if (fromClient && headers) {
        // A malformed address is refused in the stream, and nothing is sent anywhere.
        const ModelTurn bad = runTurn(token, modelChat(QStringLiteral("oi")),
                                      {{backend::AiChatHost::kModelUrlHeader, "ftp://127.0.0.1/v1"},
                                       {backend::AiChatHost::kModelNameHeader, "x"}});
        QCOMPARE(bad.names(), QStringList{QStringLiteral("error")});
        QCOMPARE(m_model.requests.size(), 1);
    }
}

void TestAiModel::grading_data()
{
    QTest::addColumn<QString>("reply"); // the model's text
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("score");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("endpoint"); // the endpoint's own status

    const QString fine = QStringLiteral(R"({"score": 38, "analysisMd": "Boa ideia: $a^2 + b^2 = c^2$.", "good": ["Usou Pitágoras"], "bad": ["Faltou a unidade"], "general": "Revise as unidades."})");
    QTest::newRow("a grade") << fine << 200 << 38 << "" << 200;
    QTest::newRow("a grade in a fenced block") << QStringLiteral("Claro!\n```json\n") + fine + QStringLiteral("\n```") << 200 << 38 << "" << 200;
    QTest::newRow("prose, not a grade") << QStringLiteral("Sua resposta está quase certa, nota 40.") << 502 << 0 << "model_unreadable" << 200;
    QTest::newRow("a score above the scale") << QStringLiteral(R"({"score": 80, "analysisMd": "ok"})") << 502 << 0 << "model_unreadable" << 200;
    QTest::newRow("no analysis") << QStringLiteral(R"({"score": 20})") << 502 << 0 << "model_unreadable" << 200;
    QTest::newRow("a list of the wrong type") << QStringLiteral(R"({"score": 20, "analysisMd": "ok", "good": "tudo"})") << 502 << 0
                                              << "model_unreadable" << 200;
    QTest::newRow("the endpoint refuses") << QString() << 502 << 0 << "model_failure" << 500;
}

void TestAiModel::grading()
{
    QFETCH(QString, reply);
    QFETCH(int, status);
    QFETCH(int, score);
    QFETCH(QString, code);
    QFETCH(int, endpoint);
    // The reply in small pieces, as a model streams it.
    QStringList pieces;
    for (qsizetype i = 0; i < reply.size(); i += 7)
        pieces << reply.mid(i, 7);
    test::ChatCompletionsServer::Script script = test::ChatCompletionsServer::Script::replying(pieces);
    script.status = endpoint;
    m_model.setScript(script);
    const QString token = student(QStringLiteral("eva"));
    const QString question = seededDiscursiveId();
    QVERIFY(!question.isEmpty());

    const test::Reply graded = m_fixture->client->post(QStringLiteral("/ai-host/ai/questions/analyze"),
                                                       Json{{"questionId", question}, {"source", "olympiad"},
                                                            {"userAnswer", "Pelo teorema de Pitágoras, a hipotenusa vale 5."}},
                                                       token);
    QCOMPARE(graded.status, status);
    // The model got the statement, the official solution and the answer, under the rubric.
    const Json messages = readArray(m_model.requests.value(0), "messages");
    QVERIFY(readString(messages.at(0), "content").contains(QStringLiteral("rubrica")));
    QVERIFY(readString(messages.at(1), "content").contains(QStringLiteral("Resolução oficial:")));
    QVERIFY(readString(messages.at(1), "content").contains(QStringLiteral("a hipotenusa vale 5")));
    QCOMPARE(readInt(m_model.requests.value(0), "max_tokens"), 700);
    const Json body = graded.json();
    if (status != 200) {
        QCOMPARE(readString(body, "code"), code);
        QVERIFY(!readString(body, "error").isEmpty());
        // Nothing was credited: the next good grading is the first.
        m_model.setScript(test::ChatCompletionsServer::Script::replying({QStringLiteral(R"({"score": 50, "analysisMd": "Perfeito."})")}));
        const test::Reply next = m_fixture->client->post(QStringLiteral("/ai-host/ai/questions/analyze"),
                                                         Json{{"questionId", question}, {"userAnswer", "de novo"}}, token);
        QCOMPARE(next.status, 200);
        QCOMPARE(readBool(next.json(), "alreadyAwarded"), false);
        QCOMPARE(readInt(next.json(), "xpEarned"), 10);
        return;
    }
    QCOMPARE(readInt(body, "score"), score);
    QCOMPARE(readInt(body, "maxScore"), 50);
    QCOMPARE(readString(body, "analysisMd"), QStringLiteral("Boa ideia: $a^2 + b^2 = c^2$."));
    QCOMPARE(readStringList(readObject(body, "feedback"), "good"), QStringList{QStringLiteral("Usou Pitágoras")});
    QCOMPARE(readStringList(readObject(body, "feedback"), "bad"), QStringList{QStringLiteral("Faltou a unidade")});
    QCOMPARE(readString(readObject(body, "feedback"), "general"), QStringLiteral("Revise as unidades."));
    QCOMPARE(readInt(body, "xpEarned"), 10 * 38 / 50);
}

void TestAiModel::gradingRefusedBeforeTheModel()
{
    const QString token = student(QStringLiteral("gil"));
    const QString analyze = QStringLiteral("/ai-host/ai/questions/analyze");
    // The model reads text only: photos alone are refused, and nothing is sent.
    const Json photo{{"mimeType", "image/png"}, {"data", QString::fromLatin1(QByteArray("png").toBase64())}};
    const test::Reply photos = m_fixture->client->post(
        analyze, Json{{"questionId", seededDiscursiveId()}, {"imageAttachments", Json::array({photo})}}, token);
    QCOMPARE(photos.status, 422);
    QVERIFY(photos.text("error").contains(QStringLiteral("só texto")));
    // A student's malformed endpoint, where one may be named: 400 before anything goes.
    QVERIFY(startBackend(false, true));
    const QString other = student(QStringLiteral("hugo"));
    const test::Reply bad = m_fixture->client->send(
        test::Call("POST", analyze, toJsonBytes(Json{{"questionId", seededDiscursiveId()}, {"userAnswer", "x"}}),
                   {{"x-kelvra-model-url", "http://user:senha@127.0.0.1:1/v1"}, {"x-kelvra-model", "m"}, {"content-type", "application/json"}},
                   false, other));
    QCOMPARE(bad.status, 400);
    QCOMPARE(bad.text("code"), QStringLiteral("model_invalid"));
    QCOMPARE(m_model.requests.size(), 0);
}

void TestAiModel::checkRoute_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("said");
    QTest::newRow("it answers") << 200 << true << "respondeu";
    QTest::newRow("it refuses") << 404 << false << "código 404";
}

void TestAiModel::checkRoute()
{
    QFETCH(int, status);
    QFETCH(bool, ok);
    QFETCH(QString, said);
    QVERIFY(startBackend(false, true));
    m_model.setScript(test::ChatCompletionsServer::Script::withStatus(status));
    const QString token = student(QStringLiteral("fabi"));
    const test::Reply reply = m_fixture->client->send(test::Call("POST", QStringLiteral("/ai-host/ai/model/check"), "{}",
                                                                 {{"x-kelvra-model-url", m_model.baseUrl().toString().toUtf8()},
                                                                  {"x-kelvra-model", "meu-modelo"}},
                                                                 false, token));
    QCOMPARE(reply.status, 200);
    QCOMPARE(readBool(reply.json(), "ok"), ok);
    QVERIFY2(reply.text("message").contains(said), qPrintable(reply.text("message")));
    // The check carries nothing of the student's.
    QCOMPARE(readString(readArray(m_model.requests.value(0), "messages").at(0), "content"), QStringLiteral("Responda apenas: ok"));
    // Without an endpoint it says the script answers.
    const test::Reply none = m_fixture->client->send(test::Call("POST", QStringLiteral("/ai-host/ai/model/check"), "{}", {}, false, token));
    QCOMPARE(readBool(none.json(), "ok"), false);
    QVERIFY(none.text("message").contains(QStringLiteral("respostas prontas")));
}

void TestAiModel::gradingReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("score"); // -1: refused
    QTest::newRow("a whole number") << R"({"score": 12, "analysisMd": "a"})" << 12;
    QTest::newRow("a fraction rounds") << R"({"score": 12.6, "analysisMd": "a"})" << 13;
    QTest::newRow("zero") << R"({"score": 0, "analysisMd": "a", "good": [], "bad": ["tudo"]})" << 0;
    QTest::newRow("a score as text") << R"({"score": "12", "analysisMd": "a"})" << -1;
    QTest::newRow("negative") << R"({"score": -1, "analysisMd": "a"})" << -1;
    QTest::newRow("blank analysis") << R"({"score": 3, "analysisMd": "  "})" << -1;
    QTest::newRow("two grades") << R"({"score": 3, "analysisMd": "a"} {"score": 4, "analysisMd": "b"})" << -1;
    QTest::newRow("nothing") << "" << -1;
}

void TestAiModel::gradingReplies()
{
    QFETCH(QString, reply);
    QFETCH(int, score);
    const auto grading = backend::parseAiGrading(reply, 50);
    QCOMPARE(grading.has_value(), score >= 0);
    if (grading)
        QCOMPARE(grading->score, score);
}

void TestAiModel::programOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("envUrl");
    QTest::addColumn<QString>("error");     // a part of it; empty: none
    QTest::addColumn<QString>("startLine"); // a part of it
    QTest::addColumn<QString>("model");

    QTest::newRow("none: the stand-in") << QStringList() << "" << "" << "scripted stand-in" << "";
    QTest::newRow("from the command line") << QStringList{"--ai-model-url", "http://127.0.0.1:8080/v1", "--ai-model", "qwen"} << ""
                                           << "" << "model qwen at http://127.0.0.1:8080/v1 with a key (a reply waits at most 60 s" << "qwen";
    QTest::newRow("from the environment") << QStringList{"--ai-model", "llama"} << "http://127.0.0.1:11434/v1" << ""
                                          << "1024 tokens a chat reply" << "llama";
    QTest::newRow("the option wins") << QStringList{"--ai-model-url", "http://127.0.0.1:1/v1", "--ai-model", "m", "--ai-max-tokens", "256",
                                                    "--ai-silence-timeout", "90"}
                                     << "http://127.0.0.1:2/v1" << "" << "at http://127.0.0.1:1/v1 with a key (a reply waits at most 90 s for each piece, 256 tokens" << "m";
    QTest::newRow("an address without a model") << QStringList{"--ai-model-url", "http://127.0.0.1:1/v1"} << "" << "go together" << "" << "";
    QTest::newRow("not http") << QStringList{"--ai-model-url", "file:///tmp/x", "--ai-model", "m"} << "" << "http://" << "" << "";
    QTest::newRow("a key in the address") << QStringList{"--ai-model-url", "http://user:pass@127.0.0.1:1/v1", "--ai-model", "m"} << ""
                                          << "without user" << "" << "";
    QTest::newRow("tokens out of range") << QStringList{"--ai-max-tokens", "0"} << "" << "--ai-max-tokens" << "" << "";
}

void TestAiModel::programOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, envUrl);
    QFETCH(QString, error);
    QFETCH(QString, startLine);
    QFETCH(QString, model);
    QCommandLineParser parser;
    backend::AiModelOptions options(parser);
    QVERIFY(parser.parse(QStringList{"kelvra-backend"} + arguments));
    backend::LocalBackendOptions filled;
    const QString why = options.applyTo(parser, filled, [&](const char *name) {
        if (QByteArrayView(name) == "KELVRA_AI_MODEL_URL")
            return envUrl;
        if (QByteArrayView(name) == "KELVRA_AI_MODEL_KEY")
            return QStringLiteral("segredo");
        return QString();
    });
    if (!error.isEmpty()) {
        QVERIFY2(why.contains(error), qPrintable(why));
        return;
    }
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QCOMPARE(filled.aiModel.model, model);
    const QString line = backend::AiModelOptions::startLine(filled);
    QVERIFY2(line.contains(startLine), qPrintable(line));
    QVERIFY(!line.contains(QStringLiteral("segredo"))); // the key is never printed
}

namespace kelvra::test {
std::unique_ptr<QObject> makeAiModelTests()
{
    return std::make_unique<TestAiModel>();
}
} // namespace kelvra::test

#include "tst_ai_model.moc"
