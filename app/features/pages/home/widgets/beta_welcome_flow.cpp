/*
 * Asks the acquisition service whether the prompt is due and, if so, shows BetaFlow as a dialog or
 * a sheet and waits for it to close. Both forms get the same send function, which passes the
 * answer, or its absence, to the service.
 */
#include "features/pages/home/widgets/beta_welcome_flow.h"

#include "core/services/acquisition_service.h"
#include "core/widgets/desktop_dialog.h"
#include "features/pages/home/widgets/beta_flow.h"
#include "platform/ui/sheet_route.h"

#include <QPointer>

namespace kelvra {

namespace {
constexpr qreal kEntrySheetHeightFraction = 0.92;

QCoro::Task<bool> send(std::optional<AcquisitionSource> source)
{
    co_return co_await AcquisitionService::instance().submit(source);
}
} // namespace

QCoro::Task<bool> BetaWelcomeFlow::maybeShow(QWidget *context)
{
    // The context may be destroyed while the query is suspended, so it is held weakly and tested
    // again afterwards.
    QPointer<QWidget> guard(context);
    const bool needed = co_await AcquisitionService::instance().needsPrompt();
    if (!needed || !guard)
        co_return false;
    if (DesktopDialog::applies(guard)) {
        (void)co_await DesktopDialog::show(guard, [] { return new BetaFlow(false, send); }, false);
        co_return true;
    }
    ui::SheetOptions options;
    options.dismissible = false;
    options.draggable = false;
    options.maxHeightFraction = kEntrySheetHeightFraction;
    ui::SheetRoute *route = ui::SheetRoute::show(guard, new BetaFlow(true, send), options);
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
    co_return true;
}

} // namespace kelvra
