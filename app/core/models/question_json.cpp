/*
 * Reads single JSON values for the question records and writes dates back as text. Strict readers
 * throw with the key's name in the message, while lenient ones fall back to 0 or to no value. The
 * integer readers all end in the same conversion, which hands texts to the decimal parser.
 */
#include "core/models/question_json.h"

#include "core/models/question_parse_error.h"

#include <QRegularExpression>
#include <cmath>

namespace kelvra::question_json {

namespace {
QString keyText(const char *key)
{
    return QString::fromLatin1(key);
}
} // namespace

std::optional<qint64> parseDecimal(const QString &text)
{
    // The pattern comes first because toLongLong alone accepts leading blanks; " 12" is refused
    // here.
    static const QRegularExpression decimal(QStringLiteral("^[+-]?[0-9]+$"));
    if (!decimal.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // Digits that pass the pattern can still exceed 64 bits; the conversion then reports failure
    // and the result is none, not a wrapped number.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

qint64 lenientInt(const Json &value)
{
    if (value.is_number_integer())
        return value.get<qint64>();
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // -2.7 gives -2. Infinities and NaN have no integer form and give 0.
        return std::isfinite(d) ? qint64(std::trunc(d)) : 0;
    }
    if (value.is_string())
        return parseDecimal(value.get<QString>()).value_or(0);
    return 0;
}

qint64 lenientInt(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? 0 : lenientInt(*it);
}

std::optional<qint64> optionalLenientInt(const Json &object, const char *key)
{
    // Tested first because the lenient reader would turn null into 0 and lose the difference
    // between no value and zero.
    if (!present(object, key))
        return std::nullopt;
    return lenientInt(object.at(key));
}

bool present(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && !it->is_null();
}

QString requiredText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        throw QuestionParseError(QStringLiteral("\"%1\" must be a text").arg(keyText(key)));
    return it->get<QString>();
}

std::optional<QString> optionalText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw QuestionParseError(QStringLiteral("\"%1\" must be a text or null").arg(keyText(key)));
    return it->get<QString>();
}

std::optional<bool> optionalBool(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_boolean())
        throw QuestionParseError(QStringLiteral("\"%1\" must be a boolean or null").arg(keyText(key)));
    return it->get<bool>();
}

QString textForm(const Json &value)
{
    if (value.is_string())
        return value.get<QString>();
    // The number 3 gives "3" and true gives "true"; an object or array gives its whole JSON text.
    return QString::fromStdString(value.dump());
}

std::optional<QDateTime> parseIsoDate(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = value.get<QString>().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // The form with milliseconds is tried first, then the plain one.
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    // A text without an offset is taken as local time by Qt; converting here gives callers UTC
    // whatever the input carried.
    return t.toUTC();
}

// Written in UTC with milliseconds, a form parseIsoDate reads back to the same instant to the
// millisecond.
QString isoText(const QDateTime &when)
{
    return when.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace kelvra::question_json
