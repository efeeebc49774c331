#pragma once
// The strict readers of the AI chat records. An absent key and JSON null are alike (the
// default); a present value of another JSON type raises AiRecordError and the whole read
// fails; numbers become integers by dropping the fraction; lists of records skip the
// elements that are not objects.

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace kelvra {

class AiRecordError : public std::runtime_error {
public:
    explicit AiRecordError(const std::string &what) : std::runtime_error(what) {}
};

namespace airecord {

// The value under key, or none when absent or null (also when json is not an object).
[[nodiscard]] const Json *present(const Json &json, std::string_view key);
[[nodiscard]] std::optional<QString> text(const Json &json, std::string_view key);
[[nodiscard]] QString text(const Json &json, std::string_view key, const QString &fallback);
[[nodiscard]] bool flag(const Json &json, std::string_view key, bool fallback);
[[nodiscard]] std::optional<qint64> number(const Json &json, std::string_view key);
// An object under key, or none; another type raises.
[[nodiscard]] const Json *object(const Json &json, std::string_view key);
// The array under key (empty when absent); another type raises.
[[nodiscard]] Json array(const Json &json, std::string_view key);
// An array of texts; elements of another type raise.
[[nodiscard]] QStringList texts(const Json &json, std::string_view key);

template<typename Record>
[[nodiscard]] QList<Record> records(const Json &json, std::string_view key)
{
    QList<Record> out;
    for (const Json &element : array(json, key)) {
        if (element.is_object())
            out.push_back(Record::fromJson(element));
    }
    return out;
}

template<typename Record>
[[nodiscard]] Json toArray(const QList<Record> &records)
{
    Json out = Json::array();
    for (const Record &r : records)
        out.push_back(r.toJson());
    return out;
}

[[nodiscard]] Json toArray(const QStringList &texts);
[[nodiscard]] Json optionalText(const std::optional<QString> &text); // null when none

} // namespace airecord
} // namespace kelvra
