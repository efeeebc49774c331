#pragma once
// The focus history's spreadsheet: an xlsx workbook of four sheets (Resumo, Graficos,
// Analises, Sessoes; "Resumo" opens first) built from one export's data and saved into
// the Downloads folder as "<user>-<yyyyMMdd-HHmm>-Focus-Kelvra.xlsx", replacing a file of
// that name: the new file is written beside it and moved into place only once it is
// whole, so a failed export leaves the earlier file as it was.
//
// The workbook is described on the interface thread (activity labels come from
// UserActivityService); encoding it and writing the file run on workers. The focus
// history screen keeps one for its life; it holds nothing between calls.

#include "core/models/export_data.h"
#include "platform/documents/xlsx_workbook.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

namespace kelvra {

class HistoryExcelExportService {
public:
    static constexpr char kExtension[] = "xlsx";
    static constexpr char kMimeType[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

    // The web address the last note names: the build's web site unless given.
    HistoryExcelExportService();
    explicit HistoryExcelExportService(QString webAddress);

    // Builds and saves the workbook; the written file's full path. Raises when the workbook
    // cannot be encoded or the file cannot be written (system::FileSaveError).
    QCoro::Task<QString> save(ExportData data) const;

    // The workbook for the data as of `now` (local time).
    [[nodiscard]] documents::XlsxWorkbook buildWorkbook(const ExportData &data, const QDateTime &now) const;
    // "<user>-yyyyMMdd-HHmm-Focus-Kelvra", without the extension.
    [[nodiscard]] static QString fileName(const ExportData &data, const QDateTime &now);

private:
    QString m_webAddress;
};

} // namespace kelvra
