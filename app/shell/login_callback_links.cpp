/*
 * Hands incoming application links to the code that handles them. install() subscribes to the
 * inbox and drains it once; a drain takes the pending links and gives each to the first match
 * among login callback, room invitation, guardian entry and profile. Login links are followed
 * asynchronously, and a failure becomes a log line and, if a window can be found, an error toast.
 * attachHostRelay() feeds the same inbox from the host's relay object.
 */
#include "shell/login_callback_links.h"

#include "core/app/log_categories.h"
#include "features/user/guardian/links/guardian_entry_links.h"
#include "core/auth/profile_links.h"
#include "core/auth/room_join_links.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/widgets/app_message.h"
#include "features/user/auth/widgets/forgot_password_bottom_sheet.h"
#include "platform/backend_client/auth_error.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/system/deep_link_inbox.h"

#include <QApplication>
#include <QDebug>

namespace kelvra {

using backend_client::AuthError;

namespace {

// The property under which the host publishes its link relay.
constexpr char kHostRelayProperty[] = "kelvraLinkRelay";

// Can return null, when there is no current page and no active window, so callers must check.
QWidget *toastWindow()
{
    if (navigatorKeyExists() && navigatorKey().currentWidget())
        return navigatorKey().currentWidget();
    return QApplication::activeWindow();
}

// A spent or expired mail link: the sign-in page with the recovery form, so that a new
// link is one press away.
void askForNewLink()
{
    appRouter().go(QStringLiteral("/auth"));
    if (QWidget *window = toastWindow())
        fireAndForget(ForgotPasswordBottomSheet::show(window->window()), "recovery sheet");
}

// The link is taken by value because the coroutine can outlive the list in drainInbox(): a
// reference would dangle once it suspends.
QCoro::Task<> followCallback(QUrl url)
{
    try {
        (void)co_await SupabaseBackend::client().auth()->handleCallbackUrl(url);
    } catch (const std::exception &e) {
        qCWarning(lcSession).noquote() << "⚠️ a login link was refused:" << e.what();
        QWidget *window = toastWindow();
        if (!window)
            co_return;
        const auto *auth = dynamic_cast<const AuthError *>(&e);
        // The new-link button needs both the expired code and nobody signed in. A signed-in user
        // gets the plain message, as askForNewLink() would take them to the sign-in page.
        if (auth && auth->code() == QLatin1String("otp_expired") && !authGuardProvider().isLoggedIn())
            AppMessage::error(window, AuthService::getErrorMessage(e), {},
                              AppMessageAction::callback(QStringLiteral("Pedir novo link"), askForNewLink));
        else
            AppMessage::error(window, AuthService::getErrorMessage(e));
    }
}

void drainInbox()
{
    for (const QUrl &url : system::DeepLinkInbox::instance().takePending()) {
        // followCallback() asks for the client straight away, hence the initialisation test. A
        // link that no branch claims is dropped.
        if (LoginCallbackLinks::isLoginCallback(url) && SupabaseBackend::isInitialized())
            fireAndForget(followCallback(url), "login link");
        else if (const auto join = RoomJoinLinks::locationOf(url))
            RoomJoinLinks::open(*join);
        else if (const auto guardian = GuardianEntryLinks::locationOf(url))
            GuardianEntryLinks::open(*guardian);
        else if (const auto profile = ProfileLinks::locationOf(url))
            ProfileLinks::open(*profile);
    }
}

} // namespace

bool LoginCallbackLinks::isLoginCallback(const QUrl &url)
{
    return system::DeepLinkInbox::isAppLink(url) && url.host() == QLatin1String("login-callback");
}

void LoginCallbackLinks::install()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Connected before the first drain, so a link arriving around it is not missed.
    // Qt::UniqueConnection does not work with lambdas, so the static flag is what prevents a
    // second connection.
    QObject::connect(&system::DeepLinkInbox::instance(), &system::DeepLinkInbox::linkArrived,
                     &system::DeepLinkInbox::instance(), [] { drainInbox(); }, Qt::QueuedConnection);
    drainInbox();
}

void LoginCallbackLinks::attachHostRelay()
{
    QObject *relay = qApp ? qApp->property(kHostRelayProperty).value<QObject *>() : nullptr;
    if (!relay)
        return;
    // The relay's type lives in the host program: it is reached by its signal's name.
    QObject::connect(relay, SIGNAL(linksArrived()), &system::DeepLinkInbox::instance(), SLOT(collectFromSender()),
                     Qt::UniqueConnection);
    // A signal emitted before the connection was made reached nobody here, so the relay is also
    // asked once directly.
    system::DeepLinkInbox::instance().collectFrom(relay);
}

} // namespace kelvra
