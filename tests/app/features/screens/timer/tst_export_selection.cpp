// The export period choice: each period's range of whole Brasília study days, and what a selection
// derives from it (day count, label, file-name suffix, chart and title, glyph), for the
// calendar periods and for custom ranges around a fixed "today".

#include "core/models/export_selection.h"
#include "core/models/history_stats.h"
#include "core/utils/study_day.h"
#include "support/multi_test.h"
#include "support/scoped_time_zone.h"

#include <QTest>

using namespace kelvra;

namespace {
// Both days are inclusive here, while the end of a range is exclusive, so one day is added to the
// last. customDays(16 Dec, 16 Dec) gives a range from 16 to 17 December, which counts as one day.
// Pass the last day itself, not the day after it.
ExportSelection customDays(const QDate &first, const QDate &last)
{
    return ExportSelection(ExportPeriod::custom, ExportDateRange::ofDays(first, last.addDays(1)));
}
} // namespace

// The slots come in pairs: Qt Test runs the _data slot first, then calls the slot of the same name
// once per row of the table it filled. A renamed slot must keep its partner's name plus _data, or
// it runs without its rows. Since the Q_OBJECT class sits in a .cpp file, moc's output is included
// at the end; without it the meta-object would be missing at link time.
class TestExportSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void calendarRanges_data();
    void calendarRanges();
    void derivedValues_data();
    void derivedValues();
    void daylightSavingDays_data();
    void daylightSavingDays();
    void minutesText_data();
    void minutesText();
};

// Each row gives a "today", a period and the range expected from them. afterLast is exclusive, so
// days is the distance from first to afterLast: 14 to 21 December is 7.
void TestExportSelection::calendarRanges_data()
{
    QTest::addColumn<QDate>("today");
    // The period travels as an int and the test casts it back. Qt Test checks every value against
    // the type of its column, so the rows need the int(...) cast.
    QTest::addColumn<int>("period");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("afterLast");
    QTest::addColumn<int>("days");
    QTest::newRow("today") << QDate(2026, 12, 16) << int(ExportPeriod::today) << QDate(2026, 12, 16)
                           << QDate(2026, 12, 17) << 1;
    // 20 December 2026 is a Sunday, the last day of a week that starts on Monday, so the range
    // begins on the 14th.
    QTest::newRow("week on a Sunday starts six days back") << QDate(2026, 12, 20) << int(ExportPeriod::thisWeek)
                                                           << QDate(2026, 12, 14) << QDate(2026, 12, 21) << 7;
    // The range covers the whole week, days still to come included: on Monday the 14th it already
    // ends at the start of the 21st.
    QTest::newRow("week on a Monday starts today") << QDate(2026, 12, 14) << int(ExportPeriod::thisWeek)
                                                   << QDate(2026, 12, 14) << QDate(2026, 12, 21) << 7;
    // 1 January 2027 is a Friday. Its week keeps the Monday of the old year, 28 December, and is
    // not cut at the year's edge.
    QTest::newRow("week across the new year") << QDate(2027, 1, 1) << int(ExportPeriod::thisWeek) << QDate(2026, 12, 28)
                                              << QDate(2027, 1, 4) << 7;
    QTest::newRow("December ends on 1 January") << QDate(2026, 12, 1) << int(ExportPeriod::thisMonth)
                                                << QDate(2026, 12, 1) << QDate(2027, 1, 1) << 31;
    // Asked on the leap day itself, the month must still end on 1 March and count 29 days.
    QTest::newRow("leap February") << QDate(2028, 2, 29) << int(ExportPeriod::thisMonth) << QDate(2028, 2, 1)
                                   << QDate(2028, 3, 1) << 29;
    QTest::newRow("year on 31 December") << QDate(2026, 12, 31) << int(ExportPeriod::thisYear) << QDate(2026, 1, 1)
                                         << QDate(2027, 1, 1) << 365;
    QTest::newRow("leap year") << QDate(2028, 6, 1) << int(ExportPeriod::thisYear) << QDate(2028, 1, 1)
                               << QDate(2029, 1, 1) << 366;
    // A custom selection that was given no range falls back to the single day "today" instead of
    // an empty range.
    QTest::newRow("custom without a range is today") << QDate(2026, 12, 16) << int(ExportPeriod::custom)
                                                     << QDate(2026, 12, 16) << QDate(2026, 12, 17) << 1;
}

// Checks both bounds as instants, not as dates, so a range that starts at the right day but the
// wrong hour fails too.
void TestExportSelection::calendarRanges()
{
    QFETCH(QDate, today);
    QFETCH(int, period);
    QFETCH(QDate, first);
    QFETCH(QDate, afterLast);
    QFETCH(int, days);
    // The braces matter: with parentheses this line would declare a function that takes a
    // parameter named period, not an object.
    const ExportSelection selection{ExportPeriod(period)};
    const ExportDateRange range = selection.effectiveRange(today);
    QCOMPARE(range.start, StudyDay::startOf(first));
    QCOMPARE(range.end, StudyDay::startOf(afterLast));
    // The day count also needs today, because a calendar period has no bounds until it is applied
    // to a day.
    QCOMPARE(selection.daysInRange(today), days);
}

// The rows pin the limits between the charts: 1 day is hourly, 2 to 7 days are daily bars, 60 days
// a trend line and 61 days monthly bars. Labels depend on where the range lies relative to today,
// while the title of a custom range follows its length.
void TestExportSelection::derivedValues_data()
{
    QTest::addColumn<ExportSelection>("selection");
    // Qt Test stores a string literal in a row as a QString, so the text columns are QString and
    // the rows need no conversion.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<ExportChartType>("chart");
    QTest::addColumn<QString>("title");
    // The values in this column carry the u suffix because a plain 0xE178 is an int and would not
    // match the column's type.
    QTest::addColumn<uint>("icon");
    // "Today" is Wednesday 16 December 2026.
    const QDate today(2026, 12, 16);
    QTest::newRow("today") << ExportSelection(ExportPeriod::today) << "Hoje" << "today" << ExportChartType::hourly
                           << "Atividade por Hora" << 0xE178u;
    QTest::newRow("week titles its bars the last 7 days")
        << ExportSelection(ExportPeriod::thisWeek) << "Esta Semana" << "thisWeek" << ExportChartType::dailyBars
        << "Últimos 7 Dias" << 0xE2B9u;
    QTest::newRow("month") << ExportSelection(ExportPeriod::thisMonth) << "Este Mês" << "thisMonth"
                           << ExportChartType::lineTrend << "Evolução do Mês" << 0xE2BDu;
    QTest::newRow("year") << ExportSelection(ExportPeriod::thisYear) << "Este Ano" << "thisYear"
                          << ExportChartType::monthlyBars << "Minutos por Mês" << 0xE373u;
    // The two derived texts stay general, with no dates in the suffix, but the chart follows the
    // fallback to today: one day, so hourly.
    QTest::newRow("custom without a range") << ExportSelection(ExportPeriod::custom) << "Personalizado" << "custom"
                                            << ExportChartType::hourly << "Atividade por Hora" << 0xE162u;
    // The suffix is built from the range's bounds, so it shows the exclusive end: the 15th alone
    // reads 20261215_20261216.
    QTest::newRow("yesterday alone") << customDays(today.addDays(-1), today.addDays(-1)) << "Ontem"
                                     << "custom_20261215_20261216" << ExportChartType::hourly << "Atividade por Hora"
                                     << 0xE162u;
    // The range covers 9 to 15 December. It ends yesterday, which is what earns the relative
    // label. The label and the chart title differ in the capital of "Dias", so they are separate
    // texts.
    QTest::newRow("seven days before today") << customDays(today.addDays(-7), today.addDays(-1)) << "Últimos 7 dias"
                                             << "custom_20261209_20261216" << ExportChartType::dailyBars
                                             << "Últimos 7 Dias" << 0xE162u;
    // Also seven days, 10 to 16 December, but the last one is today, so the label names the dates.
    // The title still says the last 7 days, since it looks at the length alone.
    QTest::newRow("seven days up to today take the dates")
        << customDays(today.addDays(-6), today) << "10/12/26 – 16/12/26" << "custom_20261210_20261217"
        << ExportChartType::dailyBars << "Últimos 7 Dias" << 0xE162u;
    QTest::newRow("seven days weeks ago") << customDays(QDate(2026, 11, 1), QDate(2026, 11, 7)) << "01/11/26 – 07/11/26"
                                          << "custom_20261101_20261108" << ExportChartType::dailyBars
                                          << "Últimos 7 Dias" << 0xE162u;
    // One day long like yesterday's row, so the label must check which day it is and not only the
    // count.
    QTest::newRow("today alone is not yesterday") << customDays(today, today) << "16/12/26 – 16/12/26"
                                                  << "custom_20261216_20261217" << ExportChartType::hourly
                                                  << "Atividade por Hora" << 0xE162u;
    QTest::newRow("five days") << customDays(QDate(2026, 12, 1), QDate(2026, 12, 5)) << "01/12/26 – 05/12/26"
                               << "custom_20261201_20261206" << ExportChartType::dailyBars << "Atividade por Dia"
                               << 0xE162u;
    // 14 and 15 December: the relative label inserts the number of days, while the title reserves
    // its own wording for exactly seven.
    QTest::newRow("two days ending yesterday") << customDays(today.addDays(-2), today.addDays(-1)) << "Últimos 2 dias"
                                               << "custom_20261214_20261216" << ExportChartType::dailyBars
                                               << "Atividade por Dia" << 0xE162u;
    // 30 days of September and 30 of October make 60, the longest custom range here that still
    // gets a trend line.
    QTest::newRow("60 days trend") << customDays(QDate(2026, 9, 1), QDate(2026, 10, 30)) << "01/09/26 – 30/10/26"
                                   << "custom_20260901_20261031" << ExportChartType::lineTrend
                                   << "Evolução do Período" << 0xE162u;
    // One day more than the row above, with 31 October included, and the chart changes to months.
    QTest::newRow("61 days by month") << customDays(QDate(2026, 9, 1), QDate(2026, 10, 31)) << "01/09/26 – 31/10/26"
                                      << "custom_20260901_20261101" << ExportChartType::monthlyBars
                                      << "Minutos por Mês" << 0xE162u;
}

// The suffix and the icon take no today: they come from the selection alone and stay the same
// whatever day it is.
void TestExportSelection::derivedValues()
{
    QFETCH(ExportSelection, selection);
    QFETCH(QString, label);
    QFETCH(QString, suffix);
    QFETCH(ExportChartType, chart);
    QFETCH(QString, title);
    QFETCH(uint, icon);
    // Must be the same day as in derivedValues_data, where rows are built relative to it; "Ontem"
    // fits only while both say 16 December.
    const QDate today(2026, 12, 16);
    QCOMPARE(selection.label(today), label);
    QCOMPARE(selection.filenameSuffix(), suffix);
    QCOMPARE(selection.chartType(today), chart);
    QCOMPARE(selection.chartTitle(today), title);
    QCOMPARE(uint(selection.icon()), icon);
}

// Each row sets the machine's zone, a today and the range expected in study days. The chart column
// is there because it depends on the day count, so a day lost to a clock change would show in
// both.
void TestExportSelection::daylightSavingDays_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<ExportSelection>("selection");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("afterLast");
    QTest::addColumn<int>("days");
    QTest::addColumn<ExportChartType>("chart");
    // Custom rows name their days by first and afterLast. The machine's zone plays no part:
    // every bound is a Brasília midnight, even where the machine's own clock skips or
    // repeats an hour that day (São Paulo, 4 November 2018, went from 23:59:59 to 01:00;
    // Berlin's 30 March 2025 had 23 hours, 27 October 2024 had 25).
    QTest::newRow("the month of a skipped midnight") << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 15)
                                                     << ExportSelection(ExportPeriod::thisMonth) << QDate(2018, 11, 1)
                                                     << QDate(2018, 12, 1) << 30 << ExportChartType::lineTrend;
    // 4 November 2018 is a Sunday, so its week starts on 29 October. In the machine's zone that
    // week has 167 hours, and dividing by 24 would give only 6 whole days.
    QTest::newRow("a week holding it") << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 4)
                                       << ExportSelection(ExportPeriod::thisWeek) << QDate(2018, 10, 29) << QDate(2018, 11, 5)
                                       << 7 << ExportChartType::dailyBars;
    QTest::newRow("that day as today starts at 01:00") << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 4)
                                                       << ExportSelection(ExportPeriod::today) << QDate(2018, 11, 4)
                                                       << QDate(2018, 11, 5) << 1 << ExportChartType::hourly;
    // Today is the 10th, so the bare custom selection would resolve to the wrong day; the test
    // replaces it with the 4th.
    QTest::newRow("that day chosen alone") << QByteArray("America/Sao_Paulo") << QDate(2018, 11, 10)
                                           << ExportSelection(ExportPeriod::custom) << QDate(2018, 11, 4)
                                           << QDate(2018, 11, 5) << 1 << ExportChartType::hourly;
    // Berlin's March 2025 has 743 hours, which would truncate to 30 days if local hours were
    // counted.
    QTest::newRow("a month with a short day") << QByteArray("Europe/Berlin") << QDate(2025, 3, 31)
                                              << ExportSelection(ExportPeriod::thisMonth) << QDate(2025, 3, 1)
                                              << QDate(2025, 4, 1) << 31 << ExportChartType::lineTrend;
    QTest::newRow("the long day alone") << QByteArray("Europe/Berlin") << QDate(2024, 10, 30)
                                        << ExportSelection(ExportPeriod::custom) << QDate(2024, 10, 27)
                                        << QDate(2024, 10, 28) << 1 << ExportChartType::hourly;
    // The days are 26 March to 1 April, ending the day before today, with the 23-hour day on the
    // 30th among them.
    QTest::newRow("seven days over the short one") << QByteArray("Europe/Berlin") << QDate(2025, 4, 2)
                                                   << ExportSelection(ExportPeriod::custom) << QDate(2025, 3, 26)
                                                   << QDate(2025, 4, 2) << 7 << ExportChartType::dailyBars;
    QTest::newRow("a UTC machine's week") << QByteArray("UTC") << QDate(2026, 12, 20)
                                          << ExportSelection(ExportPeriod::thisWeek) << QDate(2026, 12, 14)
                                          << QDate(2026, 12, 21) << 7 << ExportChartType::dailyBars;
    // Rio Branco is two hours behind Brasília, so this range starts there at 22:00 on the evening
    // of the 15th, yet must still be called the 16th.
    QTest::newRow("Rio Branco's today") << QByteArray("America/Rio_Branco") << QDate(2026, 12, 16)
                                        << ExportSelection(ExportPeriod::today) << QDate(2026, 12, 16)
                                        << QDate(2026, 12, 17) << 1 << ExportChartType::hourly;
    // Tokyo is twelve hours ahead, so the month begins there at noon.
    QTest::newRow("Tokyo's month") << QByteArray("Asia/Tokyo") << QDate(2026, 12, 31)
                                   << ExportSelection(ExportPeriod::thisMonth) << QDate(2026, 12, 1)
                                   << QDate(2027, 1, 1) << 31 << ExportChartType::lineTrend;
}

void TestExportSelection::daylightSavingDays()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, today);
    // QFETCH makes a local copy, so replacing the selection below leaves the table's row
    // untouched.
    QFETCH(ExportSelection, selection);
    QFETCH(QDate, first);
    QFETCH(QDate, afterLast);
    QFETCH(int, days);
    QFETCH(ExportChartType, chart);
    // Must come before any range is built and needs a name: an unnamed temporary would be
    // destroyed at the end of this line, and the checks would run in the machine's real zone.
    const test::ScopedTimeZone inZone(zone.constData());
    // A custom row's range is made here, in the zone: its bounds are instants.
    if (selection.period() == ExportPeriod::custom)
        selection = customDays(first, afterLast.addDays(-1));
    const ExportDateRange range = selection.effectiveRange(today);
    // Checked first, since two invalid QDateTime values can compare equal and the next comparison
    // would then prove nothing.
    QVERIFY(range.start.isValid());
    QCOMPARE(range.start, StudyDay::startOf(first));
    // Turns the instant back into a study date and time, so startOf is not only compared with
    // itself.
    QCOMPARE(StudyDay::dateOf(range.start), first);
    QCOMPARE(StudyDay::timeOf(range.start), QTime(0, 0));
    QCOMPARE(range.end, StudyDay::startOf(afterLast));
    // lastDay is inclusive, one day before the exclusive end.
    QCOMPARE(range.lastDay(), afterLast.addDays(-1));
    QCOMPARE(selection.daysInRange(today), days);
    QCOMPARE(selection.chartType(today), chart);
}

// A part that is zero is left out, so 60 gives "1h" without minutes, but 0 still has to print
// "0min" and not an empty text.
void TestExportSelection::minutesText_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << "0min";
    QTest::newRow("59") << 59 << "59min";
    QTest::newRow("60") << 60 << "1h";
    QTest::newRow("75") << 75 << "1h 15min";
    // Hours are not turned into days: 23430 = 390 × 60 + 30.
    QTest::newRow("large") << 23430 << "390h 30min";
}

void TestExportSelection::minutesText()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    HistoryStats stats;
    stats.totalMinutes = minutes;
    QCOMPARE(stats.totalTimeFormatted(), text);
}

KELVRA_TEST_CLASS(TestExportSelection)
#include "tst_export_selection.moc"
