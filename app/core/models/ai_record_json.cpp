/*
 * Reads typed values out of JSON records and writes text lists and optional texts back. The
 * readers share one path: present looks the key up, a missing value becomes the default, and a
 * value of the wrong type goes to aiRecordWrongType, which throws with the key in its message.
 */
#include "core/models/ai_record_json.h"

#include <cmath>

namespace kelvra::airecord {

namespace {
[[noreturn]] void aiRecordWrongType(std::string_view key, const char *expected)
{
    throw AiRecordError("\"" + std::string(key) + "\" is not " + expected);
}
} // namespace

const Json *present(const Json &json, std::string_view key)
{
    // Makes an array or a bare text behave like an empty record, so the readers give their
    // defaults for it.
    if (!json.is_object())
        return nullptr;
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return nullptr;
    // Points into json, so the result is valid only while that value lives unchanged.
    return &*it;
}

std::optional<QString> text(const Json &json, std::string_view key)
{
    const Json *value = present(json, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        aiRecordWrongType(key, "a text");
    return QString::fromStdString(value->get_ref<const std::string &>());
}

QString text(const Json &json, std::string_view key, const QString &fallback)
{
    // The fallback covers absent and null only; a value of another type still throws.
    return text(json, key).value_or(fallback);
}

bool flag(const Json &json, std::string_view key, bool fallback)
{
    const Json *value = present(json, key);
    if (!value)
        return fallback;
    if (!value->is_boolean())
        aiRecordWrongType(key, "a flag");
    return value->get<bool>();
}

std::optional<qint64> number(const Json &json, std::string_view key)
{
    const Json *value = present(json, key);
    if (!value)
        return std::nullopt;
    // Integers are taken directly because a double is exact only up to 2^53.
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_float()) {
        const double d = std::trunc(value->get<double>());
        // Infinity, NaN and magnitudes beyond 9.0e18 are refused before the cast, as converting a
        // double outside the 64-bit range is undefined. 3.9 passes as 3.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
            aiRecordWrongType(key, "a number in range");
        return qint64(d);
    }
    aiRecordWrongType(key, "a number");
}

const Json *object(const Json &json, std::string_view key)
{
    const Json *value = present(json, key);
    if (value && !value->is_object())
        aiRecordWrongType(key, "an object");
    return value;
}

Json array(const Json &json, std::string_view key)
{
    const Json *value = present(json, key);
    if (!value)
        return Json::array();
    if (!value->is_array())
        aiRecordWrongType(key, "an array");
    // Returns a copy, which keeps the elements alive while a caller loops over the temporary.
    return *value;
}

QStringList texts(const Json &json, std::string_view key)
{
    QStringList out;
    for (const Json &element : array(json, key)) {
        if (!element.is_string())
            aiRecordWrongType(key, "an array of texts");
        out << QString::fromStdString(element.get_ref<const std::string &>());
    }
    return out;
}

Json toArray(const QStringList &texts)
{
    Json out = Json::array();
    for (const QString &t : texts)
        out.push_back(t);
    return out;
}

Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(*text) : Json(nullptr);
}

} // namespace kelvra::airecord
