#pragma once
// One entry of the route table. A table is an ordered list of these: top-level paths
// start with "/", a nested route's path is a segment pattern relative to its parent
// ("history", "room/:roomId") and its full path is the parent's, a "/" and its own.

#include "platform/router/page_transition.h"
#include "platform/router/route_state.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kelvra {

// Builds the widget of a page; the router takes ownership. A null widget becomes an
// empty page.
using PageBuilder = std::function<QWidget *(const RouteState &state)>;

// Returns the location to go to instead, or nothing (or the same location) to stay.
using RedirectFn = std::function<std::optional<QString>(const RouteState &state)>;

// Hands a page that is kept (its page key did not change) the state of the new
// navigation, so it can follow it without being rebuilt.
using PageUpdater = std::function<void(QWidget *page, const RouteState &state)>;

struct Route {
    QString path = {};
    QString name = {};
    // Null for a redirect-only route, or for a parent that only groups its children.
    PageBuilder builder = {};
    // Runs after the global redirect has let the location through, parents first.
    RedirectFn redirect = {};
    // Several routes that share a key share one page (tabs of one shell). Empty: the
    // route's own key, the location it matched.
    QString pageKey = {};
    // Called when the page is kept for a new navigation. A route without one whose
    // location or extra changed is rebuilt instead, since its widget got its
    // arguments at construction.
    PageUpdater update = {};
    // Null: the router's default transition.
    PageTransitionPtr transition = {};
    std::vector<Route> routes = {};
};

} // namespace kelvra
