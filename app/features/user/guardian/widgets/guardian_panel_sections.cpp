/*
 * Asks the user to confirm a destructive step and resumes the awaiting coroutine with the answer.
 * One function returns that answer to its caller; the other acts on it by signing out through the
 * controller.
 */
#include "features/user/guardian/widgets/guardian_panel_sections.h"

#include "core/widgets/custom_dialog.h"
#include "core/user/guardian/guardian_ui.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "platform/ui/tokens.h"

namespace kelvra {

// The strings are taken by value so that they live in the coroutine's frame while the dialog is
// open, whatever happens to the caller's own.
QCoro::Task<bool> guardianConfirm(QWidget *context, QString confirmLabel, QString message, QString title)
{
    // Named first: GCC 12 destroys temporaries of a co_await's arguments twice.
    DialogAction confirm{.label = std::move(confirmLabel), .callback = DialogAction::returning(true), .destructive = true};
    CustomDialogOptions options{.subtitle = std::move(message),
                                .iconColor = QColor(guardian_color::LimitReached),
                                .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar"),
                                                                .callback = DialogAction::returning(false)},
                                .dismissible = true};
    const std::optional<bool> answer =
        co_await CustomDialog::show<bool>(context, guardian_glyph::Warning, std::move(confirm), std::move(title), std::move(options));
    // An empty optional means the dialog closed without either action, and counts as a refusal.
    co_return answer.value_or(false);
}

// The weak pointer keeps an open dialog from prolonging the controller's life.
QCoro::Task<> guardianConfirmSignOut(QWidget *context, std::weak_ptr<GuardianPanelController> controller)
{
    DialogAction leave{.label = QStringLiteral("Sair"), .callback = DialogAction::returning(true), .destructive = true};
    CustomDialogOptions options{.subtitle = QStringLiteral("Tem certeza que deseja sair? Você precisará fazer login novamente."),
                                .iconColor = ui::color::Danger.color(),
                                .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar"),
                                                                .callback = DialogAction::returning(false)},
                                .dismissible = true};
    QString title = QStringLiteral("Sair da conta");
    const std::optional<bool> answer =
        co_await CustomDialog::show<bool>(context, guardian_glyph::LogOut, std::move(leave), std::move(title), std::move(options));
    if (!answer.value_or(false))
        co_return;
    // Locked only after the answer, as the controller may have gone while the dialog was open. The
    // strong pointer then holds it until signOut() has finished.
    if (auto strong = controller.lock())
        co_await strong->signOut();
}

} // namespace kelvra
