/*
 * Vets a path in two steps: the one-argument overload picks the route table, the other rejects by
 * shape and arrival effect before matching.
 */
#include "features/screens/ai/models/ai_app_route.h"

#include "core/router/app_router.h"
#include "core/router/route_table.h"
#include "core/router/safe_route.h"
#include "platform/router/router.h"

#include <QUrl>

namespace kelvra {

namespace {
// Paths that do something the moment they open, which a reply must never trigger.
bool actsOnArrival(const QString &path)
{
    // Comparing without query or fragment makes "/simulations/join?code=1" equal
    // "/simulations/join".
    const QString p = QUrl(path).path();
    return p.startsWith(QLatin1String("/simulations/join/")) || p == QLatin1String("/simulations/join")
           || p.startsWith(QLatin1String("/responsavel"));
}
} // namespace

bool isFollowableAiRoute(const QString &path, const RouteTable &table)
{
    if (!isSafeRoute(path) || actsOnArrival(path))
        return false;
    return table.match(path).ok();
}

bool isFollowableAiRoute(const QString &path)
{
    if (appRouterExists())
        return isFollowableAiRoute(path, appRouter().table());
    // Built on the first call that finds no router, then reused by later such calls.
    static const RouteTable table(appRoutes());
    return isFollowableAiRoute(path, table);
}

} // namespace kelvra
