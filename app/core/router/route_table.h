#pragma once
// The route table as the router reads it. It names every feature's screen, so it is
// defined above the features, by the application shell (shell/app_routes.cpp); core and
// the features see only this declaration.

#include "platform/router/route.h"

#include <vector>

namespace kelvra {

// Every path of the application in its matching order.
[[nodiscard]] std::vector<Route> appRoutes();

} // namespace kelvra
