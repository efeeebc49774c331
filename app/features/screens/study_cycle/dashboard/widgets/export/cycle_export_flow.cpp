/*
 * Runs one export of the cycle dashboard as a coroutine, from the choice of format through the
 * profile lookup to the page that shows the result. The static helpers build file names, captions
 * and page requests without touching the screen, and start strings them together. Each wait may
 * outlive the calling widget, so start checks a guarded pointer before going on.
 */
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_export_flow.h"

#include "core/export/export_format_sheet.h"
#include "core/user/services/user_profile_service.h"
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_story_card.h"
#include "features/screens/study_cycle/dashboard/widgets/export/cycle_text_export_service.h"

namespace kelvra {

QString CycleExportFlow::imageBaseName(DashboardRange range)
{
    return QStringLiteral("ciclo_") + QString::number(dashboardRangeWeeks(range)) + QStringLiteral("sem");
}

QString CycleExportFlow::textBaseName(DashboardRange range)
{
    return QStringLiteral("kelvra_") + imageBaseName(range);
}

QString CycleExportFlow::formatSubtitle(DashboardRange range)
{
    return QStringLiteral("Exportando ") + dashboardRangeLongLabel(range).toLower();
}

QList<ExportFormat> CycleExportFlow::formats()
{
    return {ExportFormat::image, ExportFormat::text, ExportFormat::json};
}

ImageExportRequest CycleExportFlow::imageRequest(const StudyCycleDashboard &dashboard, DashboardRange range,
                                                 std::optional<QString> name, std::optional<QString> username)
{
    ImageExportRequest r;
    // The card has no parent and is not deleted here; its pointer travels in the request to
    // whoever receives it.
    r.card = new CycleStoryCard(dashboard, range, std::move(name), std::move(username));
    r.fileBaseName = imageBaseName(range);
    r.shareText = QStringLiteral("Meu Ciclo de Estudos no Kelvra 🔥");
    r.subtitle = dashboardRangeLongLabel(range) + QStringLiteral(". Seu ciclo em uma imagem.");
    r.title = QStringLiteral("Seu Ciclo de Estudos");
    return r;
}

TextPreviewRequest CycleExportFlow::textRequest(const StudyCycleDashboard &dashboard, DashboardRange range, ExportFormat format,
                                                const std::optional<QString> &name)
{
    const CycleTextExportService exporter;
    TextPreviewRequest r;
    // Any format but JSON yields the text report; start has already branched off for images before
    // calling this.
    r.content = format == ExportFormat::json ? exporter.buildJson(dashboard, range, name) : exporter.buildText(dashboard, range, name);
    r.fileBaseName = textBaseName(range);
    r.format = format;
    r.subtitle = dashboardRangeLongLabel(range);
    return r;
}

// The dashboard is taken by value because the coroutine resumes after the caller has moved on,
// when a reference could dangle.
QCoro::Task<> CycleExportFlow::start(QWidget *context, StudyCycleDashboard dashboard, DashboardRange range)
{
    // QPointer turns null when the widget is destroyed, which a raw pointer kept across a co_await
    // would not show.
    const QPointer<QWidget> screen(context);
    if (!screen)
        co_return;
    const std::optional<ExportFormat> format = co_await ExportFormatSheet::show(screen, formats(), formatSubtitle(range));
    if (!format || !screen)
        co_return;
    const std::optional<UserProfile> profile = co_await UserProfileService::instance().getProfile();
    if (!screen)
        co_return;
    // Without a profile both stay empty and the export goes on unnamed. An empty username becomes
    // none, while an empty name is passed as it is and left to the card and the text service to
    // handle.
    std::optional<QString> name, username;
    if (profile) {
        name = profile->name;
        username = profile->username.isEmpty() ? std::nullopt : std::optional<QString>(profile->username);
    }
    if (*format == ExportFormat::image) {
        ImageExportRequest request = imageRequest(dashboard, range, name, username);
        co_await ImageExportScreen::push(screen, std::move(request));
        co_return;
    }
    TextPreviewRequest request = textRequest(dashboard, range, *format, name);
    co_await TextPreviewScreen::push(screen, std::move(request));
}

} // namespace kelvra
