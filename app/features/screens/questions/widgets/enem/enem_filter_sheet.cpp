/*
 * Opens the ENEM filter editor as a dialog or a sheet, depending on the context widget, and
 * suspends until it closes. The coroutine returns the edited filter, or nullopt when the editor
 * closes without one.
 */
#include "features/screens/questions/widgets/enem/enem_filter_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "features/screens/questions/widgets/enem/enem_filter_content.h"
#include "features/screens/questions/widgets/shared/bank_panel_shell.h"

namespace kelvra {

namespace {
// The dialog limits are in pixels, while the sheet limit is a fraction.
constexpr int kEnemDialogWidth = 520;
constexpr int kEnemDialogHeight = 640;
constexpr qreal kEnemSheetHeight = 0.92;
} // namespace

QCoro::Task<std::optional<EnemFilterState>> showEnemFilterSheet(QWidget *context, QList<qint64> availableYears,
                                                                EnemFilterState filter,
                                                                QuestionsDisplayNotifier *displayNotifier)
{
    if (!context || !context->window())
        co_return std::nullopt;
    const bool desktop = DesktopDialog::applies(context);
    auto *content = new EnemFilterContent(std::move(filter), std::move(availableYears));
    const BankPanelSpec spec{.dialog = desktop,
                             .dialogMaxWidth = kEnemDialogWidth,
                             .dialogMaxHeight = kEnemDialogHeight,
                             .sheetMaxHeight = kEnemSheetHeight};
    const QVariant result = co_await BankPanelShell::openAndWait(context, displayNotifier, spec, content);
    // The type is checked first because value() on another type would give a default filter. An
    // applied empty filter thus stays distinct from a dismissal: the first clears the choices, the
    // second returns nullopt.
    if (result.metaType() != QMetaType::fromType<EnemFilterState>())
        co_return std::nullopt;
    co_return result.value<EnemFilterState>();
}

} // namespace kelvra
