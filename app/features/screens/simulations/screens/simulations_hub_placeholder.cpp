/*
 * Builds a simple hub page from two fixed links, then adds one link for each running simulation
 * once the service has answered. The page is returned without waiting for that answer, so the
 * fixed links are there from the start.
 */
#include "features/screens/simulations/screens/simulations_hub_placeholder.h"

#include "core/router/placeholder_screen.h"
#include "features/pages/home/home_routes.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/join/join_room_bottom_sheet.h"
#include "platform/async/async.h"

#include <QPointer>

namespace kelvra {

namespace {
// Passed to the service as the limit of the request, which bounds the number of extra links.
constexpr qint64 kHubOngoingShown = 10;

void hubNavigate(QWidget *from, const QString &location, bool push)
{
    if (push)
        pushFrom(from, location);
    else
        goFrom(from, location);
}

QCoro::Task<> hubListOngoing(QPointer<PlaceholderScreen> page)
{
    SimulationListResult result;
    try {
        result = co_await SimulationService::instance().getUserSimulations(QStringLiteral("ongoing"), kHubOngoingShown);
    } catch (...) {
        co_return; // the hub shows its own error once it lands; here only the links stay
    }
    // The page may have been closed while the request was under way, so the guarded pointer is
    // checked after the wait and before any link is added.
    if (!page)
        co_return;
    for (const SimulationListItem &item : std::as_const(result.data)) {
        const QString route = item.targetRoute();
        page->addLink(item.displayTitle() + QStringLiteral(" · ") + item.statusLabel(),
                      [p = page.data(), route] { hubNavigate(p, route, false); });
    }
}
} // namespace

QWidget *simulationsHubPlaceholder()
{
    auto *page = new PlaceholderScreen(QStringLiteral("SimulationsScreen"), QStringLiteral("Área de simulados"),
                                       PlaceholderScreen::Frame::page);
    page->addLink(QStringLiteral("Novo simulado"), [page] { hubNavigate(page, QStringLiteral("/simulations/config"), true); });
    page->addLink(QStringLiteral("Entrar em sala"), [page] { fireAndForget(JoinRoomBottomSheet::show(page), "join sheet"); });
    fireAndForget(hubListOngoing(QPointer<PlaceholderScreen>(page)), "hub ongoing");
    return page;
}

} // namespace kelvra
