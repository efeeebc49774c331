/*
 * Opens a chooser as a coroutine and turns the value it closes with into an optional number. Just
 * one of the two factories runs, so the other body is not built. Both are taken by value, which
 * keeps them alive in the coroutine's frame.
 */
#include "core/services/pdf/widgets/pdf_choice_route.h"

#include "core/widgets/desktop_dialog.h"
#include "platform/ui/sheet_route.h"

namespace kelvra {

namespace {
std::optional<int> choiceFrom(const QVariant &result)
{
    bool ok = false;
    // A failed conversion yields 0, which could also be a real choice, so the flag decides and not
    // the value.
    const int value = result.toInt(&ok);
    if (!result.isValid() || !ok)
        return std::nullopt;
    return value;
}
} // namespace

QCoro::Task<std::optional<int>> showPdfChoice(QWidget *context, std::function<QWidget *()> dialog,
                                              std::function<QWidget *()> sheet)
{
    if (!context)
        co_return std::nullopt;
    if (DesktopDialog::applies(context)) {
        const QVariant chosen = co_await DesktopDialog::show(context, std::move(dialog), true);
        co_return choiceFrom(chosen);
    }
    ui::SheetOptions options;
    options.dismissible = true;
    options.draggable = true;
    ui::SheetRoute *route = ui::SheetRoute::show(context, sheet(), options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    const QVariant chosen = co_await std::move(result);
    co_return choiceFrom(chosen);
}

} // namespace kelvra
