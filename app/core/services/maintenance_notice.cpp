/*
 * Decides whether an upcoming maintenance window is due for a notice, words it and shows it. The
 * service supplies the window and the server-corrected time, and the tracker knows which notices
 * were already shown. The task ends only once the dialog or sheet has closed, so a true result
 * arrives after the user is done with it.
 */
#include "core/services/maintenance_notice.h"

#include "core/services/maintenance_notice_tracker.h"
#include "core/services/maintenance_service.h"
#include "core/services/maintenance_text.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/maintenance_notice_views.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

QString MaintenanceNotice::headline(const MaintenanceWindow &window, const QDateTime &now)
{
    return QStringLiteral("Manutenção ") + MaintenanceText::absolute(window.startsAt, now);
}

QString MaintenanceNotice::scopeLine(const MaintenanceWindow &window, const QList<MaintenanceFeature> &features)
{
    bool everything = !features.isEmpty();
    for (MaintenanceFeature f : allMaintenanceFeatures())
        everything = everything && features.contains(f);
    // "o Kelvra" (the whole application) is one subject too: "o Kelvra fica fora do ar".
    const bool singular = everything || (features.size() == 1 && features.first() != MaintenanceFeature::simulations);
    // Asking for the time until the end as seen from the start gives the window's whole length,
    // whatever the time is now.
    QString line = MaintenanceText::featureList(features) + (singular ? QStringLiteral(" fica") : QStringLiteral(" ficam"))
                   + QStringLiteral(" fora do ar por ")
                   + MaintenanceText::approximateLength(window.timeUntilEnd(window.startsAt)) + QLatin1Char('.');
    if (!everything)
        line += QStringLiteral(" O resto do app continua funcionando.");
    return line;
}

QCoro::Task<bool> MaintenanceNotice::maybeShow(QWidget *context)
{
    // The widget can be destroyed while this coroutine is suspended, so it is held weakly and
    // tested again after the wait.
    const QPointer<QWidget> ctx(context);
    MaintenanceService &service = MaintenanceService::instance();
    MaintenanceNoticeTracker tracker;
    // Without a status nothing is known to be gone: every mark stays.
    if (const auto &status = service.status()) {
        QStringList ids;
        for (const MaintenanceWindow &w : status->allWindows())
            ids << w.id;
        tracker.prune(ids);
    }
    auto window = service.upcomingWindow();
    if (!window)
        co_return false;
    auto band = noticeBandForRemaining(window->timeUntilStart(service.now()));
    if (!band)
        co_return false;
    // So close to the start, a window may have been moved or cancelled since the status was
    // fetched. The refresh is forced and asks to bypass the edge cache, though the service may
    // still decline it when the last attempt was very recent.
    if (*band == NoticeBand::imminent) {
        try {
            co_await service.refresh(true, true);
        } catch (...) {
            // The held status serves.
        }
        // The refresh may have replaced the status, so both the window and its band are worked out
        // again; a window that has meanwhile started or vanished ends here.
        window = service.upcomingWindow();
        if (!window)
            co_return false;
        band = noticeBandForRemaining(window->timeUntilStart(service.now()));
        if (!band)
            co_return false;
    }
    // One instant serves the check, the mark and the texts, so they cannot fall into different
    // bands.
    const QDateTime now = service.now();
    if (!tracker.shouldShow(*window, now) || !ctx)
        co_return false;
    tracker.markShown(*window, now);
    if (!ctx || !ctx->window())
        co_return false;

    const QList<MaintenanceFeature> features = service.featuresOf(*window);
    MaintenanceNoticeContent content{.headline = headline(*window, now),
                                     .scope = scopeLine(*window, features),
                                     .range = MaintenanceText::range(*window, now),
                                     .when = MaintenanceText::relative(window->timeUntilStart(now)),
                                     .bodyMd = window->bodyMd};
    // The width is that of the top-level window, not of the widget passed in.
    if (ctx->window()->width() >= kDialogFrom) {
        CustomDialogOptions options;
        options.content = new MaintenanceNoticeBody(content);
        options.iconColor = ui::color::Gold.color();
        options.dismissible = true;
        // Named before the co_await: GCC 12 destroys a temporary of the awaited call twice.
        DialogAction understood{.label = QStringLiteral("Entendi")};
        QCoro::Task<QVariant> shown =
            CustomDialog::show(ctx, MaintenanceNoticeBody::kMaintenanceGlyph, std::move(understood), content.headline, std::move(options));
        (void)co_await std::move(shown);
        co_return true;
    }
    auto *sheet = new MaintenanceNoticeSheet(content, {});
    ui::SheetOptions options;
    options.maxHeightFraction = 0.9;
    ui::SheetRoute *route = ui::SheetRoute::show(ctx, sheet, options);
    const QPointer<ui::SheetRoute> guard(route);
    // The button's callback may run after the route is gone, hence the weak pointer.
    sheet->closeButton()->onPressed = [guard] {
        if (guard)
            guard->close();
    };
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
    co_return true;
}

} // namespace kelvra
