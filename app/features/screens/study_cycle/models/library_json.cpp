/*
 * Reads single keys out of a JSON object under one policy. The keyed readers go through valueAt,
 * which turns a missing key into null, so absent and null share one branch. A value of the wrong
 * type ends in wrongType, which names the key in the error; isTrue is the exception and reads it
 * as false.
 */
#include "features/screens/study_cycle/models/library_json.h"

#include <climits>
#include <cmath>

namespace kelvra::libjson {

namespace {

const Json &valueAt(const Json &object, const char *key)
{
    // Static because a reference to it is returned and must outlive the call.
    static const Json kNull;
    const auto it = object.find(key);
    return it == object.end() ? kNull : *it;
}

[[noreturn]] void wrongType(const char *key)
{
    throw StudyCycleParseError(QStringLiteral("library reply: \"%1\" has the wrong type").arg(QLatin1String(key)));
}

} // namespace

std::optional<QString> optText(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        wrongType(key);
    return QString::fromStdString(v.get<std::string>());
}

QString text(const Json &object, const char *key, const QString &fallback)
{
    return optText(object, key).value_or(fallback);
}

int integer(const Json &v)
{
    if (v.is_null())
        return 0;
    if (v.is_number_integer()) {
        // Checked before the signed read: 18446744073709551615 would turn into -1 as a qint64 and
        // pass the range test below.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT_MAX))
            throw StudyCycleParseError(QStringLiteral("count out of range"));
        const qint64 n = v.get<qint64>();
        if (n < INT_MIN || n > INT_MAX)
            throw StudyCycleParseError(QStringLiteral("count out of range"));
        return int(n);
    }
    if (!v.is_number_float())
        throw StudyCycleParseError(QStringLiteral("a count is not a number"));
    // Truncated before the range test, so 2147483647.9 still fits as 2147483647, and -1.7 gives
    // -1.
    const double d = std::trunc(v.get<double>());
    if (!std::isfinite(d) || d < double(INT_MIN) || d > double(INT_MAX))
        throw StudyCycleParseError(QStringLiteral("count out of range"));
    return int(d);
}

int integer(const Json &object, const char *key, int fallback)
{
    const Json &v = valueAt(object, key);
    if (v.is_null())
        return fallback;
    if (!v.is_number())
        wrongType(key);
    return integer(v);
}

const Json &list(const Json &object, const char *key)
{
    // Shared and static, so callers can iterate the returned reference.
    static const Json kEmpty = Json::array();
    const Json &v = valueAt(object, key);
    if (v.is_null())
        return kEmpty;
    if (!v.is_array())
        wrongType(key);
    return v;
}

bool isTrue(const Json &object, const char *key)
{
    return valueAt(object, key) == Json(true);
}

void checkNumber(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (!v.is_null() && !v.is_number())
        wrongType(key);
}

} // namespace kelvra::libjson
