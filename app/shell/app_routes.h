#pragma once
// The route table: every path of the application in its matching order, the arguments
// each screen takes from the request, and the route-level redirects.

#include "core/router/route_table.h"
#include "platform/router/route.h"

#include <QString>
#include <optional>

namespace kelvra {

class TimerSource;

inline constexpr const char kMainShellKey[] = "main-shell";

// Arguments of the simulation configuration link.
struct SimulationConfigArgs {
    bool solo = false;
    QString type = QStringLiteral("olympiad"); // "olympiad" or "enem"
    QString mode = QStringLiteral("classic");  // classic, lightning, duel or official
    std::optional<QString> rivalId, rivalName; // none when the link has no such key
};
[[nodiscard]] SimulationConfigArgs simulationConfigArgs(const RouteState &state);
// The configuration screen of that link inside its back guard ("/hoje"); timers: the
// form's recount clock, the app's when null.
[[nodiscard]] QWidget *simulationConfigPage(const RouteState &state, TimerSource *timers = nullptr);

// "/home?tab=N" → the tab path.
[[nodiscard]] QString homeTabLocation(const QString &tab);

} // namespace kelvra
