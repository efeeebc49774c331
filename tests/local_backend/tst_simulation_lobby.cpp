// The room lobby's procedures against the in-process backend, three members and an
// outsider each with their own token and websocket: who receives which change of a kick,
// a leave and the host's actions (the removed one only the change that removed them);
// every action refused for those it is not theirs, with nothing kept; the settings patch
// and what a room's mode fixes; the limits on extending and on new codes; closing; and
// the progress reads of a running exam.
//
// What a socket was sent is read up to the reply of a heartbeat sent after the action:
// the server writes a change before it answers the next frame, so whatever is missing by
// then was never sent.

#include "backend_fixture.h"
#include "realtime_wire.h"

#include <QHash>
#include <QTest>
#include <algorithm>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The token authorises this person's HTTP calls and websocket. The id is what member rows and
// p_user_id carry, so the helpers below translate between it and the short name.
struct Person {
    QString name;
    QString token;
    QString id;
};

// Adds four signed-up people and the room helpers to the backend fixture. Tests name people by
// short name. The helpers turn names into tokens and ids on the way out, and turn ids in replies
// and change frames back into names.
class LobbyFixture : public BackendFixture {
public:
    // Fills both maps from one sign-up each: people leads from the name to its credentials, names
    // leads back from the user id. Both must be complete before any rpc, join or sent call.
    LobbyFixture()
    {
        for (const char *name : {"host", "bia", "caio", "davi"}) {
            const Json session = signUp(QStringLiteral("%1@kelvra.test").arg(QLatin1String(name)));
            people.insert(QLatin1String(name), Person{QLatin1String(name), accessToken(session), userId(session)});
            names.insert(userId(session), QLatin1String(name));
        }
    }

    // The name must be one of the four signed up, because the lookup is dereferenced without a
    // check. The reference stays good for the fixture's life as long as people is filled only in
    // the constructor.
    const Person &who(const QString &name) const { return *people.constFind(name); }

    Json rpc(const QString &name, const QString &procedure, const Json &params)
    {
        return client->post(QStringLiteral("/rest/v1/rpc/") + procedure, params, who(name).token).json();
    }
    // The refusal code of a call, "-" for a success.
    QString outcome(const QString &name, const QString &procedure, const Json &params)
    {
        const Json r = rpc(name, procedure, params);
        // A procedure that returns a list, such as get_room_member_profiles, has no "success"
        // field, so an array by itself counts as success.
        if (r.is_array())
            return QStringLiteral("-");
        // A reply with neither success nor a code becomes "no code", which matches no expected
        // value and so fails the comparison instead of passing as some refusal.
        return readBool(r, "success") ? QStringLiteral("-") : readString(r, "error", QStringLiteral("no code"));
    }

    // A room hosted by "host" over the first olympiad of the bank that has the questions.
    QString createRoom(Json config = Json::object())
    {
        // The defaults leave room for host, bia and caio with one seat to spare. The 1800 seconds
        // are what the sweep test reckons its deadline from.
        Json base{{"simulation_type", "olympiad"}, {"title", "Sala do grupo"}, {"question_count", 5}, {"duration_seconds", 1800},
                  {"max_members", 4},          {"mode", "classic"},        {"show_progress", true}};
        // Replaces whole top-level keys. With {"mode":"duel","max_members":2} the room becomes a
        // two-seat duel that still has 5 questions and 1800 seconds.
        base.update(config);
        const Json olympiads = client->get(QStringLiteral("/rest/v1/olympiads?select=id&has_questions=eq.true&order=id.asc"), who("host").token).json();
        for (const Json &o : olympiads) {
            base["olympiad_id"] = o["id"];
            // Any refusal, whatever its code, just moves on to the next olympiad. A config that no
            // olympiad accepts therefore ends in an empty id, which is why callers check isEmpty()
            // before going on.
            const Json r = rpc(QStringLiteral("host"), QStringLiteral("create_room"), Json{{"p_config", base}});
            if (readBool(r, "success"))
                return readString(r, "room_id");
        }
        return {};
    }
    Json roomRow(const QString &room)
    {
        // Read with the host's token whoever the test is about, so the row can still be looked up
        // for someone who was kicked or never joined. No row gives a null Json.
        const Json rows = client->get(QStringLiteral("/rest/v1/simulation_rooms?id=eq.") + room, who("host").token).json();
        return rows.is_array() && !rows.empty() ? rows[0] : Json();
    }
    // Joins through the real code and then reads all of the room's member rows again. A deletion
    // names only the row's id, so sent can tell whose it was only if the id was learnt here while
    // the row existed. Someone who leaves and rejoins gets a new row, which the same pass picks
    // up.
    bool join(const QString &name, const QString &room)
    {
        // The code is taken from the row at each call, so joining still works after the host has
        // drawn a new one.
        const Json r = rpc(name, QStringLiteral("join_room"), Json{{"p_code", readString(roomRow(room), "code")}});
        if (!readBool(r, "success"))
            return false;
        // Member rows are told apart by their own ids in deletions.
        for (const Json &m : client->get(QStringLiteral("/rest/v1/simulation_room_members?room_id=eq.") + room, who("host").token).json())
            names.insert(readString(m, "id"), names.value(readString(m, "user_id")));
        return true;
    }
    // Moves the backend's clock forward by ms, so expiry and rate limits can be tested without
    // waiting. Calls add up: 60 s followed by 1781 s leaves the clock 1841 s ahead.
    bool advance(qint64 ms)
    {
        return client->send({"PUT", QStringLiteral("/__test/clock"), toJsonBytes(Json{{"advance_ms", ms}})}).status == 200;
    }

    // Subscribes as the lobby does: the room's updates and every change of its members.
    // The join's reply status.
    QString subscribe(RealtimeWire &wire, const QString &name, const QString &room)
    {
        // "ok" means the socket follows the room, "error" that the join was refused. Only changes
        // made after this returns can be expected in sent, so tests subscribe before they act.
        return wire.followRoom(backend->baseUrl(), backend->publishableKey(), room, who(name).token);
    }

    // The changes the socket was sent so far, each as "room <status> <members>" or
    // "member <type> <whose> <status>"; "no heartbeat reply" when the socket went quiet.
    QStringList sent(RealtimeWire &wire)
    {
        // The counter gives each heartbeat its own ref, so the reply to an earlier one cannot end
        // the reading too soon.
        const QString ref = QStringLiteral("hb-%1").arg(++m_heartbeats);
        wire.send(Json{{"topic", "phoenix"}, {"event", "heartbeat"}, {"payload", Json::object()}, {"ref", ref.toStdString()}});
        QStringList out;
        // The predicate does the collecting: each change frame is turned into a line of out and
        // passed over, and only the matching reply stops the wait. Reading goes on from where the
        // last call stopped, so a test sees just the changes since then, in the order they
        // arrived.
        const auto reply = wire.next([&](const Json &f) {
            if (readString(f, "event") == QLatin1String("postgres_changes")) {
                const Json data = f["payload"]["data"];
                // A deletion is identified by old_record, so the empty default covers a frame that
                // brings no new record.
                const Json record = data.value("record", Json::object());
                // Room lines show only status and member count, so a new code reads as "room
                // waiting 1" with nothing visibly different. Member lines add the answered count
                // only above zero: "member UPDATE bia waiting answered 1", but plain "member
                // UPDATE host waiting" at zero.
                if (readString(data, "table") == QLatin1String("simulation_rooms"))
                    out << QStringLiteral("room %1 %2").arg(readString(record, "status")).arg(readInt(record, "current_members_count"));
                else if (readString(data, "type") == QLatin1String("DELETE"))
                    out << QStringLiteral("member DELETE %1").arg(names.value(readString(data["old_record"], "id"), QStringLiteral("?")));
                else
                    out << QStringLiteral("member %1 %2 %3%4")
                               .arg(readString(data, "type"), names.value(readString(record, "user_id")), readString(record, "status"),
                                    readInt(record, "answered_count") > 0
                                        ? QStringLiteral(" answered %1").arg(readInt(record, "answered_count"))
                                        : QString());
                return false;
            }
            // The ref is compared as well as the event, since a phx_reply also answers other
            // messages, such as a join.
            return readString(f, "event") == QLatin1String("phx_reply") && readString(f, "ref") == ref;
        });
        // Added to the list so that a dead socket cannot pass for a silent one: a test that
        // expects an empty list fails on this entry.
        if (!reply)
            out << QStringLiteral("no heartbeat reply");
        return out;
    }

    // Keyed by the short names "host", "bia", "caio" and "davi".
    QHash<QString, Person> people;
    QHash<QString, QString> names; // user ids and member row ids -> who

private:
    // Shared by all of a test's sockets, so a ref is not used twice even across connections.
    int m_heartbeats = 0;
};

// "{room}" and a person's name in braces replaced by the room's and that person's id.
Json paramsOf(const LobbyFixture &f, QString text, const QString &room)
{
    // Test data rows are written before any fixture exists, so they hold placeholders. The ids are
    // put in as text before parsing, which lets a placeholder stand inside any JSON string.
    text.replace(QStringLiteral("{room}"), room);
    for (const Person &p : f.people)
        text.replace(QStringLiteral("{%1}").arg(p.name), p.id);
    // Text that does not parse becomes a null Json, and the call is then made with null
    // parameters.
    return parseJson(text.toUtf8()).value_or(Json());
}

} // namespace

// Every test function, and every row of a data-driven one, builds its own LobbyFixture, so people,
// rooms and clock moves are set up anew. Q_OBJECT in a .cpp file is why the .moc file has to be
// included at the end.
class TestSimulationLobby : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Follows one room through a kick, a leave, a new code and a rejoin, reading all the sockets
    // after each step. The steps build on each other: the member counts expected later depend on
    // who was removed before.
    void kickAndLeaveReachTheRightSubscribers()
    {
        LobbyFixture f;
        QVERIFY(f.started);
        const QString room = f.createRoom();
        QVERIFY(!room.isEmpty());
        QVERIFY(f.join(QStringLiteral("bia"), room));
        QVERIFY(f.join(QStringLiteral("caio"), room));
        RealtimeWire host, bia, caio, davi;
        QCOMPARE(f.subscribe(host, QStringLiteral("host"), room), u"ok");
        QCOMPARE(f.subscribe(bia, QStringLiteral("bia"), room), u"ok");
        QCOMPARE(f.subscribe(caio, QStringLiteral("caio"), room), u"ok");
        // Outside the room: no subscription to it.
        QCOMPARE(f.subscribe(davi, QStringLiteral("davi"), room), u"error");

        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("kick_member"), Json{{"p_room_id", room}, {"p_user_id", f.who("caio").id}}), u"-");
        // The order is part of the expectation: first the member row, then the room with its new
        // count, 3 members less caio making 2.
        const QStringList kicked{QStringLiteral("member UPDATE caio kicked"), QStringLiteral("room waiting 2")};
        QCOMPARE(f.sent(host), kicked);
        QCOMPARE(f.sent(bia), kicked);
        // The kick itself still reaches caio, but the room update that follows it does not, since
        // by then he is no longer a member.
        QCOMPARE(f.sent(caio), QStringList{QStringLiteral("member UPDATE caio kicked")});

        // Leaving deletes the row, where a kick keeps it with the status "kicked". That difference
        // shows again below, when one of them is refused and the other let back in.
        QCOMPARE(f.outcome(QStringLiteral("bia"), QStringLiteral("leave_room"), Json{{"p_room_id", room}}), u"-");
        QCOMPARE(f.sent(host), (QStringList{QStringLiteral("member DELETE bia"), QStringLiteral("room waiting 1")}));
        // Bia hears her own deletion but not the count that drops to 1 because of it.
        QCOMPARE(f.sent(bia), QStringList{QStringLiteral("member DELETE bia")});
        QCOMPARE(f.sent(caio), QStringList());

        // A new code changes only the room row, so it shows whether the sockets of those removed
        // have really gone quiet while the host's still hears the room.
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("regenerate_room_code"), Json{{"p_room_id", room}}), u"-");
        QCOMPARE(f.sent(host), QStringList{QStringLiteral("room waiting 1")});
        QCOMPARE(f.sent(bia), QStringList());
        QCOMPARE(f.sent(caio), QStringList());
        QCOMPARE(f.sent(davi), QStringList());

        // The one removed stays out; the one who left may come back.
        QVERIFY(!f.join(QStringLiteral("caio"), room));
        // join only says yes or no, so the call is made again through outcome to pin down the
        // reason. The code used is the current one, which rules out a refusal for an outdated
        // code.
        QCOMPARE(f.outcome(QStringLiteral("caio"), QStringLiteral("join_room"), Json{{"p_code", readString(f.roomRow(room), "code")}}),
                 u"user_banned");
        QVERIFY(f.join(QStringLiteral("bia"), room));
        // Her old row was deleted, so coming back is an INSERT and not an UPDATE, and the count
        // goes from 1 to 2 again.
        QCOMPARE(f.sent(host), (QStringList{QStringLiteral("member INSERT bia waiting"), QStringLiteral("room waiting 2")}));
        QCOMPARE(readInt(f.roomRow(room), "current_members_count"), 2);
    }

    void sweptRoomsReachSubscribers()
    {
        LobbyFixture f;
        QVERIFY(f.started);
        // Two rooms with the same members, one left waiting and one started, so a single move of
        // the clock covers both ways a room can run out.
        const QString waiting = f.createRoom();
        const QString running = f.createRoom();
        QVERIFY(!waiting.isEmpty() && !running.isEmpty());
        QVERIFY(f.join(QStringLiteral("bia"), waiting));
        QVERIFY(f.join(QStringLiteral("bia"), running));
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("start_room"), Json{{"p_room_id", running}}), u"-");
        RealtimeWire inWaiting, inRunning;
        QCOMPARE(f.subscribe(inWaiting, QStringLiteral("bia"), waiting), u"ok");
        QCOMPARE(f.subscribe(inRunning, QStringLiteral("bia"), running), u"ok");
        // Short of the waiting time nothing is due, and nothing is heard.
        QVERIFY(f.advance(60 * 1000));
        QCOMPARE(f.sent(inWaiting), QStringList());
        QCOMPARE(f.sent(inRunning), QStringList());
        // Past the waiting time and the exam's deadline with its grace: the backend's sweep
        // expires and hands in both rooms when the time comes, with no call from anyone, and
        // the members hear it as from any procedure.
        QVERIFY(f.advance((1800 + 10 + 31 - 60) * 1000));
        // The clock is now 60 + 1781 = 1841 s ahead, 41 s beyond the exam's 1800 s. The waiting
        // room expires with its 2 members still counted and no change to their rows.
        QCOMPARE(f.sent(inWaiting), QStringList{QStringLiteral("room expired 2")});
        // Being handed in does not alter the status shown on a member row, which stays "waiting",
        // and with no answers given there is no count to show either.
        const QStringList handedIn{QStringLiteral("member UPDATE host waiting"), QStringLiteral("member UPDATE bia waiting"),
                                   QStringLiteral("room finished 2")};
        QStringList heard = f.sent(inRunning);
        // Which member's row is written first is left open, so the member lines are sorted. The
        // last entry is kept out of the sort: the room's "finished" must still come after both
        // members.
        std::sort(heard.begin(), heard.end() - 1);
        QStringList expected = handedIn;
        std::sort(expected.begin(), expected.end() - 1);
        QCOMPARE(heard, expected);
        // Swept once: a later call finds the rooms settled and repeats nothing.
        QCOMPARE(f.outcome(QStringLiteral("davi"), QStringLiteral("get_room_progress"), Json{{"p_room_id", waiting}}), u"not_member");
        QCOMPARE(f.sent(inWaiting), QStringList());
        QCOMPARE(f.sent(inRunning), QStringList());
    }

    void actionsRefusedAndNothingKept_data()
    {
        // Column names must match the QFETCH names in the test function. Qt Test stores the plain
        // string literals streamed below as QString, which is the declared type.
        QTest::addColumn<QString>("who");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("params");
        QTest::addColumn<QString>("code");
        const QString room = QStringLiteral(R"({"p_room_id":"{room}"})");
        QTest::newRow("member kicks") << "bia" << "kick_member" << R"({"p_room_id":"{room}","p_user_id":"{caio}"})" << "not_authorized";
        QTest::newRow("member draws a code") << "bia" << "regenerate_room_code" << room << "not_authorized";
        QTest::newRow("member extends") << "bia" << "extend_room" << room << "not_authorized";
        QTest::newRow("member closes") << "bia" << "close_room" << room << "not_authorized";
        QTest::newRow("member patches") << "bia" << "update_room_config" << R"({"p_room_id":"{room}","p_patch":{"title":"Outro nome"}})"
                                        << "not_authorized";
        // The host's own id is refused as not_authorized, while the next row's outsider gives
        // not_member: the target matters as well as the caller.
        QTest::newRow("host kicks self") << "host" << "kick_member" << R"({"p_room_id":"{room}","p_user_id":"{host}"})" << "not_authorized";
        QTest::newRow("host kicks an outsider") << "host" << "kick_member" << R"({"p_room_id":"{room}","p_user_id":"{davi}"})" << "not_member";
        QTest::newRow("host leaves") << "host" << "leave_room" << room << "host_cannot_leave";
        QTest::newRow("outsider leaves") << "davi" << "leave_room" << room << "not_member";
        QTest::newRow("outsider reads profiles") << "davi" << "get_room_member_profiles" << room << "not_member";
        QTest::newRow("outsider reads progress") << "davi" << "get_room_progress" << room << "not_member";
        QTest::newRow("outsider reads live progress") << "davi" << "get_room_live_progress" << room << "not_member";
        // Puts the body in unquoted, so a row can also send something that is not an object, such
        // as [1].
        const auto patch = [](const char *body) { return QStringLiteral(R"({"p_room_id":"{room}","p_patch":%1})").arg(QLatin1String(body)); };
        // The title alone would be a fair change. Paired with an unknown key it must not be kept
        // either, which shows that a patch is taken whole or not at all.
        QTest::newRow("unknown key") << "host" << "update_room_config" << patch(R"({"title":"Sala nova","owner":"{davi}"})")
                                     << "invalid_config";
        QTest::newRow("flag as text") << "host" << "update_room_config" << patch(R"({"show_progress":"sim"})") << "invalid_config";
        QTest::newRow("not an object") << "host" << "update_room_config" << patch(R"([1])") << "invalid_config";
        QTest::newRow("room made solo") << "host" << "update_room_config" << patch(R"({"max_members":1})") << "invalid_config";
        // The test seats host, bia and caio, so 2 seats would be fewer than the 3 members already
        // in the room.
        QTest::newRow("fewer seats than members") << "host" << "update_room_config" << patch(R"({"max_members":2})") << "invalid_config";
        QTest::newRow("no questions") << "host" << "update_room_config" << patch(R"({"question_count":0})") << "question_count_invalid";
        // Without the surrounding spaces only two letters are left, so padding does not make a
        // title long enough.
        QTest::newRow("short title") << "host" << "update_room_config" << patch(R"({"title":"  ab "})") << "title_invalid";
        // The patch leaves the question count at 5, so 120 s would give 24 s a question. The
        // duration is judged against the settings the room already has.
        QTest::newRow("too short for the count") << "host" << "update_room_config" << patch(R"({"duration_seconds":120})")
                                                 << "duration_invalid";
        QTest::newRow("contact in the message") << "host" << "update_room_config" << patch(R"({"message":"me chama: @bia"})")
                                                << "message_invalid";
    }
    // Runs once for each row in a waiting room with three members. The room row and the member
    // rows are read before and after the refused call and compared whole, so a change in any
    // column fails the test, not just one the call was aimed at.
    void actionsRefusedAndNothingKept()
    {
        QFETCH(QString, who);
        QFETCH(QString, procedure);
        QFETCH(QString, params);
        QFETCH(QString, code);
        LobbyFixture f;
        QVERIFY(f.started);
        const QString room = f.createRoom();
        QVERIFY(!room.isEmpty());
        QVERIFY(f.join(QStringLiteral("bia"), room));
        QVERIFY(f.join(QStringLiteral("caio"), room));
        const Json before = f.roomRow(room);
        const Json members = f.client->get(QStringLiteral("/rest/v1/simulation_room_members?room_id=eq.") + room, f.who("host").token).json();
        // The placeholders can be filled in only now that the people and the room have ids.
        QCOMPARE(f.outcome(who, procedure, paramsOf(f, params, room)), code);
        QCOMPARE(f.roomRow(room), before);
        QCOMPARE(f.client->get(QStringLiteral("/rest/v1/simulation_room_members?room_id=eq.") + room, f.who("host").token).json(), members);
    }

    void patchAndModes_data()
    {
        QTest::addColumn<QString>("config"); // what the room is created with
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("code");
        // In these rows a refusal depends on the mode given at creation: a duel fixes its seats
        // and a lightning round its order, while the last row sends a classic room the same order
        // and has it accepted.
        QTest::newRow("duel seats") << R"({"mode":"duel","max_members":2})" << R"({"max_members":3})" << "mode_locked";
        // A fixed setting may be named as long as its value stays the same: 2 seats remain 2, and
        // the colour sent along with it is stored.
        QTest::newRow("duel seats as they are") << R"({"mode":"duel","max_members":2})" << R"({"max_members":2,"color":"blue"})" << "-";
        QTest::newRow("lightning order") << R"({"mode":"lightning","duration_seconds":600})" << R"({"order":"progressive"})"
                                         << "mode_locked";
        QTest::newRow("lightning too many questions") << R"({"mode":"lightning","duration_seconds":600})"
                                                      << R"({"question_count":20,"duration_seconds":1800})" << "mode_invalid";
        // The duration of a lightning round is not fixed outright: going from 600 to 900 seconds
        // with the default 5 questions is accepted.
        QTest::newRow("lightning to fifteen minutes") << R"({"mode":"lightning","duration_seconds":600})"
                                                      << R"({"duration_seconds":900})" << "-";
        QTest::newRow("classic order") << R"({})" << R"({"order":"progressive","icon":"rocket"})" << "-";
    }
    void patchAndModes()
    {
        QFETCH(QString, config);
        QFETCH(QString, patch);
        QFETCH(QString, code);
        LobbyFixture f;
        QVERIFY(f.started);
        // The row's config is laid over createRoom's defaults. Calling value() relies on the row
        // holding valid JSON.
        const QString room = f.createRoom(parseJson(config.toUtf8()).value());
        QVERIFY(!room.isEmpty());
        const Json before = f.roomRow(room);
        const Json changes = parseJson(patch.toUtf8()).value();
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("update_room_config"), Json{{"p_room_id", room}, {"p_patch", changes}}), code);
        // On success the patch's keys replace those in the old configuration and the rest stays.
        // On a refusal the old configuration is expected unchanged, so both cases end in the same
        // comparison.
        Json expected = before["simulation_config"];
        if (code == QLatin1String("-"))
            expected.update(changes);
        QCOMPARE(f.roomRow(room)["simulation_config"], expected);
    }

    // Follows one patch to the places where it has to show: the change a member receives, the
    // questions picked at the start, and what the live progress gives away.
    void patchedRoomReachesMembersAndItsExam()
    {
        LobbyFixture f;
        QVERIFY(f.started);
        const QString room = f.createRoom();
        QVERIFY(!room.isEmpty());
        QVERIFY(f.join(QStringLiteral("bia"), room));
        RealtimeWire bia;
        QCOMPARE(f.subscribe(bia, QStringLiteral("bia"), room), u"ok");
        const Json before = f.roomRow(room)["simulation_config"];
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("update_room_config"),
                           Json{{"p_room_id", room}, {"p_patch", {{"title", "  Revisão final "}, {"question_count", 6}, {"show_progress", false}}}}),
                 u"-");
        // Reads the frame itself instead of using sent, which would cut the change down to status
        // and count and lose the settings.
        const auto frame = bia.next([](const Json &fr) { return readString(fr, "event") == QLatin1String("postgres_changes"); });
        QVERIFY(frame);
        const Json record = (*frame)["payload"]["data"]["record"];
        QCOMPARE(readString(record, "title"), u"Revisão final");
        // The title is expected trimmed in the configuration too, not only in the room's own title
        // column. Keys the patch did not name must come through as they were.
        Json expected = before;
        expected["title"] = "Revisão final";
        expected["question_count"] = 6;
        expected["show_progress"] = false;
        QCOMPARE(record["simulation_config"], expected);

        // Six questions picked for the new count; progress hidden as the patch asked.
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("start_room"), Json{{"p_room_id", room}}), u"-");
        const Json exam = f.rpc(QStringLiteral("bia"), QStringLiteral("get_room_questions"), Json{{"p_room_id", room}});
        QCOMPARE(readArray(exam, "questions").size(), size_t(6));
        const Json live = f.rpc(QStringLiteral("bia"), QStringLiteral("get_room_live_progress"), Json{{"p_room_id", room}});
        // The whole reply is compared, so it may hold no member list or counts beside the "hidden"
        // mark.
        QCOMPARE(live, (Json{{"hidden", true}, {"success", true}}));
        // Settings are the waiting room's only.
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("update_room_config"), Json{{"p_room_id", room}, {"p_patch", {{"icon", "star"}}}}),
                 u"room_not_waiting");
        // Closing is likewise for waiting rooms only. A started exam gives its own code, different
        // from the one for a patch.
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("close_room"), Json{{"p_room_id", room}}), u"room_already_started");
    }

    // A lightning round asks its questions easiest first, though its configuration holds
    // no order.
    void lightningRoomAsksEasiestFirst()
    {
        LobbyFixture f;
        QVERIFY(f.started);
        // Starts the room and reads the difficulties in the order the questions are asked. If the
        // start is refused the list stays empty and the size check below fails.
        const auto difficulties = [&](const QString &room) {
            QList<qint64> out;
            if (f.outcome(QStringLiteral("host"), QStringLiteral("start_room"), Json{{"p_room_id", room}}) != u"-")
                return out;
            // A question without a difficulty would count as -1. Were all of them missing, the
            // list would be sorted but flat, and the last check would catch it.
            for (const Json &q : readArray(f.rpc(QStringLiteral("host"), QStringLiteral("get_room_questions"), Json{{"p_room_id", room}}), "questions"))
                out << readInt(q, "difficulty", -1);
            return out;
        };
        const QList<qint64> lightning =
            difficulties(f.createRoom(Json{{"mode", "lightning"}, {"question_count", 10}, {"duration_seconds", 900}}));
        // Checked first because QCOMPARE leaves the test on failure, and first() and last() below
        // need a list that is not empty.
        QCOMPARE(lightning.size(), 10);
        QVERIFY(std::is_sorted(lightning.begin(), lightning.end()));
        // Ten questions of equal difficulty would also pass as sorted, so at least one step up is
        // required.
        QVERIFY(lightning.first() < lightning.last());
    }

    void extendCodesAndClose()
    {
        LobbyFixture f;
        QVERIFY(f.started);
        const QString room = f.createRoom();
        QVERIFY(!room.isEmpty());
        const QDateTime created = QDateTime::fromString(readString(f.roomRow(room), "created_at"), Qt::ISODateWithMs);
        QVERIFY(created.isValid());
        // Half an hour more each time, never past two hours of waiting in all.
        for (int minutes : {60, 90, 120}) {
            // Each new expiry is reckoned from the room's creation and not from the moment of the
            // call, so three calls in a row give exactly 60, 90 and 120 minutes.
            const Json r = f.rpc(QStringLiteral("host"), QStringLiteral("extend_room"), Json{{"p_room_id", room}});
            QCOMPARE(QDateTime::fromString(readString(r, "expires_at"), Qt::ISODateWithMs), created.addSecs(60 * minutes));
        }
        // A fourth extension would reach 150 minutes, past the limit of 120.
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("extend_room"), Json{{"p_room_id", room}}), u"extend_limit");

        // New codes: the old one stops working; five in ten minutes, then a pause.
        const QString first = readString(f.roomRow(room), "code");
        // Starts with the original code, so each new one is compared with all the earlier ones and
        // not just the last.
        QStringList codes{first};
        for (int i = 0; i < 5; ++i) {
            const Json r = f.rpc(QStringLiteral("host"), QStringLiteral("regenerate_room_code"), Json{{"p_room_id", room}});
            QVERIFY(!codes.contains(readString(r, "new_code")));
            codes << readString(r, "new_code");
            QCOMPARE(readString(f.roomRow(room), "code"), codes.last());
        }
        // An outdated code is answered as if no room had it, without hinting that the room lives
        // on under another.
        QCOMPARE(f.outcome(QStringLiteral("bia"), QStringLiteral("join_room"), Json{{"p_code", first}}), u"room_not_found");
        // The loop used up the five allowed, so this sixth draw is refused.
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("regenerate_room_code"), Json{{"p_room_id", room}}), u"rate_limited");
        // 601,000 ms, one second more than the ten minutes, so that the earlier draws fall outside
        // the window.
        QVERIFY(f.advance(10 * 60 * 1000 + 1000));
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("regenerate_room_code"), Json{{"p_room_id", room}}), u"-");

        QVERIFY(f.join(QStringLiteral("bia"), room));
        RealtimeWire bia;
        QCOMPARE(f.subscribe(bia, QStringLiteral("bia"), room), u"ok");
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("close_room"), Json{{"p_room_id", room}}), u"-");
        // Closing leaves the members in place: the count is still 2, and no member row change is
        // sent.
        QCOMPARE(f.sent(bia), QStringList{QStringLiteral("room abandoned 2")});
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("close_room"), Json{{"p_room_id", room}}), u"room_already_closed");
        // The code of a closed room is still recognised, so the answer is about the room's state
        // and not room_not_found as with a replaced code.
        QCOMPARE(f.outcome(QStringLiteral("caio"), QStringLiteral("join_room"), Json{{"p_code", readString(f.roomRow(room), "code")}}),
                 u"room_not_waiting");
    }

    // A member's answers reach the room over realtime as changes of her member row, each
    // subscriber checked against the row rule: the room's members hear them, an outsider
    // cannot follow the room, and a member of another room hears nothing of it. A change
    // that leaves the count (a flag) sends nothing; a room that hides progress sends none.
    void answersReachTheRoomsMembersOnly()
    {
        LobbyFixture f;
        QVERIFY(f.started);
        const QString room = f.createRoom();
        const QString hidden = f.createRoom(Json{{"show_progress", false}});
        QVERIFY(!room.isEmpty() && !hidden.isEmpty());
        QVERIFY(f.join(QStringLiteral("bia"), room));
        QVERIFY(f.join(QStringLiteral("caio"), room));
        // Bia sits in both rooms, so the same person can answer in one that shows progress and in
        // one that hides it.
        QVERIFY(f.join(QStringLiteral("bia"), hidden));
        QVERIFY(f.join(QStringLiteral("davi"), hidden));
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("start_room"), Json{{"p_room_id", room}}), u"-");
        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("start_room"), Json{{"p_room_id", hidden}}), u"-");
        QVERIFY(f.advance(15000));
        // Davi has two sockets: davi tries the room he is not in and is refused, while daviOwn
        // follows the hidden room, where he is a member.
        RealtimeWire host, caio, davi, daviOwn;
        QCOMPARE(f.subscribe(host, QStringLiteral("host"), room), u"ok");
        QCOMPARE(f.subscribe(caio, QStringLiteral("caio"), room), u"ok");
        QCOMPARE(f.subscribe(davi, QStringLiteral("davi"), room), u"error");
        QCOMPARE(f.subscribe(daviOwn, QStringLiteral("davi"), hidden), u"ok");
        // Saves one change for bia: with choose set it picks the question's first alternative,
        // otherwise it sends a flag and a null choice. Orders count from 1 and the question list
        // from 0, hence order - 1. The question is fetched from the room given, since the
        // alternative's id has to belong to it.
        const auto answer = [&](const QString &in, int order, bool choose, int seq) {
            const Json exam = f.rpc(QStringLiteral("bia"), QStringLiteral("get_room_questions"), Json{{"p_room_id", in}});
            const QString choice = readString(readArray(readArray(exam, "questions").at(size_t(order - 1)), "alternatives").at(0), "id");
            const Json change{{"order", order}, {"choice", choose ? Json(choice) : Json(nullptr)}, {"elim", Json::array()},
                              {"flag", !choose}, {"seq", seq}, {"secs", 3}};
            return f.outcome(QStringLiteral("bia"), QStringLiteral("save_simulation_answers"),
                             Json{{"p_room_id", in}, {"p_changes", Json::array({change})}});
        };

        QCOMPARE(answer(room, 1, true, 1), u"-");
        // The whole list is compared, so an answer sends the member row's change and no room
        // change with it.
        const QStringList first{QStringLiteral("member UPDATE bia waiting answered 1")};
        QCOMPARE(f.sent(host), first);
        QCOMPARE(f.sent(caio), first);
        QCOMPARE(f.sent(daviOwn), QStringList());
        QCOMPARE(answer(room, 2, true, 1), u"-");
        const QStringList second{QStringLiteral("member UPDATE bia waiting answered 2")};
        QCOMPARE(f.sent(host), second);
        QCOMPARE(f.sent(caio), second);
        QCOMPARE(answer(room, 3, false, 1), u"-"); // a flag alone
        QCOMPARE(f.sent(host), QStringList());
        QCOMPARE(f.sent(caio), QStringList());

        // The answer is accepted as usual, and only the telling of it is held back, even from the
        // hidden room's own members.
        QCOMPARE(answer(hidden, 1, true, 1), u"-");
        QCOMPARE(f.sent(daviOwn), QStringList());
        QCOMPARE(f.sent(host), QStringList());
        // Asks as davi, a fellow member, so the hidden count cannot be had by reading the row over
        // REST either. It reads 0 although an answer was just saved.
        const Json rows = f.client->get(QStringLiteral("/rest/v1/simulation_room_members?select=answered_count&room_id=eq.") + hidden +
                                        QStringLiteral("&user_id=eq.") + f.who("bia").id,
                                        f.who("davi").token)
                              .json();
        QCOMPARE(rows, (Json::array({Json{{"answered_count", 0}}})));
    }

    // Takes three members from the start of an exam to its end and checks the progress reads at
    // each stage. Host hands in first, then bia, and caio leaves without handing in.
    void progressOfARunningExam()
    {
        LobbyFixture f;
        QVERIFY(f.started);
        const QString room = f.createRoom();
        QVERIFY(!room.isEmpty());
        QVERIFY(f.join(QStringLiteral("bia"), room));
        QVERIFY(f.join(QStringLiteral("caio"), room));
        const Json profiles = f.rpc(QStringLiteral("caio"), QStringLiteral("get_room_member_profiles"), Json{{"p_room_id", room}});
        QStringList listed;
        for (const Json &p : profiles)
            listed << f.names.value(readString(p, "user_id"));
        // The profiles come in the order of joining, host first.
        QCOMPARE(listed, (QStringList{QStringLiteral("host"), QStringLiteral("bia"), QStringLiteral("caio")}));

        QCOMPARE(f.outcome(QStringLiteral("host"), QStringLiteral("start_room"), Json{{"p_room_id", room}}), u"-");
        QVERIFY(f.advance(15000));
        const Json exam = f.rpc(QStringLiteral("bia"), QStringLiteral("get_room_questions"), Json{{"p_room_id", room}});
        const QString choice = readString(readArray(readArray(exam, "questions").at(0), "alternatives").at(0), "id");
        // One chosen answer and one flag without a choice, so bia's count has to come out as 1 and
        // not 2.
        const Json changes = Json::array({Json{{"order", 1}, {"choice", choice}, {"elim", Json::array()}, {"flag", false}, {"seq", 1}, {"secs", 4}},
                                          Json{{"order", 2}, {"choice", nullptr}, {"elim", Json::array()}, {"flag", true}, {"seq", 1}, {"secs", 2}}});
        QCOMPARE(f.outcome(QStringLiteral("bia"), QStringLiteral("save_simulation_answers"), Json{{"p_room_id", room}, {"p_changes", changes}}), u"-");
        // Host hands in without having answered anything. Bia and caio are still at it, so the
        // room stays "started" and all_done is false.
        const Json handedIn = f.rpc(QStringLiteral("host"), QStringLiteral("finish_simulation"), Json{{"p_room_id", room}});
        QCOMPARE(handedIn, (Json{{"room_status", "started"}, {"all_done", false}, {"success", true}}));
        // A hand-in sent again (its reply was lost) gets the same success; the answers it
        // carries are not taken.
        QCOMPARE(f.rpc(QStringLiteral("host"), QStringLiteral("finish_simulation"), Json{{"p_room_id", room}, {"p_changes", changes}}),
                 handedIn);

        QStringList live;
        for (const Json &m : readArray(f.rpc(QStringLiteral("bia"), QStringLiteral("get_room_live_progress"), Json{{"p_room_id", room}}), "members"))
            live << QStringLiteral("%1 %2%3%4").arg(f.names.value(readString(m, "user_id"))).arg(readInt(m, "answered"))
                        .arg(readBool(m, "finished") ? QStringLiteral(" finished") : QString())
                        .arg(readBool(m, "is_me") ? QStringLiteral(" me") : QString());
        // Host stays at 0 although the repeated hand-in carried a choice for question 1. "me"
        // marks the caller's own entry, here bia's.
        QCOMPARE(live, (QStringList{QStringLiteral("host 0 finished"), QStringLiteral("bia 1 me"), QStringLiteral("caio 0")}));

        const Json progress = f.rpc(QStringLiteral("bia"), QStringLiteral("get_room_progress"), Json{{"p_room_id", room}});
        QStringList pending;
        for (const Json &m : readArray(progress, "pending_members"))
            pending << QStringLiteral("%1 %2").arg(f.names.value(readString(m, "user_id"))).arg(readInt(m, "answered"));
        // Host has handed in and is no longer pending. Bia, who asks, is listed among the others.
        QCOMPARE(pending, (QStringList{QStringLiteral("bia 1"), QStringLiteral("caio 0")}));
        QCOMPARE(readString(progress, "room_status"), u"started");
        QCOMPARE(readInt(progress, "members_total"), 3);
        QCOMPARE(readInt(progress, "members_finished"), 1);
        // True for bia although she has not handed in herself: it goes by the room still being
        // open, while i_submitted below speaks of the caller.
        QVERIFY(readBool(progress, "waiting_results"));
        QVERIFY(!readBool(progress, "i_submitted"));

        // The last one still answering leaves: the room finishes for those who handed in.
        QCOMPARE(f.outcome(QStringLiteral("bia"), QStringLiteral("finish_simulation"), Json{{"p_room_id", room}}), u"-");
        // Two of the three have handed in, so caio alone keeps the room open.
        QCOMPARE(readString(f.rpc(QStringLiteral("host"), QStringLiteral("get_room_progress"), Json{{"p_room_id", room}}), "room_status"),
                 u"started");
        QCOMPARE(f.outcome(QStringLiteral("caio"), QStringLiteral("leave_room"), Json{{"p_room_id", room}}), u"-");
        const Json done = f.rpc(QStringLiteral("host"), QStringLiteral("get_room_progress"), Json{{"p_room_id", room}});
        QCOMPARE(readString(done, "room_status"), u"finished");
        // Caio no longer counts after leaving: the total falls from 3 to 2, both handed in, and
        // that is what finishes the room.
        QCOMPARE(readInt(done, "members_total"), 2);
        QVERIFY(!readBool(done, "waiting_results"));
        QVERIFY(readBool(done, "i_submitted"));
        // Once the room has finished, a hand-in sent again says so, never "room_closed".
        QCOMPARE(f.rpc(QStringLiteral("bia"), QStringLiteral("finish_simulation"), Json{{"p_room_id", room}}),
                 (Json{{"room_status", "finished"}, {"all_done", true}, {"success", true}}));
        // The kind reply to a repeated hand-in is for members only. Caio gave up his place by
        // leaving, so he is refused even though the room is finished.
        QCOMPARE(f.outcome(QStringLiteral("caio"), QStringLiteral("finish_simulation"), Json{{"p_room_id", room}}), u"not_member");
    }
};

namespace kelvra::test {
// The caller owns the returned object and sees it only as a QObject, so the test class needs no
// header of its own.
std::unique_ptr<QObject> makeSimulationLobbyTests()
{
    return std::make_unique<TestSimulationLobby>();
}
} // namespace kelvra::test

#include "tst_simulation_lobby.moc"
