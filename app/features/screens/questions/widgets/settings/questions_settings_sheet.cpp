/*
 * Opens the display settings in a panel shell, as a dialog or a sheet depending on the window, and
 * hands the same notifier to shell and content.
 */
#include "features/screens/questions/widgets/settings/questions_settings_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "features/screens/questions/widgets/settings/settings_content.h"
#include "features/screens/questions/widgets/shared/bank_panel_shell.h"

namespace kelvra {

namespace {
constexpr int kSettingsDialogWidth = 480;
constexpr int kSettingsDialogHeight = 620;
constexpr qreal kBankSettingsSheetShare = 0.90;
constexpr std::chrono::milliseconds kSettingsFrameBlend{280};
} // namespace

void showQuestionsSettings(QWidget *context, QuestionsDisplayNotifier *notifier, bool forExam)
{
    // Without a context or a notifier nothing opens, which also keeps SettingsContent from reading
    // settings through a null pointer.
    if (!context || !context->window() || !notifier)
        return;
    // Decided once, at opening: the same flag picks the shell's form and the content's layout
    // section, so the two agree.
    const bool wide = DesktopDialog::applies(context);
    BankPanelShell::open(context, notifier,
                         {.dialog = wide,
                          .dialogMaxWidth = kSettingsDialogWidth,
                          .dialogMaxHeight = kSettingsDialogHeight,
                          .sheetMaxHeight = kBankSettingsSheetShare,
                          .frameBlend = kSettingsFrameBlend},
                         new SettingsContent(notifier, wide, forExam));
}

} // namespace kelvra
