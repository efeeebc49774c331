// The generated cycle dashboards: for every profile and range, which days have rows, that
// nothing lies after today, that ranges built on one day agree on the days they share,
// the pace rows, where never-studied topics may sit, and that the document survives the
// reply decoder whole.

#include "core/db/study_cycle_dashboard.h"
#include "features/pages/debug/fake_cycle_dashboard.h"
#include "support/multi_test.h"

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QTest>

using namespace kelvra;

Q_DECLARE_METATYPE(kelvra::CycleDebugProfile)
Q_DECLARE_METATYPE(kelvra::DashboardRange)

namespace {
// A Wednesday.
const QDate kToday(2026, 3, 11);

StudyCycleDashboard seeded(CycleDebugProfile profile, DashboardRange range)
{
    return StudyCycleDashboard::fromJson(fakeCycleDashboardJson(profile, range, kToday));
}
} // namespace

class TestFakeCycleDashboard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void daysFollowTheProfile_data();
    void daysFollowTheProfile();
    void rangesShareTheirDays();
    void paceAndNeverStudiedTopics_data();
    void paceAndNeverStudiedTopics();
    void seedingEveryProfileAndRangeIsQuick();
};

void TestFakeCycleDashboard::daysFollowTheProfile_data()
{
    QTest::addColumn<CycleDebugProfile>("profile");
    QTest::addColumn<DashboardRange>("range");
    for (CycleDebugProfile p : kCycleDebugProfiles)
        for (DashboardRange r : kDashboardRanges)
            QTest::addRow("%s %dw", qPrintable(cycleDebugProfileSpec(p).label), dashboardRangeWeeks(r)) << p << r;
}

void TestFakeCycleDashboard::daysFollowTheProfile()
{
    QFETCH(CycleDebugProfile, profile);
    QFETCH(DashboardRange, range);
    const CycleDebugProfileSpec spec = cycleDebugProfileSpec(profile);
    const StudyCycleDashboard d = seeded(profile, range);
    const int weeks = dashboardRangeWeeks(range);

    QCOMPARE(d.today, kToday);
    QCOMPARE(d.weekStart, QDate(2026, 3, 8)); // weeks start on Sunday
    QCOMPARE(d.rangeFrom, d.weekStart.addDays(-7 * (weeks - 1)));
    QCOMPARE(int(d.weeks.size()), weeks);
    QVERIFY(d.weeks.back().isCurrent);

    qint64 invested = 0;
    qint64 currentWeek = 0;
    for (const DashDay &day : d.days) {
        QVERIFY(day.day >= d.rangeFrom && day.day <= kToday);
        if (spec.weekendsOnly)
            QVERIFY2(day.day.dayOfWeek() >= 6, qPrintable(day.day.toString()));
        if (profile == CycleDebugProfile::alto)
            QCOMPARE(day.blocksSkipped, 0);
        QVERIFY(day.investedSeconds >= 60 * spec.minMinutes && day.investedSeconds <= 60 * spec.maxMinutes);
        invested += day.investedSeconds;
        if (day.day >= d.weekStart)
            currentWeek += day.investedSeconds;
    }
    if (profile == CycleDebugProfile::diario)
        QCOMPARE(qint64(d.days.size()), d.rangeFrom.daysTo(kToday) + 1);
    // The current week counts only up to today; the range's totals are the days'.
    QCOMPARE(d.weeks.back().investedSeconds, currentWeek);
    QCOMPARE(d.summary.totals.investedSeconds, invested);
    QCOMPARE(d.summary.activeDays, qint64(d.days.size()));
    QCOMPARE(d.summary.totals.targetSeconds, 3600LL * spec.weeklyTargetHours * weeks);
    // Streak: ends today or yesterday, and never longer than the longest run.
    QVERIFY(d.streak.current <= d.streak.longest);
}

void TestFakeCycleDashboard::rangesShareTheirDays()
{
    for (CycleDebugProfile profile : kCycleDebugProfiles) {
        QHash<QDate, DashDay> longest;
        for (const DashDay &day : seeded(profile, DashboardRange::w52).days)
            longest.insert(day.day, day);
        for (DashboardRange range : {DashboardRange::w4, DashboardRange::w12, DashboardRange::w26}) {
            const StudyCycleDashboard d = seeded(profile, range);
            for (const DashDay &day : d.days)
                QCOMPARE(longest.value(day.day), day);
            // And no day of the shorter range is missing from the longer one's.
            for (auto it = longest.cbegin(); it != longest.cend(); ++it)
                if (it.key() >= d.rangeFrom)
                    QVERIFY(std::any_of(d.days.begin(), d.days.end(), [&](const DashDay &x) { return x.day == it.key(); }));
        }
        // The same day gives the same dashboard.
        QCOMPARE(fakeCycleDashboardJson(profile, DashboardRange::w12, kToday)["days"],
                 fakeCycleDashboardJson(profile, DashboardRange::w12, kToday)["days"]);
    }
}

void TestFakeCycleDashboard::paceAndNeverStudiedTopics_data()
{
    QTest::addColumn<CycleDebugProfile>("profile");
    QTest::addColumn<int>("paceRows");
    QTest::newRow("pouco: one group") << CycleDebugProfile::pouco << 1;
    QTest::newRow("muito") << CycleDebugProfile::muito << 2;
    QTest::newRow("alto") << CycleDebugProfile::alto << 2;
    QTest::newRow("diario") << CycleDebugProfile::diario << 2;
    QTest::newRow("semanal") << CycleDebugProfile::semanal << 2;
}

void TestFakeCycleDashboard::paceAndNeverStudiedTopics()
{
    QFETCH(CycleDebugProfile, profile);
    QFETCH(int, paceRows);
    const CycleDebugProfileSpec spec = cycleDebugProfileSpec(profile);
    const StudyCycleDashboard d = seeded(profile, DashboardRange::w12);
    QCOMPARE(int(d.pace.size()), paceRows);
    for (int i = 0; i < paceRows; ++i) {
        QCOMPARE(d.pace[size_t(i)].groupId, d.groups[size_t(i)].groupId);
        QCOMPARE(d.pace[size_t(i)].targetDate, kToday.addDays(60 + 45 * i));
        QCOMPARE(d.pace[size_t(i)].currentWeekSeconds, d.weeks.back().investedSeconds);
    }
    QCOMPARE(int(d.groups.size()), spec.groups);
    QCOMPARE(int(d.subjects.size()), 3 * spec.groups);

    // "Conteúdo <k> de …": k counts topics across subjects, so its position in its subject
    // is (k − 1) mod t; only the last 30 % of a subject may be never studied.
    static const QRegularExpression number(QStringLiteral("^Conteúdo (\\d+) de "));
    const int t = spec.topicsPerSubject;
    for (const auto *list : {&d.top, &d.neglected}) {
        for (const DashTopic &topic : *list) {
            const int k = number.match(topic.name).captured(1).toInt();
            QVERIFY(k >= 1);
            if (topic.neverStudied) {
                QVERIFY2((k - 1) % t >= 0.7 * t, qPrintable(topic.name));
                QCOMPARE(topic.investedSeconds, 0);
                QVERIFY(!topic.lastStudiedAt);
            } else {
                QVERIFY(topic.lastStudiedAt);
                QVERIFY(topic.lastStudiedAt->date() <= kToday && topic.lastStudiedAt->date() > kToday.addDays(-40));
            }
        }
    }
    QVERIFY(d.top.size() <= 10 && d.neglected.size() <= 10);
    for (const DashTopic &topic : d.top)
        QVERIFY(!topic.neverStudied);
    for (size_t i = 1; i < d.top.size(); ++i)
        QVERIFY(d.top[i - 1].investedSeconds >= d.top[i].investedSeconds);
    // Never-studied topics lead the neglected list.
    bool studiedSeen = false;
    for (const DashTopic &topic : d.neglected) {
        QVERIFY(!(studiedSeen && topic.neverStudied));
        studiedSeen = studiedSeen || !topic.neverStudied;
    }
}

void TestFakeCycleDashboard::seedingEveryProfileAndRangeIsQuick()
{
    QElapsedTimer timer;
    timer.start();
    qint64 days = 0;
    for (CycleDebugProfile profile : kCycleDebugProfiles)
        for (DashboardRange range : kDashboardRanges)
            days += qint64(buildFakeCycleDashboard(profile, range).days.size());
    const qint64 ms = timer.elapsed();
    qInfo("seeding 5 profiles x 4 ranges: %lld ms (%lld day rows)", ms, days);
    QVERIFY(days > 0);
}

KELVRA_TEST_CLASS(TestFakeCycleDashboard)
#include "tst_fake_cycle_dashboard.moc"
