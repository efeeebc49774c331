#pragma once
// The one JSON type of the code base: key order is kept and 7 stays apart from 7.0,
// which reply shapes and file formats rely on.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace kelvra {

using Json = nlohmann::ordered_json;

// Parses UTF-8 bytes; nullopt for malformed input (never throws).
[[nodiscard]] std::optional<Json> parseJson(const QByteArray &bytes);
[[nodiscard]] std::optional<Json> parseJson(const QString &text);

// A syntax error of parseJsonStrict, with the byte offset of the fault when the parser
// knows it.
class JsonSyntaxError : public std::runtime_error {
public:
    JsonSyntaxError(const std::string &what, std::optional<qint64> offset) : std::runtime_error(what), m_offset(offset) {}
    [[nodiscard]] std::optional<qint64> offset() const { return m_offset; }

private:
    std::optional<qint64> m_offset;
};

// Parses UTF-8 bytes; a syntax error raises JsonSyntaxError, any other failure (a number
// beyond a double's range, nesting deeper than maxDepth) another std::exception. Any top
// level value is accepted. A leading byte-order mark is skipped.
[[nodiscard]] Json parseJsonStrict(const QByteArray &bytes, int maxDepth = 128);

// Compact UTF-8 serialisation; invalid UTF-8 inside strings is replaced, never thrown.
[[nodiscard]] std::string compactJson(const Json &value);
[[nodiscard]] QByteArray toJsonBytes(const Json &value);
[[nodiscard]] QString toJsonText(const Json &value);

// Typed readers with safe defaults: a missing key, null or a value of another type
// yields the fallback. Integers accept integral reals (7.0) but no other real.
[[nodiscard]] std::optional<qint64> optInt(const Json &object, std::string_view key);
[[nodiscard]] std::optional<double> optDouble(const Json &object, std::string_view key);
[[nodiscard]] std::optional<QString> optString(const Json &object, std::string_view key);
[[nodiscard]] std::optional<bool> optBool(const Json &object, std::string_view key);

[[nodiscard]] qint64 readInt(const Json &object, std::string_view key, qint64 fallback = 0);
[[nodiscard]] double readDouble(const Json &object, std::string_view key, double fallback = 0.0);
[[nodiscard]] QString readString(const Json &object, std::string_view key, const QString &fallback = {});
[[nodiscard]] bool readBool(const Json &object, std::string_view key, bool fallback = false);
// The array at key, or an empty array.
[[nodiscard]] Json readArray(const Json &object, std::string_view key);
// The object at key, or an empty object.
[[nodiscard]] Json readObject(const Json &object, std::string_view key);
[[nodiscard]] QStringList readStringList(const Json &object, std::string_view key);

// An enumeration sent by name: the index of the name in names, else fallback.
template<typename Enum, std::size_t N>
[[nodiscard]] Enum readEnum(const Json &object, std::string_view key, const char *const (&names)[N], Enum fallback)
{
    const auto text = optString(object, key);
    if (!text)
        return fallback;
    for (std::size_t i = 0; i < N; ++i) {
        if (*text == QLatin1String(names[i]))
            return static_cast<Enum>(i);
    }
    return fallback;
}

} // namespace kelvra

// QString travels as a JSON string: Json j = qstring; j.get<QString>().
namespace nlohmann {
template<>
struct adl_serializer<QString> {
    static void to_json(ordered_json &j, const QString &s) { j = s.toStdString(); }
    static void from_json(const ordered_json &j, QString &s)
    {
        s = j.is_string() ? QString::fromStdString(j.get_ref<const std::string &>()) : QString();
    }
};
} // namespace nlohmann
