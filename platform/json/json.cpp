/*
 * Turns JSON text into trees and back, and reads typed fields out of them. Both parsing routes try
 * the fast parser first and fall back to nlohmann's when it declines; they differ in how failure
 * is reported, as nullopt or as an exception. The typed readers share one key look-up, and the
 * read forms of the scalar ones wrap the opt forms, adding a fallback.
 */
#include "platform/json/json.h"
#include "platform/json/json_depth.h"
#include "platform/json/json_fast_parse.h"

#include <cmath>

namespace kelvra {

std::optional<Json> parseJson(const QByteArray &bytes)
{
    if (auto fast = parseJsonFast(QByteArrayView(bytes)))
        return fast;
    // With exceptions off, malformed input comes back as a discarded value, which must be turned
    // into nullopt before a caller can use it.
    Json value = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

std::optional<Json> parseJson(const QString &text)
{
    return parseJson(text.toUtf8());
}

Json parseJsonStrict(const QByteArray &bytes, int maxDepth)
{
    // This must precede the fast parser, whose own bound is 512: at a limit of 128, text nested
    // 300 deep would otherwise be accepted.
    if (jsonNestedDeeperThan(QByteArrayView(bytes), maxDepth))
        throw std::length_error("JSON nested too deeply");
    if (auto fast = parseJsonFast(QByteArrayView(bytes)))
        return std::move(*fast);
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error &e) {
        // byte is the 1-based position of the last character read; 0 when unknown.
        throw JsonSyntaxError(e.what(), e.byte > 0 ? std::optional<qint64>(qint64(e.byte) - 1) : std::nullopt);
    }
}

std::string compactJson(const Json &value)
{
    // An indent of -1 puts everything on one line; without the replace handler, dump would throw
    // on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

QByteArray toJsonBytes(const Json &value)
{
    return QByteArray::fromStdString(compactJson(value));
}

QString toJsonText(const Json &value)
{
    return QString::fromUtf8(toJsonBytes(value));
}

namespace {
// The pointer refers into object, so it holds only while object lives unchanged.
const Json *member(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}
} // namespace

std::optional<qint64> optInt(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v)
        return std::nullopt;
    // Also true for unsigned numbers, the form in which parsed non-negative literals are held.
    if (v->is_number_integer())
        return v->get<qint64>();
    if (v->is_number_float()) {
        const double d = v->get<double>();
        // The bound lies below 2^53, so the double is still exact to the unit: 7.0 gives 7, while
        // 7.5 and 1e16 give nullopt.
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return static_cast<qint64>(d);
    }
    return std::nullopt;
}

std::optional<double> optDouble(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v || !v->is_number())
        return std::nullopt;
    // Integers are accepted and widened, so 7 reads as 7.0.
    return v->get<double>();
}

std::optional<QString> optString(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromStdString(v->get_ref<const std::string &>());
}

std::optional<bool> optBool(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    if (!v || !v->is_boolean())
        return std::nullopt;
    return v->get<bool>();
}

qint64 readInt(const Json &object, std::string_view key, qint64 fallback)
{
    return optInt(object, key).value_or(fallback);
}

double readDouble(const Json &object, std::string_view key, double fallback)
{
    return optDouble(object, key).value_or(fallback);
}

QString readString(const Json &object, std::string_view key, const QString &fallback)
{
    return optString(object, key).value_or(fallback);
}

bool readBool(const Json &object, std::string_view key, bool fallback)
{
    return optBool(object, key).value_or(fallback);
}

Json readArray(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    // Either way the caller gets its own value; changing it leaves object as it was.
    return v && v->is_array() ? *v : Json::array();
}

Json readObject(const Json &object, std::string_view key)
{
    const Json *v = member(object, key);
    return v && v->is_object() ? *v : Json::object();
}

QStringList readStringList(const Json &object, std::string_view key)
{
    QStringList out;
    for (const Json &item : readArray(object, key)) {
        // Other items are dropped, not blanked, so ["a", 1, "b"] gives two entries and positions
        // may shift.
        if (item.is_string())
            out << QString::fromStdString(item.get_ref<const std::string &>());
    }
    return out;
}

} // namespace kelvra
