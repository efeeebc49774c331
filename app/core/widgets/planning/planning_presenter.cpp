/*
 * Builds a planning sheet, shows it through the route that suits the window and waits for its
 * answer. The form is chosen once, before the content is built, and the builder is told that same
 * choice. closePlanningSheet ends the wait from inside the content: it finds the route through the
 * widget and hands it the value the waiting caller receives.
 */
#include "core/widgets/planning/planning_presenter.h"

#include "core/widgets/desktop_dialog.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"

namespace kelvra {

namespace {
constexpr int kPlainDialogInset = 24;
} // namespace

bool planningUsesDialog(const QWidget *context)
{
    return DesktopDialog::applies(context);
}

QCoro::Task<QVariant> presentPlanningSheet(QWidget *context, std::function<QWidget *(bool asDialog)> build,
                                           PlanningPresentation presentation)
{
    // Without a context or a builder the task completes with a null value, which callers read like
    // a dismissed sheet.
    if (!context || !build)
        co_return QVariant();
    const bool asDialog = planningUsesDialog(context);
    if (asDialog && presentation.framedDialog) {
        // build is captured by copy, so the builder owns its callable whenever the dialog runs it.
        std::function<QWidget *()> builder = [build] { return build(true); };
        co_return co_await DesktopDialog::show(context, std::move(builder), true);
    }
    QWidget *content = build(asDialog);
    // A builder may return null: nothing is shown and the answer is null.
    if (!content)
        co_return QVariant();
    ui::ModalRoute *route = nullptr;
    if (asDialog) {
        ui::DialogOptions options;
        options.barrierLabel = presentation.label;
        options.insets = QMargins(kPlainDialogInset, kPlainDialogInset, kPlainDialogInset, kPlainDialogInset);
        options.maxWidth = presentation.dialogMaxWidth;
        if (presentation.dialogMaxHeight)
            content->setMaximumHeight(*presentation.dialogMaxHeight);
        route = ui::DialogRoute::show(context, content, options);
    } else {
        ui::SheetOptions options;
        options.barrierLabel = presentation.label;
        options.maxWidth = presentation.sheetMaxWidth;
        options.maxHeightFraction = presentation.sheetMaxHeight;
        options.draggable = true;
        route = ui::SheetRoute::show(context, content, options);
    }
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    co_return co_await std::move(result);
}

void closePlanningSheet(QWidget *widget, const QVariant &result)
{
    // A widget that sits in no route is left alone.
    if (ui::ModalRoute *route = ui::ModalRoute::of(widget))
        route->close(result);
}

bool PlanningLiveness::alive() const
{
    if (!m_sheet)
        return false;
    const ui::ModalRoute *route = ui::ModalRoute::of(m_sheet.data());
    // A sheet outside any route counts as alive for as long as it exists.
    return !route || !route->isClosing();
}

} // namespace kelvra
