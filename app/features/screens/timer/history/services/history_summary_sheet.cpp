// "Resumo": the title and subtitle, four metric cards, the quick reading, the activity
// and tag tables and the two notes, cell by cell.

#include "core/utils/counted_word.h"
#include "features/screens/timer/history/services/history_workbook_sheets.h"
#include "features/screens/timer/history/services/history_workbook_texts.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvra::history_workbook {

namespace {
using documents::XlsxWorksheet;

constexpr int kSummaryColumns = 8; // A to H
constexpr double kSummaryWidth = 16;
// Six rows from index 19 end at index 24, which leaves the fixed note rows at 28 and 29 clear.
constexpr int kSummaryActivityRows = 6;

// One card, two columns wide, with `column` as its left one. The four cards start at 0, 2, 4 and 6
// and so fill the sheet's eight columns. The colour applies to the label only.
struct SummaryCard {
    int column;
    quint32 color;
    QString label;
    QString value;
    QString detail;
};

// The entry with the most minutes, the earlier one on ties; entries of 0 count only when
// `withZero`.
template <typename Key>
std::optional<std::pair<Key, int>> summaryLeader(const QList<std::pair<Key, int>> &entries, bool withZero)
{
    // Stays empty when the list is empty, or when zeros are skipped and no entry is above 0;
    // callers then print their "Sem ..." text.
    std::optional<std::pair<Key, int>> best;
    for (const auto &entry : entries) {
        if (!withZero && entry.second <= 0)
            continue;
        // Strictly greater, so a later entry with equal minutes does not replace the first.
        if (!best || entry.second > best->second)
            best = entry;
    }
    return best;
}

// QMap iterates in ascending key order, so a tie in summaryLeader goes to the earliest day or
// hour.
template <typename Key>
QList<std::pair<Key, int>> summaryEntries(const QMap<Key, int> &map)
{
    QList<std::pair<Key, int>> list;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        list.append({it.key(), it.value()});
    return list;
}

// A fraction, not a percentage: 45 of 180 minutes give 0.25, which the percent style displays as
// 25%. A total of 0 gives 0 rather than a division by zero.
double summaryRatio(int minutes, int total)
{
    return total == 0 ? 0.0 : double(minutes) / double(total);
}

// Label, value and detail go in rows 3 to 5, each merged over the card's two columns. The label's
// format is made per card because its colour differs; the other two use shared styles.
void summaryCard(WorkbookWriter &out, XlsxWorksheet &sheet, const SummaryCard &card)
{
    for (int row = 3; row <= 5; ++row)
        out.merge(sheet, row, card.column, row, card.column + 1);
    out.cell(sheet, 3, card.column, card.label, out.format(metricLabelFormat(card.color)));
    out.cell(sheet, 4, card.column, card.value, Style::metricValue);
    out.cell(sheet, 5, card.column, card.detail, Style::metricDetail);
}

// The label sits in column A and the value is merged over B to H.
void summaryInsight(WorkbookWriter &out, XlsxWorksheet &sheet, int row, const QString &label, const QString &value)
{
    out.cell(sheet, row, 0, label, Style::insightLabel);
    out.merge(sheet, row, 1, row, kSummaryColumns - 1);
    out.cell(sheet, row, 1, value, Style::insightValue);
}

// Rows of (label, minutes) under a title and headers at `column`, from row 20.
void summaryTable(WorkbookWriter &out, XlsxWorksheet &sheet, int column, const QString &title, const QString &firstHeader,
                  const QList<std::pair<QString, int>> &rows, int totalMinutes, const QString &emptyText)
{
    out.tableTitle(sheet, 17, column, title, 3);
    out.headerRow(sheet, 18, column, {firstHeader, QStringLiteral("Tempo"), QStringLiteral("%")});
    // The title and headers stay above the message, so an empty table keeps its place beside the
    // other one.
    if (rows.isEmpty()) {
        out.emptyRow(sheet, 19, column, 3, emptyText);
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int row = 19 + int(i);
        const int index = int(i);
        out.cell(sheet, row, column, rows[i].first, alternate(Style::body, index));
        out.cell(sheet, row, column + 1, formatMinutes(rows[i].second), alternate(Style::body, index));
        // The share is of the period's total, not of the rows shown, so the column need not add up
        // to 100%.
        out.cell(sheet, row, column + 2, summaryRatio(rows[i].second, totalMinutes), alternate(Style::percent, index));
    }
}
} // namespace

// The layout is fixed, with rows counted from 0: title 0 and 1, cards 3 to 5, quick reading 8 to
// 13, tables from 17, notes 28 and 29. Anything that makes a block longer must be checked against
// the start of the next one.
void buildSummarySheet(WorkbookWriter &out, XlsxWorksheet &sheet, const ExportData &data, const QDateTime &now,
                       const QString &webAddress)
{
    const HistoryStats &stats = data.stats;
    const QDate today = now.date();
    for (int c = 0; c < kSummaryColumns; ++c)
        sheet.setColumnWidth(c, kSummaryWidth);

    out.merge(sheet, 0, 0, 0, kSummaryColumns - 1);
    out.cell(sheet, 0, 0, QStringLiteral("Focus Kelvra"), Style::hero);
    sheet.setRowHeight(0, 32);
    // The range, the label and the day count below all use the date of `now`, so they describe the
    // same period.
    const ExportDateRange range = data.selection.effectiveRange(today);
    QStringList subtitle{data.selection.label(today), dayText(range.firstDay()) + QStringLiteral(" a ") + dayText(range.lastDay())};
    // Added only when there is a name, so the joined line has no empty part between separators.
    if (const QString user = displayUser(data); !user.isEmpty())
        subtitle << user;
    subtitle << QStringLiteral("Gerado em ") + now.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    out.merge(sheet, 1, 0, 1, kSummaryColumns - 1);
    out.cell(sheet, 1, 0, subtitle.join(QStringLiteral("  |  ")), Style::heroSub);
    sheet.setRowHeight(1, 24);

    sheet.setRowHeight(3, 19);
    sheet.setRowHeight(4, 25);
    sheet.setRowHeight(5, 18);
    for (const SummaryCard &card :
         {SummaryCard{0, kBlue, QStringLiteral("Tempo total"), formatMinutes(stats.totalMinutes), formatHours(stats.totalMinutes)},
          SummaryCard{2, kGreen, QStringLiteral("Sessoes"), QString::number(stats.totalSessions),
                      counted(stats.uniqueDays, QStringLiteral("dia ativo"), QStringLiteral("dias ativos"))},
          SummaryCard{4, kOrange, QStringLiteral("Media/sessao"), formatMinutes(stats.averageMinutes), QStringLiteral("ritmo medio")},
          SummaryCard{6, kViolet, QStringLiteral("Maior sessao"), formatMinutes(stats.longestSessionMinutes),
                      QStringLiteral("melhor bloco")}})
        summaryCard(out, sheet, card);

    out.merge(sheet, 8, 0, 8, kSummaryColumns - 1);
    out.cell(sheet, 8, 0, QStringLiteral("Leitura rapida"), Style::section);
    const QList<std::pair<QString, int>> activities(stats.byActivity.begin(), stats.byActivity.end());
    // Zeros count here: an activity with 0 minutes can still be named, and the fallback text
    // appears only when the list is empty.
    const auto mainActivity = summaryLeader(activities, true);
    summaryInsight(out, sheet, 10, QStringLiteral("Atividade principal"),
                   mainActivity ? activityLabel(mainActivity->first) + QStringLiteral(" (") + formatMinutes(mainActivity->second)
                                      + QLatin1Char(')')
                                : QStringLiteral("Sem atividade no periodo"));
    // Zeros are skipped because the daily map also holds the days without focus; otherwise a
    // period with no minutes would name its first day as the strongest.
    const auto bestDay = summaryLeader(summaryEntries(data.dailyMinutes), false);
    summaryInsight(out, sheet, 11, QStringLiteral("Dia mais forte"),
                   bestDay ? dayText(bestDay->first) + QStringLiteral(" com ") + formatMinutes(bestDay->second)
                           : QStringLiteral("Sem sessoes no periodo"));
    // The hour is padded to two digits, so 9 prints as "09h com ".
    const auto peakHour = summaryLeader(summaryEntries(data.minutesByHour), false);
    summaryInsight(out, sheet, 12, QStringLiteral("Horario de pico"),
                   peakHour ? QStringLiteral("%1h com ").arg(peakHour->first, 2, 10, QLatin1Char('0')) + formatMinutes(peakHour->second)
                            : QStringLiteral("Sem sessoes no periodo"));
    const int days = data.selection.daysInRange(today);
    // Active days over all days of the period, rounded to the nearest whole with halves up: 12 of
    // 30 give 40, and 1 of 8 is 12.5 and gives 13. A period of 0 days gives 0 instead of dividing
    // by it.
    const int percent = days == 0 ? 0 : int(std::lround(100.0 * stats.uniqueDays / days));
    summaryInsight(out, sheet, 13, QStringLiteral("Consistencia"),
                   QString::number(percent) + QStringLiteral("% dos dias do periodo tiveram foco"));

    // Sorted before the cut, so the six rows kept are those with the most minutes; equal ones stay
    // in the order of the stats. The cut works on keys, and only the kept rows have their labels
    // resolved.
    QList<std::pair<QString, int>> byMinutes = activities;
    std::stable_sort(byMinutes.begin(), byMinutes.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    QList<std::pair<QString, int>> activityRows;
    for (const auto &entry : byMinutes.mid(0, kSummaryActivityRows))
        activityRows.append({activityLabel(entry.first), entry.second});
    summaryTable(out, sheet, 0, QStringLiteral("Atividades"), QStringLiteral("Atividade"), activityRows, stats.totalMinutes,
                 QStringLiteral("Sem atividades no periodo."));
    // At most five tags, in the order the stats already give them; they are not sorted again here.
    // The table starts at column E, leaving D blank between the two.
    const QList<std::pair<QString, int>> tagRows = stats.topTags.mid(0, 5);
    summaryTable(out, sheet, 4, QStringLiteral("Top tags"), QStringLiteral("Tag"), tagRows, stats.totalMinutes,
                 QStringLiteral("Sem tags no periodo."));

    out.merge(sheet, 28, 0, 28, kSummaryColumns - 1);
    out.cell(sheet, 28, 0,
             QStringLiteral("Graficos ficam na aba Graficos; tabelas agregadas ficam em Analises; dados brutos ficam em Sessoes."),
             Style::note);
    out.merge(sheet, 29, 0, 29, kSummaryColumns - 1);
    // A build that names no web site has none to print.
    out.cell(sheet, 29, 0,
             webAddress.isEmpty() ? QStringLiteral("Feito com Kelvra")
                                  : QStringLiteral("Feito com Kelvra (") + webAddress + QLatin1Char(')'),
             Style::note);
}

} // namespace kelvra::history_workbook
