#pragma once
// The ordered route table and the resolution of a location through the global and
// per-route redirects. Pure logic: no widgets, so it serves tests and benchmarks as it
// serves the router.

#include "platform/router/route.h"
#include "platform/router/route_state.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace kelvra {

// One matched level, parent before child.
struct RouteMatch {
    const Route *route = nullptr;
    RouteState state;
};

struct Resolution {
    // The final location; on failure, the location that could not be reached.
    QString location;
    // Every location visited, the requested one first: redirects are chain.size() - 1.
    QStringList chain;
    std::vector<RouteMatch> matches;
    RouteError error = RouteError::None;
    // Filled when error is set: the failed location with its query and extra.
    RouteState errorState;

    [[nodiscard]] bool ok() const { return error == RouteError::None; }
    [[nodiscard]] int redirectCount() const { return int(chain.size()) - 1; }
    // The deepest level's state, or errorState.
    [[nodiscard]] const RouteState &state() const { return ok() ? matches.back().state : errorState; }
};

class RouteTable {
public:
    // Redirects followed in a row for one navigation; one more is an error.
    static constexpr int kRedirectLimit = 5;

    RouteTable();
    explicit RouteTable(std::vector<Route> routes, RedirectFn redirect = {});

    // Matching only: the first route in table order (depth first) whose full pattern
    // covers the whole path. No redirect runs.
    [[nodiscard]] Resolution match(const QString &location, const QVariant &extra = {}) const;

    // The global redirect, then the matched routes' own redirects (parents first),
    // again for every new location, until one stays or the chain fails.
    [[nodiscard]] Resolution resolve(const QString &location, const QVariant &extra = {}) const;

    [[nodiscard]] const std::vector<Route> &routes() const;

private:
    struct Data;
    std::shared_ptr<const Data> d;
};

} // namespace kelvra
