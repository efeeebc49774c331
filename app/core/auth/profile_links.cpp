/*
 * Translates between usernames, app links and page locations, applying the same username rule in
 * both directions. A location is then pushed on the router, or saved on the guard while the
 * session is still starting.
 */
#include "core/auth/profile_links.h"

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "platform/async/async.h"
#include "platform/identity/username_rule.h"
#include "platform/router/router.h"
#include "platform/system/deep_link_inbox.h"

namespace kelvra {

QString ProfileLinks::appLinkFor(const QString &username)
{
    if (!identity::isValidUsername(username))
        return {};
    return QString::fromLatin1(system::DeepLinkInbox::kScheme) + QStringLiteral("://profile/") + username;
}

std::optional<QString> ProfileLinks::locationOf(const QUrl &url)
{
    if (!system::DeepLinkInbox::isAppLink(url) || url.host() != QLatin1String("profile") || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    QString name = url.path();
    if (!name.startsWith(QLatin1Char('/')))
        return std::nullopt;
    // Drops the leading slash and at most one trailing slash: "/abc/" becomes "abc", and the
    // username rule judges whatever is left.
    name = name.mid(1);
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (!identity::isValidUsername(name))
        return std::nullopt;
    return QStringLiteral("/profile/") + name;
}

void ProfileLinks::open(const QString &location)
{
    AuthGuardProvider &guard = authGuardProvider();
    // The order matters: appRouter() is reached only once the router is known to exist. A router
    // still at "/" counts as starting.
    const bool settled = guard.isInitialized() && appRouterExists() && appRouter().location() != QLatin1String("/");
    if (!settled) {
        guard.savePendingDeepLink(location);
        return;
    }
    fireAndForget([](QString to) -> QCoro::Task<> { (void)co_await appRouter().push(to); }(location), "profile link");
}

} // namespace kelvra
