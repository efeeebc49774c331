// The focus history's rules as tables: each period's query and instant range, the key
// figures of small dashboards, the day grouping and headers around local midnight in a
// zone other than Brasília, and the session views' duration formatters side by side.

#include "core/utils/pt_calendar.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/history/models/history_period.h"
#include "features/screens/timer/history/views/focus_dashboard_views.h"
#include "features/screens/timer/history/widgets/dashboard/focus_kpis.h"
#include "features/screens/timer/history/widgets/focus_session_days.h"
#include "features/screens/timer/history/widgets/history_paint.h"
#include "features/screens/timer/history/widgets/session_details_sheet.h"
#include "features/screens/timer/history/widgets/session_list_item.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QTest>

using namespace kelvra;

// Checks the history's rules by calling their functions directly with hand-built sessions and
// dashboards, without a backend or a page. ruleSession() and ruleDashboard() supply the input, and
// the table tests pair a _data slot, whose rows hold input and expected texts, with a slot that Qt
// Test runs once per row. The cases centre on edges: the Brasília midnight at 03:00 UTC, periods
// without focus, missing buckets, singular and plural, and tags that do not fit. FocusKpi is
// registered as a metatype so that it can serve as a column in those tables.
Q_DECLARE_METATYPE(kelvra::FocusKpi)

namespace {
// Leaves the remaining fields at their defaults, so a test that needs tags adds them itself.
TimerSessionEntry ruleSession(const QString &id, const QDateTime &start, int seconds, const QString &activity = QStringLiteral("estudo"))
{
    TimerSessionEntry e;
    e.id = id;
    e.startedAt = start;
    e.durationSeconds = seconds;
    e.activityType = activity;
    return e;
}

// Builds a period of `days` days starting on 1 March 2025, both ends included, with its last day
// as today. The previous period has the same length and ends the day before: for 3 days the range
// is 1 to 3 March and prevFrom is 26 February.
FocusDashboard ruleDashboard(FocusKpi kpi, FocusKpi prev, int days, std::vector<FocusBucket> series = {})
{
    FocusDashboard d;
    d.range.from = QDate(2025, 3, 1);
    d.range.to = QDate(2025, 3, 1).addDays(days - 1);
    // Today is the range's own last day, so the figures do not depend on the date the test runs.
    d.range.today = d.range.to;
    d.range.days = days;
    d.range.prevFrom = d.range.from.addDays(-days);
    d.range.firstDay = QDate(2024, 1, 1);
    d.range.grain = FocusGrain::day;
    d.kpi = kpi;
    d.prevKpi = prev;
    d.series = std::move(series);
    return d;
}
} // namespace

// There is no shared fixture: a test that depends on the machine's zone sets it for its own scope,
// which keeps the slots independent of their order.
class TestHistoryRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void periodQueries_data();
    void periodQueries();
    void kpiTiles_data();
    void kpiTiles();
    void kpiSparklinesNeedThreeBuckets();
    void dayGroupsFollowTheStudyDay();
    void dayTotalsAndOrigins();
    void durationFormatters_data();
    void durationFormatters();
    void calendarNames();
    void subtitles();
    void listItemTagsWrap_data();
    void listItemTagsWrap();
};

void TestHistoryRules::periodQueries_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("from"); // invalid: none
    QTest::addColumn<int>("grain");
    QTest::addColumn<QString>("comparison");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    const QDate mar5(2025, 3, 5);
    // Brasília is three hours behind UTC, so a study day starts at 03:00Z. "Today" on 5 March
    // therefore runs from 5 March 03:00Z to 6 March 03:00Z.
    auto utc = [](QDate d, int h) { return QDateTime(d, QTime(h, 0), Qt::UTC); };
    QTest::newRow("today") << int(HistoryPeriod::today) << mar5 << mar5 << int(FocusGrain::day) << "vs. ontem" << utc(mar5, 3)
                           << utc(QDate(2025, 3, 6), 3);
    // The period counts today: seven days ending on 5 March are 27 and 28 February plus 1 to 5
    // March, so the start is today minus 6, not minus 7.
    QTest::newRow("7 dias across February") << int(HistoryPeriod::week7) << mar5 << QDate(2025, 2, 27) << int(FocusGrain::day)
                                            << "vs. 7 dias antes" << utc(QDate(2025, 2, 27), 3) << utc(QDate(2025, 3, 6), 3);
    QTest::newRow("30 dias") << int(HistoryPeriod::month30) << mar5 << QDate(2025, 2, 4) << int(FocusGrain::day) << "vs. 30 dias antes"
                             << utc(QDate(2025, 2, 4), 3) << utc(QDate(2025, 3, 6), 3);
    // Today minus 89 days gives 6 December. The coarser grain changes only the buckets; the range
    // still starts on that exact day and is not aligned to a week.
    QTest::newRow("90 dias by week") << int(HistoryPeriod::quarter90) << mar5 << QDate(2024, 12, 6) << int(FocusGrain::week)
                                     << "vs. 90 dias antes" << utc(QDate(2024, 12, 6), 3) << utc(QDate(2025, 3, 6), 3);
    // 6 March 2024 to 5 March 2025 is 365 days with both ends counted, again without aligning to
    // the start of a month.
    QTest::newRow("12 meses by month") << int(HistoryPeriod::year) << mar5 << QDate(2024, 3, 6) << int(FocusGrain::month)
                                       << "vs. 12 meses antes" << utc(QDate(2024, 3, 6), 3) << utc(QDate(2025, 3, 6), 3);
    // The open period has no first day, no comparison text and no instant range; the invalid dates
    // in this row stand for those absences.
    QTest::newRow("tudo") << int(HistoryPeriod::all) << mar5 << QDate() << int(FocusGrain::month) << "" << QDateTime() << QDateTime();
}

void TestHistoryRules::periodQueries()
{
    QFETCH(int, period);
    QFETCH(QDate, today);
    QFETCH(QDate, from);
    QFETCH(int, grain);
    QFETCH(QString, comparison);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    const FocusDashboardQuery q = historyQuery(HistoryPeriod(period), QStringLiteral("treino"), today);
    QCOMPARE(q.to, today);
    // A missing start becomes an invalid QDate, which equals the invalid date in the "tudo" row.
    QCOMPARE(q.from.value_or(QDate()), from);
    QCOMPARE(int(q.grain), grain);
    QCOMPARE(q.activity, std::optional<QString>(QStringLiteral("treino")));
    QCOMPARE(historyPeriodComparisonLabel(HistoryPeriod(period)), comparison);
    const auto range = historyInstantRange(q);
    QCOMPARE(range.has_value(), start.isValid());
    if (range) {
        QCOMPARE(range->start, start);
        QCOMPARE(range->end, end);
        QVERIFY(range->contains(start));
        // The range is half open: a session starting exactly at the end belongs to the next day,
        // so neighbouring periods never both count it.
        QVERIFY(!range->contains(end));
    }
}

void TestHistoryRules::kpiTiles_data()
{
    QTest::addColumn<FocusKpi>("kpi");
    QTest::addColumn<FocusKpi>("prev");
    QTest::addColumn<int>("days");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("values");   // the six tiles' texts
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("deltas");   // "" for none, else the percentage rounded

    const FocusKpi week{.focusSeconds = 36000, .sessions = 12, .breakSeconds = 4320, .breakSessions = 3, .activeDays = 5,
                        .pomodoroSessions = 4, .longestSessionSeconds = 5400};
    const FocusKpi prevWeek{.focusSeconds = 18000, .sessions = 10, .activeDays = 4};
    // Focus of 36000 s is 10h; over 5 active days it gives 2h a day, over 12 sessions 50min each,
    // and 4320 s of breaks is 12% of it. Against the previous week, 7200 s a day over 4500 s is
    // +60%, and 3000 s a session over 1800 s is +67%. Pomodoro and longest-session captions take
    // the place of the comparison when there is something to say; the breaks tile has no delta.
    QTest::newRow("a week against one with focus")
        << week << prevWeek << 7 << "vs. 7 dias antes"
        << QStringList{"10h", "5 de 7", "2h", "12", "50min", "1h12"}
        << QStringList{"vs. 7 dias antes", "vs. 7 dias antes", "vs. 7 dias antes", "4 no Pomodoro", "maior: 1h30", "3 pausas · 12% do foco"}
        << QStringList{"100", "25", "60", "20", "67", ""};
    // With no sessions or active days the averages show 0min instead of dividing by zero, and a
    // fall to nothing is -100%. The break caption drops its share of focus, since there is no
    // focus to relate it to.
    QTest::newRow("no focus against a period with focus")
        << FocusKpi{.breakSeconds = 300, .breakSessions = 1} << prevWeek << 7 << "vs. 7 dias antes"
        << QStringList{"0min", "0 de 7", "0min", "0", "0min", "5min"}
        << QStringList{"vs. 7 dias antes", "vs. 7 dias antes", "vs. 7 dias antes", "vs. 7 dias antes", "vs. 7 dias antes", "1 pausa"}
        << QStringList{"-100", "-100", "-100", "-100", "-100", ""};
    // A previous period at zero gives no delta at all, because growth from zero has no percentage.
    // A one-day period shows the plain "1" instead of "1 de 1", and the empty label leaves the
    // captions blank.
    QTest::newRow("previous period without focus, one day, all time")
        << FocusKpi{.focusSeconds = 1800, .sessions = 1, .activeDays = 1} << FocusKpi{} << 1 << ""
        << QStringList{"30min", "1", "30min", "1", "30min", "0min"}
        << QStringList{"", "", "", "", "", "nenhuma pausa registrada"}
        << QStringList{"", "", "", "", "", ""};
}

void TestHistoryRules::kpiTiles()
{
    QFETCH(FocusKpi, kpi);
    QFETCH(FocusKpi, prev);
    QFETCH(int, days);
    QFETCH(QString, label);
    QFETCH(QStringList, values);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, deltas);
    const QVector<DashKpi> tiles = buildFocusKpis(ruleDashboard(kpi, prev, days), label);
    QCOMPARE(tiles.size(), 6);
    QStringList gotValues, gotCaptions, gotDeltas;
    for (const DashKpi &t : tiles) {
        gotValues << t.formatter(t.value);
        gotCaptions << t.caption;
        // The delta is a fraction, so 0.6667 becomes "67"; an absent one becomes an empty string,
        // which keeps it apart from a real change of "0".
        gotDeltas << (t.delta ? QString::number(std::lround(*t.delta * 100)) : QString());
        QVERIFY(t.higherIsBetter);
    }
    QCOMPARE(gotValues, values);
    QCOMPARE(gotCaptions, captions);
    QCOMPARE(gotDeltas, deltas);
}

void TestHistoryRules::kpiSparklinesNeedThreeBuckets()
{
    FocusKpi k{.focusSeconds = 7200, .sessions = 3, .activeDays = 2};
    FocusDashboard today = ruleDashboard(k, {}, 1);
    // A single day cannot make a line, so even a day with focus gets no sparkline.
    for (const DashKpi &t : buildFocusKpis(today, QStringLiteral("vs. ontem")))
        QVERIFY(t.spark.isEmpty());
    // The series skips 2 March, as a day without focus may have no bucket. The tiles must put a
    // zero in its place, or the points of 1 and 3 March would sit side by side.
    FocusDashboard three = ruleDashboard(k, {}, 3, {{QDate(2025, 3, 1), 3600, 2, 1}, {QDate(2025, 3, 3), 3600, 1, 1}});
    const QVector<DashKpi> tiles = buildFocusKpis(three, {});
    // The units differ between tiles: total focus is drawn in hours, so 3600 s becomes 1.0, while
    // the daily average keeps seconds.
    QCOMPARE(tiles[0].spark, (QVector<double>{1.0, 0.0, 1.0}));
    QCOMPARE(tiles[2].spark, (QVector<double>{3600, 0, 3600}));
    QCOMPARE(tiles[3].spark, (QVector<double>{2, 0, 1}));
    // The average session and the breaks have no sparkline, even with enough buckets.
    QVERIFY(tiles[4].spark.isEmpty());
    QVERIFY(tiles[5].spark.isEmpty());
}

void TestHistoryRules::dayGroupsFollowTheStudyDay()
{
    // Lisbon in winter is UTC+0, three hours ahead of Brasília: 02:30Z is past local
    // midnight on this machine while Brasília is still on the day before, and the
    // Brasília day decides.
    test::ScopedTimeZone zone("Europe/Lisbon");
    // On the Brasília clock these start at 00:10 on 4 March, 23:30 and 21:00 on 3 March, and 00:05
    // on 4 March. The last one is deliberately out of order, to separate grouping by day from
    // comparing neighbouring rows.
    const std::vector<TimerSessionEntry> list{
        ruleSession("a", QDateTime(QDate(2025, 3, 4), QTime(3, 10), Qt::UTC), 1800),
        ruleSession("b", QDateTime(QDate(2025, 3, 4), QTime(2, 30), Qt::UTC), 1800),
        ruleSession("c", QDateTime(QDate(2025, 3, 4), QTime(0, 0), Qt::UTC), 300, QStringLiteral("pausa")),
        ruleSession("d", QDateTime(QDate(2025, 3, 4), QTime(3, 5), Qt::UTC), 600),
    };
    const auto days = groupFocusSessionsByDay(list);
    QCOMPARE(days.size(), size_t(2));
    QCOMPARE(days[0].day, QDate(2025, 3, 4));
    // The rows are indices into the list. Row 3 joins the group opened by row 0 although two rows
    // of another day lie between them.
    QCOMPARE(days[0].rows, (std::vector<int>{0, 3}));
    QCOMPARE(days[1].rows, (std::vector<int>{1, 2}));
    // Unlike the grouping, this looks only at the row before: row 2 shares its day with row 1 and
    // opens nothing, while row 3 opens 4 March a second time because row 2 is from 3 March.
    QVERIFY(focusSessionOpensDay(list, 0));
    QVERIFY(focusSessionOpensDay(list, 1));
    QVERIFY(!focusSessionOpensDay(list, 2));
    QVERIFY(focusSessionOpensDay(list, 3));
    const QDate localToday(2025, 3, 4);
    QCOMPARE(focusTableDayLabel(days[0].day, localToday), QStringLiteral("Hoje"));
    QCOMPARE(focusListDayLabel(days[1].day, localToday), QStringLiteral("Ontem"));
    QCOMPARE(focusListDayLabel(QDate(2025, 3, 5), QDate(2025, 3, 10)), QStringLiteral("qua, 05/03"));
    // The year suffix depends on the year of StudyDay::today(), not on the day passed in: nothing
    // is added while that year is 2025, and "/25" in any other.
    QCOMPARE(focusTableDayLabel(QDate(2025, 3, 3), QDate(2025, 3, 10)), QStringLiteral("seg, 03/03") + (StudyDay::today().year() == 2025 ? QString() : QStringLiteral("/25")));
    // 02:40Z is 23:40 in Brasília, and 45 minutes later is 00:25; the end is shown as a plain
    // time, with no mark for the next day.
    QCOMPARE(histpaint::span(ruleSession("e", QDateTime(QDate(2025, 3, 4), QTime(2, 40), Qt::UTC), 2700), QStringLiteral(" às ")),
             QStringLiteral("23:40 às 00:25"));
}

void TestHistoryRules::dayTotalsAndOrigins()
{
    const QDateTime t(QDate(2025, 3, 3), QTime(12, 0), Qt::UTC);
    const std::vector<TimerSessionEntry> list{ruleSession("a", t, 1800), ruleSession("b", t, 1800),
                                             ruleSession("c", t, 300, QStringLiteral("pausa"))};
    // The break adds to the number of records but not to the focus: 1800 + 1800 s make 1h, out of
    // three rows.
    QCOMPARE(focusDayTotals(list, {0, 1, 2}), QStringLiteral("1h de foco · 3 registros"));
    // A day with only a break still gets a total, with zero focus and the singular "registro".
    QCOMPARE(focusDayTotals(list, {2}), QStringLiteral("0min de foco · 1 registro"));
    QCOMPARE(focusSessionOrigin(QStringLiteral("web")), QStringLiteral("Web"));
    QCOMPARE(focusSessionOrigin(QStringLiteral("ext")), QStringLiteral("Extensão"));
    QCOMPARE(focusSessionOrigin(QStringLiteral("app")), QStringLiteral("App"));
    // A session with no recorded origin counts as one made in the app.
    QCOMPARE(focusSessionOrigin(std::nullopt), QStringLiteral("App"));
}

void TestHistoryRules::durationFormatters_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("study");  // formatStudyDuration: KPIs and the table
    QTest::addColumn<QString>("compact"); // the phone list's pill
    QTest::addColumn<QString>("spaced");  // the details sheet
    // The one row where the formatters disagree on the amount: the study format shows 1min for 59
    // s, while the other two receive 59 / 60 = 0 whole minutes.
    QTest::newRow("59 s") << 59 << "1min" << "0min" << "0min";
    QTest::newRow("45 min") << 2700 << "45min" << "45min" << "45min";
    QTest::newRow("1 h") << 3600 << "1h" << "1h" << "1h";
    // Shows the three styles apart: the study format pads the minutes to two digits and drops
    // their unit, the other two leave the 5 unpadded.
    QTest::newRow("1 h 5") << 3900 << "1h05" << "1h5m" << "1h 5min";
    QTest::newRow("1 h 30") << 5400 << "1h30" << "1h30m" << "1h 30min";
}

void TestHistoryRules::durationFormatters()
{
    QFETCH(int, seconds);
    QFETCH(QString, study);
    QFETCH(QString, compact);
    QFETCH(QString, spaced);
    QCOMPARE(formatStudyDuration(seconds), study);
    // This formatter and the one below take minutes, so the seconds are cut by the integer
    // division before they are called: 3900 becomes 65.
    QCOMPARE(histpaint::compactMinutes(seconds / 60), compact);
    QCOMPARE(SessionDetailsSheet::formatDuration(seconds / 60), spaced);
}

void TestHistoryRules::calendarNames()
{
    QCOMPARE(ptcal::weekdayShort(Qt::Sunday), QStringLiteral("dom"));
    QCOMPARE(ptcal::weekdayShort(Qt::Saturday, ptcal::Abbrev::withPeriod), QStringLiteral("sáb."));
    QCOMPARE(ptcal::weekdayLong(Qt::Wednesday), QStringLiteral("quarta-feira"));
    QCOMPARE(ptcal::monthShort(3), QStringLiteral("mar"));
    // "maio" is written whole, and so takes no period even in the style that adds one.
    QCOMPARE(ptcal::monthShort(5, ptcal::Abbrev::withPeriod), QStringLiteral("maio"));
    // Month numbers out of range are held to the nearest end instead of failing: 13 gives
    // December, and 0 below gives January.
    QCOMPARE(ptcal::monthShort(13, ptcal::Abbrev::withPeriod), QStringLiteral("dez."));
    QCOMPARE(ptcal::monthLong(0), QStringLiteral("janeiro"));
}

void TestHistoryRules::subtitles()
{
    FocusDashboard d = ruleDashboard({}, {}, 90);
    d.range.grain = FocusGrain::week;
    // The years come from the real clock because the subtitle adds a year only to a date outside
    // the current one. Run in 2026, this expects "05/12/25 a 04/03"; fixed dates would stop
    // matching as years pass.
    d.range.from = QDate(QDate::currentDate().year() - 1, 12, 5);
    d.range.to = QDate(QDate::currentDate().year(), 3, 4);
    QCOMPARE(focusChartSubtitle(d), QStringLiteral("por semana · 05/12/%1 a 04/03").arg((QDate::currentDate().year() - 1) % 100, 2, 10, QLatin1Char('0')));
    // The day count is the number of heatmap entries, two here, and is independent of the
    // dashboard's own range.
    d.heatmap = {{QDate(2025, 1, 1), 60}, {QDate(2025, 1, 2), 60}};
    d.records.currentStreak = 3;
    QCOMPARE(focusConsistencySubtitle(d, false), QStringLiteral("2 dias com foco nos últimos 12 meses · 3 seguidos agora"));
    // The short form leaves out the streak, although it is still 3.
    QCOMPARE(focusConsistencySubtitle(d, true), QStringLiteral("2 dias com foco em 12 meses"));
    QCOMPARE(focusSessionsTitle(42), QStringLiteral("Sessões (42)"));
    QCOMPARE(focusSessionsTitle(std::nullopt), QStringLiteral("Sessões"));
    QCOMPARE(SessionDetailsSheet::modeText(ruleSession("p", QDateTime(), 1500), true), QStringLiteral("Cronômetro"));
}

void TestHistoryRules::listItemTagsWrap_data()
{
    QTest::addColumn<int>("tags");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("chips");
    QTest::addColumn<bool>("more");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("one tag") << 1 << 390 << 1 << false << false;
    QTest::newRow("four fit a phone row") << 4 << 390 << 4 << false << false;
    // Four chips are the most a row shows; further tags are summed up in one extra chip, so five
    // tags leave "+1".
    QTest::newRow("five: four chips and +1") << 5 << 390 << 4 << true << false;
    // Lack of width moves chips to another line and never lowers their number: at 200 there are
    // still four plus the extra one.
    QTest::newRow("narrow row wraps, nothing dropped") << 5 << 200 << 4 << true << true;
}

void TestHistoryRules::listItemTagsWrap()
{
    QFETCH(int, tags);
    QFETCH(int, width);
    QFETCH(int, chips);
    QFETCH(bool, more);
    QFETCH(bool, wraps);
    TimerSessionEntry e = ruleSession(QStringLiteral("s"), QDateTime(QDate(2025, 3, 3), QTime(9, 0)), 1500);
    for (int i = 0; i < tags; ++i)
        e.tags << QStringLiteral("tag%1").arg(i);
    SessionListItem item(e, {});
    const SessionListItem::TagPlacement placed = item.tagPlacement(width);
    QCOMPARE(placed.chips.size(), chips);
    // A null rectangle is how the placement says that there is no "+N" chip.
    QCOMPARE(!placed.more.isNull(), more);
    QList<QRectF> all = placed.chips;
    if (more)
        all << placed.more;
    qreal bottom = 0;
    for (const QRectF &r : all) {
        QVERIFY2(r.left() >= 0 && r.right() <= width, qPrintable(QString::number(r.right())));
        bottom = std::max(bottom, r.bottom());
    }
    // The height ends at the lowest chip, with no padding below it.
    QCOMPARE(placed.height, bottom);
    // The first line starts at 0, so a last chip with a positive top means that a second line was
    // begun. The "+N" chip is last when present, so it is the one tested.
    QCOMPARE(all.last().top() > 0, wraps);
    // The row grows by the extra lines.
    SessionListItem oneTag(ruleSession(QStringLiteral("t"), e.startedAt, 1500), {});
    TimerSessionEntry single = e;
    single.tags = {QStringLiteral("a")};
    // The item was built without tags, so this also takes the height through setEntry(): the new
    // entry must be the one measured, giving the one-line reference.
    oneTag.setEntry(single, {});
    // Both rows are measured at the same width, so only the tag lines can differ: five tags at 390
    // keep the one-tag height, and at 200 they exceed it.
    QCOMPARE(item.heightForWidth(width) > oneTag.heightForWidth(width), wraps);
}

KELVRA_TEST_CLASS(TestHistoryRules)

#include "tst_history_rules.moc"
