// The simulations hub's controller against the local backend in-process, with virtual
// time for its minute and half-minute rules: the quiet paint from the list memory and a
// quiet reload that fails, the error only for a load that had nothing to show, the weekly
// memo shared by every hub and wiped at sign-out, the resume rule, paging and removal,
// an invitation dismissed locally whatever the server answers, a weekly start, and a
// disposed hub that stops telling.

#include "core/supabase/account_data_resets.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/simulations_home_controller.h"
#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

namespace {

SimulationsHomeController::Options homeAt(test::ManualTimers &timers)
{
    return {.timers = &timers, .stats = {}};
}

} // namespace

class TestSimulationsHomeController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        OlympiadsService::instance().resetForTests();
        SimulationListCache::instance().clearMemory();
        SimulationsHomeController::clearWeeklyMemo();
        m_bia = m_session.signUp(test::LocalSession::email("bia"));
        m_ana = m_session.signUp(test::LocalSession::email("ana"));
        QVERIFY(!m_bia.isEmpty() && !m_ana.isEmpty());
        m_log = std::make_unique<test::RequestLog>(m_session.backend());
    }
    void cleanup()
    {
        m_log.reset();
        (void)test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/latency"));
        (void)test::callControl(m_session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/failures"));
        SimulationListCache::instance().clearMemory();
        SimulationsHomeController::clearWeeklyMemo();
        OlympiadsService::instance().resetForTests();
        m_session.stop();
    }

    // A hub opened again within the lists' lifetime paints the remembered lists at once
    // and replaces them quietly; when that reload fails they stay, without an error. A hub
    // with nothing remembered shows the error instead.
    void listsFromMemoryAndTheirFailure_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<bool>("reloadFails");
        QTest::addColumn<int>("ongoingAtOnce");
        QTest::addColumn<int>("ongoingAfter");
        QTest::addColumn<QString>("error");
        QTest::newRow("remembered, reload succeeds") << true << false << 1 << 2 << QString();
        QTest::newRow("remembered, reload fails") << true << true << 1 << 1 << QString();
        QTest::newRow("nothing remembered, load fails") << false << true << 0 << 0 << QStringLiteral("Não deu para carregar seus simulados.");
        QTest::newRow("nothing remembered, load succeeds") << false << false << 0 << 2 << QString();
    }
    void listsFromMemoryAndTheirFailure()
    {
        QFETCH(bool, remembered);
        QFETCH(bool, reloadFails);
        QFETCH(int, ongoingAtOnce);
        QFETCH(int, ongoingAfter);
        QFETCH(QString, error);
        test::ManualTimers timers;
        QVERIFY(!createRoom().isEmpty());
        {
            SimulationsHomeController first(homeAt(timers));
            QVERIFY(first.loading());
            QTRY_VERIFY(!first.loading());
            QCOMPARE(first.ongoing().size(), 1);
            first.dispose();
        }
        if (!remembered)
            SimulationListCache::instance().clearMemory();
        // Made on another device: this one's memory does not know of it.
        QVERIFY(!createRoom(1, Through::anotherDevice).isEmpty());
        // The reload's replies are held back, so what shows at once is the memory.
        QVERIFY(latency(QStringLiteral("/rest/v1/rpc/get_user_simulations"), 300));
        if (reloadFails)
            QVERIFY(failNext(QStringLiteral("/rest/v1/rpc/get_user_simulations"), 4, 500));
        m_log->clear();
        SimulationsHomeController second(homeAt(timers));
        QCOMPARE(second.loading(), !remembered);
        QCOMPARE(second.ongoing().size(), ongoingAtOnce);
        QVERIFY(!second.error());
        // A load started now ends after the one the constructor started (the replies
        // come back in order), so once it is done both have written their fields.
        KELVRA_AWAIT(reload, second.load());
        QTRY_COMPARE(m_log->count(QStringLiteral("get_user_simulations")), 4);
        QVERIFY(!second.loading());
        QCOMPARE(second.ongoing().size(), ongoingAfter);
        QCOMPARE(second.error().value_or(QString()), error);
    }

    // A forced load empties the memory first, so a failure shows the error even though
    // the hub had lists.
    void aForcedLoadThatFailsShowsTheError()
    {
        test::ManualTimers timers;
        QVERIFY(!createRoom().isEmpty());
        SimulationsHomeController hub(homeAt(timers));
        QTRY_VERIFY(!hub.loading());
        QVERIFY(failNext(QStringLiteral("/rest/v1/rpc/get_user_simulations"), 2, 500));
        KELVRA_AWAIT(forced, hub.load(true));
        QCOMPARE(hub.error().value_or(QString()), u"Não deu para carregar seus simulados.");
        // The lists shown before stay.
        QCOMPARE(hub.ongoing().size(), 1);
    }

    // The hub as the app builds it takes the student's statistics from the history
    // procedure: a new student's come back empty, not missing.
    void theAppsHubAsksTheHistoryForStatistics()
    {
        SimulationsHomeController hub;
        QTRY_VERIFY(hub.stats());
        QCOMPARE(hub.stats()->summary.totalSimulations, 0);
        QVERIFY(m_log->count(QStringLiteral("get_individual_simulation_stats")) >= 1);
    }

    void weeklyChallengesAskedAtMostOnceAMinute()
    {
        test::ManualTimers timers;
        const QString weekly = QStringLiteral("get_weekly_challenges");
        {
            SimulationsHomeController first(homeAt(timers));
            QTRY_VERIFY(first.weekly().has_value());
            QCOMPARE(first.weekly()->challenges.size(), 2);
        }
        QCOMPARE(m_log->count(weekly), 1);

        timers.advance(59'000);
        SimulationsHomeController second(homeAt(timers));
        // The memo shows at once, and no one asks.
        QVERIFY(second.weekly().has_value());
        QTRY_VERIFY(!second.loading());
        KELVRA_AWAIT(settled, second.load());
        QCOMPARE(m_log->count(weekly), 1);

        timers.advance(1'000);
        KELVRA_AWAIT(aMinute, second.load());
        QCOMPARE(m_log->count(weekly), 2);
        KELVRA_AWAIT(forced, second.load(true));
        QCOMPARE(m_log->count(weekly), 3);

        // A failed start leaves the memo's age alone; a successful one makes the next
        // load ask again.
        KELVRA_AWAIT(refused, second.startWeekly(QStringLiteral("fisica")));
        QCOMPARE(refused.value().error.value_or("-"), u"challenge_unavailable");
        KELVRA_AWAIT(notAgain, second.load());
        QCOMPARE(m_log->count(weekly), 3);
        QVERIFY(latency(QStringLiteral("/rest/v1/rpc/start_weekly_challenge"), 200));
        auto start = test::startTask(second.startWeekly(QStringLiteral("enem")));
        QCOMPARE(second.startingWeeklyTrack().value_or(QString()), u"enem");
        QTRY_VERIFY(start.finished());
        QVERIFY(!start.failed());
        QVERIFY2(start.value().isSuccess(), qPrintable(start.value().error.value_or("")));
        QVERIFY(!second.startingWeeklyTrack());
        KELVRA_AWAIT(fresh, second.load());
        QCOMPARE(m_log->count(weekly), 4);
        bool started = false;
        for (const WeeklyChallenge &c : second.weekly()->challenges)
            started = started || (c.isEnem() && c.my && c.my->inProgress());
        QVERIFY(started);
        // The started room is in the ongoing list (the memory was emptied).
        QCOMPARE(second.ongoing().size(), 1);

        // Signing out forgets the challenges with their entries.
        QVERIFY(SimulationsHomeController::weeklyMemo().has_value());
        QVERIFY(m_session.signOut());
        QVERIFY(!SimulationsHomeController::weeklyMemo().has_value());
        QVERIFY(AccountDataResets::localWipeNames().contains(QStringLiteral("SimulationsHomeController.weeklyMemo")));
    }

    void resumeReloadsOnlyAfterHalfAMinute()
    {
        test::ManualTimers timers;
        const QString lists = QStringLiteral("get_user_simulations");
        SimulationsHomeController hub(homeAt(timers));
        QTRY_VERIFY(!hub.loading());
        QTRY_COMPARE(m_log->count(lists), 2);
        timers.advance(29'999);
        hub.onResumed();
        timers.advance(1);
        hub.onResumed();
        QTRY_COMPARE(m_log->count(lists), 4);
        QTRY_VERIFY(!hub.loading());
        // The resume restarted the half minute: 29 s later nothing, 30 s later a load.
        timers.advance(29'000);
        hub.onResumed();
        timers.advance(1'000);
        hub.onResumed();
        QTRY_COMPARE(m_log->count(lists), 6);
        QTRY_VERIFY(!hub.loading());
        // Had an early resume loaded, its requests would have come before these.
        QCOMPARE(m_log->count(lists), 6);
    }

    void pagesOfFinishedItemsAndRemoval()
    {
        test::ManualTimers timers;
        for (int i = 0; i < 21; ++i)
            QVERIFY2(handInSolo(), qPrintable(QString::number(i)));
        std::vector<bool> statsAsked;
        SimulationsHomeController::StatsSource stats = [&statsAsked](bool force) -> QCoro::Task<std::shared_ptr<const IndividualStats>> {
            statsAsked.push_back(force);
            co_return std::shared_ptr<const IndividualStats>();
        };
        SimulationsHomeController hub({.timers = &timers, .stats = stats});
        QTRY_VERIFY(!hub.loading());
        QCOMPARE(statsAsked, std::vector<bool>{false});
        QCOMPARE(hub.finished().size(), 20);
        QCOMPARE(hub.finishedTotal(), 21);
        QVERIFY(hub.hasMoreFinished());

        m_log->clear();
        auto more = test::startTask(hub.loadMoreFinished());
        QVERIFY(hub.loadingMore());
        // A second call while the page loads asks nothing.
        KELVRA_AWAIT(ignored, hub.loadMoreFinished());
        QTRY_VERIFY(more.finished());
        QVERIFY(!hub.loadingMore());
        const auto bodies = m_log->bodies(QStringLiteral("get_user_simulations"));
        QCOMPARE(int(bodies.size()), 1);
        QCOMPARE(readInt(bodies[0], "p_offset"), 20);
        QCOMPARE(hub.finished().size(), 21);
        QVERIFY(!hub.hasMoreFinished());
        KELVRA_AWAIT(nothingMore, hub.loadMoreFinished());
        QCOMPARE(m_log->count(QStringLiteral("get_user_simulations")), 1);
        // The grown list is what the next hub paints from.
        QCOMPARE(SimulationListCache::instance().get(QStringLiteral("finished")).value_or(SimulationListResult{}).data.size(), 21);

        const SimulationListItem gone = hub.finished().at(3);
        hub.removeFinished(gone);
        QCOMPARE(hub.finished().size(), 20);
        QCOMPARE(hub.finishedTotal(), 20);
        for (const SimulationListItem &i : hub.finished())
            QVERIFY(i.id != gone.id);
        QTRY_COMPARE(statsAsked, (std::vector<bool>{false, true}));
    }

    // A hub painted from memory with two pages asks the third while its reload is on the way:
    // the reload puts the first page back in place, and the page asked of the longer list is
    // dropped (appended to the first page it repeated items and left others out, 180 rows of
    // 200 shown); paging on then shows every item once.
    void aPageAskedOfTheRememberedListIsDroppedByTheReload()
    {
        test::ManualTimers timers;
        for (int i = 0; i < 41; ++i)
            QVERIFY2(handInSolo(), qPrintable(QString::number(i)));
        {
            SimulationsHomeController first(homeAt(timers));
            QTRY_VERIFY(!first.loading());
            KELVRA_AWAIT(second, first.loadMoreFinished());
            QCOMPARE(first.finished().size(), 40);
            first.dispose();
        }
        QVERIFY(latency(QStringLiteral("/rest/v1/rpc/get_user_simulations"), 200));
        m_log->clear();
        SimulationsHomeController hub(homeAt(timers));
        QCOMPARE(hub.finished().size(), 40);
        QVERIFY(hub.hasMoreFinished());
        // Asked once the reload's two lists are asked, so answered after them (the replies
        // come back in order).
        QTRY_COMPARE(m_log->count(QStringLiteral("get_user_simulations")), 2);
        KELVRA_AWAIT(third, hub.loadMoreFinished());
        QCOMPARE(hub.finished().size(), 20);
        QVERIFY(hub.hasMoreFinished());
        while (hub.hasMoreFinished()) {
            const qsizetype before = hub.finished().size();
            KELVRA_AWAIT(next, hub.loadMoreFinished());
            QVERIFY(hub.finished().size() > before);
        }
        QSet<QString> ids;
        for (const SimulationListItem &item : hub.finished())
            ids.insert(item.id);
        QCOMPARE(hub.finished().size(), 41);
        QCOMPARE(ids.size(), 41);
    }

    void removalNeverTakesTheTotalBelowZero()
    {
        test::ManualTimers timers;
        SimulationsHomeController hub(homeAt(timers));
        QTRY_VERIFY(!hub.loading());
        QCOMPARE(hub.finishedTotal(), 0);
        hub.removeFinished(SimulationListItem{});
        QCOMPARE(hub.finishedTotal(), 0);
    }

    // Dismissal is local at once, and whatever comes back (a refusal, a server error, a
    // reply that is no JSON) neither brings the invitation back nor tells anything.
    void dismissedInvitationGoneWhateverTheServerSays_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reply");
        QTest::newRow("kept by the server") << 0 << QString();
        QTest::newRow("refused") << 200 << QStringLiteral(R"({"success": false, "error": "invite_not_found"})");
        QTest::newRow("server error") << 500 << QString();
        QTest::newRow("not JSON") << 502 << QStringLiteral("<html>Bad Gateway</html>");
    }
    void dismissedInvitationGoneWhateverTheServerSays()
    {
        QFETCH(int, status);
        QFETCH(QString, reply);
        test::ManualTimers timers;
        const QString room = createRoom(4);
        QVERIFY(!room.isEmpty());
        QVERIFY(follow(m_ana, m_bia) && follow(m_bia, m_ana));
        KELVRA_AWAIT(invited, SimulationService::instance().inviteToRoom(room, {m_bia}));
        QCOMPARE(invited.value().data.value_or(0), 1);

        QVERIFY(m_session.signIn(test::LocalSession::email("bia")));
        SimulationsHomeController hub(homeAt(timers));
        QTRY_COMPARE(hub.invites().size(), 1);
        QTRY_VERIFY(!hub.loading());
        KELVRA_AWAIT(settled, hub.load());
        if (status != 0) {
            Json failure{{"path", "/rest/v1/rpc/dismiss_room_invite"}, {"count", 1}, {"status", status}};
            if (reply.startsWith(u'{'))
                failure["body"] = parseJson(reply.toUtf8()).value();
            else if (!reply.isEmpty())
                failure["raw"] = reply;
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), failure).status, 204);
        }
        QSignalSpy changed(&hub, &SimulationsHomeController::changed);
        hub.dismissInvite(hub.invites().at(0));
        QVERIFY(hub.invites().isEmpty());
        QCOMPARE(changed.count(), 1);
        QTRY_COMPARE(m_log->count(QStringLiteral("dismiss_room_invite")), 1);
        QCOMPARE(m_log->to(QStringLiteral("dismiss_room_invite")).at(0).status, status == 0 ? 200 : status);
        QCOMPARE(readString(m_log->bodies(QStringLiteral("dismiss_room_invite")).at(0), "p_room_id"), room);
        QVERIFY(hub.invites().isEmpty());
        QCOMPARE(changed.count(), 1);
    }

    void aDisposedHubStillFillsButNeverTells()
    {
        test::ManualTimers timers;
        QVERIFY(!createRoom().isEmpty());
        QVERIFY(latency(QStringLiteral("/rest/v1/rpc/get_user_simulations"), 300));
        SimulationsHomeController hub(homeAt(timers));
        QSignalSpy changed(&hub, &SimulationsHomeController::changed);
        hub.dispose();
        QTRY_VERIFY(!hub.loading());
        QCOMPARE(hub.ongoing().size(), 1);
        QCOMPARE(changed.count(), 0);
    }

    void aHubGoneWithItsClockMidReadStillKeepsTheWeekly()
    {
        QVERIFY(latency(QStringLiteral("/rest/v1/rpc/get_weekly_challenges"), 200));
        {
            test::ManualTimers timers;
            SimulationsHomeController hub(homeAt(timers));
            QTRY_COMPARE(m_log->count(QStringLiteral("get_weekly_challenges")), 1);
        }
        // The answer comes after the hub and its clock are gone; the next hub finds it.
        test::ManualTimers later;
        QTRY_VERIFY(SimulationsHomeController(homeAt(later)).weekly().has_value());
    }

private:
    bool latency(const QString &path, int ms)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"), Json{{"ms", ms}, {"path", path}})
                   .status
            < 300;
    }
    bool failNext(const QString &path, int count, int status)
    {
        return test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                 Json{{"path", path}, {"count", count}, {"status", status}})
                   .status
            == 204;
    }
    bool follow(const QString &follower, const QString &following)
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/user_follow"),
                                 Json{{"follower_id", follower}, {"following_id", following}})
                   .status
            == 200;
    }
    enum class Through { theApp, anotherDevice };
    QString createRoom(qint64 maxMembers = 1, Through through = Through::theApp)
    {
        auto list = test::runTask(OlympiadsService::instance().getStudyList());
        if (!list.finished() || list.failed())
            return {};
        for (const Olympiad &o : list.value()) {
            const SimulationRoomConfig config = SimulationRoomConfig(SimulationType::olympiad, maxMembers == 1)
                                                    .copyWith({.olympiadId = o.id, .questionCount = 5, .maxMembers = maxMembers});
            if (through == Through::anotherDevice) {
                auto raw = test::runTask(SupabaseBackend::client().rpc(QStringLiteral("create_room"), Json{{"p_config", config.toRpcJson()}}));
                if (raw.finished() && !raw.failed() && raw.value().is_object() && raw.value().contains("room_id"))
                    return raw.value()["room_id"].get<QString>();
                continue;
            }
            auto r = test::runTask(SimulationService::instance().createRoom(config));
            if (r.finished() && !r.failed() && r.value().isSuccess())
                return r.value().data->roomId;
        }
        return {};
    }
    // A solo room started, its countdown waited out on the server clock, handed in blank.
    bool handInSolo()
    {
        const QString room = createRoom();
        if (room.isEmpty())
            return false;
        auto &s = SimulationService::instance();
        auto started = test::runTask(s.startRoom(room));
        if (!started.finished() || started.failed() || !started.value().isSuccess())
            return false;
        if (test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"advance_ms", 5000}}).status != 200)
            return false;
        auto finished = test::runTask(s.finishSimulation({}, room, false));
        return finished.finished() && !finished.failed() && finished.value().isSuccess();
    }

    test::LocalSession m_session;
    std::unique_ptr<test::RequestLog> m_log;
    QString m_ana;
    QString m_bia;
};

KELVRA_TEST_CLASS(TestSimulationsHomeController)
#include "tst_simulations_home_controller.moc"
