#pragma once
// The pages of the route table as the sweep opens them: every route that builds a page
// (redirect-only routes aside), by its full pattern, and the location that opens it once
// the pattern's parameters are filled.

#include "platform/router/route.h"

#include <QHash>
#include <QStringList>
#include <vector>

namespace kelvra::test {

// "/simulations/results/:roomId/gabarito", in table order.
[[nodiscard]] QStringList pagePatterns(const std::vector<Route> &routes);

// pattern with each ":name" replaced by values[name]; empty when a value is missing.
[[nodiscard]] QString filledLocation(const QString &pattern, const QHash<QString, QString> &values);

} // namespace kelvra::test
