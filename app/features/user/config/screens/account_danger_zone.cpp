/*
 * Runs the sign-out and account-deletion dialogs as coroutines that suspend while the student
 * decides. The page and the controller are held as guarded pointers, since either can be destroyed
 * during a wait, and are tested again before use. Sign-out does its work inside the dialog
 * button's callback, while deletion goes on only after two separate answers. Both finish through
 * goToSignIn().
 */
#include "features/user/config/screens/account_danger_zone.h"

#include "core/router/app_router.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "features/user/config/controllers/config_controller.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "features/user/config/widgets/config_typed_confirm.h"
#include "platform/router/router.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/tokens.h"

namespace kelvra {

namespace {

// Replaces the whole stack with the sign-in page.
void goToSignIn(const QWidget *from)
{
    // The router around the page comes first. The application's router is the fallback and is
    // asked for only if it exists; with neither, nothing happens.
    if (Router *router = Router::of(from)) {
        router->go(QStringLiteral("/auth"));
        return;
    }
    if (appRouterExists())
        appRouter().go(QStringLiteral("/auth"));
}

} // namespace

QCoro::Task<> AccountDangerZone::confirmLogout(QWidget *context, ConfigController &controller)
{
    const QPointer<QWidget> page(context);
    const QPointer<ConfigController> c(&controller);
    DialogAction leave{.label = QStringLiteral("Sair"), .icon = config_glyph::LogOut, .destructive = true};
    // The sign-out runs in the button's callback, so Cancel, which has no callback, changes
    // nothing and the dialog's result can be ignored. The two checks are independent: the sign-out
    // still runs if only the page has gone, and the navigation still happens if only the
    // controller has.
    leave.callback = [page, c]() -> QCoro::Task<QVariant> {
        if (c)
            co_await c->logout();
        if (page)
            goToSignIn(page);
        co_return QVariant(true);
    };
    // Named before the wait: temporaries inside a co_await expression are not safe here.
    CustomDialogOptions options{.subtitle = QStringLiteral("Tem certeza que deseja sair? Você precisará fazer login novamente."),
                                .iconColor = ui::color::Danger.color(),
                                .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar")}};
    QString title = QStringLiteral("Sair da conta");
    QCoro::Task<QVariant> shown = CustomDialog::show(context, config_glyph::LogOut, std::move(leave), std::move(title), std::move(options));
    (void)co_await std::move(shown);
}

QCoro::Task<> AccountDangerZone::confirmDeleteAccount(QWidget *context, ConfigController &controller)
{
    const QPointer<QWidget> page(context);
    const QPointer<ConfigController> c(&controller);
    DialogAction proceed{.label = QStringLiteral("Sim, continuar"), .callback = DialogAction::returning(true), .destructive = true};
    CustomDialogOptions options{
        .subtitle = QStringLiteral("Esta ação é irreversível. Todos os seus dados serão apagados para sempre: respostas, "
                                   "simulados, streak, conquistas e histórico."),
        .iconColor = ui::color::Danger.color(),
        .secondaryAction = DialogAction{.label = QStringLiteral("Cancelar"), .callback = DialogAction::returning(false)}};
    QString title = QStringLiteral("Excluir conta?");
    QCoro::Task<std::optional<bool>> asked =
        CustomDialog::show<bool>(context, config_glyph::Trash, std::move(proceed), std::move(title), std::move(options));
    const std::optional<bool> go = co_await std::move(asked);
    // The answer is optional: true goes on, while false from Cancel and an empty value from a
    // dialog closed without an answer both stop here.
    if (go != true || !page)
        co_return;

    ui::DialogOptions typedOptions;
    typedOptions.dismissible = false;
    typedOptions.maxWidth = ConfigTypedConfirm::kMaxWidth;
    ui::DialogRoute *route = ui::DialogRoute::show(page, new ConfigTypedConfirm, typedOptions);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    const QVariant confirmed = co_await std::move(result);
    // An invalid QVariant reads as false, so only a result that converts to true leads to the
    // deletion. The controller is tested here because it is used next.
    if (!confirmed.toBool() || !page || !c)
        co_return;
    try {
        // A failure arrives as an exception, and the handler returns, so the sign-in page is
        // reached only when the deletion finished normally.
        co_await c->deleteAccount();
    } catch (const std::exception &) {
        if (page)
            AppMessage::error(page, QStringLiteral("Não foi possível excluir sua conta. Tente novamente."));
        co_return;
    }
    if (page)
        goToSignIn(page);
}

} // namespace kelvra
