/*
 * Turns focus export data into a request for the shared image page and waits there until that page
 * is done.
 */
#include "features/screens/timer/history/export/export_preview_screen.h"

#include "features/screens/timer/history/export/export_chart_widget.h"

namespace kelvra {

ImageExportRequest ExportPreviewScreen::request(const ExportData &data)
{
    ImageExportRequest request;
    // Created without a parent, so the card belongs to whoever receives the request; each call
    // makes a new one.
    request.card = new ExportChartWidget(data);
    request.fileBaseName = QStringLiteral("foco_") + data.selection.filenameSuffix();
    request.shareText = QStringLiteral("Meu Modo Foco no Kelvra 🔥");
    request.subtitle = data.selection.label() + QStringLiteral(". Seu foco em uma imagem.");
    request.title = QStringLiteral("Seu Modo Foco");
    return request;
}

QCoro::Task<> ExportPreviewScreen::push(QWidget *context, ExportData data)
{
    ImageExportRequest built = request(data);
    co_await ImageExportScreen::push(context, std::move(built));
}

} // namespace kelvra
