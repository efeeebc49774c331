/*
 * Builds the exported text up front and hands it, with its file name and subtitle, to the shared
 * preview page.
 */
#include "features/screens/timer/history/export/export_text_preview_screen.h"

#include "features/screens/timer/history/export/history_text_export_service.h"

namespace kelvra {

TextPreviewRequest ExportTextPreviewScreen::request(const ExportData &data, ExportFormat format)
{
    const HistoryTextExportService exporter;
    TextPreviewRequest r;
    // Only the JSON format is told apart; any other value, image and spreadsheet formats included,
    // gets the plain report.
    r.content = format == ExportFormat::json ? exporter.buildJson(data) : exporter.buildText(data);
    r.fileBaseName = QStringLiteral("kelvra_timer_") + data.selection.filenameSuffix();
    r.format = format;
    r.subtitle = data.selection.label();
    return r;
}

QCoro::Task<> ExportTextPreviewScreen::push(QWidget *context, ExportData data, ExportFormat format)
{
    TextPreviewRequest built = request(data, format);
    co_await TextPreviewScreen::push(context, std::move(built));
}

} // namespace kelvra
