/*
 * Opens the filter editor over a window and waits for its result as a coroutine. The width check
 * picks the form once, at opening, and the same flag goes to both the content and the panel around
 * it, so the two agree.
 */
#include "features/screens/questions/widgets/filter/filter_dialog.h"

#include "core/widgets/desktop_dialog.h"
#include "features/screens/questions/widgets/filter/filter_content.h"
#include "features/screens/questions/widgets/shared/bank_panel_shell.h"

namespace kelvra {

namespace {
constexpr int kFilterDialogWidth = 780;
constexpr int kFilterDialogHeight = 640;
constexpr qreal kFilterSheetHeight = 0.92;
} // namespace

QCoro::Task<std::optional<QuestionFilterState>> showFilterDialog(QWidget *context, QuestionFilterState filter,
                                                                 QuestionsDisplayNotifier *displayNotifier,
                                                                 QList<OlympiadOption> olympiadOptions,
                                                                 QList<SubjectOption> subjectOptions)
{
    // Tested before the content is created, so an early return leaves no widget behind.
    if (!context || !context->window())
        co_return std::nullopt;
    const bool desktop = DesktopDialog::applies(context);
    auto *content = new FilterContent(std::move(filter), std::move(olympiadOptions), std::move(subjectOptions), desktop);
    const BankPanelSpec spec{.dialog = desktop,
                             .dialogMaxWidth = kFilterDialogWidth,
                             .dialogMaxHeight = kFilterDialogHeight,
                             .sheetMaxHeight = kFilterSheetHeight};
    const QVariant result = co_await BankPanelShell::openAndWait(context, displayNotifier, spec, content);
    // Only a variant holding exactly a filter counts as applied. A filter cleared and then applied
    // comes back as an empty filter, which callers must tell apart from nullopt, meaning no
    // change.
    if (result.metaType() != QMetaType::fromType<QuestionFilterState>())
        co_return std::nullopt;
    co_return result.value<QuestionFilterState>();
}

} // namespace kelvra
