#pragma once
// The four sheets of the focus workbook, each built by its own function over the shared
// cell operations: "Resumo" (title, metric cards, quick reading, two small tables and the
// notes), "Analises" (six aggregate tables side by side), "Graficos" (up to five native
// charts over the tables of "Analises") and "Sessoes" (the raw sessions, newest first).
// `now` is the saving moment on the local clock; the period's "today" is its date.

#include "core/models/export_data.h"
#include "features/screens/timer/history/services/history_workbook_writer.h"

#include <QDateTime>

namespace kelvra::history_workbook {

inline const QString kSummarySheet = QStringLiteral("Resumo");
inline const QString kChartsSheet = QStringLiteral("Graficos");
inline const QString kAnalysisSheet = QStringLiteral("Analises");
inline const QString kSessionsSheet = QStringLiteral("Sessoes");

// The spreadsheet row (counted from 1) of each analysis table's last data row: a table
// whose data starts in row 3 and has n rows reports n + 2, one without data rows 2.
struct AnalysisRanges {
    int daily = 2;
    int activity = 2;
    int hourly = 2;
    int monthly = 2;
    int weekday = 2;
    int tags = 2;
};

void buildSummarySheet(WorkbookWriter &out, documents::XlsxWorksheet &sheet, const ExportData &data,
                       const QDateTime &now, const QString &webAddress);
[[nodiscard]] AnalysisRanges buildAnalysisSheet(WorkbookWriter &out, documents::XlsxWorksheet &sheet,
                                                const ExportData &data, const QDate &today);
void buildChartsSheet(WorkbookWriter &out, documents::XlsxWorksheet &sheet, const AnalysisRanges &ranges,
                      const ExportData &data, const QDate &today);
void buildSessionsSheet(WorkbookWriter &out, documents::XlsxWorksheet &sheet, const ExportData &data, const QDate &today);

// "Analises!$L$3:$L$26": a column of the analysis sheet from row 3 to the last row.
[[nodiscard]] QString analysisRange(int column, int lastRow);

} // namespace kelvra::history_workbook
