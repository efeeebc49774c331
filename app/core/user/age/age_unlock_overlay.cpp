/*
 * Turns a notification of the session guard into one dialog about newly opened features. The
 * guard's signal reaches onGuardChanged, which takes the pending keys from AgeService, looks up
 * their text and starts showDialog from a zero timer; a true result leads on to the /config page.
 * m_showing is raised before that wait and lowered when the dialog ends, which keeps a second
 * dialog from starting in between.
 */
#include "core/user/age/age_unlock_overlay.h"

#include "core/app/log_categories.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_service.h"
#include "core/widgets/custom_dialog.h"
#include "platform/async/async.h"
#include "platform/router/router.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

namespace kelvra {

namespace {
QCoro::Task<> pushPrivacy()
{
    (void)co_await appRouter().push(QStringLiteral("/config"));
}
} // namespace

AgeUnlockOverlay::AgeUnlockOverlay(QWidget *child, QWidget *parent) : SingleChildHost(parent)
{
    setObjectName(QStringLiteral("AgeUnlockOverlay"));
    setChild(child);
    // The connection ends with either side: this view, or a guard replaced in tests.
    connect(&authGuardProvider(), &AuthGuardProvider::changed, this, &AgeUnlockOverlay::onGuardChanged);
}

void AgeUnlockOverlay::onGuardChanged()
{
    // Tested before the keys are consumed, so unlocks that arrive while a dialog is up stay in
    // AgeService for a later notification.
    if (m_showing)
        return;
    const auto keys = AgeService::instance().consumePendingUnlocks();
    if (!keys)
        return;
    // Keys without a dialog are consumed all the same.
    const auto copy = AgeService::unlockCopy(*keys);
    if (!copy)
        return;
    m_showing = true;
    // After the current turn, once the router has placed the page this notification
    // leads to.
    QTimer::singleShot(0, this, [this, copy = *copy] { fireAndForget(showDialog(copy), "age unlock dialog"); });
}

QCoro::Task<> AgeUnlockOverlay::showDialog(UnlockCopy copy)
{
    // The overlay can be destroyed while the dialog is awaited, so after the await its members are
    // reached through this pointer.
    const QPointer<AgeUnlockOverlay> self(this);
    QWidget *context = navigatorKeyExists() ? navigatorKey().currentWidget() : nullptr;
    if (!context) {
        m_showing = false;
        co_return;
    }
    bool toPrivacy = false;
    try {
        CustomDialogOptions options;
        options.subtitle = copy.body;
        options.iconColor = QColor::fromRgba(kIconColor);
        options.secondaryAction = DialogAction{.label = QStringLiteral("Agora não")};
        const DialogAction primary{.label = QStringLiteral("Ver privacidade"), .callback = DialogAction::returning(true)};
        const QVariant result = co_await CustomDialog::show(context, kIcon, primary, copy.title, std::move(options));
        // An empty QVariant converts to false, so a dialog that ends without a value does not push
        // the page.
        toPrivacy = result.toBool();
    } catch (const std::exception &e) {
        qCWarning(lcUser) << "⚠️ age unlock dialog failed:" << e.what();
    }
    if (!self)
        co_return;
    // Also reached after an exception, so a failed dialog does not block later ones.
    self->m_showing = false;
    if (toPrivacy && navigatorKey().currentWidget() && appRouterExists())
        fireAndForget(pushPrivacy(), "push /config");
}

} // namespace kelvra

#include "moc_age_unlock_overlay.cpp"
