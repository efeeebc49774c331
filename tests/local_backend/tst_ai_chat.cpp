// The local AI host's chat route over loopback, read through the application's stream
// reader: each refusal before the stream, each in-body error, each script, one turn per
// student, a client that goes away freeing its slot, and pings keeping a slow turn alive.

#include "backend_fixture.h"
#include "local_backend/server/database.h"
#include "platform/net/http_stream.h"
#include "platform/net/sse_block_assembler.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"

#include <QCoroAsyncGenerator>
#include <QSet>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

struct Turn {
    int status = 0;
    QByteArray errorBody;
    QList<net::SseBlock> blocks;         // compact framing
    QList<net::SseBlock> standardBlocks; // the standard framing over the same lines
    int pings = 0;
    net::StreamError error = net::StreamError::None;
    bool done = false;

    [[nodiscard]] QStringList names() const
    {
        QStringList out;
        for (const auto &b : blocks)
            out << b.name;
        return out;
    }
    [[nodiscard]] Json data(const QString &name) const
    {
        for (const auto &b : blocks)
            if (b.name == name)
                return parseJson(b.data.toUtf8()).value_or(Json());
        return Json();
    }
};

QCoro::Task<> readTurn(std::shared_ptr<net::HttpStream> stream, std::shared_ptr<Turn> turn)
{
    net::SseBlockAssembler compact(net::SseFraming::compactJson());
    net::SseBlockAssembler standard(net::SseFraming::standard());
    if (co_await stream->open()) {
        turn->status = stream->status();
        turn->errorBody = stream->errorBody();
        QCORO_FOREACH(const QString &line, stream->lines()) {
            if (line.startsWith(QLatin1Char(':')))
                ++turn->pings;
            if (auto b = compact.addLine(line))
                turn->blocks << *b;
            if (auto b = standard.addLine(line))
                turn->standardBlocks << *b;
        }
        if (stream->error() == net::StreamError::None) {
            if (auto b = compact.finish())
                turn->blocks << *b;
        }
    }
    turn->error = stream->error();
    turn->done = true;
}

} // namespace

class TestAiChat : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void refusalsBeforeTheStream_data();
    void refusalsBeforeTheStream();
    void inBodyErrors_data();
    void inBodyErrors();
    void scripts_data();
    void scripts();
    void oneTurnPerStudentAndAClientThatLeavesFreesIt();
    void pingsKeepASlowTurnAlive();

private:
    QString student(const QString &name, Json profile);
    std::pair<std::shared_ptr<net::HttpStream>, std::shared_ptr<Turn>> startTurn(const QString &token, Json body,
                                                                                 std::chrono::milliseconds idle = 5s);
    Turn runTurn(const QString &token, Json body, std::chrono::milliseconds idle = 5s);
    int setPace(const Json &pace);

    std::unique_ptr<test::BackendFixture> m_fixture;
    std::shared_ptr<QSet<QString>> m_guardianDenies = std::make_shared<QSet<QString>>();
    QHash<QString, QString> m_userIds; // token -> user id
};

void TestAiChat::init()
{
    m_guardianDenies->clear();
    auto denies = m_guardianDenies;
    m_fixture = std::make_unique<test::BackendFixture>(test::BackendFixture::defaultOptions(), [denies](backend::ApiCatalogue &c) {
        using namespace backend;
        c.addTestControl(QStringLiteral("suspend"), [](Database &db, const Json &body, const QDateTime &) {
            db.exec(QStringLiteral("INSERT INTO account_suspensions(id, user_id, code, starts_at) VALUES (?, ?, 'spam', '2000-01-01T00:00:00.000Z')"),
                    {QStringLiteral("case-1"), readString(body, "user_id")});
            return Json();
        });
        // The guardian's controls as the guardian subsystem reports them.
        c.addProcedure(QStringLiteral("me_guardian_status"), {}, [denies](RpcCall &call) -> Json {
            const QString uid = call.requireUser();
            if (!denies->contains(uid))
                return Json{{"required", false}};
            return Json{{"required", true}, {"controls", Json{{"supervised", true}, {"ai", false}}}};
        });
    });
    QVERIFY2(m_fixture->started, qPrintable(m_fixture->backend->errorString()));
    QCOMPARE(setPace(Json{{"step_ms", 1}, {"ping_ms", 15000}, {"slow_ms", 20000}}), 0);
}

void TestAiChat::cleanup()
{
    m_fixture.reset();
    m_userIds.clear();
}

int TestAiChat::setPace(const Json &pace)
{
    const auto reply = test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/ai"), pace);
    return reply.status == 200 ? int(readInt(reply.json, "active_turns", -1)) : -1;
}

// A signed-up student with the given profile columns; the access token.
QString TestAiChat::student(const QString &name, Json profile)
{
    const Json session = m_fixture->signUp(name + QStringLiteral("@kelvra.test"));
    const QString token = test::BackendFixture::accessToken(session);
    const QString uid = test::BackendFixture::userId(session);
    profile["user_id"] = uid;
    if (test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/user_profile"), profile).status != 204)
        return {};
    m_userIds.insert(token, uid);
    return token;
}

std::pair<std::shared_ptr<net::HttpStream>, std::shared_ptr<Turn>> TestAiChat::startTurn(const QString &token, Json body,
                                                                                         std::chrono::milliseconds idle)
{
    net::StreamRequest request;
    request.url = QUrl(m_fixture->backend->aiUrl().toString() + QStringLiteral("/ai/chat/stream"));
    request.headers = {{"Content-Type", "application/json"}, {"Accept", "text/event-stream"}};
    if (!token.isEmpty())
        request.headers.append(net::Header{"Authorization", "Bearer " + token.toUtf8()});
    request.body = toJsonBytes(body);
    request.idleTimeout = idle;
    auto stream = std::make_shared<net::HttpStream>(request);
    auto turn = std::make_shared<Turn>();
    (void)test::runTask(readTurn(stream, turn), 0);
    return {stream, turn};
}

Turn TestAiChat::runTurn(const QString &token, Json body, std::chrono::milliseconds idle)
{
    auto [stream, turn] = startTurn(token, std::move(body), idle);
    if (!kelvra::test::waitUntil([t = turn] { return t->done; }, 10000))
        return {};
    return *turn;
}

namespace {
const Json kGrown{{"xp", 1000}, {"birth_month", 1}, {"birth_year", 2008}}; // level 7, of age
Json chat(const char *message, Json history = Json::array(), const char *quality = "auto")
{
    return Json{{"message", message}, {"history", std::move(history)}, {"aiConfig", Json{{"flLogEnabled", true}, {"quality", quality}}}};
}
QString picture(qsizetype bytes)
{
    return QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(QByteArray(bytes, 'x').toBase64());
}
} // namespace

void TestAiChat::refusalsBeforeTheStream_data()
{
    QTest::addColumn<QString>("who"); // "none": no session; "suspended"; else a profile below
    QTest::addColumn<Json>("profile");
    QTest::addColumn<Json>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("code");

    QTest::newRow("no session") << "none" << kGrown << chat("oi") << 401 << "";
    QTest::newRow("suspended") << "suspended" << kGrown << chat("oi") << 403 << "account_suspended";
    QTest::newRow("below level 5") << "" << Json{{"xp", 399}, {"birth_month", 1}, {"birth_year", 2008}} << chat("oi") << 403
                                   << "level_required";
    QTest::newRow("level from the XP, not the stored level")
        << "" << Json{{"xp", 400}, {"level", 1}, {"birth_month", 1}, {"birth_year", 2008}} << chat("oi") << 200 << "";
    QTest::newRow("level stored above the XP's") << "" << Json{{"xp", 0}, {"level", 5}, {"birth_month", 1}, {"birth_year", 2008}}
                                                 << chat("oi") << 200 << "";
    Json five = chat("veja");
    five["images"] = Json::array({picture(10), picture(10), picture(10), picture(10), picture(10)});
    QTest::newRow("five pictures") << "" << kGrown << five << 413 << "";
    Json big = chat("veja");
    big["images"] = Json::array({picture(2 * 1024 * 1024 + 3)});
    QTest::newRow("a picture above 2 MB") << "" << kGrown << big << 413 << "";
    Json fine = chat("veja");
    fine["images"] = Json::array({picture(1024 * 1024), picture(1024 * 1024)});
    QTest::newRow("two pictures of 1 MB") << "" << kGrown << fine << 200 << "";
    QTest::newRow("blank message") << "" << kGrown << chat("   ") << 400 << "";
}

void TestAiChat::refusalsBeforeTheStream()
{
    QFETCH(QString, who);
    QFETCH(Json, profile);
    QFETCH(Json, body);
    QFETCH(int, status);
    QFETCH(QString, code);

    QString token = student(QStringLiteral("ana"), profile);
    QVERIFY(!token.isEmpty());
    if (who == QLatin1String("none"))
        token.clear();
    if (who == QLatin1String("suspended"))
        QCOMPARE(test::callControl(m_fixture->backend->baseUrl(), "PUT", QStringLiteral("/__test/suspend"),
                                   Json{{"user_id", m_userIds.value(token)}}).status, 204);

    const Turn turn = runTurn(token, body);
    QVERIFY(turn.done);
    QCOMPARE(turn.status, status);
    if (status == 200) {
        QCOMPARE(turn.names().last(), QStringLiteral("complete"));
        return;
    }
    const Json reply = parseJson(turn.errorBody).value_or(Json());
    QVERIFY2(!readString(reply, "error").trimmed().isEmpty(), turn.errorBody.constData());
    QCOMPARE(readString(reply, "code"), code);
    if (code == QLatin1String("level_required"))
        QCOMPARE(readInt(reply, "requiredLevel"), 5);
    QVERIFY(turn.blocks.isEmpty());
}

void TestAiChat::inBodyErrors_data()
{
    QTest::addColumn<Json>("profile");
    QTest::addColumn<bool>("guardianDenies");
    QTest::addColumn<QString>("code");

    QTest::newRow("under 14") << Json{{"xp", 1000}, {"birth_month", 1}, {"birth_year", 2016}} << false << "age_restricted";
    QTest::newRow("no birth date reads as under 14") << Json{{"xp", 1000}} << false << "age_restricted";
    QTest::newRow("the guardian turned the AI off") << Json{{"xp", 1000}, {"birth_month", 1}, {"birth_year", 2011}} << true
                                                    << "guardian_blocked";
}

void TestAiChat::inBodyErrors()
{
    QFETCH(Json, profile);
    QFETCH(bool, guardianDenies);
    QFETCH(QString, code);
    const QString token = student(QStringLiteral("bia"), profile);
    QVERIFY(!token.isEmpty());
    if (guardianDenies)
        m_guardianDenies->insert(m_userIds.value(token));

    const Turn turn = runTurn(token, chat("oi"));
    QVERIFY(turn.done);
    QCOMPARE(turn.status, 200);
    QCOMPARE(turn.error, net::StreamError::None); // the body ends after the error
    QCOMPARE(turn.names(), QStringList{QStringLiteral("error")});
    QCOMPARE(readString(turn.data(QStringLiteral("error")), "code"), code);
    QVERIFY(!readString(turn.data(QStringLiteral("error")), "error").isEmpty());
    QCOMPARE(setPace(Json::object()), 0);
}

void TestAiChat::scripts_data()
{
    QTest::addColumn<Json>("body");
    QTest::addColumn<bool>("titled");
    QTest::addColumn<QString>("quality");
    QTest::addColumn<QStringList>("completeKeys"); // beside reply, sessionSummary and quality

    const Json earlier = Json::array({Json{{"role", "user"}, {"content", "oi"}}, Json{{"role", "assistant"}, {"content", "Olá!"}}});
    QTest::newRow("first turn, auto quality") << chat("Como resolvo questões de MRUV?") << true << "balanced"
                                              << QStringList{"suggestedRoutes"};
    QTest::newRow("later turn keeps the quality") << chat("e de MRUV?", earlier, "deep") << false << "deep"
                                                  << QStringList{"suggestedRoutes"};
    QTest::newRow("a simulation") << chat("Monta um simulado de física?", earlier) << false << "balanced"
                                  << QStringList{"simulationDraft", "simulationState"};
    QTest::newRow("a study-cycle change") << chat("Ajusta meu ciclo", earlier) << false << "balanced"
                                          << QStringList{"studyCyclePlan", "permission"};
}

void TestAiChat::scripts()
{
    QFETCH(Json, body);
    QFETCH(bool, titled);
    QFETCH(QString, quality);
    QFETCH(QStringList, completeKeys);
    const QString token = student(QStringLiteral("caio"), kGrown);
    QVERIFY(!token.isEmpty());

    const Turn turn = runTurn(token, body);
    QVERIFY(turn.done);
    QCOMPARE(turn.status, 200);
    QCOMPARE(turn.error, net::StreamError::None);
    // One JSON object per data line: both framings read the same events.
    QCOMPARE(turn.standardBlocks, turn.blocks);

    const QStringList names = turn.names();
    QCOMPARE(names.first(), QStringLiteral("status"));
    QCOMPARE(names.count(QStringLiteral("title")), titled ? 1 : 0);
    QCOMPARE(names.count(QStringLiteral("complete")), 1);
    QCOMPARE(names.last(), QStringLiteral("complete"));
    QString streamed;
    for (const auto &b : turn.blocks) {
        const Json data = parseJson(b.data.toUtf8()).value_or(Json());
        QVERIFY2(data.is_object(), qPrintable(b.data));
        if (b.name == QLatin1String("delta"))
            streamed += readString(data, "text");
    }
    const Json complete = turn.data(QStringLiteral("complete"));
    QCOMPARE(streamed, readString(complete, "reply"));
    QVERIFY(!readString(complete, "sessionSummary").isEmpty());
    QCOMPARE(readString(complete, "quality"), quality);
    for (const QString &key : completeKeys)
        QVERIFY2(complete.contains(key.toStdString()) && complete[key.toStdString()].is_object() != (key == QLatin1String("suggestedRoutes")),
                 qPrintable(key));
    if (completeKeys.contains(QStringLiteral("permission")))
        QCOMPARE(readString(complete["permission"], "key"), QStringLiteral("cycle.adjust_availability"));
    if (completeKeys.contains(QStringLiteral("simulationDraft")))
        QCOMPARE(QString::fromStdString(complete["simulationDraft"].begin().key()), QStringLiteral("mode"));

    // The scripted in-body error ends the turn after its first status.
    const Turn failed = runTurn(token, chat("Dá erro?", Json::array()));
    QCOMPARE(failed.names(), (QStringList{QStringLiteral("status"), QStringLiteral("error")}));
}

void TestAiChat::oneTurnPerStudentAndAClientThatLeavesFreesIt()
{
    QCOMPARE(setPace(Json{{"slow_ms", 5000}, {"ping_ms", 50}}), 0);
    const QString token = student(QStringLiteral("duda"), kGrown);
    const QString other = student(QStringLiteral("eva"), kGrown);
    QVERIFY(!token.isEmpty() && !other.isEmpty());

    auto [slowStream, slow] = startTurn(token, chat("responde lento"));
    QTRY_VERIFY(slow->blocks.size() >= 2); // status and title, then the pause
    QCOMPARE(setPace(Json::object()), 1);

    const Turn second = runTurn(token, chat("outra pergunta"));
    QCOMPARE(second.names(), QStringList{QStringLiteral("error")});
    QCOMPARE(readString(second.data(QStringLiteral("error")), "code"), QStringLiteral("too_many_active_turns"));
    // Another student is not held back.
    QCOMPARE(runTurn(other, chat("oi")).names().last(), QStringLiteral("complete"));

    slowStream->cancel();
    QVERIFY(slow->done || kelvra::test::waitUntil([s = slow] { return s->done; }, 2000));
    QCOMPARE(slow->error, net::StreamError::Cancelled);
    QTRY_COMPARE(setPace(Json::object()), 0);
    QCOMPARE(runTurn(token, chat("agora vai")).names().last(), QStringLiteral("complete"));
}

void TestAiChat::pingsKeepASlowTurnAlive()
{
    QCOMPARE(setPace(Json{{"slow_ms", 400}, {"ping_ms", 40}}), 0);
    const QString token = student(QStringLiteral("fabi"), kGrown);
    QVERIFY(!token.isEmpty());
    const Turn turn = runTurn(token, chat("pode ser lento"), 150ms); // far less than the pause
    QVERIFY(turn.done);
    QCOMPARE(turn.error, net::StreamError::None);
    QVERIFY2(turn.pings >= 5, qPrintable(QString::number(turn.pings)));
    QCOMPARE(turn.names().last(), QStringLiteral("complete"));
}

namespace kelvra::test {
std::unique_ptr<QObject> makeAiChatTests()
{
    return std::make_unique<TestAiChat>();
}
} // namespace kelvra::test

#include "tst_ai_chat.moc"
