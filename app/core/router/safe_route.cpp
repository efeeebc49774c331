/*
 * Tests length first, so an overlong route never reaches the regular expression, then the shape
 * and the two forbidden pairs.
 */
#include "core/router/safe_route.h"

#include <QRegularExpression>

namespace kelvra {

bool isSafeRoute(const QString &route)
{
    static const QRegularExpression shape(QStringLiteral("^/[A-Za-z0-9/_?=&.%-]*$"));
    return route.size() <= kSafeRouteMaxLength && shape.match(route).hasMatch()
           && !route.contains(QLatin1String("//")) && !route.contains(QLatin1String(".."));
}

} // namespace kelvra
