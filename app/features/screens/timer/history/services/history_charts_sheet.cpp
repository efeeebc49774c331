// "Graficos": a title, the period's line and up to five native charts whose one series
// "Minutos" reads the tables of "Analises", each laid between two cells.

#include "features/screens/timer/history/services/history_workbook_sheets.h"
#include "features/screens/timer/history/services/history_workbook_texts.h"

namespace kelvra::history_workbook {

namespace {
using documents::XlsxCellRef;
using documents::XlsxChart;
using documents::XlsxChartKind;

// Two charts stand side by side, over columns 0 to 10 and 11 to 21, so the title bars span exactly
// the width the charts take.
constexpr int kChartsColumns = 22; // A to V
constexpr double kChartsWidth = 11;

// One chart before it is added: the table it reads, the two cells it lies between and whether that
// table has data. The values must stand right after the category column.
struct ChartPlan {
    XlsxChartKind kind;
    QString title;
    int categoryColumn; // in "Analises"; the values are the column after it
    int lastRow;
    XlsxCellRef from;
    XlsxCellRef to;
    bool drawn;
};
} // namespace

// Needs the last rows that buildAnalysisSheet returned, although this tab stands before that one.
// The charts hold references to those cells, not copies of the figures.
void buildChartsSheet(WorkbookWriter &out, documents::XlsxWorksheet &sheet, const AnalysisRanges &ranges,
                      const ExportData &data, const QDate &today)
{
    for (int c = 0; c < kChartsColumns; ++c)
        sheet.setColumnWidth(c, kChartsWidth);
    out.merge(sheet, 0, 0, 0, kChartsColumns - 1);
    out.cell(sheet, 0, 0, QStringLiteral("Graficos de foco"), Style::hero);
    out.merge(sheet, 1, 0, 1, kChartsColumns - 1);
    out.cell(sheet, 1, 0,
             data.selection.label(today) + QStringLiteral(" | ") + QString::number(data.stats.totalSessions)
                 + QStringLiteral(" sessoes | ") + formatMinutes(data.stats.totalMinutes),
             Style::heroSub);

    const bool monthly = data.selection.chartType(today) == ExportChartType::monthlyBars;
    // The numbers after the titles are the tables' first columns on the analysis sheet. Data
    // starts in row 3, so a last row above 2 means at least one row to draw. The fourth place
    // shows either months or weekdays, as the period's chart type decides.
    const ChartPlan plans[] = {
        {XlsxChartKind::line, QStringLiteral("Evolucao diaria"), 0, ranges.daily, {3, 0}, {19, 10}, ranges.daily > 2},
        {XlsxChartKind::column, QStringLiteral("Distribuicao por hora"), 11, ranges.hourly, {3, 11}, {19, 21}, ranges.hourly > 2},
        {XlsxChartKind::bar, QStringLiteral("Tempo por atividade"), 5, ranges.activity, {22, 0}, {38, 10}, ranges.activity > 2},
        monthly ? ChartPlan{XlsxChartKind::column, QStringLiteral("Minutos por mes"), 15, ranges.monthly, {22, 11}, {38, 21}, true}
                : ChartPlan{XlsxChartKind::column, QStringLiteral("Minutos por dia da semana"), 20, ranges.weekday, {22, 11},
                            {38, 21}, true},
        {XlsxChartKind::bar, QStringLiteral("Top tags"), 24, ranges.tags, {41, 0}, {56, 10}, ranges.tags > 2},
    };
    for (const ChartPlan &plan : plans) {
        if (!plan.drawn)
            continue;
        // Categories and values share the same last row, so each label keeps its own value.
        sheet.addChart(XlsxChart{plan.kind, plan.title, QStringLiteral("Minutos"), analysisRange(plan.categoryColumn, plan.lastRow),
                                 analysisRange(plan.categoryColumn + 1, plan.lastRow), plan.from, plan.to});
    }
}

} // namespace kelvra::history_workbook
