/*
 * Reads numbers and objects out of loosely typed JSON. Keys are looked up through one helper that
 * makes a missing key look like null, so the lenient reader gives 0 for it and the strict one an
 * empty optional.
 */
#include "features/screens/simulations/models/analytics_json.h"

#include "core/models/simulation_parse_error.h"

#include <cmath>
#include <limits>

namespace kelvra::analytics_json {

namespace {

const Json &analyticsValueAt(const Json &object, const char *key)
{
    // Static because a reference to it is returned.
    static const Json null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

} // namespace

qint64 roundedInt(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!std::isfinite(d))
            return 0;
        // The bounds sit just inside the 64-bit range (about 9.22e18), since converting a double
        // beyond it is undefined; 1e19 gives the maximum.
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        // std::round rounds halves away from zero: 66.5 is 67, -2.5 is -3.
        return qint64(std::round(d));
    }
    if (value.is_string()) {
        bool ok = false;
        // "12" gives 12, but "12.5" does not parse as an integer and gives 0, unlike the real
        // 12.5, which rounds to 13.
        const qint64 n = value.get<QString>().toLongLong(&ok, 10);
        return ok ? n : 0;
    }
    return 0;
}

qint64 roundedInt(const Json &object, const char *key)
{
    return roundedInt(analyticsValueAt(object, key));
}

std::optional<double> strictReal(const Json &object, const char *key)
{
    const Json &v = analyticsValueAt(object, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_number())
        throw SimulationParseError(QStringLiteral("\"%1\" must be a number or null").arg(QLatin1String(key)));
    return v.get<double>();
}

std::optional<qint64> strictInt(const Json &object, const char *key)
{
    return sim_json::optionalInt(object, key);
}

Json objectOf(const Json &object, const char *key)
{
    const Json &v = analyticsValueAt(object, key);
    return v.is_object() ? v : Json::object();
}

} // namespace kelvra::analytics_json
