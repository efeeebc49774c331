/*
 * Reads typed values out of cycle JSON and writes dates back in one fixed text form. The keyed
 * readers find their value through valueAt, which returns a shared null for anything missing, and
 * then apply their own rule for fallback, none or error. Only the text and id readers raise. On
 * the write side, writeDate and FieldWriter::putDate both take their text from dateText, so the
 * tree and the direct text output agree on dates.
 */
#include "core/models/cycle_json.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kelvra::cycle_json {

namespace {

// Clamps instead of wrapping: 3000000000 becomes 2147483647.
int saturatedInt(qint64 n)
{
    if (n > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (n < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(n);
}

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The range is checked while the value is
// still a double, because converting an out-of-range double to int is undefined; NaN and
// infinities give 0.
int truncatedInt(double d)
{
    if (!std::isfinite(d))
        return 0;
    const double t = std::trunc(d);
    if (t >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(t);
}

[[noreturn]] void raiseType(const char *key, const char *expected)
{
    throw StudyCycleParseError(QStringLiteral("\"%1\" is not %2").arg(QLatin1String(key), QLatin1String(expected)));
}

// "yyyy-MM-ddTHH:mm:ss.zzz" written by hand: QDateTime::toString reads its format text
// and the locale on every call, and a large state writes thousands of dates.
std::string isoDateText(const QDateTime &at, bool utcMark)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // The fixed layout below holds four year digits, so years outside 1 to 9999 take the slower Qt
    // formatting.
    if (d.year() < 1 || d.year() > 9999)
        return QString(at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (utcMark ? QStringLiteral("Z") : QString())).toStdString();
    // The longest text is 24 characters with the Z, plus the terminator, so 32 bytes suffice and n
    // is the full length.
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", d.year(), d.month(), d.day(),
                                t.hour(), t.minute(), t.second(), t.msec(), utcMark ? "Z" : "");
    return std::string(text, std::size_t(n));
}

// A date's text in the write form; none for an absent or invalid date.
std::optional<std::string> dateText(const std::optional<QDateTime> &value)
{
    if (!value || !value->isValid())
        return std::nullopt;
    // Local times are written as they stand, without a zone. Any other time spec is converted to
    // UTC first, so the Z is true.
    if (value->timeSpec() == Qt::LocalTime)
        return isoDateText(*value, false);
    return isoDateText(value->toUTC(), true);
}

} // namespace

const Json &valueAt(const Json &object, const char *key)
{
    // Static because the function returns a reference, which must outlive the call. Otherwise the
    // reference points into the object and lasts only as long as that value does.
    static const Json none;
    if (!object.is_object())
        return none;
    // A record reads its keys in the order the engine and the write form list them, so the
    // field after the last one found in the same object is tried first: a large state is
    // read without a scan of the object's keys per read. Any other order still finds its key.
    thread_local const Json *lastObject = nullptr;
    // Each thread has its own cursor. A key found at index 2 sets it to 3, so the next read tests
    // index 3 first. A missing key costs a full scan but leaves the cursor where it was.
    thread_local std::size_t nextField = 0;
    const Json::object_t::Container &fields = object.get_ref<const Json::object_t &>();
    const std::string_view wanted(key);
    // The address alone proves nothing, since another object may later occupy it. The bounds check
    // and key comparison make a stale cursor harmless: it is compared, not dereferenced, and a
    // mismatch falls back to the scan.
    if (lastObject == &object && nextField < fields.size() && fields[nextField].first == wanted)
        return fields[nextField++].second;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].first == wanted) {
            lastObject = &object;
            nextField = i + 1;
            return fields[i].second;
        }
    }
    return none;
}

int integerValue(const Json &value, int fallback)
{
    // Must come before the signed test, which is also true for unsigned numbers: a value above the
    // signed 64-bit range would turn negative there instead of saturating.
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n > std::uint64_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(n);
    }
    if (value.is_number_integer())
        return saturatedInt(value.get<qint64>());
    if (value.is_number_float())
        return truncatedInt(value.get<double>());
    if (value.is_string()) {
        bool ok = false;
        // The whole trimmed text must be a base-10 integer: " 42 " gives 42, while "12.5" gives
        // the fallback and is not truncated as the number 12.5 would be.
        const qint64 n = value.get<QString>().trimmed().toLongLong(&ok, 10);
        return ok ? saturatedInt(n) : fallback;
    }
    return fallback;
}

int integer(const Json &object, const char *key, int fallback)
{
    return integerValue(valueAt(object, key), fallback);
}

std::optional<int> nullableInt(const Json &object, const char *key, int fallback)
{
    const Json &v = valueAt(object, key);
    // Null and missing mean none, but a value that is present and unreadable still gives the
    // fallback.
    if (v.is_null())
        return std::nullopt;
    return integerValue(v, fallback);
}

std::optional<double> real(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    double d = 0;
    if (v.is_number()) {
        d = v.get<double>();
    } else if (v.is_string()) {
        bool ok = false;
        d = v.get<QString>().trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<QDateTime> dateValue(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString s = value.get<QString>().trimmed();
    if (s.isEmpty())
        return std::nullopt;
    // A date, optionally a time (T or a blank between; seconds and any fraction optional)
    // and a zone: Z, or an offset of hours with or without minutes ("+00", "-03:00").
    static const QRegularExpression iso(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})"
        "(?:[Tt ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?"
        " ?(?:([Zz])|([+-])(\\d{2})(?::?(\\d{2}))?)?)?$"));
    const auto m = iso.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!day.isValid())
        return std::nullopt;
    int ms = 0;
    // Pads or cuts the fraction to three digits without rounding: "5" becomes 500 ms and "123456"
    // becomes 123 ms.
    if (const QString fraction = m.captured(7); !fraction.isEmpty())
        ms = QString(fraction + QStringLiteral("00")).left(3).toInt();
    // Groups that did not match are empty and convert to 0, so a bare date means midnight. QTime
    // refuses hour 24 and second 60.
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!time.isValid())
        return std::nullopt;
    const bool utc = !m.captured(8).isEmpty();
    const bool offset = !m.captured(9).isEmpty();
    if (!utc && !offset)
        return QDateTime(day, time, Qt::LocalTime);
    QDateTime t(day, time, Qt::UTC);
    if (offset) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.captured(11).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int seconds = (hours * 60 + minutes) * 60;
        // The offset is removed to reach UTC, hence the reversed sign: 10:00-03:00 becomes 13:00
        // UTC and 10:00+02:00 becomes 08:00 UTC.
        t = t.addSecs(m.captured(9) == QLatin1String("+") ? -seconds : seconds);
    }
    return t;
}

std::optional<QDateTime> date(const Json &object, const char *key)
{
    return dateValue(valueAt(object, key));
}

std::optional<QString> trimmedText(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (!v.is_string())
        return std::nullopt;
    QString s = v.get<QString>().trimmed();
    if (s.isEmpty())
        return std::nullopt;
    return s;
}

bool flag(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    return v.is_boolean() && v.get<bool>();
}

bool flagOn(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    // Differs from flag() for a missing, null or non-boolean value: that reads as true here and as
    // false there.
    return !(v.is_boolean() && !v.get<bool>());
}

QString text(const Json &object, const char *key, const QString &fallback)
{
    return optionalText(object, key).value_or(fallback);
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (v.is_null())
        return std::nullopt;
    if (!v.is_string())
        raiseType(key, "text");
    return v.get<QString>();
}

void checkText(const Json &object, const char *key)
{
    (void)optionalText(object, key);
}

QString requiredId(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    // Only the type is checked, so an empty text passes as an id.
    if (!v.is_string())
        raiseType(key, "a text id");
    return v.get<QString>();
}

QList<Json> objects(const Json &object, const char *key)
{
    QList<Json> out;
    const Json &v = valueAt(object, key);
    if (!v.is_array())
        return out;
    for (const Json &item : v)
        if (item.is_object())
            out.append(item);
    return out;
}

Json writeDate(const std::optional<QDateTime> &value)
{
    std::optional<std::string> text = dateText(value);
    return text ? Json(std::move(*text)) : Json(nullptr);
}

FieldWriter &FieldWriter::putDate(const char *key, const std::optional<QDateTime> &value)
{
    const std::optional<std::string> text = dateText(value);
    if (text)
        at(key).string(std::string_view(*text));
    else
        at(key).null();
    return *this;
}

} // namespace kelvra::cycle_json
