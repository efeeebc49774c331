// Seeding the cycle dashboard's snapshots as the debug panel does, into the real box store
// of a signed-in local session: every range gets its own snapshot that reads back whole,
// other users' snapshots are untouched by invalidation, reset empties the box, and without
// a session nothing is written.

#include "core/db/hive_db.h"
#include "features/pages/debug/fake_cycle_dashboard.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

class TestDashboardSeeding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    void cleanup() { m_session.stop(); }
    void everyRangeGetsItsSnapshot();
    void invalidateAndReset();
    void withoutASessionNothingIsWritten();

private:
    test::LocalSession m_session;
};

void TestDashboardSeeding::everyRangeGetsItsSnapshot()
{
    const QString uid = m_session.signUp(test::LocalSession::email("semente"));
    QVERIFY(!uid.isEmpty());
    auto &service = StudyCycleDashboardService::instance();
    for (DashboardRange range : kDashboardRanges) {
        KELVRA_AWAIT(seed, service.debugSeed(range, buildFakeCycleDashboard(CycleDebugProfile::muito, range)));
    }
    QStringList keys = HiveDB::instance().cycleDashboard().keys();
    keys.sort();
    QCOMPARE(keys, (QStringList{uid + "_12_all", uid + "_26_all", uid + "_4_all", uid + "_52_all"}));
    for (DashboardRange range : kDashboardRanges) {
        const auto back = service.cached(std::nullopt, range);
        QVERIFY(back);
        QCOMPARE(back->weeksRequested, dashboardRangeWeeks(range));
        QCOMPARE(int(back->groups.size()), 4);
        // The snapshot holds the whole dashboard, not a summary of it.
        QCOMPARE(back->days, buildFakeCycleDashboard(CycleDebugProfile::muito, range).days);
    }
    QVERIFY(!service.cached(QStringLiteral("debug-group-0"), DashboardRange::w4));
}

void TestDashboardSeeding::invalidateAndReset()
{
    auto &service = StudyCycleDashboardService::instance();
    Box &box = HiveDB::instance().cycleDashboard();
    const QString uid = m_session.signUp(test::LocalSession::email("limpa"));
    QVERIFY(!uid.isEmpty());
    KELVRA_AWAIT(seed, service.debugSeed(DashboardRange::w4, buildFakeCycleDashboard(CycleDebugProfile::pouco, DashboardRange::w4)));
    box.putRecord(QStringLiteral("outra-pessoa_4_all"),
                  StudyCycleDashboardSnapshot{1, QDateTime::currentDateTime(), StudyCycleDashboard{}});
    KELVRA_AWAIT(invalidated, service.invalidate());
    QCOMPARE(box.keys(), QStringList{QStringLiteral("outra-pessoa_4_all")});
    KELVRA_AWAIT(reset, service.reset());
    QVERIFY(box.keys().isEmpty());
}

void TestDashboardSeeding::withoutASessionNothingIsWritten()
{
    auto &service = StudyCycleDashboardService::instance();
    KELVRA_AWAIT(seed, service.debugSeed(DashboardRange::w4, buildFakeCycleDashboard(CycleDebugProfile::alto, DashboardRange::w4)));
    QVERIFY(HiveDB::instance().cycleDashboard().keys().isEmpty());
    QVERIFY(!service.cached(std::nullopt, DashboardRange::w4));
}

KELVRA_TEST_CLASS(TestDashboardSeeding)
#include "tst_dashboard_seeding.moc"
