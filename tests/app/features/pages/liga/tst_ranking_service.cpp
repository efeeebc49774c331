// The ranking service over the local backend's request log, on a fixed clock: which
// reads reach the backend (lifetimes by period, the refresh throttle and its long-lived
// fallback, later pages), movement and the overtaken warning against remembered
// positions, the achievement checks, the state resolution, the cached positions and
// clearCache by the user's suffix.

#include "core/services/cache_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/services/ranking/ranking_service.h"
#include "liga_test_support.h"
#include "support/event_wait.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

QString nationalKey(const QString &uid)
{
    return QStringLiteral("ranking_prev_pos_nacional_%1_v1").arg(uid);
}

void remember(const QString &key, int position)
{
    CacheService cache;
    (void)runTask(cache.set(key, Json{{"pos", position}}, 2'592'000'000ms));
}

std::optional<RankingData> fetch(const QString &scope, RankingRequest request)
{
    auto r = runTask(RankingService::instance().getRanking(scope, std::move(request)));
    return r.finished() && !r.failed() ? r.value() : std::nullopt;
}

RankingRequest req(const char *period, bool force = false, int offset = 0)
{
    RankingRequest r;
    r.period = QString::fromLatin1(period);
    r.forceRefresh = force;
    r.offset = offset;
    return r;
}

} // namespace

class TestRankingService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A first page comes from the cache within its period's lifetime; a forced read within
    // 30 s of the last write gets the cached copy; later pages always reach the backend.
    void readsReachTheBackendAsTheyShould_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<int>("afterSecs");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("calls"); // backend calls of the second read
        QTest::newRow("week at 4 min") << "week" << 240 << false << 0 << 0;
        QTest::newRow("week at 6 min") << "week" << 360 << false << 0 << 1;
        QTest::newRow("all at 59 min") << "all" << 3540 << false << 0 << 0;
        QTest::newRow("all at 61 min") << "all" << 3660 << false << 0 << 1;
        QTest::newRow("forced at 10 s") << "week" << 10 << true << 0 << 0;
        QTest::newRow("forced at 30 s") << "week" << 30 << true << 0 << 1;
        QTest::newRow("forced at 20 min") << "week" << 1200 << true << 0 << 1;
        QTest::newRow("a later page") << "week" << 1 << false << 30 << 1;
    }
    void readsReachTheBackendAsTheyShould()
    {
        QFETCH(QString, period);
        QFETCH(int, afterSecs);
        QFETCH(bool, force);
        QFETCH(int, offset);
        QFETCH(int, calls);
        LigaWorld w;
        // The first read's place unlocks ranking achievements in the background, whose XP
        // may land before the second read or after it: the rivals stay ahead either way.
        QVERIFY(w.start({800, 700}, 100, QStringLiteral("SP")));
        QVERIFY(fetch(QStringLiteral("nacional"), req(period.toLatin1().constData())));
        RequestLog log(w.session.backend());
        w.clock->advance(std::chrono::seconds(afterSecs));
        const auto second = fetch(QStringLiteral("nacional"), req(period.toLatin1().constData(), force, offset));
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), calls);
        QVERIFY(second);
        if (offset > 0)
            QCOMPARE(readInt(log.bodies(QStringLiteral("get_league_ranking")).front(), "p_offset"), offset);
        else
            QCOMPARE(second->currentUser->position, 3);
    }

    void throttleSecondsAndAMissingCopy()
    {
        LigaWorld w;
        QVERIFY(w.start({500}, 100, QStringLiteral("SP")));
        RankingService &service = RankingService::instance();
        QVERIFY(fetch(QStringLiteral("liga"), req("week")));
        w.clock->advance(10s);
        auto left = runTask(service.secondsUntilRefresh(QStringLiteral("liga"), QStringLiteral("week"), std::nullopt));
        QCOMPARE(left.value(), 20);
        // The copy is gone but the stamp runs: a forced read answers nothing, asks nothing.
        CacheService cache;
        (void)runTask(cache.clear(RankingService::boardKey(QStringLiteral("liga"), QStringLiteral("week"), std::nullopt)));
        RequestLog log(w.session.backend());
        QVERIFY(!fetch(QStringLiteral("liga"), req("week", true)));
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), 0);
    }

    // remembered: the national position stored before (0: none); the student is 3rd.
    void movementAndTheOvertakenWarning_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QList<int>>("remembered"); // before each of the fetches
        QTest::addColumn<QList<int>>("deltas");     // 0: none
        QTest::addColumn<QList<bool>>("warnings");
        QTest::newRow("first fetch ever") << "nacional" << QList<int>{0} << QList<int>{0} << QList<bool>{false};
        QTest::newRow("dropped, then dropped again")
            << "nacional" << QList<int>{1, 2} << QList<int>{-2, -1} << QList<bool>{true, false};
        QTest::newRow("climbed") << "nacional" << QList<int>{5} << QList<int>{2} << QList<bool>{false};
        QTest::newRow("same place") << "nacional" << QList<int>{3} << QList<int>{0} << QList<bool>{false};
        QTest::newRow("dropped in the state") << "estadual" << QList<int>{1} << QList<int>{-2} << QList<bool>{false};
    }
    void movementAndTheOvertakenWarning()
    {
        QFETCH(QString, scope);
        QFETCH(QList<int>, remembered);
        QFETCH(QList<int>, deltas);
        QFETCH(QList<bool>, warnings);
        LigaWorld w;
        QVERIFY(w.start({500, 400}, 100, QStringLiteral("SP")));
        QVERIFY(w.holdProfile());
        (void)runTask(RankingService::clearCache());
        const QString key = scope == QLatin1String("nacional") ? nationalKey(w.uid)
                                                               : QStringLiteral("ranking_prev_pos_estadual_SP_%1_v1").arg(w.uid);
        for (qsizetype i = 0; i < remembered.size(); ++i) {
            if (remembered[i] > 0)
                remember(key, remembered[i]);
            RequestLog log(w.session.backend());
            // A forced read past the throttle, as the page's refresh makes it.
            w.clock->advance(31s);
            const auto board = fetch(scope, req("all", true));
            QVERIFY(board);
            QCOMPARE(board->positionDelta.value_or(0), deltas[i]);
            QCOMPARE(RankingService::instance().overtakenWarning(), warnings[i]);
            // The position is remembered and goes to the achievement check.
            CacheService cache;
            auto stored = runTask(cache.get(key, [](const Json &j) { return readInt(j, "pos"); }, 86'400'000ms));
            QCOMPARE(stored.value().value_or(-1), 3);
            const QString type = scope == QLatin1String("nacional") ? QStringLiteral("ranking_nacional_position")
                                                                     : QStringLiteral("ranking_estadual_position");
            QTRY_COMPARE(log.count(QStringLiteral("trigger_achievement_check")), 1);
            QCOMPARE(readString(log.bodies(QStringLiteral("trigger_achievement_check")).front(), "p_trigger_type"), type);
            QCOMPARE(readInt(log.bodies(QStringLiteral("trigger_achievement_check")).front(), "p_value"), 3);
        }
        // A cached read changes nothing; clearCache lowers the flags.
        QVERIFY(fetch(scope, req("all")));
        QCOMPARE(RankingService::instance().overtakenWarning(), warnings.back());
        (void)runTask(RankingService::clearCache());
        QVERIFY(!RankingService::instance().overtakenWarning());
    }

    // The state comes from the held profile, else the profile row; without one nothing is
    // asked.
    void stateResolution_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("tableReads");
        QTest::addColumn<int>("boardCalls");
        QTest::newRow("held profile") << "MG" << true << 0 << 1;
        QTest::newRow("profile row") << "MG" << false << 1 << 1;
        QTest::newRow("no state") << "" << false << 1 << 0;
    }
    void stateResolution()
    {
        QFETCH(QString, state);
        QFETCH(bool, held);
        QFETCH(int, tableReads);
        QFETCH(int, boardCalls);
        LigaWorld w;
        QVERIFY(w.start({}, 100, state));
        // The session guard loads the profile after the sign-in; a load still in flight
        // would land after the clearing (or be counted below), so it ends first.
        QVERIFY(LocalSession::waitForTheGuard());
        if (held)
            QVERIFY(w.holdProfile());
        else
            UserProfileService::instance().clearCache();
        RequestLog log(w.session.backend());
        const auto board = fetch(QStringLiteral("estadual"), req("all"));
        QCOMPARE(log.count(QStringLiteral("user_profiles")), tableReads);
        QCOMPARE(log.count(QStringLiteral("get_league_ranking")), boardCalls);
        QCOMPARE(board.has_value(), boardCalls > 0);
        if (board) {
            QCOMPARE(board->stateCode.value_or(QString()), state);
            QCOMPARE(readString(log.bodies(QStringLiteral("get_league_ranking")).front(), "p_state_code"), state);
        }
    }

    void cachedPositionsAndClearCache()
    {
        LigaWorld w;
        QVERIFY(w.start({500}, 100, QStringLiteral("SP")));
        RankingService &service = RankingService::instance();
        QVERIFY(!runTask(service.getCachedEstadualPosition(QString())).value());
        QVERIFY(!runTask(service.getCachedNacionalPosition()).value());
        QVERIFY(fetch(QStringLiteral("nacional"), req("all")));
        RankingRequest sp = req("all");
        sp.stateCode = QStringLiteral("SP");
        QVERIFY(fetch(QStringLiteral("estadual"), sp));
        QCOMPARE(runTask(service.getCachedNacionalPosition()).value(), std::optional<int>(2));
        QCOMPARE(runTask(service.getCachedEstadualPosition(QStringLiteral("SP"))).value(), std::optional<int>(2));
        QVERIFY(!runTask(service.getCachedEstadualPosition(QStringLiteral("RJ"))).value());

        // Another user's board stays; this user's boards go, their remembered positions stay.
        CacheService cache;
        const QString other = QStringLiteral("ranking_nacional_all_-_outro-usuario_v5");
        (void)runTask(cache.set(other, Json::object()));
        (void)runTask(RankingService::clearCache());
        const QSet<QString> keys = runTask(cache.getAllKeys()).value();
        QVERIFY(keys.contains(QStringLiteral("cache_") + other));
        QVERIFY(keys.contains(QStringLiteral("cache_") + nationalKey(w.uid)));
        QVERIFY(!keys.contains(QStringLiteral("cache_") + RankingService::boardKey(QStringLiteral("nacional"), QStringLiteral("all"), std::nullopt)));
        QVERIFY(!runTask(service.getCachedNacionalPosition()).value());
        // Refresh stamps stay too: a forced read is still held back.
        QCOMPARE(runTask(service.secondsUntilRefresh(QStringLiteral("nacional"), QStringLiteral("all"), std::nullopt)).value(), 30);
    }

    // A refused call is no board, and nothing is cached.
    void failuresAreNoBoard()
    {
        LigaWorld w;
        QVERIFY(w.start({}, 100, QStringLiteral("SP")));
        RankingRequest bad = req("all");
        bad.stateCode = QStringLiteral("XX");
        QVERIFY(!fetch(QStringLiteral("estadual"), bad));
        QVERIFY(!fetch(QStringLiteral("mundo"), req("all")));
        CacheService cache;
        const QSet<QString> keys = runTask(cache.getAllKeys()).value();
        for (const QString &key : keys)
            QVERIFY2(!key.startsWith(QStringLiteral("cache_ranking_")), qPrintable(key));
    }
};

#include "tst_ranking_service.moc"
KELVRA_TEST_CLASS(TestRankingService)
