/*
 * Turns a guardian app link into a router location and goes there once the app can show it.
 * locationOf() only translates and accepts a fixed set of paths; open() starts a detached
 * coroutine that waits for the session and the router.
 */
#include "features/user/guardian/links/guardian_entry_links.h"

#include "core/app/log_categories.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/system/deep_link_inbox.h"

#include <QDebug>
#include <QUrlQuery>

namespace kelvra {

namespace {

// Waits for a start of the session at most this many router or guard changes.
constexpr int kGuardianLinkWaits = 50;
// Counts for each wait, not for all of them together.
constexpr std::chrono::seconds kGuardianLinkWait{30};

bool guardianLinkCanOpen()
{
    // A router still at "/" counts as not started. Its existence is tested before it is used.
    return authGuardProvider().isInitialized() && appRouterExists() && appRouter().location() != QLatin1String("/");
}

QString pathOnly(const QString &location)
{
    return location.section(QLatin1Char('?'), 0, 0);
}

QCoro::Task<> openWhenStarted(QString location)
{
    // A signal only means that something changed, so the condition is tested again after each one.
    // A wait that times out ends the loop.
    for (int i = 0; i < kGuardianLinkWaits && !guardianLinkCanOpen(); ++i) {
        bool changed = false;
        if (appRouterExists())
            changed = co_await waitForSignal(&appRouter(), &Router::locationChanged, kGuardianLinkWait);
        else
            changed = co_await waitForSignal(&authGuardProvider(), &AuthGuardProvider::changed, kGuardianLinkWait);
        if (!changed)
            break;
    }
    if (!guardianLinkCanOpen()) {
        qCWarning(lcSession).noquote() << "⚠️ a guardian link was dropped: the session did not start" << pathOnly(location);
        co_return;
    }
    qCDebug(lcSession).noquote() << "🔗 guardian link:" << pathOnly(location);
    appRouter().go(location);
}

} // namespace

std::optional<QString> GuardianEntryLinks::locationOf(const QUrl &url)
{
    if (!system::DeepLinkInbox::isAppLink(url) || url.host() != QLatin1String("responsavel"))
        return std::nullopt;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const char *key = nullptr;
    if (path.isEmpty())
        return QStringLiteral("/responsavel");
    if (path == QLatin1String("/convite"))
        key = "t";
    else if (path == QLatin1String("/entrar"))
        key = "th";
    else
        return std::nullopt;
    const QString location = QStringLiteral("/responsavel") + path;
    const QUrlQuery query(url);
    const QString name = QString::fromLatin1(key);
    if (!query.hasQueryItem(name))
        return location;
    // Decoded here and encoded again below, so a value such as "a%26b" keeps its "&" inside the
    // one parameter.
    const QString value = query.queryItemValue(name, QUrl::FullyDecoded);
    // A missing or empty value still opens the page, just without a query.
    if (value.isEmpty())
        return location;
    return location + QLatin1Char('?') + name + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

void GuardianEntryLinks::open(const QString &location)
{
    fireAndForget(openWhenStarted(location), "guardian link");
}

} // namespace kelvra
