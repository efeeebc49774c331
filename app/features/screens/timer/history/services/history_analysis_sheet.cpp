// "Analises": six aggregate tables side by side (by day, activity, hour, month, weekday
// and tag), each with its title in row 1, headers in row 2 and data from row 3. Session
// counts, months, weekdays and tags are counted here from the sessions, in whole minutes
// per session on the local day, hour, month and weekday of its start.

#include "features/screens/timer/history/services/history_export_figures.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/history/services/history_workbook_sheets.h"
#include "features/screens/timer/history/services/history_workbook_texts.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace kelvra::history_workbook {

namespace {
using documents::XlsxInteger;
using documents::XlsxWorksheet;

// Counted from 0, as rows and columns are in this code, so it is row 3 in the spreadsheet.
// analysisRange writes that 3 as literal text, so both must change together or the charts read the
// wrong cells.
constexpr int kAnalysisFirstRow = 2; // row 3
// Each table keeps one blank column after it: the daily one fills 0 to 3 and the next starts at 5.
// The chart plans and the width list repeat these positions as plain numbers, so moving a table
// means changing them there too.
constexpr int kDailyColumn = 0;     // A
constexpr int kActivityColumn = 5;  // F
constexpr int kHourlyColumn = 11;   // L
constexpr int kMonthlyColumn = 15;  // P
constexpr int kWeekdayColumn = 20;  // U
constexpr int kTagsColumn = 24;     // Y

// The spreadsheet row of a table's last data row.
int analysisLastRow(qsizetype rows)
{
    // Adding the 0-based first row to the count gives a row number counted from 1: three rows fill
    // indexes 2 to 4, and 3 + 2 = 5 is the spreadsheet row of the last. No rows gives 2, the
    // header row, which the charts sheet takes as nothing to draw.
    return int(rows) + kAnalysisFirstRow;
}

// A fraction for the percent style, not a number out of 100: 30 of 120 minutes gives 0.25. A total
// of zero gives 0 instead of a division by zero.
double analysisRatio(int minutes, int total)
{
    return total == 0 ? 0.0 : double(minutes) / double(total);
}

// Fills the two rows above the data. The title spans as many columns as there are headers, so a
// table's header list also sets its width.
void analysisFrame(WorkbookWriter &out, XlsxWorksheet &sheet, int column, const QString &title, const QStringList &headers)
{
    out.tableTitle(sheet, 0, column, title, int(headers.size()));
    out.headerRow(sheet, 1, column, headers);
}

// The rows and minutes come from dailyMinutes; only the session counts are made here. A day
// without sessions shows 0, and a session on a day that dailyMinutes lacks appears nowhere in this
// table.
int writeDaily(WorkbookWriter &out, XlsxWorksheet &sheet, const ExportData &data)
{
    analysisFrame(out, sheet, kDailyColumn, QStringLiteral("Por dia"),
                  {QStringLiteral("Data"), QStringLiteral("Minutos"), QStringLiteral("Horas"), QStringLiteral("Sessoes")});
    QHash<QDate, int> sessionsByDay;
    for (const TimerSessionEntry &s : data.sessions)
        ++sessionsByDay[StudyDay::dateOf(s.startedAt)];
    int i = 0;
    for (auto it = data.dailyMinutes.cbegin(); it != data.dailyMinutes.cend(); ++it, ++i) {
        const int row = kAnalysisFirstRow + i;
        out.cell(sheet, row, kDailyColumn, it.key(), Style::date);
        out.cell(sheet, row, kDailyColumn + 1, XlsxInteger{it.value()}, alternate(Style::number, i));
        out.cell(sheet, row, kDailyColumn + 2, it.value() / 60.0, alternate(Style::decimal, i));
        out.cell(sheet, row, kDailyColumn + 3, XlsxInteger{sessionsByDay.value(it.key())}, alternate(Style::body, i));
    }
    return analysisLastRow(data.dailyMinutes.size());
}

// Minutes come from the stats and session counts from the session list, joined by the raw activity
// key. The label is looked up only when the cell is written, so two keys with the same label keep
// separate rows.
int writeActivity(WorkbookWriter &out, XlsxWorksheet &sheet, const ExportData &data)
{
    analysisFrame(out, sheet, kActivityColumn, QStringLiteral("Por atividade"),
                  {QStringLiteral("Atividade"), QStringLiteral("Minutos"), QStringLiteral("Horas"), QStringLiteral("%"),
                   QStringLiteral("Sessoes")});
    QHash<QString, int> counts;
    for (const TimerSessionEntry &s : data.sessions)
        ++counts[s.activityType];
    QList<std::pair<QString, int>> rows = data.stats.byActivity;
    if (rows.isEmpty()) {
        out.emptyRow(sheet, kAnalysisFirstRow, kActivityColumn, 5, QStringLiteral("Sem atividades no periodo."));
        // The message occupies row 3, yet the result is 2, as for a table without rows, so no
        // chart is drawn over the message.
        return 2;
    }
    // Largest first. The stable sort leaves activities with equal minutes in the order the stats
    // gave them, and it works on a copy, so the export's data stays as it was.
    std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    for (int i = 0; i < int(rows.size()); ++i) {
        const int row = kAnalysisFirstRow + i;
        const auto &[key, minutes] = rows[i];
        out.cell(sheet, row, kActivityColumn, activityLabel(key), alternate(Style::body, i));
        out.cell(sheet, row, kActivityColumn + 1, XlsxInteger{minutes}, alternate(Style::number, i));
        out.cell(sheet, row, kActivityColumn + 2, minutes / 60.0, alternate(Style::decimal, i));
        out.cell(sheet, row, kActivityColumn + 3, analysisRatio(minutes, data.stats.totalMinutes), alternate(Style::percent, i));
        out.cell(sheet, row, kActivityColumn + 4, XlsxInteger{counts.value(key)}, alternate(Style::number, i));
    }
    return analysisLastRow(rows.size());
}

// Minutes come from minutesByHour, while a session is counted once, in the hour it started: one
// that starts at 13:40 adds to the count of 13h only.
int writeHourly(WorkbookWriter &out, XlsxWorksheet &sheet, const ExportData &data)
{
    analysisFrame(out, sheet, kHourlyColumn, QStringLiteral("Por hora"),
                  {QStringLiteral("Hora"), QStringLiteral("Minutos"), QStringLiteral("Sessoes")});
    std::array<int, 24> counts{};
    for (const TimerSessionEntry &s : data.sessions)
        ++counts[size_t(StudyDay::timeOf(s.startedAt).hour())];
    int i = 0;
    for (auto it = data.minutesByHour.cbegin(); it != data.minutesByHour.cend(); ++it, ++i) {
        const int row = kAnalysisFirstRow + i;
        const int hour = it.key();
        // Padded to two digits, so 7 becomes "07h".
        out.cell(sheet, row, kHourlyColumn, QStringLiteral("%1h").arg(hour, 2, 10, QLatin1Char('0')), alternate(Style::body, i));
        out.cell(sheet, row, kHourlyColumn + 1, XlsxInteger{it.value()}, alternate(Style::number, i));
        // The keys come from the data, so an hour outside 0 to 23 shows 0 sessions instead of
        // reading past the array.
        out.cell(sheet, row, kHourlyColumn + 2, XlsxInteger{hour >= 0 && hour < 24 ? counts[size_t(hour)] : 0},
                 alternate(Style::number, i));
    }
    return analysisLastRow(data.minutesByHour.size());
}

// Both figures are summed from the sessions here, not taken from the daily minutes. Adding whole
// minutes session by session can give a slightly different sum from a total that was rounded once.
int writeMonthly(WorkbookWriter &out, XlsxWorksheet &sheet, const ExportData &data, const QDate &today)
{
    analysisFrame(out, sheet, kMonthlyColumn, QStringLiteral("Por mes"),
                  {QStringLiteral("Mes"), QStringLiteral("Minutos"), QStringLiteral("Horas"), QStringLiteral("Sessoes")});
    const ExportDateRange range = data.selection.effectiveRange(today);
    QMap<QDate, std::pair<int, int>> months; // minutes, sessions
    const QDate lastMonth(range.lastDay().year(), range.lastDay().month(), 1);
    // Every month the range touches gets a zero entry first, so a month without focus still has a
    // row. Stepping from the 1st keeps each key on a first day: a range from mid November to early
    // January gives November, December and January.
    for (QDate m(range.firstDay().year(), range.firstDay().month(), 1); m <= lastMonth; m = m.addMonths(1))
        months.insert(m, {0, 0});
    for (const TimerSessionEntry &s : data.sessions) {
        const QDate day = StudyDay::dateOf(s.startedAt);
        // The key must be the first of the month to meet the entries made above. A session from a
        // month outside the range would add a new entry, starting at zero, and the map's order
        // would still put it in its calendar place.
        auto &entry = months[QDate(day.year(), day.month(), 1)];
        entry.first += history_figures::sessionMinutes(s);
        ++entry.second;
    }
    int i = 0;
    for (auto it = months.cbegin(); it != months.cend(); ++it, ++i) {
        const int row = kAnalysisFirstRow + i;
        const auto [minutes, sessions] = it.value();
        out.cell(sheet, row, kMonthlyColumn, monthLabel(it.key()), alternate(Style::body, i));
        out.cell(sheet, row, kMonthlyColumn + 1, XlsxInteger{minutes}, alternate(Style::number, i));
        out.cell(sheet, row, kMonthlyColumn + 2, minutes / 60.0, alternate(Style::decimal, i));
        out.cell(sheet, row, kMonthlyColumn + 3, XlsxInteger{sessions}, alternate(Style::number, i));
    }
    return analysisLastRow(months.size());
}

int writeWeekday(WorkbookWriter &out, XlsxWorksheet &sheet, const ExportData &data)
{
    analysisFrame(out, sheet, kWeekdayColumn, QStringLiteral("Por dia da semana"),
                  {QStringLiteral("Dia"), QStringLiteral("Minutos"), QStringLiteral("Sessoes")});
    std::array<std::pair<int, int>, 7> days{}; // Monday first: minutes, sessions
    for (const TimerSessionEntry &s : data.sessions) {
        // Qt numbers the weekdays from 1 for Monday to 7 for Sunday, so one less is the array
        // index; the rows below add the 1 back for the name.
        auto &day = days[size_t(StudyDay::dateOf(s.startedAt).dayOfWeek() - 1)];
        day.first += history_figures::sessionMinutes(s);
        ++day.second;
    }
    for (int i = 0; i < 7; ++i) {
        const int row = kAnalysisFirstRow + i;
        out.cell(sheet, row, kWeekdayColumn, weekdayName(i + 1), alternate(Style::body, i));
        out.cell(sheet, row, kWeekdayColumn + 1, XlsxInteger{days[size_t(i)].first}, alternate(Style::number, i));
        out.cell(sheet, row, kWeekdayColumn + 2, XlsxInteger{days[size_t(i)].second}, alternate(Style::number, i));
    }
    // The table has seven rows whatever the sessions are, so this is always 9 and the weekday
    // chart always has cells to read.
    return analysisLastRow(7);
}

// A session gives its full minutes to each of its tags: 50 minutes under two tags count as 50 for
// both. The percentages are shares of the total focus time, so together they can pass 100%, or
// stay below it when sessions have no tags.
int writeTags(WorkbookWriter &out, XlsxWorksheet &sheet, const ExportData &data)
{
    analysisFrame(out, sheet, kTagsColumn, QStringLiteral("Tags"),
                  {QStringLiteral("Tag"), QStringLiteral("Minutos"), QStringLiteral("%")});
    QList<std::pair<QString, int>> tags;
    // Position of each tag in the list, which spares a search for every tag. It holds only while
    // the list is just appended to; the sort below makes it stale, and nothing reads it after
    // that.
    QHash<QString, qsizetype> index;
    for (const TimerSessionEntry &s : data.sessions) {
        const int minutes = history_figures::sessionMinutes(s);
        for (const QString &tag : s.tags) {
            const auto it = index.constFind(tag);
            if (it == index.cend()) {
                index.insert(tag, tags.size());
                tags.append({tag, minutes});
            } else {
                tags[*it].second += minutes;
            }
        }
    }
    if (tags.isEmpty()) {
        out.emptyRow(sheet, kAnalysisFirstRow, kTagsColumn, 3, QStringLiteral("Sem tags no periodo."));
        return 2;
    }
    // Tags with equal minutes stay in the order in which the sessions first named them.
    std::stable_sort(tags.begin(), tags.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    for (int i = 0; i < int(tags.size()); ++i) {
        const int row = kAnalysisFirstRow + i;
        out.cell(sheet, row, kTagsColumn, tags[i].first, alternate(Style::body, i));
        out.cell(sheet, row, kTagsColumn + 1, XlsxInteger{tags[i].second}, alternate(Style::number, i));
        out.cell(sheet, row, kTagsColumn + 2, analysisRatio(tags[i].second, data.stats.totalMinutes), alternate(Style::percent, i));
    }
    return analysisLastRow(tags.size());
}
} // namespace

// An absolute reference to one column of a table, from its first data row to lastRow: column 5
// with last row 8 gives $F$3:$F$8 after the sheet name. It means something only for a lastRow of 3
// or more.
QString analysisRange(int column, int lastRow)
{
    const QString c = columnName(column);
    return QStringLiteral("%1!$%2$3:$%2$%3").arg(kAnalysisSheet, c).arg(lastRow);
}

// Writes the six tables and returns the last spreadsheet row of each. The charts sheet builds its
// references from these numbers, so this has to run before it.
AnalysisRanges buildAnalysisSheet(WorkbookWriter &out, XlsxWorksheet &sheet, const ExportData &data, const QDate &today)
{
    // Pairs of column and width. The blank columns between the tables (4, 10, 14, 19 and 23) are
    // not listed.
    out.setWidths(sheet, {{0, 13},  {1, 11},  {2, 11},  {3, 10},  {5, 22},  {6, 11},  {7, 11},  {8, 11},
                          {9, 10},  {11, 10}, {12, 11}, {13, 10}, {15, 13}, {16, 11}, {17, 11}, {18, 10},
                          {20, 14}, {21, 11}, {22, 10}, {24, 22}, {25, 11}, {26, 11}});
    AnalysisRanges ranges;
    ranges.daily = writeDaily(out, sheet, data);
    ranges.activity = writeActivity(out, sheet, data);
    ranges.hourly = writeHourly(out, sheet, data);
    ranges.monthly = writeMonthly(out, sheet, data, today);
    ranges.weekday = writeWeekday(out, sheet, data);
    ranges.tags = writeTags(out, sheet, data);
    return ranges;
}

} // namespace kelvra::history_workbook
