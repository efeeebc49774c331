// The realtime server over a real websocket on the backend's own port: joins and their
// refusals, every kind of change from REST and from procedures, the read rule applied
// per subscriber, nothing from a rolled-back procedure, heartbeats, leaves, token
// renewal, and frames that are not the protocol's. Frames are compared as parsed JSON.

#include "backend_fixture.h"
#include "realtime_wire.h"

#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTest>
#include <set>

using namespace kelvra;
using namespace kelvra::test;
using namespace kelvra::backend;

namespace {

const QString kBoard = QStringLiteral("board-1");

bool isOwnerOrMember(Database &db, const QString &board, const Caller &caller)
{
    return caller.isSignedIn()
           && db.scalar(QStringLiteral("SELECT 1 FROM boards WHERE id = ?1 AND (owner_id = ?2 OR EXISTS "
                                       "(SELECT 1 FROM board_members m WHERE m.board_id = ?1 AND m.user_id = ?2))"),
                        {board, caller.userId})
                  .isValid();
}

// Notes are their owner's; boards and their members are seen by the owner and the members.
void declareTables(ApiCatalogue &catalogue)
{
    TableSpec notes;
    notes.name = QStringLiteral("notes");
    notes.columns = {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
                     col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
                     col::text(QStringLiteral("title")).notNull(), col::integer(QStringLiteral("score")),
                     col::boolean(QStringLiteral("done")).byDefault(false), col::json(QStringLiteral("meta"))};
    notes.primaryKey = {QStringLiteral("id")};
    notes.policy = TablePolicy::ownRows();
    catalogue.addTable(notes);

    TableSpec boards;
    boards.name = QStringLiteral("boards");
    boards.columns = {col::text(QStringLiteral("id")).notNull(), col::text(QStringLiteral("owner_id")).notNull(),
                      col::text(QStringLiteral("title"))};
    boards.primaryKey = {QStringLiteral("id")};
    boards.ownerColumn = QStringLiteral("owner_id");
    boards.policy = {Access::Rule, Access::None, Access::None, Access::None};
    boards.readRule = QStringLiteral("boards.owner_id = ? OR EXISTS (SELECT 1 FROM board_members m "
                                     "WHERE m.board_id = boards.id AND m.user_id = ?)");
    boards.subscribeRule = [](Database &db, const Caller &caller, const QString &column, const QString &value) {
        return column == QLatin1String("id") && isOwnerOrMember(db, value, caller);
    };
    catalogue.addTable(boards);

    TableSpec members;
    members.name = QStringLiteral("board_members");
    members.columns = {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
                       col::text(QStringLiteral("board_id")).notNull(), col::text(QStringLiteral("user_id")).notNull()};
    members.primaryKey = {QStringLiteral("id")};
    members.policy = {Access::Rule, Access::None, Access::None, Access::None};
    members.readRule = QStringLiteral("EXISTS (SELECT 1 FROM boards b WHERE b.id = board_members.board_id AND (b.owner_id = ? "
                                      "OR EXISTS (SELECT 1 FROM board_members m WHERE m.board_id = b.id AND m.user_id = ?)))");
    catalogue.addTable(members);

    TableSpec secrets;
    secrets.name = QStringLiteral("secrets");
    secrets.columns = {col::text(QStringLiteral("id")).notNull()};
    secrets.primaryKey = {QStringLiteral("id")};
    secrets.policy = TablePolicy::closed();
    catalogue.addTable(secrets);

    catalogue.addProcedure(QStringLiteral("board_create"), {{QStringLiteral("p_id")}, {QStringLiteral("p_title")}}, [](RpcCall &call) -> Json {
        call.db.exec(QStringLiteral("INSERT INTO boards(id, owner_id, title) VALUES(?, ?, ?)"),
                     {readString(call.params, "p_id"), call.requireUser(), readString(call.params, "p_title")});
        return nullptr;
    });
    catalogue.addProcedure(QStringLiteral("board_join"), {{QStringLiteral("p_id")}}, [](RpcCall &call) -> Json {
        call.db.exec(QStringLiteral("INSERT INTO board_members(id, board_id, user_id) VALUES(?, ?, ?)"),
                     {QString(QStringLiteral("m-") + call.requireUser()), readString(call.params, "p_id"), call.caller.userId});
        return nullptr;
    });
    catalogue.addProcedure(QStringLiteral("board_leave"), {{QStringLiteral("p_id")}}, [](RpcCall &call) -> Json {
        call.db.exec(QStringLiteral("DELETE FROM board_members WHERE board_id = ? AND user_id = ?"),
                     {readString(call.params, "p_id"), call.requireUser()});
        return nullptr;
    });
    catalogue.addProcedure(QStringLiteral("board_rename"), {{QStringLiteral("p_id")}, {QStringLiteral("p_title")}, {QStringLiteral("p_fail"), false}},
                           [](RpcCall &call) -> Json {
                               call.db.exec(QStringLiteral("UPDATE boards SET title = ? WHERE id = ? AND owner_id = ?"),
                                            {readString(call.params, "p_title"), readString(call.params, "p_id"), call.requireUser()});
                               if (readBool(call.params, "p_fail"))
                                   throw RpcError(QStringLiteral("rename_refused"));
                               return nullptr;
                           });
}

backend::LocalBackendOptions optionsWithTokenLifetime(int seconds)
{
    backend::LocalBackendOptions o = BackendFixture::defaultOptions();
    o.accessTokenLifetimeSec = seconds;
    return o;
}

struct RealtimeFixture : BackendFixture {
    explicit RealtimeFixture(int tokenLifetimeSec = 3600) : BackendFixture(optionsWithTokenLifetime(tokenLifetimeSec), &declareTables)
    {
        a = signUp(QStringLiteral("ana@exemplo.com"));
        b = signUp(QStringLiteral("bruno@exemplo.com"));
    }
    QString tokenA() const { return accessToken(a); }
    QString tokenB() const { return accessToken(b); }
    QUrl url() const { return RealtimeWire::endpoint(backend->baseUrl(), backend->publishableKey()); }
    Json state() { return client->get(QStringLiteral("/__test/realtime")).json(); }
    int rpc(const QString &name, const Json &params, const QString &token) { return client->post(QStringLiteral("/rest/v1/rpc/") + name, params, token).status; }
    bool advance(qint64 ms)
    {
        return client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", ms}})}).status == 200;
    }
    // A new access token of a session, by its refresh token.
    QString renewed(const Json &session)
    {
        return accessToken(client->post(QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                                        Json{{"refresh_token", readString(session, "refresh_token")}})
                               .json());
    }

    Json a;
    Json b;
};

Json change(const QString &event, const QString &table, const QString &filter = {})
{
    Json c{{"event", event.toStdString()}, {"schema", "public"}, {"table", table.toStdString()}};
    if (!filter.isEmpty())
        c["filter"] = filter.toStdString();
    return c;
}

// A change frame's data without its commit time, which is checked for form only.
Json dataOf(const Json &frame)
{
    Json data = frame["payload"]["data"];
    const QString at = readString(data, "commit_timestamp");
    if (!QDateTime::fromString(at, Qt::ISODateWithMs).isValid())
        return Json{{"bad_commit_timestamp", at.toStdString()}};
    data.erase("commit_timestamp");
    data.erase("columns");
    return data;
}

bool isChange(const Json &f)
{
    return readString(f, "event") == QLatin1String("postgres_changes");
}

Json frame(const QString &topic, const char *event, const Json &payload, const QString &ref, const Json &joinRef = nullptr)
{
    return Json{{"topic", topic.toStdString()}, {"event", event}, {"payload", payload}, {"ref", ref.toStdString()}, {"join_ref", joinRef}};
}

Json heartbeat(const QString &ref)
{
    return frame(QStringLiteral("phoenix"), "heartbeat", Json::object(), ref);
}

// The next frame on the wire after a heartbeat answered: whatever came on topic before the
// answer (nothing, when the server sent the topic nothing).
QStringList eventsBeforeHeartbeat(RealtimeWire &wire, const QString &topic, const QString &ref)
{
    wire.send(heartbeat(ref));
    QStringList seen;
    (void)wire.next([&](const Json &f) {
        if (readString(f, "topic") == topic)
            seen << readString(f, "event");
        return readString(f, "ref") == ref && readString(f, "event") == QLatin1String("phx_reply");
    });
    return seen;
}

// A broadcast pushed in the binary form of 2.0.0 (kind 3, JSON payload).
QByteArray binaryPush(const QString &joinRef, const QString &ref, const QString &topic, const QString &event, const Json &payload)
{
    QByteArray out;
    out += char(3);
    for (const QString &part : {joinRef, ref, topic, event})
        out += char(part.toUtf8().size());
    out += char(0); // no meta
    out += char(1); // JSON
    for (const QString &part : {joinRef, ref, topic, event})
        out += part.toUtf8();
    return out + toJsonBytes(payload);
}

QUrl endpointFor(const BackendFixture &f, const QString &vsn)
{
    return RealtimeWire::endpoint(f.backend->baseUrl(), f.backend->publishableKey(), vsn);
}

} // namespace

class TestRealtime : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void upgradeNeedsTheKey();
    void joinReplies_data();
    void joinReplies();
    void changesOfEveryKind();
    void onlyReadableRowsArrive();
    void rolledBackProcedurePublishesNothing();
    void rowRuleGovernsRestToo();
    void heartbeatsLeavesAndTopics();
    void accessTokenRenewal();
    void expiredTokenEndsTheChannel_data();
    void expiredTokenEndsTheChannel();
    void malformedFramesNeverCrash();
    void protocolVersions_data();
    void protocolVersions();
    void unknownVersionIsRefused();
    void broadcastReachesMembers_data();
    void broadcastReachesMembers();
    void presenceFollowsTracks_data();
    void presenceFollowsTracks();
};

void TestRealtime::upgradeNeedsTheKey()
{
    RealtimeFixture f;
    QVERIFY(f.started);
    RealtimeWire keyless;
    QVERIFY(!keyless.open(RealtimeWire::endpoint(f.backend->baseUrl(), {})));
    RealtimeWire badKey;
    QVERIFY(!badKey.open(RealtimeWire::endpoint(f.backend->baseUrl(), QStringLiteral("not-a-key"))));
    // Plain HTTP at the address is told what it expects, and other routes still work.
    QCOMPARE(f.client->get(QStringLiteral("/realtime/v1/websocket")).status, 400);
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/notes"), f.tokenA()).status, 200);
    RealtimeWire wire;
    QVERIFY(wire.open(f.url()));
    QCOMPARE(f.state()["connections"], Json(1));
}

void TestRealtime::joinReplies_data()
{
    QTest::addColumn<QString>("changes"); // JSON list
    QTest::addColumn<QString>("token");   // "a", "b", "none", or a literal token
    QTest::addColumn<QString>("reason");  // empty: accepted

    QTest::newRow("own rows, unfiltered and filtered")
        << R"([{"event":"*","schema":"public","table":"notes"},{"event":"INSERT","schema":"public","table":"notes","filter":"title=eq.Alfa"}])"
        << "a" << "";
    QTest::newRow("nobody may join a readable table") << R"([{"event":"UPDATE","schema":"public","table":"notes"}])" << "none" << "";
    QTest::newRow("no subscriptions at all") << R"([])" << "a" << "";
    QTest::newRow("undeclared table") << R"([{"event":"*","schema":"public","table":"users"}])" << "a" << "unknown table";
    QTest::newRow("other schema") << R"([{"event":"*","schema":"auth","table":"notes"}])" << "a" << "unknown schema";
    QTest::newRow("unknown event") << R"([{"event":"TRUNCATE","schema":"public","table":"notes"}])" << "a" << "invalid event";
    QTest::newRow("undeclared column") << R"([{"event":"*","schema":"public","table":"notes","filter":"owner=eq.x"}])" << "a" << "unknown column";
    QTest::newRow("other operator") << R"([{"event":"*","schema":"public","table":"notes","filter":"score=gt.1"}])" << "a" << "only column=eq.value";
    QTest::newRow("filter without operator") << R"([{"event":"*","schema":"public","table":"notes","filter":"title"}])" << "a" << "invalid filter";
    QTest::newRow("json column") << R"([{"event":"*","schema":"public","table":"notes","filter":"meta=eq.1"}])" << "a" << "cannot be filtered";
    QTest::newRow("closed table") << R"([{"event":"*","schema":"public","table":"secrets"}])" << "a" << "permission denied";
    QTest::newRow("neither owner nor member") << R"([{"event":"UPDATE","schema":"public","table":"boards","filter":"id=eq.board-1"}])" << "b" << "unauthorized";
    QTest::newRow("unfiltered where a filter is required") << R"([{"event":"UPDATE","schema":"public","table":"boards"}])" << "a" << "unauthorized";
    QTest::newRow("the owner") << R"([{"event":"UPDATE","schema":"public","table":"boards","filter":"id=eq.board-1"}])" << "a" << "";
    QTest::newRow("forged token") << R"([])" << "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ4Iiwicm9sZSI6ImF1dGhlbnRpY2F0ZWQifQ.c2lnbmF0dXJl" << "Invalid token";
    QTest::newRow("list that is not a list") << R"({"event":"*"})" << "a" << "must be a list";
    QTest::newRow("entry that is not an object") << R"([7])" << "a" << "must be an object";
}

void TestRealtime::joinReplies()
{
    QFETCH(QString, changes);
    QFETCH(QString, token);
    QFETCH(QString, reason);
    RealtimeFixture f;
    QCOMPARE(f.rpc(QStringLiteral("board_create"), Json{{"p_id", kBoard}, {"p_title", "Quadro"}}, f.tokenA()), 204);
    RealtimeWire wire;
    QVERIFY(wire.open(f.url()));
    const QString sent = token == QLatin1String("a") ? f.tokenA() : token == QLatin1String("b") ? f.tokenB() : token == QLatin1String("none") ? QString() : token;
    const Json list = Json::parse(changes.toStdString());
    const QString topic = QStringLiteral("realtime:sala");
    const QString ref = wire.join(topic, list, sent);
    const auto reply = wire.reply(ref);
    QVERIFY(reply);
    if (!reason.isEmpty()) {
        QCOMPARE((*reply)["payload"]["status"], Json("error"));
        QVERIFY2(readString((*reply)["payload"]["response"], "reason").contains(reason), reply->dump().c_str());
        QCOMPARE(f.state()["channels"], Json(0));
        return;
    }
    // Accepted: the list comes back in the order sent, each entry with an id of its own.
    Json expected{{"topic", topic.toStdString()}, {"event", "phx_reply"},
                  {"payload", {{"status", "ok"}, {"response", {{"postgres_changes", list}}}}}, {"ref", ref.toStdString()},
                  {"join_ref", ref.toStdString()}};
    std::set<qint64> ids;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json &id = (*reply)["payload"]["response"]["postgres_changes"][i]["id"];
        QVERIFY(id.is_number_integer());
        ids.insert(id.get<qint64>());
        expected["payload"]["response"]["postgres_changes"][i] = Json{{"id", id}};
        for (auto it = list[i].begin(); it != list[i].end(); ++it)
            expected["payload"]["response"]["postgres_changes"][i][it.key()] = it.value();
    }
    QCOMPARE(ids.size(), list.size());
    QCOMPARE(*reply, expected);
    QCOMPARE(f.state()["channels"], Json(1));
}

void TestRealtime::changesOfEveryKind()
{
    RealtimeFixture f;
    RealtimeWire wire;
    QVERIFY(wire.open(f.url()));
    const QString topic = QStringLiteral("realtime:notas");
    const QString ref = wire.join(topic, Json::array({change(QStringLiteral("*"), QStringLiteral("notes")),
                                                      change(QStringLiteral("INSERT"), QStringLiteral("notes"), QStringLiteral("title=eq.Alfa")),
                                                      change(QStringLiteral("DELETE"), QStringLiteral("notes"), QStringLiteral("score=eq.3"))}),
                                  f.tokenA());
    const auto reply = wire.reply(ref);
    QVERIFY(reply);
    const Json listed = (*reply)["payload"]["response"]["postgres_changes"];
    const Json all = listed[0]["id"], alfa = listed[1]["id"], scored = listed[2]["id"];
    const QString uid = BackendFixture::userId(f.a);

    // An insertion that both the unfiltered and the filtered binding want: one frame, both ids.
    const Reply created = f.client->send({"POST", QStringLiteral("/rest/v1/notes"),
                                          toJsonBytes(Json{{"id", "n1"}, {"title", "Alfa"}, {"score", 3}, {"meta", {{"tags", {"x"}}}}}),
                                          {{"Prefer", "return=minimal"}}, true, f.tokenA()});
    QCOMPARE(created.status, 201);
    auto frame = wire.next(isChange);
    QVERIFY(frame);
    QCOMPARE((*frame)["topic"], Json(topic.toStdString()));
    QCOMPARE((*frame)["payload"]["ids"], Json::array({all, alfa}));
    const Json row{{"id", "n1"}, {"user_id", uid.toStdString()}, {"title", "Alfa"}, {"score", 3}, {"done", false}, {"meta", {{"tags", {"x"}}}}};
    QCOMPARE(dataOf(*frame), (Json{{"schema", "public"}, {"table", "notes"}, {"type", "INSERT"}, {"errors", nullptr}, {"record", row}}));
    QCOMPARE((*frame)["payload"]["data"]["columns"][4], (Json{{"name", "done"}, {"type", "bool"}}));

    // An update: the whole new row, the old row's key and owner.
    QCOMPARE(f.client->patch(QStringLiteral("/rest/v1/notes?id=eq.n1"), Json{{"title", "Beta"}, {"done", true}}, f.tokenA()).status, 204);
    frame = wire.next(isChange);
    QVERIFY(frame);
    QCOMPARE((*frame)["payload"]["ids"], Json::array({all}));
    Json updated = row;
    updated["title"] = "Beta";
    updated["done"] = true;
    QCOMPARE(dataOf(*frame), (Json{{"schema", "public"}, {"table", "notes"}, {"type", "UPDATE"}, {"errors", nullptr}, {"record", updated},
                                   {"old_record", {{"id", "n1"}, {"user_id", uid.toStdString()}}}}));

    // A deletion, matched on the old row's values.
    QCOMPARE(f.client->remove(QStringLiteral("/rest/v1/notes?id=eq.n1"), f.tokenA()).status, 204);
    frame = wire.next(isChange);
    QVERIFY(frame);
    QCOMPARE((*frame)["payload"]["ids"], Json::array({all, scored}));
    QCOMPARE(dataOf(*frame), (Json{{"schema", "public"}, {"table", "notes"}, {"type", "DELETE"}, {"errors", nullptr},
                                   {"old_record", {{"id", "n1"}, {"user_id", uid.toStdString()}}}}));
}

void TestRealtime::onlyReadableRowsArrive()
{
    RealtimeFixture f;
    RealtimeWire wireA;
    RealtimeWire wireB;
    QVERIFY(wireA.open(f.url()));
    QVERIFY(wireB.open(f.url()));
    const Json notes = Json::array({change(QStringLiteral("*"), QStringLiteral("notes"))});
    QVERIFY(wireA.reply(wireA.join(QStringLiteral("realtime:a"), notes, f.tokenA())));
    QVERIFY(wireB.reply(wireB.join(QStringLiteral("realtime:b"), notes, f.tokenB())));

    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/notes"), Json{{"title", "de Ana"}}, f.tokenA()).status, 201);
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/notes"), Json{{"title", "de Bruno"}}, f.tokenB()).status, 201);
    // Changes go out in commit order: B's first change is its own row, so Ana's never reached it.
    const auto ofA = wireA.next(isChange);
    const auto ofB = wireB.next(isChange);
    QVERIFY(ofA && ofB);
    QCOMPARE((*ofA)["payload"]["data"]["record"]["title"], Json("de Ana"));
    QCOMPARE((*ofB)["payload"]["data"]["record"]["title"], Json("de Bruno"));

    // Nobody (the publishable key's caller) reads no one's notes.
    RealtimeWire anon;
    QVERIFY(anon.open(f.url()));
    QVERIFY(anon.reply(anon.join(QStringLiteral("realtime:anon"), notes, f.backend->publishableKey())));
    QVERIFY(anon.reply(anon.join(QStringLiteral("realtime:anon-boards"),
                                 Json::array({change(QStringLiteral("INSERT"), QStringLiteral("board_members"))}), {})));
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/notes"), Json{{"title", "outra"}}, f.tokenA()).status, 201);
    QCOMPARE(f.rpc(QStringLiteral("board_create"), Json{{"p_id", kBoard}, {"p_title", "Quadro"}}, f.tokenA()), 204);
    QCOMPARE(f.rpc(QStringLiteral("board_join"), Json{{"p_id", kBoard}}, f.tokenB()), 204);
    // A heartbeat's reply comes after anything published before it.
    anon.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "hb"}});
    const auto first = anon.next([](const Json &fr) { return isChange(fr) || readString(fr, "ref") == QLatin1String("hb"); });
    QVERIFY(first);
    QCOMPARE((*first)["ref"], Json("hb"));
}

void TestRealtime::rolledBackProcedurePublishesNothing()
{
    RealtimeFixture f;
    QCOMPARE(f.rpc(QStringLiteral("board_create"), Json{{"p_id", kBoard}, {"p_title", "Quadro"}}, f.tokenA()), 204);
    RealtimeWire wire;
    QVERIFY(wire.open(f.url()));
    QVERIFY(wire.reply(wire.join(QStringLiteral("realtime:board"),
                                 Json::array({change(QStringLiteral("UPDATE"), QStringLiteral("boards"), QStringLiteral("id=eq.board-1"))}),
                                 f.tokenA())));
    QCOMPARE(f.rpc(QStringLiteral("board_rename"), Json{{"p_id", kBoard}, {"p_title", "Recusado"}, {"p_fail", true}}, f.tokenA()), 400);
    QCOMPARE(f.rpc(QStringLiteral("board_rename"), Json{{"p_id", kBoard}, {"p_title", "Aceito"}}, f.tokenA()), 204);
    const auto frame = wire.next(isChange);
    QVERIFY(frame);
    QCOMPARE((*frame)["payload"]["data"]["record"]["title"], Json("Aceito"));
}

void TestRealtime::rowRuleGovernsRestToo()
{
    RealtimeFixture f;
    QCOMPARE(f.rpc(QStringLiteral("board_create"), Json{{"p_id", kBoard}, {"p_title", "Quadro"}}, f.tokenA()), 204);
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/boards?select=id"), f.tokenA()).json(), Json::parse(R"([{"id":"board-1"}])"));
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/boards?select=id"), f.tokenB()).json(), Json::array());
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/boards?select=id")).json(), Json::array());

    // Bruno joins: from then on he reads the board, may follow it, and hears the members.
    QCOMPARE(f.rpc(QStringLiteral("board_join"), Json{{"p_id", kBoard}}, f.tokenB()), 204);
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/boards?select=id"), f.tokenB()).json(), Json::parse(R"([{"id":"board-1"}])"));
    RealtimeWire wire;
    QVERIFY(wire.open(f.url()));
    const auto reply = wire.reply(wire.join(QStringLiteral("realtime:board"),
                                            Json::array({change(QStringLiteral("UPDATE"), QStringLiteral("boards"), QStringLiteral("id=eq.board-1")),
                                                         change(QStringLiteral("*"), QStringLiteral("board_members"), QStringLiteral("board_id=eq.board-1"))}),
                                            f.tokenB()));
    QVERIFY(reply);
    QCOMPARE((*reply)["payload"]["status"], Json("ok"));
    QCOMPARE(f.rpc(QStringLiteral("board_rename"), Json{{"p_id", kBoard}, {"p_title", "Novo"}}, f.tokenA()), 204);
    auto frame = wire.next(isChange);
    QVERIFY(frame);
    QCOMPARE((*frame)["payload"]["data"]["record"]["title"], Json("Novo"));
    // His own leaving is a deletion he may no longer read: the rule is asked after the commit.
    QCOMPARE(f.rpc(QStringLiteral("board_leave"), Json{{"p_id", kBoard}}, f.tokenB()), 204);
    QCOMPARE(f.rpc(QStringLiteral("board_rename"), Json{{"p_id", kBoard}, {"p_title", "Depois"}}, f.tokenA()), 204);
    wire.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "hb"}});
    frame = wire.next([](const Json &fr) { return isChange(fr) || readString(fr, "ref") == QLatin1String("hb"); });
    QVERIFY(frame);
    QCOMPARE((*frame)["ref"], Json("hb"));
}

void TestRealtime::heartbeatsLeavesAndTopics()
{
    RealtimeFixture f;
    RealtimeWire wire;
    QVERIFY(wire.open(f.url()));
    wire.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "7"}});
    const auto beat = wire.reply(QStringLiteral("7"));
    QVERIFY(beat);
    QCOMPARE(*beat, (Json{{"topic", "phoenix"}, {"event", "phx_reply"}, {"payload", {{"status", "ok"}, {"response", Json::object()}}},
                          {"ref", "7"}, {"join_ref", nullptr}}));

    // A topic never joined.
    wire.send(Json{{"topic", "realtime:nada"}, {"event", "access_token"}, {"payload", {{"access_token", "x"}}}, {"ref", "8"}});
    const auto unmatched = wire.reply(QStringLiteral("8"));
    QVERIFY(unmatched);
    QCOMPARE((*unmatched)["payload"], (Json{{"status", "error"}, {"response", {{"reason", "unmatched topic"}}}}));
    QVERIFY(wire.reply(wire.join(QStringLiteral("semprefixo"), Json::array(), f.tokenA())));

    // Join, leave: the reply, then the channel's close.
    const QString topic = QStringLiteral("realtime:sala");
    const QString ref = wire.join(topic, Json::array({change(QStringLiteral("*"), QStringLiteral("notes"))}), f.tokenA());
    QVERIFY(wire.reply(ref));
    QVERIFY(wire.nextOn(topic, QStringLiteral("system")));
    QVERIFY(wire.nextOn(topic, QStringLiteral("presence_state")));
    QCOMPARE(f.state()["channels"], Json(1));
    wire.send(Json{{"topic", topic.toStdString()}, {"event", "phx_leave"}, {"payload", Json::object()}, {"ref", "9"}, {"join_ref", ref.toStdString()}});
    const auto left = wire.reply(QStringLiteral("9"));
    QVERIFY(left);
    QCOMPARE((*left)["payload"]["status"], Json("ok"));
    QVERIFY(wire.nextOn(topic, QStringLiteral("phx_close")));
    QCOMPARE(f.state()["channels"], Json(0));

    // Heartbeats unanswered, then a drop of every connection.
    QCOMPARE(f.client->send({"PUT", QStringLiteral("/__test/realtime"), R"({"answer_heartbeats": false})"}).status, 200);
    wire.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "10"}});
    const QString probe = wire.join(QStringLiteral("realtime:probe"), Json::array(), f.tokenA());
    const auto answered = wire.next([](const Json &fr) { return readString(fr, "event") == QLatin1String("phx_reply"); });
    QVERIFY(answered);
    QCOMPARE((*answered)["ref"], Json(probe.toStdString()));
    QCOMPARE(f.client->send({"POST", QStringLiteral("/__test/realtime/drop")}).json(), (Json{{"dropped", 1}}));
    QVERIFY(wire.waitClosed());
    QTRY_COMPARE(f.state()["connections"], Json(0));
}

void TestRealtime::accessTokenRenewal()
{
    RealtimeFixture f;
    RealtimeWire wire;
    QVERIFY(wire.open(f.url()));
    const QString topic = QStringLiteral("realtime:notas");
    QVERIFY(wire.reply(wire.join(topic, Json::array({change(QStringLiteral("INSERT"), QStringLiteral("notes"))}), f.tokenA())));

    // A renewed token of the same user keeps the channel.
    const Json renewed = f.client->post(QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                                        Json{{"refresh_token", readString(f.a, "refresh_token")}}).json();
    QVERIFY(!BackendFixture::accessToken(renewed).isEmpty());
    wire.send(Json{{"topic", topic.toStdString()}, {"event", "access_token"}, {"payload", {{"access_token", BackendFixture::accessToken(renewed).toStdString()}}}, {"ref", "20"}});
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/notes"), Json{{"title", "depois"}}, f.tokenA()).status, 201);
    const auto frame = wire.next(isChange);
    QVERIFY(frame);
    QCOMPARE((*frame)["payload"]["data"]["record"]["title"], Json("depois"));

    // One that does not verify ends the channel with an error.
    wire.send(Json{{"topic", topic.toStdString()}, {"event", "access_token"}, {"payload", {{"access_token", "forjado"}}}, {"ref", "21"}});
    const auto error = wire.nextOn(topic, QStringLiteral("system"));
    QVERIFY(error);
    QCOMPARE((*error)["payload"]["status"], Json("error"));
    QVERIFY(wire.nextOn(topic, QStringLiteral("phx_close")));
    QCOMPARE(f.state()["channels"], Json(0));
}

void TestRealtime::expiredTokenEndsTheChannel_data()
{
    QTest::addColumn<bool>("renew");      // a fresh token pushed before the first one ends
    QTest::addColumn<QString>("trigger"); // what comes after the end: "change" or "heartbeat"
    QTest::newRow("a change after the end") << false << "change";
    QTest::newRow("a heartbeat after the end") << false << "heartbeat";
    QTest::newRow("renewed in time, a change") << true << "change";
}

void TestRealtime::expiredTokenEndsTheChannel()
{
    QFETCH(bool, renew);
    QFETCH(QString, trigger);
    RealtimeFixture f(60);
    RealtimeWire wire;
    QVERIFY(wire.open(f.url()));
    const QString topic = QStringLiteral("realtime:notas");
    QVERIFY(wire.reply(wire.join(topic, Json::array({change(QStringLiteral("INSERT"), QStringLiteral("notes"))}), f.tokenA())));
    QVERIFY(wire.nextOn(topic, QStringLiteral("presence_state")));
    const qint64 firstEnd = readInt(jwtClaims(f.tokenA()), "exp");
    QCOMPARE(f.state()["subscribers"][0]["token_expires_at"], Json(firstEnd));

    // Half-way, a renewed token may take over (the heartbeat's reply shows it was read).
    QVERIFY(f.advance(30000));
    const QString fresh = f.renewed(f.a);
    QVERIFY(!fresh.isEmpty());
    if (renew) {
        wire.send(Json{{"topic", topic.toStdString()}, {"event", "access_token"}, {"payload", {{"access_token", fresh.toStdString()}}}, {"ref", "30"}});
        wire.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "31"}});
        QVERIFY(wire.reply(QStringLiteral("31")));
        QCOMPARE(f.state()["subscribers"][0]["token_expires_at"], Json(readInt(jwtClaims(fresh), "exp")));
    }

    // Past the first token's end (the new one still holds for REST).
    QVERIFY(f.advance(31000));
    if (trigger == QLatin1String("change"))
        QCOMPARE(f.client->post(QStringLiteral("/rest/v1/notes"), Json{{"title", "depois"}}, fresh).status, 201);
    else
        wire.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "40"}});
    if (renew) {
        const auto frame = wire.next(isChange);
        QVERIFY(frame);
        QCOMPARE((*frame)["payload"]["data"]["record"]["title"], Json("depois"));
        QCOMPARE(f.state()["channels"], Json(1));
        return;
    }
    // The channel is told why and closed, and hears nothing of the change.
    QStringList seen;
    Json notice;
    QVERIFY(wire.next([&](const Json &fr) {
        if (readString(fr, "topic") != topic)
            return false;
        seen << readString(fr, "event");
        if (readString(fr, "event") == QLatin1String("system"))
            notice = fr["payload"];
        return readString(fr, "event") == QLatin1String("phx_close");
    }));
    QCOMPARE(seen, (QStringList{QStringLiteral("system"), QStringLiteral("phx_close")}));
    QCOMPARE(notice["status"], Json("error"));
    QCOMPARE(notice["extension"], Json("system"));
    QCOMPARE(notice["channel"], Json("notas"));
    QVERIFY2(readString(notice, "message").startsWith(QLatin1String("Token has expired ")), notice.dump().c_str());
    QCOMPARE(f.state()["channels"], Json(0));
    // Whatever follows reaches the socket, not the channel.
    wire.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "41"}});
    QStringList after;
    QVERIFY(wire.next([&](const Json &fr) {
        if (readString(fr, "topic") == topic)
            after << readString(fr, "event");
        return readString(fr, "ref") == QLatin1String("41");
    }));
    QCOMPARE(after, QStringList());
}

void TestRealtime::malformedFramesNeverCrash()
{
    RealtimeFixture f;
    const QString topic = QStringLiteral("realtime:t");
    {
        RealtimeWire wire;
        QVERIFY(wire.open(f.url()));
        QVERIFY(wire.reply(wire.join(topic, Json::array({change(QStringLiteral("*"), QStringLiteral("notes"))}), f.tokenA())));
        const QStringList texts = {
            QString(), QStringLiteral("{"), QStringLiteral("[]"), QStringLiteral("42"), QStringLiteral("null"),
            QStringLiteral(R"({"topic":1,"event":"phx_join"})"), QStringLiteral(R"({"topic":"realtime:t"})"),
            QStringLiteral(R"({"topic":"realtime:t","event":"phx_join","payload":"x","ref":[1]})"),
            QStringLiteral(R"({"topic":"realtime:u","event":"phx_join","payload":{"config":{"postgres_changes":[{"event":5,"table":{}}]}}})"),
            QStringLiteral(R"({"topic":"realtime:t","event":"access_token","payload":{"access_token":17}})"),
            QStringLiteral(R"({"topic":"realtime:v","event":"phx_join","payload":{"config":[],"access_token":null},"ref":"x"})"),
            QStringLiteral(R"({"topic":"phoenix","event":"heartbeat","payload":null,"ref":{"a":1}})"),
            QString(2000, QLatin1Char('[')), QStringLiteral(R"({"topic":"realtime:t","event":"phx_join","payload":{"config":{"postgres_changes":[)")
                                                 + QString(100, QLatin1Char('[')),
        };
        for (const QString &t : texts)
            wire.sendText(t);
        Json joinFrame{{"topic", topic.toStdString()}, {"event", "phx_join"}};
        joinFrame["payload"]["config"]["postgres_changes"] = Json::array({change(QStringLiteral("*"), QStringLiteral("notes"))});
        const QByteArray valid = toJsonBytes(joinFrame);
        QRandomGenerator random(14);
        for (int i = 0; i < 200; ++i) {
            QByteArray bytes(int(random.bounded(1, 300)), Qt::Uninitialized);
            for (char &c : bytes)
                c = char(random.bounded(256));
            if (i % 2)
                wire.sendBinary(bytes);
            else
                wire.sendText(QString::fromLatin1(bytes));
            // A valid frame cut short at a random place.
            wire.sendText(QString::fromUtf8(valid.left(int(random.bounded(valid.size())))));
        }
        wire.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", "alive"}});
        QVERIFY(wire.reply(QStringLiteral("alive")));
        // Larger than the server takes: the connection is closed, nothing else.
        wire.sendText(QString(300 * 1024, QLatin1Char(' ')));
        QVERIFY(wire.waitClosed());
    }
    // Broken websocket framing under the upgrade: a frame header promising more than comes,
    // an enormous length, and a connection cut mid-frame.
    for (const QByteArray &tail : {QByteArray("\x81\xFE\x01\x00\x00\x00\x00\x00" "ab", 10), QByteArray("\x81\xFF\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10),
                                   QByteArray("\x81", 1)}) {
        QTcpSocket raw;
        raw.connectToHost(f.backend->baseUrl().host(), f.backend->port());
        QVERIFY(raw.waitForConnected(5000));
        raw.write("GET /realtime/v1/websocket?apikey=" + f.backend->publishableKey().toLatin1()
                  + "&vsn=1.0.0 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QTRY_VERIFY(raw.bytesAvailable() > 0 || raw.state() != QAbstractSocket::ConnectedState);
        QVERIFY(raw.readAll().startsWith("HTTP/1.1 101"));
        raw.write(tail);
        raw.flush();
        raw.disconnectFromHost();
    }
    // The server goes on serving.
    RealtimeWire after;
    QVERIFY(after.open(f.url()));
    QVERIFY(after.reply(after.join(topic, Json::array({change(QStringLiteral("*"), QStringLiteral("notes"))}), f.tokenA())));
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/notes"), Json{{"title", "ainda"}}, f.tokenA()).status, 201);
    QVERIFY(after.next(isChange));
}

void TestRealtime::protocolVersions_data()
{
    QTest::addColumn<QString>("vsn");
    QTest::addColumn<QString>("form"); // how frames come back: "" (objects) or "array"
    QTest::newRow("1.0.0") << "1.0.0" << "";
    QTest::newRow("no vsn: 1.0.0") << "" << "";
    QTest::newRow("2.0.0") << "2.0.0" << "array";
}

void TestRealtime::protocolVersions()
{
    QFETCH(QString, vsn);
    QFETCH(QString, form);
    RealtimeFixture f;
    RealtimeWire wire;
    QVERIFY(wire.open(endpointFor(f, vsn)));
    auto formOf = [](const std::optional<Json> &fr) { return fr ? readString(*fr, "form") : QStringLiteral("missing"); };

    wire.send(heartbeat(QStringLiteral("1")));
    const auto beat = wire.reply(QStringLiteral("1"));
    QCOMPARE(formOf(beat), form);
    QCOMPARE((*beat)["payload"], (Json{{"status", "ok"}, {"response", Json::object()}}));

    const QString topic = QStringLiteral("realtime:notas");
    const QString ref = wire.join(topic, Json::array({change(QStringLiteral("*"), QStringLiteral("notes"), QStringLiteral("title=eq.Alfa"))}), f.tokenA());
    const auto joined = wire.reply(ref);
    QCOMPARE(formOf(joined), form);
    QCOMPARE((*joined)["payload"]["status"], Json("ok"));
    QCOMPARE((*joined)["join_ref"], Json(ref.toStdString()));
    for (const char *event : {"system", "presence_state"}) {
        const auto next = wire.nextOn(topic, QString::fromLatin1(event));
        QCOMPARE(formOf(next), form);
        QCOMPARE((*next)["join_ref"], Json(ref.toStdString()));
    }
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/notes"), Json{{"title", "Alfa"}}, f.tokenA()).status, 201);
    const auto delivered = wire.next(isChange);
    QCOMPARE(formOf(delivered), form);
    QCOMPARE((*delivered)["payload"]["data"]["record"]["title"], Json("Alfa"));
    QCOMPARE((*delivered)["join_ref"], Json(ref.toStdString()));

    // A frame of the other form is not one of this version: it goes unanswered.
    const bool arrays = form == QLatin1String("array");
    wire.sendText(arrays ? QStringLiteral(R"({"topic":"phoenix","event":"heartbeat","payload":{},"ref":"x"})")
                         : QStringLiteral(R"([null,"x","phoenix","heartbeat",{}])"));
    wire.send(heartbeat(QStringLiteral("y")));
    const auto answered = wire.next([](const Json &fr) { return readString(fr, "event") == QLatin1String("phx_reply"); });
    QCOMPARE((*answered)["ref"], Json("y"));

    wire.send(frame(topic, "phx_leave", Json::object(), QStringLiteral("9"), ref.toStdString()));
    QCOMPARE(formOf(wire.reply(QStringLiteral("9"))), form);
    QCOMPARE(formOf(wire.nextOn(topic, QStringLiteral("phx_close"))), form);
    QCOMPARE(f.state()["channels"], Json(0));
}

void TestRealtime::unknownVersionIsRefused()
{
    RealtimeFixture f;
    RealtimeWire wire;
    QVERIFY(wire.open(endpointFor(f, QStringLiteral("3.0.0"))));
    // Each join is refused in the form it came, naming the versions spoken.
    wire.sendText(QStringLiteral(R"({"topic":"realtime:a","event":"phx_join","payload":{"config":{}},"ref":"1","join_ref":"1"})"));
    wire.sendText(QStringLiteral(R"(["2","2","realtime:b","phx_join",{"config":{}}])"));
    for (const auto &[ref, form] : {std::pair{"1", "none"}, std::pair{"2", "array"}}) {
        const auto refusal = wire.reply(QString::fromLatin1(ref));
        QVERIFY(refusal);
        QCOMPARE(readString(*refusal, "form", QStringLiteral("none")), QString::fromLatin1(form));
        QCOMPARE((*refusal)["payload"]["status"], Json("error"));
        const QString reason = readString((*refusal)["payload"]["response"], "reason");
        QVERIFY2(reason.contains(QLatin1String("\"3.0.0\"")) && reason.contains(QLatin1String("2.0.0")), qPrintable(reason));
    }
    QCOMPARE(f.state()["channels"], Json(0));
}

void TestRealtime::broadcastReachesMembers_data()
{
    QTest::addColumn<QString>("vsn");
    QTest::newRow("1.0.0") << "1.0.0";
    QTest::newRow("2.0.0") << "2.0.0";
}

void TestRealtime::broadcastReachesMembers()
{
    QFETCH(QString, vsn);
    const bool v2 = vsn == QLatin1String("2.0.0");
    RealtimeFixture f;
    const QString topic = QStringLiteral("realtime:sala");
    // Ana hears herself and wants acks; Bruno neither; Carla's channel of the same name is
    // private, so apart.
    RealtimeWire ana, bruno, carla;
    for (RealtimeWire *w : {&ana, &bruno, &carla})
        QVERIFY(w->open(endpointFor(f, vsn)));
    const QString anaRef = ana.join(topic, Json::array(), f.tokenA(), Json{{"broadcast", {{"self", true}, {"ack", true}}}});
    QCOMPARE((*ana.reply(anaRef))["payload"]["status"], Json("ok"));
    QCOMPARE((*bruno.reply(bruno.join(topic, Json::array(), QString())))["payload"]["status"], Json("ok"));
    QCOMPARE((*carla.reply(carla.join(topic, Json::array(), f.tokenB(), Json{{"private", true}})))["payload"]["status"], Json("ok"));
    const QString nobodyRef = bruno.join(QStringLiteral("realtime:segredo"), Json::array(), QString(), Json{{"private", true}});
    const auto nobodyPrivate = bruno.reply(nobodyRef);
    QCOMPARE((*nobodyPrivate)["payload"]["status"], Json("error"));
    QVERIFY(readString((*nobodyPrivate)["payload"]["response"], "reason").contains(QLatin1String("permissions")));

    auto message = [](const char *event, const Json &payload) { return Json{{"type", "broadcast"}, {"event", event}, {"payload", payload}}; };
    auto heard = [&](RealtimeWire &w) {
        const auto fr = w.nextOn(topic, QStringLiteral("broadcast"));
        return fr ? (*fr)["payload"] : Json("nothing");
    };
    const QString deliveredForm = v2 ? QStringLiteral("binary") : QString();

    // Ana's own copy comes before the ack.
    ana.send(frame(topic, "broadcast", message("lance", {{"casa", 3}}), QStringLiteral("10"), anaRef.toStdString()));
    QCOMPARE(heard(ana), message("lance", {{"casa", 3}}));
    QCOMPARE((*ana.reply(QStringLiteral("10")))["payload"]["status"], Json("ok"));
    const auto toBruno = bruno.nextOn(topic, QStringLiteral("broadcast"));
    QVERIFY(toBruno);
    QCOMPARE((*toBruno)["payload"], message("lance", {{"casa", 3}}));
    QCOMPARE(readString(*toBruno, "form"), deliveredForm);

    // Bruno's own goes to Ana only, unanswered (he asked for no ack).
    bruno.send(frame(topic, "broadcast", message("lance", {{"casa", 4}}), QStringLiteral("20")));
    QCOMPARE(heard(ana), message("lance", {{"casa", 4}}));
    QCOMPARE(eventsBeforeHeartbeat(bruno, topic, QStringLiteral("21")), QStringList());
    if (v2) {
        ana.sendBinary(binaryPush(anaRef, QStringLiteral("11"), topic, QStringLiteral("lance"), Json{{"casa", 5}}));
        QCOMPARE(heard(ana), message("lance", {{"casa", 5}}));
        QCOMPARE((*ana.reply(QStringLiteral("11")))["payload"]["status"], Json("ok"));
        QCOMPARE(heard(bruno), message("lance", {{"casa", 5}}));
        // Broken binary pushes are dropped; the socket goes on.
        for (const QByteArray &broken : {QByteArray("\x03\x01", 2), binaryPush({}, {}, topic, {}, Json::object()),
                                         binaryPush({}, {}, topic, QStringLiteral("x"), Json()).chopped(2), QByteArray(9, '\xff')})
            ana.sendBinary(broken);
        // Random lengths after a push's kind byte.
        QRandomGenerator random(162);
        for (int i = 0; i < 200; ++i) {
            QByteArray bytes(int(random.bounded(1, 80)), Qt::Uninitialized);
            for (char &c : bytes)
                c = char(random.bounded(256));
            bytes[0] = char(3);
            ana.sendBinary(bytes);
        }
        QCOMPARE(eventsBeforeHeartbeat(ana, topic, QStringLiteral("12")), QStringList());
    }

    // Over REST: the list form and the one-event form, public and private apart.
    auto rest = [&](const QString &path, const QByteArray &body, const QString &token = {}, const QByteArray &type = "application/json") {
        return f.client->send(Call("POST", path, body, {{"content-type", type}}, true, token)).status;
    };
    QCOMPARE(rest(QStringLiteral("/realtime/v1/api/broadcast"),
                  R"({"messages":[{"topic":"sala","event":"aviso","payload":{"texto":"oi"}}]})"), 202);
    QCOMPARE(heard(bruno), message("aviso", {{"texto", "oi"}}));
    QCOMPARE(heard(ana), message("aviso", {{"texto", "oi"}}));
    QCOMPARE(rest(QStringLiteral("/realtime/v1/api/broadcast/sala/events/aviso?private=true"), R"({"texto":"só membros"})"), 401);
    QCOMPARE(rest(QStringLiteral("/realtime/v1/api/broadcast/sala/events/aviso?private=true"), R"({"texto":"só membros"})", f.tokenA()), 202);
    QCOMPARE(heard(carla), message("aviso", {{"texto", "só membros"}}));
    QCOMPARE(rest(QStringLiteral("/realtime/v1/api/broadcast/sala/events/bytes"), QByteArray("\x00\x01", 2), {}, "application/octet-stream"), 202);
    // Bytes reach 2.0.0 members only; 1.0.0 has no form for them.
    QCOMPARE(eventsBeforeHeartbeat(carla, topic, QStringLiteral("c1")), QStringList());
    if (v2) {
        QCOMPARE(heard(bruno)["event"], Json("bytes"));
        QCOMPARE(heard(ana)["payload"], Json(std::string("\x00\x01", 2)));
    } else
        QCOMPARE(eventsBeforeHeartbeat(bruno, topic, QStringLiteral("b1")), QStringList());
    for (const auto &[path, body] : {std::pair{"/realtime/v1/api/broadcast", R"({"messages":"x"})"},
                                     std::pair{"/realtime/v1/api/broadcast", R"({"messages":[{"topic":"sala","payload":{}}]})"},
                                     std::pair{"/realtime/v1/api/broadcast", "{"},
                                     std::pair{"/realtime/v1/api/broadcast/sala/events/aviso", "{"}})
        QCOMPARE(rest(QString::fromLatin1(path), body), 400);
    QCOMPARE(rest(QStringLiteral("/realtime/v1/api/broadcast/sala"), "{}"), 404);
    QCOMPARE(f.client->send(Call("POST", QStringLiteral("/realtime/v1/api/broadcast"), R"({"messages":[]})", {}, false)).status, 401);
    QCOMPARE(f.client->get(QStringLiteral("/realtime/v1/api/broadcast")).status, 405);
    // Nothing of the refused calls arrived anywhere.
    QCOMPARE(eventsBeforeHeartbeat(bruno, topic, QStringLiteral("b2")), QStringList());
    QCOMPARE(eventsBeforeHeartbeat(ana, topic, QStringLiteral("a2")), QStringList());
}

void TestRealtime::presenceFollowsTracks_data()
{
    QTest::addColumn<QString>("vsn");
    QTest::newRow("1.0.0") << "1.0.0";
    QTest::newRow("2.0.0") << "2.0.0";
}

void TestRealtime::presenceFollowsTracks()
{
    QFETCH(QString, vsn);
    RealtimeFixture f(60);
    const QString topic = QStringLiteral("realtime:presenca");
    RealtimeWire watcher, ana, bruno;
    for (RealtimeWire *w : {&watcher, &ana, &bruno})
        QVERIFY(w->open(endpointFor(f, vsn)));
    QVERIFY(watcher.reply(watcher.join(topic, Json::array(), QString())));
    QCOMPARE((*watcher.nextOn(topic, QStringLiteral("presence_state")))["payload"], Json::object());
    auto diff = [&] {
        const auto fr = watcher.nextOn(topic, QStringLiteral("presence_diff"));
        return fr ? (*fr)["payload"] : Json("no diff");
    };
    auto track = [&](RealtimeWire &w, const QString &ref, const Json &meta) {
        Json payload{{"type", "presence"}, {"event", meta.is_null() ? "untrack" : "track"}};
        if (!meta.is_null())
            payload["payload"] = meta;
        w.send(frame(topic, "presence", payload, ref));
        const auto r = w.reply(ref);
        return r ? (*r)["payload"]["status"] : Json("no reply");
    };

    QVERIFY(ana.reply(ana.join(topic, Json::array(), f.tokenA(), Json{{"presence", {{"key", "ana"}}}})));
    QCOMPARE(track(ana, QStringLiteral("p1"), Json{{"nome", "Ana"}}), Json("ok"));
    const Json joined = diff();
    QCOMPARE(joined["leaves"], Json::object());
    const Json first = joined["joins"]["ana"]["metas"][0];
    QCOMPARE(first["nome"], Json("Ana"));
    QVERIFY(first["phx_ref"].is_string());

    // A later join receives the state as it stands.
    QVERIFY(bruno.reply(bruno.join(topic, Json::array(), f.tokenB(), Json{{"presence", {{"key", "bruno"}}}})));
    QCOMPARE((*bruno.nextOn(topic, QStringLiteral("presence_state")))["payload"], (Json{{"ana", {{"metas", Json::array({first})}}}}));

    // A second track replaces the first: the new entry names the old, which leaves.
    QCOMPARE(track(ana, QStringLiteral("p2"), Json{{"nome", "Ana"}, {"status", "ausente"}}), Json("ok"));
    const Json moved = diff();
    QCOMPARE(moved["joins"]["ana"]["metas"][0]["phx_ref_prev"], first["phx_ref"]);
    QCOMPARE(moved["joins"]["ana"]["metas"][0]["status"], Json("ausente"));
    QCOMPARE(moved["leaves"], (Json{{"ana", {{"metas", Json::array({first})}}}}));

    QCOMPARE(track(bruno, QStringLiteral("p3"), Json{{"nome", "Bruno"}}), Json("ok"));
    QVERIFY(diff()["joins"].contains("bruno"));
    QCOMPARE(track(bruno, QStringLiteral("p4"), nullptr), Json("ok"));
    QCOMPARE(diff()["leaves"]["bruno"]["metas"][0]["nome"], Json("Bruno"));
    QCOMPARE(track(bruno, QStringLiteral("p5"), Json{{"nome", "Bruno"}}), Json("ok"));
    QVERIFY(diff()["joins"].contains("bruno"));
    bruno.send(frame(topic, "presence", Json{{"type", "presence"}, {"event", "wave"}}, QStringLiteral("p6")));
    QCOMPARE((*bruno.reply(QStringLiteral("p6")))["payload"]["status"], Json("error"));

    // Bruno's socket closes, Ana's token expires: each leaves the state.
    bruno.socket().close();
    const Json gone = diff();
    QCOMPARE(gone["joins"], Json::object());
    QCOMPARE(gone["leaves"]["bruno"]["metas"][0]["nome"], Json("Bruno"));
    QVERIFY(f.advance(61000));
    QVERIFY(ana.nextOn(topic, QStringLiteral("phx_close")));
    const Json expired = diff();
    QCOMPARE(expired["leaves"]["ana"]["metas"][0]["status"], Json("ausente"));
    QCOMPARE(f.state()["channels"], Json(1)); // the watcher's
}

namespace kelvra::test {
std::unique_ptr<QObject> makeRealtimeTests()
{
    return std::make_unique<TestRealtime>();
}
} // namespace kelvra::test

#include "tst_realtime.moc"
