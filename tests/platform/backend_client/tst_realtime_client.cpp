// The realtime client against the in-process local backend over a real websocket: the
// three kinds of change with filters, two channels on one socket, status sequences of a
// refusal, a time-out, a lost heartbeat and a dropped connection, the session's token
// and sign-out, and removal. A silent server of the test's own shows the wire frames and
// the time-out.

#include "tst_realtime_client.h"

#include "fake_realtime_server.h"
#include "local_backend/local_backend.h"
#include "local_backend/server/api_catalogue.h"
#include "platform/backend_client/backend_client.h"
#include "platform/backend_client/network_http_transport.h"
#include "support/coro_test.h"

#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;
using namespace kelvra;
using namespace kelvra::backend_client;
using kelvra::backend::LocalBackend;
using kelvra::backend::LocalBackendOptions;
using kelvra::test::FakeRealtimeServer;

namespace {

// Adds the table the change tests write to. Realtime calls it before starting the backend, so the
// table is there when the first client connects.
void declareNotes(backend::ApiCatalogue &catalogue)
{
    using namespace kelvra::backend;
    TableSpec notes;
    notes.name = QStringLiteral("rt_notes");
    // The id and user_id fill themselves on the server, so the inserts in these tests send just a
    // title and a score. A test that needs the id has to read it from a reported change.
    notes.columns = {col::text(QStringLiteral("id")).notNull().autoFill(AutoValue::Uuid),
                     col::text(QStringLiteral("user_id")).notNull().autoFill(AutoValue::CallerId),
                     col::text(QStringLiteral("title")).notNull(), col::integer(QStringLiteral("score"))};
    notes.primaryKey = {QStringLiteral("id")};
    notes.policy = TablePolicy::ownRows();
    catalogue.addTable(notes);
}

// Retries short enough that a test sees several; heartbeats and replies as patient as a
// loaded machine needs, unless a test is about them.
RealtimeOptions quickOptions()
{
    RealtimeOptions o;
    // The QTRY macros give up after five seconds by default. A 30 s heartbeat therefore plays no
    // part in a test that does not shorten it, while a join that gets no answer within 3 s still
    // shows up as a status before the macro gives up.
    o.heartbeatInterval = 30s;
    o.replyTimeout = 3s;
    o.backoff = {100ms, 200ms};
    return o;
}

// Keeps what a channel reports in two parallel lists: details[i] is the text that came with
// statuses[i]. The handler holds a pointer to this object, so the log must stay at one address for
// as long as the channel may call it.
struct StatusLog {
    QStringList statuses;
    QStringList details;
    RealtimeChannel::StatusHandler handler()
    {
        return [this](RealtimeStatus s, const QString &detail) {
            // Both lists grow on each call, even when the detail is empty; skipping empty details
            // would shift the indexes the tests use to pair a reason with its status.
            statuses << realtimeStatusName(s);
            details << detail;
        };
    }
};

// Stores changes in the order they arrive, so the tests can pick one by index. As with StatusLog,
// the handler points back at this object, which must not move or go away while the channel can
// still call it.
struct ChangeRecorder {
    QList<RealtimeChange> changes;
    RealtimeChannel::ChangeHandler handler()
    {
        return [this](const RealtimeChange &c) { changes << c; };
    }
};

// A running backend with one client connected to it. Members are destroyed in reverse order of
// declaration, so the client goes first, while the backend it talks to still exists; swapping the
// two fields would turn that round.
struct Realtime {
    std::unique_ptr<LocalBackend> backend;
    std::unique_ptr<BackendClient> client;

    // The order matters: the table is declared before the start, and the client is built after it,
    // from the address and key of the started backend. The default token life of an hour keeps
    // expiry out of the tests that are not about it.
    explicit Realtime(RealtimeOptions options = quickOptions(), int tokenLifetimeSec = 3600)
    {
        LocalBackendOptions o;
        o.testControls = true;
        o.passwordIterations = 2;
        o.accessTokenLifetimeSec = tokenLifetimeSec;
        backend = std::make_unique<LocalBackend>(o);
        declareNotes(backend->catalogue());
        // QVERIFY would merely return from the constructor here, leaving `client` null for the
        // test to dereference. Ending the whole run with the backend's own message is clearer.
        if (!backend->start())
            qFatal("local backend did not start: %s", qPrintable(backend->errorString()));
        BackendClientOptions clientOptions;
        clientOptions.requestTimeout = 5s;
        clientOptions.realtime = std::move(options);
        client = std::make_unique<BackendClient>(backend->baseUrl(), backend->publishableKey(),
                                                 std::make_shared<NetworkHttpTransport>(5s), clientOptions);
    }

    // True only if the task ended, did not fail and brought a session; value() is read last
    // because there is nothing to read before the first two hold. insertFromAnotherSession() signs
    // in with the same password, so the two literals must stay equal.
    bool signUp(const QString &email)
    {
        auto run = test::runTask(client->auth()->signUp(email, QStringLiteral("segredo123")));
        return run.finished() && !run.failed() && run.value().session;
    }

    // Sends a request straight to the backend's `/__test/` paths, past the client under test and
    // without its session. A null body means no body and no content type. A request that fails or
    // a reply that is not JSON gives a null Json, whose fields read as null, so a QTRY_COMPARE on
    // a field of state() simply asks again. The HTTP status is not looked at.
    Json control(const QByteArray &method, const QString &path, const Json &body = Json())
    {
        HttpRequest request;
        request.method = method;
        request.url = QUrl(backend->baseUrl().toString() + QStringLiteral("/__test/") + path);
        if (!body.is_null()) {
            request.body = toJsonBytes(body);
            request.setHeader("Content-Type", "application/json");
        }
        NetworkHttpTransport plain(5s);
        auto run = test::runTask(plain.send(request));
        if (!run.finished() || run.failed())
            return Json();
        return parseJson(run.value().body).value_or(Json());
    }
    Json state() { return control("GET", QStringLiteral("realtime")); }
    // Moves the server's clock, which decides when tokens end.
    bool advance(qint64 ms) { return control("PUT", QStringLiteral("clock"), Json{{"advance_ms", ms}}).is_object(); }
    // The token ends the server holds for the joined channels, in topic order.
    QList<qint64> tokenEnds()
    {
        // Two results can be compared index by index as long as the same channels are joined,
        // because the order depends on the topics and not on who joined first.
        QList<qint64> out;
        for (const Json &s : readArray(state(), "subscribers"))
            out << readInt(s, "token_expires_at");
        return out;
    }

    // Returns once the HTTP reply is in. The change itself travels over the websocket and may come
    // later, so callers wait for it with a QTRY macro instead of reading the recorder at once.
    bool insert(const QString &title, int score = 0)
    {
        auto run = test::runTask(client->from(QStringLiteral("rt_notes")).insert(Json{{"title", title}, {"score", score}}).execute());
        return run.finished() && !run.failed();
    }
};

// A note written by the same user from a session of its own, which the server's clock
// finds valid (the client under test keeps its own session).
bool insertFromAnotherSession(Realtime &rt, const QString &email, const QString &title)
{
    BackendClient other(rt.backend->baseUrl(), rt.backend->publishableKey(), std::make_shared<NetworkHttpTransport>(5s));
    auto signedIn = test::runTask(other.auth()->signInWithPassword(email, QStringLiteral("segredo123")));
    if (!signedIn.finished() || signedIn.failed())
        return false;
    auto run = test::runTask(other.from(QStringLiteral("rt_notes")).insert(Json{{"title", title}, {"score", 0}}).execute());
    return run.finished() && !run.failed();
}

// Waits for the removal to end. The channel is passed as a shared pointer by value, so the
// caller's own copy keeps the object alive and can still be inspected, or removed a second time,
// afterwards.
bool removed(BackendClient &client, std::shared_ptr<RealtimeChannel> channel)
{
    auto run = test::runTask(client.removeChannel(std::move(channel)));
    return run.finished() && !run.failed();
}

} // namespace

// Puts three bindings on one channel and uses the unfiltered one, `every`, as the clock: once it
// has counted a change, the other two recorders are read without a further wait. That works only
// if a change reaches the bindings it matches before the test gets control back.
void TestRealtimeClient::followsChangesOfEveryKind()
{
    Realtime rt;
    QVERIFY(rt.signUp(QStringLiteral("ana@exemplo.com")));
    StatusLog status;
    ChangeRecorder every;
    ChangeRecorder alfas;
    ChangeRecorder deletions;
    auto channel = rt.client->channel(QStringLiteral("notas"));
    channel->onPostgresChanges(ChangeEvent::All, QStringLiteral("public"), QStringLiteral("rt_notes"), {}, every.handler())
        .onPostgresChanges(ChangeEvent::Insert, QStringLiteral("public"), QStringLiteral("rt_notes"), QStringLiteral("title=eq.Alfa"), alfas.handler())
        .onPostgresChanges(ChangeEvent::Delete, QStringLiteral("public"), QStringLiteral("rt_notes"), {}, deletions.handler())
        .subscribe(status.handler());
    // Comparing the whole list, not just its last entry, also rules out a failed first attempt:
    // CHANNEL_ERROR followed by SUBSCRIBED would never match and the wait would run out.
    QTRY_COMPARE(status.statuses, QStringList{QStringLiteral("SUBSCRIBED")});
    QCOMPARE(rt.client->realtime()->endpointUrl().scheme(), QStringLiteral("ws"));

    QVERIFY(rt.insert(QStringLiteral("Alfa"), 1));
    QVERIFY(rt.insert(QStringLiteral("Beta"), 2));
    QTRY_COMPARE(every.changes.size(), 2);
    // Beta was written after Alfa, so by the time `every` holds both, the filter has had its
    // chance to let the wrong one through.
    QCOMPARE(alfas.changes.size(), 1);
    QCOMPARE(alfas.changes[0].kind, ChangeEvent::Insert);
    QCOMPARE(alfas.changes[0].newRecord["title"], Json("Alfa"));
    // The side a change does not have is an empty object, not null; the deletion further down
    // checks the same for the new record.
    QCOMPARE(alfas.changes[0].oldRecord, Json::object());
    QCOMPARE(every.changes[1].newRecord["score"], Json(2));
    QCOMPARE(every.changes[1].table, QStringLiteral("rt_notes"));
    // The server made this id, so it is taken from the first change and used to show that the
    // update and the deletion speak of the same row.
    const Json alfaId = every.changes[0].newRecord["id"];

    auto update = test::runTask(rt.client->from(QStringLiteral("rt_notes")).update(Json{{"score", 9}}).eq(QStringLiteral("title"), "Alfa").execute());
    QVERIFY(update.finished() && !update.failed());
    QTRY_COMPARE(every.changes.size(), 3);
    QCOMPARE(every.changes[2].kind, ChangeEvent::Update);
    QCOMPARE(every.changes[2].newRecord["score"], Json(9));
    QCOMPARE(every.changes[2].oldRecord["id"], alfaId);

    auto remove = test::runTask(rt.client->from(QStringLiteral("rt_notes")).remove().eq(QStringLiteral("title"), "Alfa").execute());
    QVERIFY(remove.finished() && !remove.failed());
    QTRY_COMPARE(every.changes.size(), 4);
    QCOMPARE(every.changes[3].kind, ChangeEvent::Delete);
    QCOMPARE(every.changes[3].newRecord, Json::object());
    QCOMPARE(every.changes[3].oldRecord["id"], alfaId);
    QCOMPARE(deletions.changes.size(), 1);
    // The updated and deleted row still had the title Alfa and so passed the filter. A count that
    // stays at 1 shows that the binding's event kind is checked as well as its filter.
    QCOMPARE(alfas.changes.size(), 1);
    QCOMPARE(status.statuses, QStringList{QStringLiteral("SUBSCRIBED")});
}

// Both channels listen to the same table, one with a filter and one without, so the test shows the
// shared socket as well as the sorting of changes between the channels on it.
void TestRealtimeClient::twoChannelsShareOneSocket()
{
    Realtime rt;
    QVERIFY(rt.signUp(QStringLiteral("ana@exemplo.com")));
    StatusLog s1;
    StatusLog s2;
    ChangeRecorder c1;
    ChangeRecorder c2;
    auto first = rt.client->channel(QStringLiteral("um"));
    auto second = rt.client->channel(QStringLiteral("dois"));
    first->onPostgresChanges(ChangeEvent::Insert, QStringLiteral("public"), QStringLiteral("rt_notes"), {}, c1.handler()).subscribe(s1.handler());
    second->onPostgresChanges(ChangeEvent::Insert, QStringLiteral("public"), QStringLiteral("rt_notes"), QStringLiteral("title=eq.B"), c2.handler())
        .subscribe(s2.handler());
    QTRY_COMPARE(s1.statuses, QStringList{QStringLiteral("SUBSCRIBED")});
    QTRY_COMPARE(s2.statuses, QStringList{QStringLiteral("SUBSCRIBED")});
    // These counts come from the server. A client that opened a socket per channel would give 2
    // connections here, although both status logs would look the same.
    QCOMPARE(rt.state()["connections"], Json(1));
    QCOMPARE(rt.state()["channels"], Json(2));
    QVERIFY(rt.insert(QStringLiteral("A")));
    QVERIFY(rt.insert(QStringLiteral("B")));
    // The two notes give 2 changes on the open channel and 1 on the filtered one. Each count is
    // waited for separately, since the arrival of a change on one channel does not prove its
    // arrival on the other.
    QTRY_COMPARE(c1.changes.size(), 2);
    QTRY_COMPARE(c2.changes.size(), 1);
    QCOMPARE(c2.changes[0].newRecord["title"], Json("B"));
}

// The join is refused because of the table's name. The channel is not given up after a refusal: a
// second CHANNEL_ERROR can only come from another attempt.
void TestRealtimeClient::refusedJoinReportsAndRetries()
{
    Realtime rt;
    StatusLog status;
    auto channel = rt.client->channel(QStringLiteral("nada"));
    channel->onPostgresChanges(ChangeEvent::All, QStringLiteral("public"), QStringLiteral("no_such_table"), {}, {}).subscribe(status.handler());
    // Attempts go on while the test looks, so a third entry may already be there; hence the `>=`
    // and the comparison of just the first two.
    QTRY_VERIFY(status.statuses.size() >= 2);
    QCOMPARE(status.statuses.mid(0, 2), (QStringList{QStringLiteral("CHANNEL_ERROR"), QStringLiteral("CHANNEL_ERROR")}));
    QVERIFY2(status.details[0].contains(QStringLiteral("unknown table")), qPrintable(status.details[0]));
}

// Runs a client of its own, without an auth object, against the fake server, which takes the join
// but leaves it unanswered. The channel has no bindings, as the join itself is all that is tested.
void TestRealtimeClient::unansweredJoinTimesOut()
{
    FakeRealtimeServer fake;
    fake.answerJoins = false;
    RealtimeOptions options = quickOptions();
    // Two time-outs must fit in one QTRY wait: 300 ms for the first, about 100 ms of backoff and
    // 300 ms for the second make some 700 ms, well below five seconds. With the usual 3 s they
    // would not fit.
    options.replyTimeout = 300ms;
    RealtimeClient client(fake.projectUrl(), QStringLiteral("chave"), nullptr, options);
    StatusLog status;
    auto channel = client.channel(QStringLiteral("mudo"));
    channel->subscribe(status.handler());
    QTRY_VERIFY(status.statuses.size() >= 2);
    QCOMPARE(status.statuses.mid(0, 2), (QStringList{QStringLiteral("TIMED_OUT"), QStringLiteral("TIMED_OUT")}));
    // A timed-out join is left, so that a late acceptance does not linger on the server.
    QVERIFY(!fake.framesOf(QStringLiteral("phx_leave")).isEmpty());
    QTRY_VERIFY(fake.framesOf(QStringLiteral("phx_join")).size() >= 2);
    // The server answers again: the next join succeeds.
    fake.answerJoins = true;
    // How many time-outs were logged before the answers resumed depends on timing, so only the
    // last status is compared. The list cannot be empty here, as the test has already seen two
    // entries.
    QTRY_COMPARE(status.statuses.last(), QStringLiteral("SUBSCRIBED"));
    // Joins that went unanswered are not counted as accepted, which leaves the single one that
    // succeeded.
    QCOMPARE(fake.accepted, 1);
}

void TestRealtimeClient::lostConnectionRejoins_data()
{
    QTest::addColumn<bool>("silenceHeartbeats"); // else: every connection dropped
    // In the first row the socket stays open and the client has to notice the silence by itself;
    // in the second the server ends the connection. Both must lead to the same sequence of
    // statuses.
    QTest::newRow("heartbeats unanswered") << true;
    QTest::newRow("connection dropped") << false;
}

// Follows one channel through joining, losing its connection and joining again, then writes a note
// to show that the binding was restored along with the status.
void TestRealtimeClient::lostConnectionRejoins()
{
    QFETCH(bool, silenceHeartbeats);
    RealtimeOptions options = quickOptions();
    options.backoff = {400ms}; // time enough to lift the silence before the rejoin
    // The change is made before Realtime is built because the client receives its options there.
    // At 30 s the first heartbeat would come long after the wait for CHANNEL_ERROR had run out.
    if (silenceHeartbeats)
        options.heartbeatInterval = 250ms;
    Realtime rt(options);
    QVERIFY(rt.signUp(QStringLiteral("ana@exemplo.com")));
    StatusLog status;
    ChangeRecorder changes;
    auto channel = rt.client->channel(QStringLiteral("sala"));
    channel->onPostgresChanges(ChangeEvent::Insert, QStringLiteral("public"), QStringLiteral("rt_notes"), {}, changes.handler())
        .subscribe(status.handler());
    QTRY_COMPARE(status.statuses, QStringList{QStringLiteral("SUBSCRIBED")});

    // The reply repeats the new setting or the number of connections dropped, so the comparison
    // proves that the fault really took place before the test waits for its effect.
    if (silenceHeartbeats)
        QCOMPARE(rt.control("PUT", QStringLiteral("realtime"), Json{{"answer_heartbeats", false}})["answer_heartbeats"], Json(false));
    else
        QCOMPARE(rt.control("POST", QStringLiteral("realtime/drop"))["dropped"], Json(1));
    QTRY_COMPARE(status.statuses.size(), 2);
    QCOMPARE(status.statuses[1], QStringLiteral("CHANNEL_ERROR"));
    // This request has to be through before the 400 ms of backoff end and the new connection sends
    // its heartbeats. Otherwise that connection would be lost too, and the exact list of three
    // statuses could be overrun by a fourth.
    if (silenceHeartbeats)
        rt.control("PUT", QStringLiteral("realtime"), Json{{"answer_heartbeats", true}});

    QTRY_COMPARE(status.statuses, (QStringList{QStringLiteral("SUBSCRIBED"), QStringLiteral("CHANNEL_ERROR"), QStringLiteral("SUBSCRIBED")}));
    // The server may notice the end of the old socket later than the client does, so the count can
    // be 2 for a moment; the test waits for it to settle.
    QTRY_COMPARE(rt.state()["connections"], Json(1));
    QCOMPARE(rt.state()["channels"], Json(1));
    QVERIFY(rt.insert(QStringLiteral("depois")));
    QTRY_COMPARE(changes.changes.size(), 1);
    QCOMPARE(changes.changes[0].newRecord["title"], Json("depois"));
}

// Uses two servers: the backend in `rt` supplies a real session to sign in, renew and end, while
// the client under test sends its websocket frames to the fake, which records them for comparison.
void TestRealtimeClient::wireFramesAndTokenPush()
{
    Realtime rt;
    QVERIFY(rt.signUp(QStringLiteral("ana@exemplo.com")));
    FakeRealtimeServer fake;
    RealtimeOptions options = quickOptions();
    options.heartbeatInterval = 200ms; // the fake answers them
    RealtimeClient client(fake.projectUrl(), QStringLiteral("chave"), rt.client->auth(), options);
    StatusLog status;
    auto channel = client.channel(QStringLiteral("sim-room:r1:0"));
    channel->onPostgresChanges(ChangeEvent::Update, QStringLiteral("public"), QStringLiteral("simulation_rooms"), QStringLiteral("id=eq.r1"), {})
        .onPostgresChanges(ChangeEvent::All, QStringLiteral("public"), QStringLiteral("simulation_room_members"), QStringLiteral("room_id=eq.r1"), {})
        .subscribe(status.handler());
    QTRY_COMPARE(status.statuses, QStringList{QStringLiteral("SUBSCRIBED")});
    QCOMPARE(fake.lastRequestUrl.path(), QStringLiteral("/realtime/v1/websocket"));
    QCOMPARE(QUrlQuery(fake.lastRequestUrl).queryItemValue(QStringLiteral("apikey")), QStringLiteral("chave"));
    QCOMPARE(QUrlQuery(fake.lastRequestUrl).queryItemValue(QStringLiteral("vsn")), QStringLiteral("1.0.0"));

    const QString token = rt.client->auth()->currentSession()->accessToken;
    // value(0) gives a null Json when no frame was recorded, so a missing join fails at the next
    // check instead of reading past the end of the list.
    Json join = fake.framesOf(QStringLiteral("phx_join")).value(0);
    QVERIFY(join["ref"].is_string());
    QCOMPARE(join["join_ref"], join["ref"]);
    // The reference numbers are the client's own choice. They are checked for their type and for
    // being equal, then taken out so that the rest of the frame can be compared exactly.
    join.erase("ref");
    join.erase("join_ref");
    // On the wire the channel's name gains the prefix `realtime:`, ChangeEvent::Update becomes
    // `UPDATE` and ChangeEvent::All becomes `*`. The bindings keep the order in which they were
    // added, and a missing or extra field makes the comparison fail.
    QCOMPARE(join, Json::parse(QStringLiteral(R"({"topic":"realtime:sim-room:r1:0","event":"phx_join","payload":{"config":{
        "broadcast":{"ack":false,"self":false},"presence":{"key":""},"postgres_changes":[
        {"event":"UPDATE","schema":"public","table":"simulation_rooms","filter":"id=eq.r1"},
        {"event":"*","schema":"public","table":"simulation_room_members","filter":"room_id=eq.r1"}]},"access_token":"%1"}})").arg(token).toStdString()));

    QTRY_VERIFY(!fake.framesOf(QStringLiteral("heartbeat")).isEmpty());
    Json beat = fake.framesOf(QStringLiteral("heartbeat")).value(0);
    QVERIFY(beat["ref"].is_string());
    beat.erase("ref");
    // A heartbeat belongs to the socket and not to a channel, so it goes to the topic `phoenix`
    // and its join_ref is null, though present.
    QCOMPARE(beat, (Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"join_ref", nullptr}}));

    // A renewed token goes to the joined channel at once.
    auto refreshed = test::runTask(rt.client->auth()->refreshSession());
    QVERIFY(refreshed.finished() && !refreshed.failed());
    QTRY_COMPARE(fake.framesOf(QStringLiteral("access_token")).size(), 1);
    const Json pushed = fake.framesOf(QStringLiteral("access_token")).value(0);
    QCOMPARE(pushed["topic"], Json("realtime:sim-room:r1:0"));
    QCOMPARE(pushed["payload"], (Json{{"access_token", refreshed.value().accessToken.toStdString()}}));
    // The pushed token carries the ref of the original join, which ties it to that join; a rejoin
    // would have brought a new ref.
    QCOMPARE(pushed["join_ref"], fake.framesOf(QStringLiteral("phx_join")).value(0)["ref"]);
    QCOMPARE(status.statuses, QStringList{QStringLiteral("SUBSCRIBED")});

    // Signing out leaves the channel and closes the socket.
    auto out = test::runTask(rt.client->auth()->signOut());
    QVERIFY(out.finished());
    QTRY_COMPARE(fake.framesOf(QStringLiteral("phx_leave")).size(), 1);
    // Read without a wait: once the leave frame has arrived, CLOSED must already have been
    // reported.
    QCOMPARE(status.statuses, (QStringList{QStringLiteral("SUBSCRIBED"), QStringLiteral("CLOSED")}));
    QTRY_COMPARE(fake.openConnections(), 0);
}

// Covers the renewal and the sign-out again, this time against the backend, so that it is the
// server's view of channels and connections that is checked, and not single frames.
void TestRealtimeClient::tokenRefreshKeepsChannelAndSignOutClosesIt()
{
    Realtime rt;
    QVERIFY(rt.signUp(QStringLiteral("ana@exemplo.com")));
    StatusLog status;
    ChangeRecorder changes;
    auto channel = rt.client->channel(QStringLiteral("notas"));
    channel->onPostgresChanges(ChangeEvent::Insert, QStringLiteral("public"), QStringLiteral("rt_notes"), {}, changes.handler())
        .subscribe(status.handler());
    QTRY_COMPARE(status.statuses, QStringList{QStringLiteral("SUBSCRIBED")});

    auto refreshed = test::runTask(rt.client->auth()->refreshSession());
    QVERIFY(refreshed.finished() && !refreshed.failed());
    QVERIFY(rt.insert(QStringLiteral("renovado")));
    QTRY_COMPARE(changes.changes.size(), 1);
    // The change arrived on the same join: a channel that left and joined again to pass on the new
    // token would have added entries here.
    QCOMPARE(status.statuses, QStringList{QStringLiteral("SUBSCRIBED")});

    auto out = test::runTask(rt.client->auth()->signOut());
    QVERIFY(out.finished());
    // No wait here either: when the sign-out task ends, the handler has been called and the state
    // is Closed. The server's counts follow later and are therefore polled.
    QCOMPARE(status.statuses, (QStringList{QStringLiteral("SUBSCRIBED"), QStringLiteral("CLOSED")}));
    QCOMPARE(channel->state(), RealtimeChannel::State::Closed);
    QTRY_COMPARE(rt.state()["channels"], Json(0));
    QTRY_COMPARE(rt.state()["connections"], Json(0));
    // Still the client's until removed; removing the closed channel completes quietly.
    QCOMPARE(rt.client->realtime()->channels().size(), size_t(1));
    QVERIFY(removed(*rt.client, channel));
    QVERIFY(rt.client->realtime()->channels().empty());
    // Removing a channel that is already closed must not report CLOSED a second time.
    QCOMPARE(status.statuses.size(), 2);
}

void TestRealtimeClient::channelsLiveAsLongAsTheirToken()
{
    // The token lives 60 s, and the steps below are placed around that. At 30 s it is renewed and
    // now ends at 90 s; a further 31 s gives 61 s, past the first end but before the second;
    // another 30 s gives 91 s, past both. The clock is moved by request, so the test does not have
    // to wait for real.
    Realtime rt(quickOptions(), 60);
    const QString email = QStringLiteral("ana@exemplo.com");
    QVERIFY(rt.signUp(email));
    StatusLog s1;
    StatusLog s2;
    ChangeRecorder c1;
    ChangeRecorder c2;
    // `dois` sorts before `um`, so index 0 of tokenEnds() belongs to `first` and index 1 to
    // `second`.
    auto first = rt.client->channel(QStringLiteral("dois"));
    auto second = rt.client->channel(QStringLiteral("um"));
    first->onPostgresChanges(ChangeEvent::Insert, QStringLiteral("public"), QStringLiteral("rt_notes"), {}, c1.handler()).subscribe(s1.handler());
    second->onPostgresChanges(ChangeEvent::Insert, QStringLiteral("public"), QStringLiteral("rt_notes"), {}, c2.handler()).subscribe(s2.handler());
    QTRY_COMPARE(s1.statuses, QStringList{QStringLiteral("SUBSCRIBED")});
    QTRY_COMPARE(s2.statuses, QStringList{QStringLiteral("SUBSCRIBED")});
    const QList<qint64> firstEnds = rt.tokenEnds();
    QCOMPARE(firstEnds.size(), 2);

    // Half-way through the token's life the session is renewed: both channels hand the
    // new token to the server, and keep hearing changes past the first one's end.
    QVERIFY(rt.advance(30000));
    auto refreshed = test::runTask(rt.client->auth()->refreshSession());
    QVERIFY(refreshed.finished() && !refreshed.failed());
    // The refresh task can end before the server has handled the pushed tokens. Moving the clock
    // on without this wait could let the first token run out while the server still holds it for a
    // channel.
    QTRY_VERIFY(rt.tokenEnds().size() == 2 && rt.tokenEnds()[0] > firstEnds[0] && rt.tokenEnds()[1] > firstEnds[1]);
    QVERIFY(rt.advance(31000));
    QVERIFY(rt.insert(QStringLiteral("renovado")));
    QTRY_COMPARE(c1.changes.size(), 1);
    QTRY_COMPARE(c2.changes.size(), 1);

    // Past the renewed token's end with no renewal: the next change ends both channels,
    // each told why, and reaches neither.
    QVERIFY(rt.advance(30000));
    // At 91 s the client's own token is over as well, so the note has to come from a fresh
    // sign-in, whose token starts at the moved time.
    QVERIFY(insertFromAnotherSession(rt, email, QStringLiteral("tarde")));
    // Unlike a refused join, an expired token is final: the error with its reason is followed by
    // CLOSED, and a further attempt would add an entry and break the match.
    const QStringList ended{QStringLiteral("SUBSCRIBED"), QStringLiteral("CHANNEL_ERROR"), QStringLiteral("CLOSED")};
    QTRY_COMPARE(s1.statuses, ended);
    QTRY_COMPARE(s2.statuses, ended);
    // Index 1 is the detail that came with CHANNEL_ERROR. value() gives an empty string if there
    // is none, which fails the check without stopping the program.
    QVERIFY2(s1.details.value(1).startsWith(QLatin1String("Token has expired")), qPrintable(s1.details.value(1)));
    QVERIFY2(s2.details.value(1).startsWith(QLatin1String("Token has expired")), qPrintable(s2.details.value(1)));
    QCOMPARE(c1.changes.size(), 1);
    QCOMPARE(c2.changes.size(), 1);
    QCOMPARE(first->state(), RealtimeChannel::State::Closed);
    QCOMPARE(second->state(), RealtimeChannel::State::Closed);
    QTRY_COMPARE(rt.state()["channels"], Json(0));
    // No channel left open: the socket goes too.
    QTRY_COMPARE(rt.state()["connections"], Json(0));
}

// Holds the server's answer back to open a gap between sending a join and being joined, and renews
// the session inside that gap.
void TestRealtimeClient::renewalDuringAJoinReachesTheServer()
{
    Realtime rt;
    QVERIFY(rt.signUp(QStringLiteral("ana@exemplo.com")));
    FakeRealtimeServer fake;
    fake.answerJoins = false;
    // The reply time-out of 3 s still applies: clock change, renewal and late answer must all fit
    // in it, or TIMED_OUT would come before SUBSCRIBED.
    RealtimeClient client(fake.projectUrl(), QStringLiteral("chave"), rt.client->auth(), quickOptions());
    StatusLog status;
    auto channel = client.channel(QStringLiteral("sim-room:r1:0"));
    channel->onPostgresChanges(ChangeEvent::Update, QStringLiteral("public"), QStringLiteral("simulation_rooms"), QStringLiteral("id=eq.r1"), {})
        .subscribe(status.handler());
    // The join must be on the server before the renewal starts. Otherwise it could carry the new
    // token itself, and there would be nothing left to push.
    QTRY_COMPARE(fake.framesOf(QStringLiteral("phx_join")).size(), 1);
    const Json join = fake.framesOf(QStringLiteral("phx_join")).value(0);
    QCOMPARE(join["payload"]["access_token"], Json(rt.client->auth()->currentSession()->accessToken.toStdString()));

    // The session is renewed (later on the server's clock, so the token differs) while the
    // join waits for its answer; once joined, the channel hands the server the token it
    // holds now instead of the one the join carried.
    QVERIFY(rt.advance(30000));
    auto refreshed = test::runTask(rt.client->auth()->refreshSession());
    QVERIFY(refreshed.finished() && !refreshed.failed());
    // A precondition of the test: with two equal tokens, the push could not be told from a repeat
    // of the old one.
    QVERIFY(Json(refreshed.value().accessToken.toStdString()) != join["payload"]["access_token"]);
    fake.answerHeldJoins();
    QTRY_COMPARE(status.statuses, QStringList{QStringLiteral("SUBSCRIBED")});
    QTRY_COMPARE(fake.framesOf(QStringLiteral("access_token")).size(), 1);
    const Json pushed = fake.framesOf(QStringLiteral("access_token")).value(0);
    QCOMPARE(pushed["topic"], Json("realtime:sim-room:r1:0"));
    QCOMPARE(pushed["payload"], (Json{{"access_token", refreshed.value().accessToken.toStdString()}}));
    QCOMPARE(pushed["join_ref"], join["ref"]);
    QVERIFY(fake.frames.indexOf(pushed) > fake.frames.indexOf(join));
}

// Removes channels in four conditions: joined, already removed, never subscribed, and the last one
// left. The server's counts show when the shared socket may stay and when it has to close.
void TestRealtimeClient::removingChannels()
{
    Realtime rt;
    QVERIFY(rt.signUp(QStringLiteral("ana@exemplo.com")));
    StatusLog status;
    auto kept = rt.client->channel(QStringLiteral("fica"));
    auto gone = rt.client->channel(QStringLiteral("sai"));
    // Subscribed without a handler, so no log tells when this channel has joined; the server's
    // count of 2 below is what the test waits for instead.
    kept->subscribe();
    gone->subscribe(status.handler());
    QTRY_COMPARE(status.statuses, QStringList{QStringLiteral("SUBSCRIBED")});
    QTRY_COMPARE(rt.state()["channels"], Json(2));

    QVERIFY(removed(*rt.client, gone));
    QCOMPARE(status.statuses, (QStringList{QStringLiteral("SUBSCRIBED"), QStringLiteral("CLOSED")}));
    // Compared without polling: the removal task must not end before the server has let the
    // channel go. The remaining 1 is the kept channel, which the removal of its neighbour leaves
    // joined.
    QCOMPARE(rt.state()["channels"], Json(1));
    QVERIFY(removed(*rt.client, gone)); // again: nothing more happens
    QCOMPARE(status.statuses.size(), 2);

    // A channel never subscribed, then the last one: the socket closes with it.
    QVERIFY(removed(*rt.client, rt.client->channel(QStringLiteral("nunca"))));
    QVERIFY(removed(*rt.client, kept));
    QVERIFY(rt.client->realtime()->channels().empty());
    QTRY_COMPARE(rt.state()["connections"], Json(0));
    QVERIFY(!rt.client->realtime()->isConnected());
}

#include "moc_tst_realtime_client.cpp"
