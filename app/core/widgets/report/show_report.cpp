/*
 * Binds the report form to ReportService and opens it in one of two frames. showReport builds the
 * form's two actions first, then picks a desktop dialog or a bottom sheet and tells the view which
 * one through its dialogMode argument. The view's closeRequested signal is wired to whichever
 * frame holds it, and the coroutine stays suspended until that frame's result arrives, which it
 * drops.
 */
#include "core/widgets/report/show_report.h"

#include "core/services/report_exception.h"
#include "core/services/report_service.h"
#include "core/widgets/desktop_dialog.h"
#include "platform/ui/sheet_route.h"

#include <QPointer>

namespace kelvra {

namespace {
constexpr char32_t kShowReportGlyph = 0xE0D1; // flag
constexpr int kReportDialogWidth = 600;
constexpr qreal kReportSheetHeight = 0.9;
} // namespace

ReportFormActions reportServiceActions(const ReportTarget &target)
{
    ReportFormActions actions;
    // The code is read from the closure after the co_await, so the std::function holding this
    // lambda must outlive a call that is still suspended.
    actions.loadKind = [code = target.kind]() -> QCoro::Task<ReportKindResult> {
        ReportKindResult result;
        try {
            const ReportCatalog catalog = co_await ReportService::instance().catalog();
            result.kind = catalog.kind(code);
        } catch (const ReportException &e) {
            // The kind stays empty here and the message takes its place; an exception of another
            // type passes on to whoever awaits the task.
            result.error = e.message();
        }
        co_return result;
    };
    actions.submit = [target](QString description, QString subkind, QStringList tags) -> QCoro::Task<ReportSubmitResult> {
        ReportSubmitResult result;
        try {
            result.reference = co_await ReportService::instance().submit(std::move(description), std::move(subkind), std::move(tags), target);
        } catch (const ReportException &e) {
            result.error = e.message();
        }
        co_return result;
    };
    return actions;
}

QCoro::Task<> showReport(QWidget *context, ReportTarget target, ReportPalette palette)
{
    if (!context)
        co_return;
    const ReportFormActions actions = reportServiceActions(target);
    if (DesktopDialog::applies(context)) {
        auto builder = [target, palette, actions]() -> QWidget * {
            auto *view = new ReportView(target, palette, true, actions);
            DesktopDialogOptions options;
            options.icon = kShowReportGlyph;
            options.accent = QColor(0xFFEF5350);
            options.title = QString::fromUtf8(ReportView::kTitle);
            options.subtitle = target.label;
            options.palette = palette.dialog;
            options.body = view;
            options.actions = {view->footer()};
            options.maxWidth = kReportDialogWidth;
            auto *dialog = new DesktopDialog(options);
            // With the dialog as context object, the connection goes away when the dialog is
            // destroyed.
            QObject::connect(view, &ReportView::closeRequested, dialog, [dialog] { DesktopDialog::close(dialog); });
            return dialog;
        };
        QCoro::Task<QVariant> closed = DesktopDialog::show(context, builder);
        (void)co_await std::move(closed);
        co_return;
    }
    // The actions took their own copy of the target above, so moving it into the view leaves them
    // intact.
    auto *view = new ReportView(std::move(target), std::move(palette), false, actions);
    ui::SheetOptions options;
    options.maxHeightFraction = kReportSheetHeight;
    options.draggable = false;
    ui::SheetRoute *route = ui::SheetRoute::show(context, view, options);
    QObject::connect(view, &ReportView::closeRequested, route, [route] { route->close(); });
    QCoro::Task<QVariant> closed = route->result();
    (void)co_await std::move(closed);
}

} // namespace kelvra
