/*
 * Reads typed values out of JSON objects for the profile records. Most readers start from
 * member(), which folds a missing key, a JSON null and a parent that is no object into one null
 * pointer, so just a present value of the wrong type is left to judge. Strict readers pass that
 * case to fail(), which throws, and lenient ones return none. The integer readers share
 * truncated(), and the date readers share parseDate().
 */
#include "features/user/profile/models/profile_json.h"

#include "core/utils/iso_date_time.h"

#include <cmath>
#include <limits>

namespace kelvra::profile_json {

void fail(std::string_view key)
{
    throw ProfileParseError("profile member " + std::string(key) + " has the wrong type");
}

const Json *member(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    // The pointer leads into the caller's object, so it must not outlive that object or a change
    // to it.
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::optional<QString> text(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v)
        return std::nullopt;
    // fail() does not return, so the conversion below is reached with a string only.
    if (!v->is_string())
        fail(key);
    return v->get<QString>();
}

QString textOr(const Json &object, std::string_view key, const QString &fallback)
{
    return text(object, key).value_or(fallback);
}

std::optional<bool> flag(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_boolean())
        fail(key);
    return v->get<bool>();
}

bool flagOr(const Json &object, std::string_view key, bool fallback)
{
    return flag(object, key).value_or(fallback);
}

qint64 truncated(const Json &number)
{
    // An unsigned value above the signed maximum is capped before the cast, which would otherwise
    // turn it negative.
    if (number.is_number_integer())
        return number.is_number_unsigned() ? qint64(std::min<quint64>(number.get<quint64>(), quint64(std::numeric_limits<qint64>::max())))
                                           : number.get<qint64>();
    const double d = number.get<double>();
    // A cast of a value beyond the range is undefined; such values clamp.
    constexpr double kLimit = 9.2e18;
    // This test comes first because NaN fails both comparisons below and would reach the cast.
    if (!std::isfinite(d))
        return 0;
    // kLimit lies slightly under 2^63, about 9.223e18, so doubles from 9.2e18 upward already give
    // the maximum.
    if (d >= kLimit)
        return std::numeric_limits<qint64>::max();
    if (d <= -kLimit)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(d));
}

std::optional<qint64> optInteger(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v || !v->is_number())
        return std::nullopt;
    return truncated(*v);
}

qint64 integer(const Json &object, std::string_view key, qint64 fallback)
{
    return optInteger(object, key).value_or(fallback);
}

std::optional<qint64> strictInteger(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        fail(key);
    return truncated(*v);
}

std::optional<double> strictReal(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        fail(key);
    return v->get<double>();
}

QDateTime parseDate(const QString &text)
{
    const QDateTime t = parseIsoText(text);
    if (!t.isValid())
        return {};
    return t.timeSpec() == Qt::LocalTime ? t : t.toUTC();
}

std::optional<QDateTime> date(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v || !v->is_string())
        return std::nullopt;
    const QDateTime t = parseDate(v->get<QString>());
    return t.isValid() ? std::optional(t) : std::nullopt;
}

std::optional<QDateTime> strictDate(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (v && !v->is_string())
        fail(key);
    // Strictness covers the type alone: a text that does not parse still gives none.
    return date(object, key);
}

const Json *object(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    return v && v->is_object() ? v : nullptr;
}

QString textForm(const Json &value)
{
    // Dumping a string would add quotes and escapes, so strings are taken directly.
    return value.is_string() ? value.get<QString>() : QString::fromStdString(value.dump());
}

} // namespace kelvra::profile_json
