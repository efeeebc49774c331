/*
 * Reads values out of a JSON object for the simulation records, strictly or leniently. The strict
 * readers look the key up through valueAt, which makes a missing key and a null the same, and then
 * convert the value or leave through wrongType. The lenient ones, such as lenientInt, textForm and
 * exactlyTrue, turn an unexpected type into an ordinary result instead. No reader changes its
 * input or keeps anything from one call to the next, so they can be called in any order.
 */
#include "core/models/sim_json.h"

#include "core/models/simulation_parse_error.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace kelvra::sim_json {

namespace {

// Does not return, so code after a type check may rely on the value having the right type.
[[noreturn]] void wrongType(const char *key, const char *expected)
{
    throw SimulationParseError(QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
}

// The value at key, or null when the key is missing.
const Json &valueAt(const Json &object, const char *key)
{
    // Static, so the reference stays good after the call. The other result points into object and
    // is good only while that object lives unchanged.
    static const Json null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

} // namespace

bool present(const Json &object, const char *key)
{
    return !valueAt(object, key).is_null();
}

void requireObject(const Json &value, const char *what)
{
    if (!value.is_object())
        throw SimulationParseError(QStringLiteral("%1 must be an object").arg(QLatin1String(what)));
}

QString requiredText(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (!v.is_string())
        wrongType(key, "a text");
    return v.get<QString>();
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        wrongType(key, "a text or null");
    return v.get<QString>();
}

QString text(const Json &object, const char *key, const QString &fallback)
{
    return optionalText(object, key).value_or(fallback);
}

std::optional<qint64> numberValue(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // Infinity and NaN have no integer value and casting them is undefined; they read as 0,
        // not as "no number".
        if (!std::isfinite(d))
            return 0;
        // Beyond the range of a 64-bit integer a truncation has no meaning; clamp.
        if (d >= 9.2e18)
            return std::numeric_limits<qint64>::max();
        if (d <= -9.2e18)
            return std::numeric_limits<qint64>::min();
        // Both limits lie just inside the 64-bit range (about 9.22e18), so this cast cannot
        // overflow. 2.9 gives 2 and -2.9 gives -2.
        return qint64(std::trunc(d));
    }
    return std::nullopt;
}

std::optional<qint64> optionalInt(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (v.is_null())
        return std::nullopt;
    // Null has already returned, so an empty result here means another type. The text "7"
    // therefore fails the record, while lenientInt would read it as 7.
    const auto n = numberValue(v);
    if (!n)
        wrongType(key, "a number or null");
    return n;
}

qint64 integer(const Json &object, const char *key, qint64 fallback)
{
    return optionalInt(object, key).value_or(fallback);
}

std::optional<bool> optionalBool(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_boolean())
        wrongType(key, "a boolean or null");
    return v.get<bool>();
}

Json map(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (v.is_null())
        return Json::object();
    if (!v.is_object())
        wrongType(key, "an object or null");
    return v;
}

// Returned by value, so a caller can loop over the call itself. The types of the elements are left
// for the caller to check.
Json list(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (v.is_null())
        return Json::array();
    if (!v.is_array())
        wrongType(key, "a list or null");
    return v;
}

// The value is dropped; the call is made for the exception it throws on a wrong type.
void checkText(const Json &object, const char *key)
{
    (void)optionalText(object, key);
}

void checkNumber(const Json &object, const char *key)
{
    (void)optionalInt(object, key);
}

void checkBool(const Json &object, const char *key)
{
    (void)optionalBool(object, key);
}

bool exactlyTrue(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    return v.is_boolean() && v.get<bool>();
}

// A mistyped value counts as true as well: the number 0 and the text "false" both give true.
bool trueUnlessFalse(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    return !(v.is_boolean() && !v.get<bool>());
}

QString textForm(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return value.get<QString>();
    // Other types give their JSON text: 12 becomes "12", true becomes "true", and a list or object
    // its whole serialised form.
    return QString::fromStdString(value.dump());
}

QString asText(const Json &object, const char *key)
{
    return textForm(valueAt(object, key));
}

std::optional<QDateTime> parseIso(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    QString text = textForm(value).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Qt's own ISO reader goes first; the pattern below only sees texts it rejects.
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid()) {
        // The database writes a blank between date and time and may shorten the offset
        // to its hours ("+00"); both mean the same instant as the ISO form.
        static const QRegularExpression dbForm(
            QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})[ tT](\\d{2}:\\d{2}(?::\\d{2}(?:[.,]\\d+)?)?)"
                           "(?: ?(Z|z|[+-]\\d{2})(?::?(\\d{2}))?)?$"));
        // Groups: 1 the date, 2 the time, 3 "Z" or the signed offset hours, 4 the offset minutes.
        // "2026-03-01 12:00:00.123456+00" gives "2026-03-01", "12:00:00.123456", "+00" and an
        // empty group 4.
        const auto m = dbForm.match(text);
        if (!m.hasMatch())
            return std::nullopt;
        QString zone = m.captured(3).toUpper();
        // "+00" becomes "+00:00" and "-0330" becomes "-03:30". With no zone nothing is added, and
        // Qt takes the time as local.
        if (!zone.isEmpty() && zone != QLatin1String("Z"))
            zone += QLatin1Char(':') + (m.captured(4).isEmpty() ? QStringLiteral("00") : m.captured(4));
        QString time = m.captured(2);
        time.replace(QLatin1Char(','), QLatin1Char('.'));
        t = QDateTime::fromString(m.captured(1) + QLatin1Char('T') + time + zone, Qt::ISODateWithMs);
        // The pattern checks only the digits' layout, so a month 13 gets this far and is refused
        // here.
        if (!t.isValid())
            return std::nullopt;
    }
    return t;
}

std::optional<QDateTime> timestamp(const Json &object, const char *key)
{
    const auto t = parseIso(valueAt(object, key));
    if (!t)
        return std::nullopt;
    // Only the representation changes, not the instant: 12:00 at offset +00:00 becomes 09:00 on a
    // machine three hours behind UTC.
    return t->toLocalTime();
}

qint64 lenientInt(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (v.is_string()) {
        bool ok = false;
        // The whole text must be an integer in range: "3.7" gives 0, although the number 3.7 gives
        // 3.
        const qint64 n = v.get<QString>().toLongLong(&ok, 10);
        return ok ? n : 0;
    }
    return numberValue(v).value_or(0);
}

// Only absence gives an empty result. A present value that cannot be read, such as "abc", gives 0.
std::optional<qint64> optionalLenientInt(const Json &object, const char *key)
{
    if (!present(object, key))
        return std::nullopt;
    return lenientInt(object, key);
}

// Where map throws for a list or a number under the key, this gives an empty object.
Json objectOrEmpty(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    return v.is_object() ? v : Json::object();
}

} // namespace kelvra::sim_json
