// Weekly challenges and room invitations through the simulation service against the
// local backend in-process: the week's end around Monday midnight in Brasília on the
// server clock, one fixed question set per week and track for everyone, resuming and
// refusing a second attempt, the ranking by score then time, a new week's new attempt;
// invitations only from the host, only to friends (follows both ways), only so many per
// room, and a dismissed invitation gone from the invitee's list.

#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

QDateTime weeklyUtc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

} // namespace

class TestSimulationWeeklyInvites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        OlympiadsService::instance().resetForTests();
        m_bia = m_session.signUp(test::LocalSession::email("bia"));
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_bia.isEmpty() && !m_ana.isEmpty());
    }
    void cleanup()
    {
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    // The challenge's end is the next Monday 00:00 in Brasília (03:00Z), whichever side of
    // midnight the server's clock is on.
    void weekEndsOnMondayMidnightInBrasilia_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("endsAt");
        QTest::newRow("Sunday 23:59:59 in Brasília") << "2026-12-14T02:59:59Z" << "2026-12-14T03:00:00Z";
        QTest::newRow("Monday 00:00 in Brasília") << "2026-12-14T03:00:00Z" << "2026-12-21T03:00:00Z";
        QTest::newRow("Monday 01:00 UTC is still Sunday there") << "2026-12-07T01:00:00Z" << "2026-12-07T03:00:00Z";
        QTest::newRow("Saturday night") << "2026-12-13T02:00:00Z" << "2026-12-14T03:00:00Z";
    }
    void weekEndsOnMondayMidnightInBrasilia()
    {
        QFETCH(QString, now);
        QFETCH(QString, endsAt);
        QVERIFY(setServerNow(now));
        KELVRA_AWAIT(weekly, SimulationService::instance().getWeeklyChallenges());
        QVERIFY(weekly.value());
        QCOMPARE(weekly.value()->endsAt.value_or(QDateTime()).toUTC(), weeklyUtc(endsAt.toLatin1().constData()));
        // A new account has both tracks to start.
        QStringList tracks;
        for (const WeeklyChallenge &c : weekly.value()->challenges) {
            tracks << c.track;
            QVERIFY(!c.my);
            QVERIFY(c.questionCount > 0 && c.durationSeconds >= 60 * c.questionCount);
        }
        QCOMPARE(tracks, (QStringList{QStringLiteral("olympiad"), QStringLiteral("enem")}));
    }

    void oneAttemptPerWeekRankedByScore()
    {
        auto &s = SimulationService::instance();
        // Sunday 20:00 in Brasília: the exam ends before the week does.
        QVERIFY(setServerNow(QStringLiteral("2026-12-14T00:00:00Z")));

        KELVRA_AWAIT(first, s.startWeeklyChallenge(QStringLiteral("olympiad")));
        QVERIFY2(first.value().isSuccess(), qPrintable(first.value().error.value_or("")));
        const QString anaRoom = first.value().data->roomId;
        // "Continuar" asks again and gets the same room while the attempt is open.
        KELVRA_AWAIT(again, s.startWeeklyChallenge(QStringLiteral("olympiad")));
        QCOMPARE(again.value().data.value_or(CreateRoomData{}).roomId, anaRoom);
        KELVRA_AWAIT(open, s.getWeeklyChallenges());
        QCOMPARE(challengeOf(*open.value(), "olympiad").my.value_or(WeeklyMyEntry{}).status, u"in_progress");
        KELVRA_AWAIT(unknown, s.startWeeklyChallenge(QStringLiteral("fisica")));
        QCOMPARE(unknown.value().error.value_or("-"), u"challenge_unavailable");

        // Ana hands in blank; her answer key tells the right answers of the week's set.
        const QStringList anaQuestions = startAndRead(anaRoom);
        QCOMPARE(anaQuestions.size(), 10);
        KELVRA_AWAIT(blank, s.finishSimulation({}, anaRoom, false));
        QVERIFY(blank.value().isSuccess());
        KELVRA_AWAIT(key, s.getSimulationAnswerKey(anaRoom));
        QVERIFY(key.value().isSuccess());
        KELVRA_AWAIT(done, s.startWeeklyChallenge(QStringLiteral("olympiad")));
        QCOMPARE(done.value().error.value_or("-"), u"weekly_already_done");

        // Bia gets the same questions in her own room and answers them all right.
        QVERIFY(m_session.signIn(test::LocalSession::email("bia")));
        KELVRA_AWAIT(biaStart, s.startWeeklyChallenge(QStringLiteral("olympiad")));
        QVERIFY(biaStart.value().isSuccess());
        const QString biaRoom = biaStart.value().data->roomId;
        QVERIFY(biaRoom != anaRoom);
        QCOMPARE(startAndRead(biaRoom), anaQuestions);
        QList<ExamAnswerChange> right;
        for (const SimulationAnswerKeyQuestion &q : key.value().data->questions) {
            ExamAnswerChange c;
            c.order = q.questionNumber;
            c.choice = q.correctAnswer;
            c.seq = 1;
            c.secs = 5;
            right << c;
        }
        KELVRA_AWAIT(biaDone, s.finishSimulation(right, biaRoom, false));
        QVERIFY(biaDone.value().isSuccess());

        KELVRA_AWAIT(ranking, s.getWeeklyRanking(QStringLiteral("olympiad")));
        QVERIFY(ranking.value());
        QCOMPARE(ranking.value()->participants, 2);
        QCOMPARE(ranking.value()->rows.size(), 2);
        QCOMPARE(ranking.value()->rows[0].userId, m_bia);
        QCOMPARE(ranking.value()->rows[0].scorePct, 100);
        QVERIFY(ranking.value()->rows[0].isMe);
        QCOMPARE(ranking.value()->rows[1].userId, m_ana);
        QCOMPARE(ranking.value()->rows[1].scorePct, 0);
        QCOMPARE(ranking.value()->me.value_or(WeeklyRankRow{}).rank, 1);
        KELVRA_AWAIT(biaWeek, s.getWeeklyChallenges());
        const WeeklyChallenge biaChallenge = challengeOf(*biaWeek.value(), "olympiad");
        QCOMPARE(biaChallenge.participants, 2);
        QCOMPARE(biaChallenge.my.value_or(WeeklyMyEntry{}).status, u"completed");
        QCOMPARE(biaChallenge.my.value_or(WeeklyMyEntry{}).rank.value_or(0), 1);
        QCOMPARE(biaChallenge.top.size(), 2);
        // The other track is untouched.
        QVERIFY(!challengeOf(*biaWeek.value(), "enem").my);

        // One second before Monday in Brasília the week is still the same; at midnight a
        // new challenge waits. (Signed in after the jump: a session lasts an hour of the
        // server's clock.)
        QVERIFY(setServerNow(QStringLiteral("2026-12-14T02:59:59Z")));
        QVERIFY(m_session.signIn(test::LocalSession::email("ana")));
        KELVRA_AWAIT(stillDone, s.startWeeklyChallenge(QStringLiteral("olympiad")));
        QCOMPARE(stillDone.value().error.value_or("-"), u"weekly_already_done");
        QVERIFY(setServerNow(QStringLiteral("2026-12-14T03:00:00Z")));
        KELVRA_AWAIT(newWeek, s.getWeeklyChallenges());
        QVERIFY(!challengeOf(*newWeek.value(), "olympiad").my);
        QCOMPARE(challengeOf(*newWeek.value(), "olympiad").participants, 0);
        KELVRA_AWAIT(next, s.startWeeklyChallenge(QStringLiteral("olympiad")));
        QVERIFY2(next.value().isSuccess(), qPrintable(next.value().error.value_or("")));
        QVERIFY(next.value().data->roomId != anaRoom);
    }

    // A lobby left to expire before its start is no attempt: asking again makes a room.
    void anAttemptThatNeverStartedDoesNotCount()
    {
        auto &s = SimulationService::instance();
        QVERIFY(setServerNow(QStringLiteral("2026-12-09T12:00:00Z")));
        KELVRA_AWAIT(first, s.startWeeklyChallenge(QStringLiteral("enem")));
        QVERIFY2(first.value().isSuccess(), qPrintable(first.value().error.value_or("")));
        QVERIFY(setServerNow(QStringLiteral("2026-12-09T13:00:00Z")));
        KELVRA_AWAIT(second, s.startWeeklyChallenge(QStringLiteral("enem")));
        QVERIFY2(second.value().isSuccess(), qPrintable(second.value().error.value_or("")));
        QVERIFY(second.value().data->roomId != first.value().data->roomId);
    }

    void invitationsOnlyToFriendsFromTheHost()
    {
        auto &s = SimulationService::instance();
        const QString room = createRoom(4);
        QVERIFY(!room.isEmpty());

        // Ana follows Bia, Bia does not follow back: not a friend yet.
        KELVRA_AWAIT(stranger, s.inviteToRoom(room, {m_bia}));
        QCOMPARE(stranger.value().error.value_or("-"), u"invalid_invitees");
        QVERIFY(follow(m_ana, m_bia));
        KELVRA_AWAIT(oneWay, s.inviteToRoom(room, {m_bia}));
        QCOMPARE(oneWay.value().error.value_or("-"), u"invalid_invitees");
        QVERIFY(follow(m_bia, m_ana));
        // One stranger in the list refuses the whole list.
        KELVRA_AWAIT(mixed, s.inviteToRoom(room, {m_bia, QStringLiteral("someone-else")}));
        QCOMPARE(mixed.value().error.value_or("-"), u"invalid_invitees");
        KELVRA_AWAIT(none, s.getInvitableFriends(room));
        QCOMPARE(none.value().data.value_or(QList<InvitableFriend>{}).size(), 1);
        QVERIFY(!none.value().data->at(0).invited);

        KELVRA_AWAIT(invited, s.inviteToRoom(room, {m_bia}));
        QVERIFY2(invited.value().isSuccess(), qPrintable(invited.value().error.value_or("")));
        QCOMPARE(invited.value().data.value_or(-1), 1);
        KELVRA_AWAIT(twice, s.inviteToRoom(room, {m_bia}));
        QCOMPARE(twice.value().data.value_or(-1), 0);
        KELVRA_AWAIT(friends, s.getInvitableFriends(room));
        QCOMPARE(friends.value().data->at(0).userId, m_bia);
        QVERIFY(friends.value().data->at(0).invited);
        QVERIFY(!friends.value().data->at(0).inRoom);

        // Bia sees the invitation, may not invite others to Ana's room, and dismisses it.
        QVERIFY(m_session.signIn(test::LocalSession::email("bia")));
        KELVRA_AWAIT(mine, s.getMyRoomInvites());
        QCOMPARE(mine.value().size(), 1);
        QCOMPARE(mine.value()[0].roomId, room);
        QCOMPARE(mine.value()[0].maxMembers, 4);
        KELVRA_AWAIT(notHost, s.inviteToRoom(room, {m_ana}));
        QCOMPARE(notHost.value().error.value_or("-"), u"not_authorized");
        KELVRA_AWAIT(notHostFriends, s.getInvitableFriends(room));
        QCOMPARE(notHostFriends.value().error.value_or("-"), u"not_authorized");
        KELVRA_AWAIT(dismissed, s.dismissRoomInvite(room));
        KELVRA_AWAIT(after, s.getMyRoomInvites());
        QVERIFY(after.value().isEmpty());
    }

    void aRoomSendsOnlySoManyInvitations()
    {
        auto &s = SimulationService::instance();
        const QString room = createRoom(10);
        QVERIFY(!room.isEmpty());
        QStringList friends;
        for (int i = 0; i < 21; ++i) {
            const QString id = QStringLiteral("friend-%1").arg(i);
            QVERIFY(follow(m_ana, id) && follow(id, m_ana));
            friends << id;
        }
        KELVRA_AWAIT(all, s.inviteToRoom(room, friends));
        QCOMPARE(all.value().error.value_or("-"), u"too_many_invites");
        KELVRA_AWAIT(most, s.inviteToRoom(room, friends.mid(0, 20)));
        QCOMPARE(most.value().data.value_or(-1), 20);
        KELVRA_AWAIT(oneMore, s.inviteToRoom(room, friends.mid(20)));
        QCOMPARE(oneMore.value().error.value_or("-"), u"too_many_invites");
    }

private:
    static WeeklyChallenge challengeOf(const WeeklyChallenges &weekly, const char *track)
    {
        for (const WeeklyChallenge &c : weekly.challenges)
            if (c.track == QLatin1String(track))
                return c;
        return {};
    }
    bool setServerNow(const QString &iso)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"now", iso}}).status == 200;
    }
    bool follow(const QString &follower, const QString &following)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/user_follow"),
                                 Json{{"follower_id", follower}, {"following_id", following}})
                   .status
            == 200;
    }
    // Starts the solo room, waits out its countdown on the server clock and answers the
    // question ids in room order.
    QStringList startAndRead(const QString &room)
    {
        auto &s = SimulationService::instance();
        auto started = test::runTask(s.startRoom(room));
        if (!started.finished() || started.failed() || !started.value().isSuccess())
            return {};
        if (test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"advance_ms", 5000}}).status != 200)
            return {};
        auto questions = test::runTask(s.getRoomQuestions(room));
        if (!questions.finished() || questions.failed() || !questions.value().data)
            return {};
        QStringList ids;
        for (const SimulationQuestion &q : questions.value().data->questions)
            ids << q.id;
        return ids;
    }
    QString createRoom(qint64 maxMembers)
    {
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        if (!list.finished() || list.failed())
            return {};
        for (const Olympiad &o : list.value()) {
            const SimulationRoomConfig config = SimulationRoomConfig(SimulationType::olympiad, false)
                                                    .copyWith({.olympiadId = o.id, .questionCount = 5, .maxMembers = maxMembers});
            auto r = test::runTask(SimulationService::instance().createRoom(config));
            if (r.finished() && !r.failed() && r.value().isSuccess())
                return r.value().data->roomId;
        }
        return {};
    }

    test::LocalSession m_session;
    QString m_ana;
    QString m_bia;
};

KELVRA_TEST_CLASS(TestSimulationWeeklyInvites)
#include "tst_simulation_weekly_invites.moc"
