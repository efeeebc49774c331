// The cycle dashboard's derived figures, read from small replies: emptiness, the current
// week and the nearest deadline, the changes against the previous range, the timer's share
// of a week, the days since a topic was studied on the application's clock, and the ranges'
// parsing and labels.

#include "core/db/dashboard_range.h"
#include "core/db/study_cycle_dashboard.h"
#include "platform/async/clock.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// The test tables pass these optional types through addColumn and QFETCH, which hold each cell as
// a Qt meta-type, so the types are declared before the tables use them.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<DashboardRange>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestDashboardDerived : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs slots by name: a slot ending in _data fills a table, and the slot without the
    // suffix then runs once for each row. Renaming one of the pair without the other breaks that
    // link.
    void emptiness_data();
    void emptiness();
    void currentWeekAndNearestDeadline();
    void deltas_data();
    void deltas();
    void weekAndDayFigures();
    void daysSinceStudied_data();
    void daysSinceStudied();
    void rangeParse_data();
    void rangeParse();
    void rangeLabels();
};

// Each row is a reply holding at most one kind of content, so a failing row points at the one
// figure that isEmpty() weighed wrongly.
void TestDashboardDerived::emptiness_data()
{
    QTest::addColumn<Json>("reply");
    QTest::addColumn<bool>("empty");
    QTest::newRow("nothing at all") << Json::object() << true;
    // A week that brings only its start date is a placeholder and adds nothing; the weeks further
    // down need invested seconds or planned blocks to count.
    QTest::newRow("an empty week") << Json{{"weeks", Json::array({Json{{"week_start", "2026-03-02"}}})}} << true;
    QTest::newRow("time studied") << Json{{"summary", {{"invested_seconds", 60}}}} << false;
    QTest::newRow("blocks planned") << Json{{"summary", {{"blocks_planned", 1}}}} << false;
    // A target alone makes the dashboard non-empty, even with no time studied and no block
    // planned.
    QTest::newRow("a target only") << Json{{"summary", {{"target_seconds", 3600}}}} << false;
    QTest::newRow("a week with time") << Json{{"weeks", Json::array({Json{{"invested_seconds", 5}}})}} << false;
    QTest::newRow("a week with blocks") << Json{{"weeks", Json::array({Json{{"blocks_planned", 2}}})}} << false;
    // A day counts by being listed: this one has neither time nor blocks, whereas a week with
    // nothing but its date leaves the dashboard empty.
    QTest::newRow("a day listed") << Json{{"days", Json::array({Json{{"day", "2026-03-02"}}})}} << false;
    // Earlier ranges do not count: the screen offers to start instead.
    QTest::newRow("only the previous range") << Json{{"summary", {{"prev", {{"invested_seconds", 900}}}}}} << true;
}

void TestDashboardDerived::emptiness()
{
    QFETCH(Json, reply);
    QFETCH(bool, empty);
    QCOMPARE(StudyCycleDashboard::fromJson(reply).isEmpty(), empty);
}

void TestDashboardDerived::currentWeekAndNearestDeadline()
{
    // The flagged week sits in the middle, so taking the first or the last week would fail. The
    // flag is the text "true", which must be read like a boolean. The two pace entries carry no
    // dates.
    const Json flagged{{"weeks", Json::array({Json{{"week_start", "2026-02-23"}}, Json{{"week_start", "2026-03-02"}, {"is_current", "true"}},
                                              Json{{"week_start", "2026-03-09"}}})},
                       {"pace", Json::array({Json{{"label", "ENEM"}}, Json{{"label", "OBMEP"}}})}};
    const StudyCycleDashboard a = StudyCycleDashboard::fromJson(flagged);
    // QVERIFY leaves the test when the result is null, so the dereference on the next line is
    // reached only with a week in hand.
    QVERIFY(a.currentWeek());
    QCOMPARE(a.currentWeek()->weekStart, QDate(2026, 3, 2));
    // With no date to compare, the expected answer is the first pace entry in the order of the
    // reply.
    QCOMPARE(a.nearestDeadline()->label, QStringLiteral("ENEM"));

    // None flagged ("yes" is no flag): the last week sent.
    const StudyCycleDashboard b = StudyCycleDashboard::fromJson(
        Json{{"weeks", Json::array({Json{{"week_start", "2026-02-23"}, {"is_current", "yes"}}, Json{{"week_start", "2026-03-02"}}})}});
    QCOMPARE(b.currentWeek()->weekStart, QDate(2026, 3, 2));

    // With no weeks and no pace entries there is nothing to fall back on, so both lookups give a
    // null result that callers must check.
    const StudyCycleDashboard none = StudyCycleDashboard::fromJson(Json::object());
    QVERIFY(!none.currentWeek());
    QVERIFY(!none.nearestDeadline());
}

// The delta is the change as a fraction of the previous value, (current - previous) / previous. It
// has no value when the previous figure is zero or negative, which also avoids dividing by zero.
void TestDashboardDerived::deltas_data()
{
    QTest::addColumn<qint64>("current");
    QTest::addColumn<qint64>("previous");
    QTest::addColumn<std::optional<double>>("delta");
    QTest::newRow("no previous time") << qint64(3600) << qint64(0) << std::optional<double>();
    QTest::newRow("a negative previous") << qint64(3600) << qint64(-5) << std::optional<double>();
    // (1800 - 3600) / 3600 = -0.5. The optionals are compared with plain equality and no
    // tolerance, so the rows use fractions that a double holds exactly; a third, for instance,
    // would be fragile.
    QTest::newRow("half as much") << qint64(1800) << qint64(3600) << std::optional<double>(-0.5);
    QTest::newRow("a quarter more") << qint64(5) << qint64(4) << std::optional<double>(0.25);
    // An unchanged figure gives a delta of 0.0, which is not the same as having no delta.
    QTest::newRow("the same") << qint64(7) << qint64(7) << std::optional<double>(0.0);
}

void TestDashboardDerived::deltas()
{
    QFETCH(qint64, current);
    QFETCH(qint64, previous);
    QFETCH(std::optional<double>, delta);
    // The same pair of numbers goes into all three counters, so one table checks the three delta
    // methods against a single rule. The previous range sits inside the summary, under "prev".
    const Json summary{{"invested_seconds", current}, {"blocks_done", current}, {"topics_completed", current},
                       {"prev", {{"invested_seconds", previous}, {"blocks_done", previous}, {"topics_completed", previous}}}};
    const DashSummary s = StudyCycleDashboard::fromJson(Json{{"summary", summary}}).summary;
    QCOMPARE(s.investedDelta(), delta);
    QCOMPARE(s.blocksDoneDelta(), delta);
    QCOMPARE(s.topicsDelta(), delta);
}

void TestDashboardDerived::weekAndDayFigures()
{
    // The timer's share is invested minus manual seconds: 3000 - 3600 = -600 becomes 0 for the
    // first week, and 5400 - 1800 = 3600 for the second.
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(Json{
        {"weeks", Json::array({Json{{"invested_seconds", 3000}, {"manual_seconds", 3600}},
                               Json{{"invested_seconds", 5400}, {"manual_seconds", 1800}, {"blocks_planned", 0}}})},
        {"days", Json::array({Json{{"day", "2026-03-02"}, {"invested_seconds", 0}, {"blocks_done", 1}},
                              Json{{"day", "2026-03-03"}, {"invested_seconds", 1}}})}});
    // More registered by hand than invested (a correction): the timer's part is never negative.
    QCOMPARE(d.weeks[0].realSeconds(), 0);
    QCOMPARE(d.weeks[1].realSeconds(), 3600);
    // Zero planned blocks do not make a week empty while it has invested time.
    QVERIFY(!d.weeks[1].isEmpty());
    // A day is active by its seconds alone: one finished block with no time does not count, while
    // a single second on the next day does.
    QVERIFY(!d.days[0].isActive());
    QVERIFY(d.days[1].isActive());
}

// Ages are whole periods of 24 hours, rounded down, and not calendar dates. From 8 March 13:00 to
// 10 March 12:00 UTC is 47 hours, so the answer is 1 although the dates are two apart.
void TestDashboardDerived::daysSinceStudied_data()
{
    QTest::addColumn<QString>("lastStudied");
    QTest::addColumn<std::optional<double>>("days");
    QTest::newRow("never") << QString() << std::optional<double>();
    QTest::newRow("47 hours ago is one day") << QStringLiteral("2026-03-08T13:00:00Z") << std::optional<double>(1);
    QTest::newRow("48 hours ago is two") << QStringLiteral("2026-03-08T12:00:00Z") << std::optional<double>(2);
    QTest::newRow("an hour ago") << QStringLiteral("2026-03-10T11:00:00Z") << std::optional<double>(0);
}

void TestDashboardDerived::daysSinceStudied()
{
    QFETCH(QString, lastStudied);
    QFETCH(std::optional<double>, days);
    // Holds the application's clock at noon UTC on 10 March while this object is in scope, so it
    // has to be created before the days are computed.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC));
    Json topic{{"name", "Funções"}};
    // For the "never" row the key is left out of the reply altogether and not sent as empty text.
    if (!lastStudied.isEmpty())
        topic["last_studied_at"] = lastStudied.toStdString();
    const DashTopic t = StudyCycleDashboard::fromJson(Json{{"topics", {{"top", Json::array({topic})}}}}).top.at(0);
    const auto got = t.daysSinceStudied();
    // Comparing presence first means that when got has a value, days has one too, and both can be
    // dereferenced below.
    QCOMPARE(got.has_value(), days.has_value());
    if (got)
        QCOMPARE(double(*got), *days);
}

// Only the exact texts of the four offered ranges parse. An absent text, an empty one, a number
// between ranges and "12.0" give no range, and none is rounded to a neighbour.
void TestDashboardDerived::rangeParse_data()
{
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<std::optional<DashboardRange>>("range");
    QTest::newRow("absent") << std::optional<QString>() << std::optional<DashboardRange>();
    QTest::newRow("empty") << std::optional<QString>(QString()) << std::optional<DashboardRange>();
    QTest::newRow("a word") << std::optional<QString>(QStringLiteral("ano")) << std::optional<DashboardRange>();
    QTest::newRow("8 weeks") << std::optional<QString>(QStringLiteral("8")) << std::optional<DashboardRange>();
    QTest::newRow("13 weeks") << std::optional<QString>(QStringLiteral("13")) << std::optional<DashboardRange>();
    QTest::newRow("a decimal") << std::optional<QString>(QStringLiteral("12.0")) << std::optional<DashboardRange>();
    QTest::newRow("4") << std::optional<QString>(QStringLiteral("4")) << std::optional(DashboardRange::w4);
    QTest::newRow("12") << std::optional<QString>(QStringLiteral("12")) << std::optional(DashboardRange::w12);
    QTest::newRow("26") << std::optional<QString>(QStringLiteral("26")) << std::optional(DashboardRange::w26);
    QTest::newRow("52") << std::optional<QString>(QStringLiteral("52")) << std::optional(DashboardRange::w52);
}

void TestDashboardDerived::rangeParse()
{
    QFETCH(std::optional<QString>, text);
    QFETCH(std::optional<DashboardRange>, range);
    QCOMPARE(parseDashboardRange(text), range);
}

// Labels are collected in the order of kDashboardRanges, so this also fixes the order of the
// ranges. The short and long forms differ only for the two ranges given in weeks.
void TestDashboardDerived::rangeLabels()
{
    QStringList shortLabels, longLabels;
    for (DashboardRange r : kDashboardRanges) {
        shortLabels << dashboardRangeShortLabel(r);
        longLabels << dashboardRangeLongLabel(r);
    }
    QCOMPARE(shortLabels, (QStringList{"4 sem", "12 sem", "6 meses", "1 ano"}));
    QCOMPARE(longLabels, (QStringList{"4 semanas", "12 semanas", "6 meses", "1 ano"}));
    QCOMPARE(kDefaultDashboardRange, DashboardRange::w12);
}

KELVRA_TEST_CLASS(TestDashboardDerived)
#include "tst_dashboard_derived.moc"
