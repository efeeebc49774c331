/*
 * Shows the appeal form in a modal route and waits for that route's result. The form reports a
 * successful send through onSent, which closes the route with true; that value travels back
 * through the awaited result to the caller. The page and the route are held by guarded pointers
 * because either may go away during the wait.
 */
#include "features/screens/account_suspended/appeal_sheet.h"

#include "core/widgets/app_message.h"
#include "features/screens/account_suspended/widgets/appeal_form.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/sheet_route.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

QCoro::Task<bool> showAppealSheet(QWidget *context, AppealSubmit submit)
{
    const QPointer<QWidget> page(context);
    if (!page || !page->window())
        co_return false;
    // Measures the window, not the calling page: 599 px gives a sheet, 600 px a dialog.
    const bool dialog = page->window()->width() >= kAppealDialogFrom;
    auto *form = new AppealForm(!dialog, std::move(submit));
    ui::ModalRoute *route = nullptr;
    if (dialog) {
        ui::DialogOptions options;
        options.maxWidth = kAppealDialogMaxWidth;
        route = ui::DialogRoute::show(page, form, options);
    } else {
        ui::SheetOptions options;
        options.maxHeightFraction = 1;
        route = ui::SheetRoute::show(page, form, options);
    }
    const QPointer<ui::ModalRoute> guard(route);
    form->onSent = [guard] {
        if (guard)
            guard->close(true);
    };
    QCoro::Task<QVariant> closed = route->result();
    const QVariant result = co_await std::move(closed);
    // Closing without a valid true value counts as not sent.
    const bool sent = result.isValid() && result.toBool();
    if (sent && page)
        AppMessage::success(page, QStringLiteral("Apelação enviada. A resposta aparece aqui."));
    co_return sent;
}

} // namespace kelvra
