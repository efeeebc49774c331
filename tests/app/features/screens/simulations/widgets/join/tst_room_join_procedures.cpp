// What the local backend answers for joining, over loopback: the public preview names
// the olympiad by its short name ("ENEM" for ENEM rooms), and hides solo rooms and
// rooms that are over as unknown codes; join_room refuses a student who sits another
// exam that has started, and lets them in once it is handed in; and the invitation's
// web page carries the code and the app link, echoing nothing but a well-formed code.

#include "core/services/cloudflare_service.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "join_test_support.h"
#include "support/http_probe.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Works without a window. Hosts act as room peers through direct procedure calls, while the app's
// side goes through the services, and the invitation page is fetched over plain HTTP. Each test
// row has a session of its own, so rooms and clock changes do not carry over.
class TestRoomJoinProcedures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY2(test::startJoinSession(m_session), qPrintable(m_session.error()));
    }
    void cleanup()
    {
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    void previewHidesWhatIsNotJoinable_data()
    {
        QTest::addColumn<QString>("kind");
        // Holds one of three things: the marker "olympiad", replaced below by the short name of
        // the olympiad used; a literal name; or the expected error code.
        QTest::addColumn<QString>("answer");
        QTest::newRow("waiting olympiad room") << "olympiad" << "olympiad";
        QTest::newRow("waiting ENEM room") << "enem" << "ENEM";
        // A started room is still previewed, with its status; only the solo and the closed room
        // are hidden.
        QTest::newRow("started room") << "started" << "olympiad";
        QTest::newRow("solo room") << "solo" << "room_not_found";
        QTest::newRow("closed room") << "closed" << "room_not_found";
    }
    void previewHidesWhatIsNotJoinable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        // The host is a peer and nobody signs up on the session itself, so the preview below is
        // asked for by a signed-out app.
        const test::RoomPeer host = test::signUpRoomPeer(m_session, "hugo", QStringLiteral("Hugo"));
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        QVERIFY(list.finished() && !list.failed() && !list.value().isEmpty());
        // Takes whatever olympiad the backend lists first, so the test relies on no particular id
        // or name.
        const auto &olympiad = list.value().first();
        // A limit of one member is what makes the room solo here; the other kinds get 4.
        Json config{{"title", "Sala do Hugo"}, {"question_count", 5}, {"duration_seconds", 1800},
                    {"max_members", kind == QLatin1String("solo") ? 1 : 4}, {"mode", "classic"}};
        if (kind == QLatin1String("enem")) {
            // No olympiad id or name is sent for this kind, so the "ENEM" in the preview has to
            // come from the simulation type.
            config["simulation_type"] = "enem";
        } else {
            config["simulation_type"] = "olympiad";
            config["olympiad_id"] = olympiad.id;
            config["olympiad_name"] = olympiad.shortName;
        }
        const Json created = test::roomPeerRpc(m_session, host, "create_room", Json{{"p_config", config}});
        QVERIFY2(readBool(created, "success"), qPrintable(toJsonText(created)));
        const QString roomId = readString(created, "room_id");
        if (kind == QLatin1String("started"))
            QVERIFY(readBool(test::roomPeerRpc(m_session, host, "start_room", Json{{"p_room_id", roomId}}), "success"));
        if (kind == QLatin1String("closed"))
            QVERIFY(readBool(test::roomPeerRpc(m_session, host, "close_room", Json{{"p_room_id", roomId}}), "success"));

        // A solo room has no code at all: nothing can name it.
        if (kind == QLatin1String("solo")) {
            // The null default lets both a missing "code" and an explicit null pass.
            QVERIFY(created.value("code", Json()).is_null());
            return;
        }
        // The code is sent in lower case, so the lookup must find the room whatever the case.
        auto preview = test::runTask(SimulationService::instance().getRoomPreviewByCode(readString(created, "code").toLower()));
        QVERIFY(preview.finished() && !preview.failed());
        // An unknown code is a normal answer: the task itself does not fail, and the error sits
        // inside its value. That is why failed() is checked separately above.
        if (answer == QLatin1String("room_not_found")) {
            QCOMPARE(preview.value().error.value_or(QString()), answer);
            return;
        }
        QVERIFY2(preview.value().isSuccess(), qPrintable(preview.value().error.value_or(QString())));
        const RoomPreviewData &p = *preview.value().data;
        QCOMPARE(p.olympiadName, answer == QLatin1String("olympiad") ? olympiad.shortName : answer);
        QCOMPARE(p.title, QStringLiteral("Sala do Hugo"));
        // The host counts as a member, so a room that nobody else has joined shows 1.
        QCOMPARE(p.membersCount, qint64(1));
        QCOMPARE(p.maxMembers, qint64(4));
        QCOMPARE(p.status, kind == QLatin1String("started") ? QStringLiteral("started") : QStringLiteral("waiting"));
    }

    void oneRunningExamAtATime()
    {
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        QVERIFY(list.finished() && !list.failed() && !list.value().isEmpty());
        // Hosted by Hugo as a peer, so Ana, who signs up next, is the app's user and has no part
        // in this room yet.
        const test::HostedRoom group = test::hostGroupRoom(m_session, "hugo", 4);
        QVERIFY(!group.code.isEmpty());
        QVERIFY(!m_session.signUp(test::LocalSession::email("ana")).isEmpty());
        // Ana starts a solo exam of her own.
        SimulationRoomConfig config(SimulationType::olympiad, true);
        config = config.copyWith({.olympiadId = list.value().first().id, .olympiadName = list.value().first().shortName,
                                  .title = QStringLiteral("Treino"), .questionCount = 5, .durationSeconds = 1800});
        auto &s = SimulationService::instance();
        // Goes through the app's service as Ana, unlike the host's direct calls, so the running
        // exam belongs to the same user who then tries to join.
        auto solo = test::runTask(s.createRoom(config));
        QVERIFY(solo.finished() && solo.value().isSuccess());
        const QString soloId = solo.value().data->roomId;
        auto started = test::runTask(s.startRoom(soloId));
        QVERIFY(started.value().isSuccess());

        // The group room is open and has places left, so the refusal can only come from Ana's own
        // running exam.
        auto refused = test::runTask(s.joinRoom(group.code));
        QCOMPARE(refused.value().error.value_or(QString()), QStringLiteral("already_in_active_simulation"));
        // Past the solo countdown on the server's clock, she hands in blank.
        QVERIFY(m_session.setServerClock(QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODateWithMs)));
        // The empty first argument is a set with no answers; handing in blank is enough to end the
        // exam.
        auto handedIn = test::runTask(s.finishSimulation({}, soloId, false));
        QVERIFY2(handedIn.value().isSuccess(), qPrintable(handedIn.value().error.value_or(QString())));
        // The same call with the same code as the refused one; what has changed is that the solo
        // exam is over.
        auto joined = test::runTask(s.joinRoom(group.code));
        QVERIFY2(joined.value().isSuccess(), qPrintable(joined.value().error.value_or(QString())));
        QCOMPARE(joined.value().data->roomId, group.roomId);
        // A member asking again is let in again, exam or not.
        auto again = test::runTask(s.joinRoom(group.code));
        // A refused join would hold no data; the default object then yields a room id that
        // differs, so the comparison fails instead of reading an empty optional.
        QCOMPARE(again.value().data.value_or(JoinRoomData{}).roomId, group.roomId);
    }

    void invitationPage_data()
    {
        QTest::addColumn<QString>("path");
        // Each text in "holds" must be somewhere in the page and none in "lacks" may be, whichever
        // part of the page it would stand in.
        QTest::addColumn<QStringList>("holds");
        QTest::addColumn<QStringList>("lacks");
        // The path has the code in lower case and the page must show it in upper case throughout,
        // link included. No room is hosted in this test, so the page is built from the form of the
        // code alone.
        QTest::newRow("a code") << "/simulations/join/xk9q2z"
                                << QStringList{"XK9Q2Z", "com.kelvra.prod://simulations/join/XK9Q2Z", "Convite para simulado"}
                                << QStringList{"xk9q2z"};
        // The escapes stand for <, > and /, so the decoded path is a script element. The page must
        // hold neither that tag nor an app link.
        QTest::newRow("markup in the path") << "/simulations/join/%3Cscript%3Ealert(1)%3C%2Fscript%3E"
                                            << QStringList{"Convite inválido"} << QStringList{"<script", "com.kelvra.prod://"};
        QTest::newRow("too short") << "/simulations/join/AB12" << QStringList{"Convite inválido"} << QStringList{"AB12"};
    }
    void invitationPage()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, holds);
        QFETCH(QStringList, lacks);
        // Joined as text so that the escapes go out as written; QUrl::setPath would by default
        // escape the percent signs again.
        const test::HttpProbeReply reply = test::probeGet(QUrl(m_session.backend().baseUrl().toString() + path));
        // An invalid code also gets 200 and an HTML page; the refusal is in the text, not in the
        // status.
        QCOMPARE(reply.status, 200);
        // Compares only the beginning, since a charset may follow the type.
        QVERIFY(reply.contentType.startsWith("text/html"));
        const QString page = QString::fromUtf8(reply.body);
        for (const QString &h : holds)
            QVERIFY2(page.contains(h), qPrintable(h));
        for (const QString &l : lacks)
            QVERIFY2(!page.contains(l), qPrintable(l));
    }

private:
    // One object for all rows, started afresh by init and stopped by cleanup.
    test::LocalSession m_session;
};

KELVRA_TEST_CLASS(TestRoomJoinProcedures)
#include "tst_room_join_procedures.moc"
