/*
 * Recognises room invitations among app links and takes the user to the join screen, at once or
 * after the start.
 */
#include "core/auth/room_join_links.h"

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/system/deep_link_inbox.h"

#include <QRegularExpression>

namespace kelvra {

std::optional<QString> RoomJoinLinks::locationOf(const QUrl &url)
{
    // Anchored at both ends, so five or seven characters do not match. The code is upper-cased
    // below: "/join/ab12cd/" leads to "/simulations/join/AB12CD".
    static const QRegularExpression codeRule(QStringLiteral("^/join/([A-Za-z0-9]{6})/?$"));
    if (!system::DeepLinkInbox::isAppLink(url) || url.host() != QLatin1String("simulations") || url.hasQuery())
        return std::nullopt;
    const QRegularExpressionMatch m = codeRule.match(url.path());
    if (!m.hasMatch())
        return std::nullopt;
    return QStringLiteral("/simulations/join/") + m.captured(1).toUpper();
}

void RoomJoinLinks::open(const QString &location)
{
    AuthGuardProvider &guard = authGuardProvider();
    const bool settled = guard.isInitialized() && appRouterExists() && appRouter().location() != QLatin1String("/");
    if (!settled) {
        guard.savePendingDeepLink(location);
        return;
    }
    // The location is a parameter, not a capture, so it lives in the coroutine's own frame; a
    // capture would be gone with the temporary lambda once this statement ends.
    fireAndForget([](QString to) -> QCoro::Task<> { (void)co_await appRouter().push(to); }(location), "room invitation link");
}

} // namespace kelvra
