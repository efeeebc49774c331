/*
 * Fetches pending dialogs one at a time, shows each until it closes and reports the user's choice.
 * maybeShow runs the loop and starts the navigation, while showAdminDialog handles a single dialog
 * and turns its result into a route. The button callbacks send the answer and return the choice as
 * the dialog's result.
 */
#include "features/pages/home/widgets/admin_dialog_notice.h"

#include "core/router/app_router.h"
#include "core/services/admin_dialog_service.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/widgets/custom_dialog.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/tokens.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace {

// The id is taken by value so that it lives in the coroutine's frame while the answer is sent. The
// outcome of sending is ignored; the returned number is cast back to a choice in showAdminDialog.
QCoro::Task<QVariant> answerAdminDialog(QString id, AdminDialogChoice choice)
{
    (void)co_await AdminDialogService::instance().answer(std::move(id), choice);
    co_return QVariant(int(choice));
}

QCoro::Task<> pushAdminRoute(QString route)
{
    (void)co_await appRouter().push(route);
}

// Shows one dialog until it is closed, answering it; the route of the chosen button, if any.
QCoro::Task<std::optional<QString>> showAdminDialog(QPointer<QWidget> ctx, AdminDialog dialog)
{
    fireAndForget(AdminDialogService::instance().markShown(dialog.id), "admin dialog shown");
    const QString id = dialog.id;
    CustomDialogOptions options;
    options.subtitle = dialog.body;
    options.iconColor = ui::color::Gold.color();
    options.dismissible = !dialog.force;
    if (dialog.secondary)
        options.secondaryAction = DialogAction{.label = dialog.secondary->label,
                                               .callback = [id] { return answerAdminDialog(id, AdminDialogChoice::secondary); }};
    DialogAction primary{.label = dialog.primary.label,
                         .callback = [id] { return answerAdminDialog(id, AdminDialogChoice::primary); }};
    const QString title = dialog.title;
    const QVariant closed = co_await CustomDialog::show(ctx, AdminDialogNotice::kDialogGlyph, std::move(primary), title,
                                                        std::move(options));
    // An invalid result means no button callback supplied a choice, so the dismissal has to be
    // answered here.
    if (!closed.isValid()) {
        (void)co_await AdminDialogService::instance().answer(id, AdminDialogChoice::dismiss);
        co_return std::nullopt;
    }
    const auto choice = AdminDialogChoice(closed.toInt());
    if (choice == AdminDialogChoice::primary)
        co_return dialog.primary.route;
    co_return dialog.secondary ? dialog.secondary->route : std::nullopt;
}

} // namespace

// The guard is read only before the first co_await and need not outlive it. The widget may
// disappear during any wait, so it is held in a QPointer.
QCoro::Task<bool> AdminDialogNotice::maybeShow(QWidget *context, AuthGuardProvider &guard)
{
    if (guard.signedInThisRun())
        co_return false;
    const QPointer<QWidget> ctx(context);
    bool shown = false;
    for (int i = 0; i < kMaxPerEntry && ctx; ++i) {
        std::optional<AdminDialog> dialog = co_await AdminDialogService::instance().next();
        // Checked again after the wait: if the widget went away meanwhile, the fetched dialog is
        // neither shown nor reported as shown.
        if (!dialog || !ctx)
            break;
        shown = true;
        AdminDialog current = std::move(*dialog);
        const std::optional<QString> route = co_await showAdminDialog(ctx, std::move(current));
        // Not awaited, so the loop goes straight on to ask for the next dialog.
        if (route && ctx)
            fireAndForget(pushAdminRoute(*route), "admin dialog route");
    }
    co_return shown;
}

} // namespace kelvra
