#pragma once
// The readers every cycle record shares. The engine's replies are read leniently: numbers
// may come as text, an unreadable number takes the key's default and a nested value of the
// wrong type the record's default. Only a missing or non-text required id and a text key
// holding another JSON type raise StudyCycleParseError, failing the whole reply.

#include "core/models/study_cycle_parse_error.h"
#include "platform/json/json.h"
#include "platform/json/json_sink.h"
#include "platform/json/json_text_sink.h"

#include <QDateTime>
#include <QList>
#include <optional>

namespace kelvra::cycle_json {

// The value under key; a shared null when the key is missing or the object is not one.
[[nodiscard]] const Json &valueAt(const Json &object, const char *key);

// A whole number as it is, another number truncated toward zero, a text parsed as a
// decimal whole number; the fallback for anything else. Results saturate at int's range.
[[nodiscard]] int integerValue(const Json &value, int fallback);
[[nodiscard]] int integer(const Json &object, const char *key, int fallback);
// None when the key is missing or null, else integer().
[[nodiscard]] std::optional<int> nullableInt(const Json &object, const char *key, int fallback);
// A finite number, or a text parsed as one; none for anything else.
[[nodiscard]] std::optional<double> real(const Json &object, const char *key);
// A non-empty ISO 8601 date or date-time. A value with a zone designator comes back in
// UTC, one without as local wall time: the write form tells the two apart.
[[nodiscard]] std::optional<QDateTime> dateValue(const Json &value);
[[nodiscard]] std::optional<QDateTime> date(const Json &object, const char *key);
// A text trimmed; none when nothing is left or the value is not text.
[[nodiscard]] std::optional<QString> trimmedText(const Json &object, const char *key);
// Only the JSON value true.
[[nodiscard]] bool flag(const Json &object, const char *key);
// Only the JSON value false gives false.
[[nodiscard]] bool flagOn(const Json &object, const char *key);

// A text as it is; the fallback when missing or null; raises for another JSON type.
[[nodiscard]] QString text(const Json &object, const char *key, const QString &fallback = {});
// A text as it is; none when missing or null; raises for another JSON type.
[[nodiscard]] std::optional<QString> optionalText(const Json &object, const char *key);
// Checked, not kept: a text key the client does not use still fails on another type.
void checkText(const Json &object, const char *key);
// A text; raises when missing, null or of another type.
[[nodiscard]] QString requiredId(const Json &object, const char *key);

// The object elements of the array under key, in order; others are skipped.
[[nodiscard]] QList<Json> objects(const Json &object, const char *key);

template<typename T>
[[nodiscard]] QList<T> records(const Json &object, const char *key)
{
    QList<T> out;
    const Json &v = valueAt(object, key);
    if (!v.is_array())
        return out;
    for (const Json &item : v)
        if (item.is_object())
            out.append(T::fromJson(item));
    return out;
}

// The record parsed from the object under key; none for anything else.
template<typename T>
[[nodiscard]] std::optional<T> nested(const Json &object, const char *key)
{
    const Json &v = valueAt(object, key);
    if (!v.is_object())
        return std::nullopt;
    return T::fromJson(v);
}

// The write form's pieces: dates as ISO 8601 with milliseconds (UTC ending in Z, wall time
// without a zone), absent values as null.
[[nodiscard]] Json writeDate(const std::optional<QDateTime> &value);

// A record's fields in the write form, key after key, into a sink: a record describes
// them once in writeFields(FieldWriter &) and gets both its tree (treeOf) and its text
// (textOf) from it. Absent values are written as null.
class FieldWriter {
public:
    explicit FieldWriter(JsonSink &sink) : m_sink(sink) {}

    FieldWriter &put(const char *key, const QString &value) { return at(key).string(value), *this; }
    FieldWriter &put(const char *key, int value) { return at(key).integer(value), *this; }
    FieldWriter &put(const char *key, bool value) { return at(key).boolean(value), *this; }
    FieldWriter &put(const char *key, double value) { return at(key).real(value), *this; }
    FieldWriter &put(const char *key, const char *value) = delete; // would be taken as a bool
    template<typename V>
    FieldWriter &put(const char *key, const std::optional<V> &value)
    {
        if (value)
            return put(key, *value);
        return at(key).null(), *this;
    }
    FieldWriter &putDate(const char *key, const std::optional<QDateTime> &value);

    template<typename R>
    FieldWriter &record(const char *key, const R &value)
    {
        at(key);
        object(value);
        return *this;
    }
    template<typename R>
    FieldWriter &record(const char *key, const std::optional<R> &value)
    {
        if (value)
            return record(key, *value);
        return at(key).null(), *this;
    }
    template<typename R>
    FieldWriter &list(const char *key, const QList<R> &items)
    {
        at(key).beginArray();
        for (const R &item : items)
            object(item);
        m_sink.endArray();
        return *this;
    }

    template<typename R>
    void object(const R &value)
    {
        m_sink.beginObject();
        value.writeFields(*this);
        m_sink.endObject();
    }

private:
    JsonSink &at(const char *key)
    {
        m_sink.key(key);
        return m_sink;
    }

    JsonSink &m_sink;
};

// The record's write form as a tree.
template<typename R>
[[nodiscard]] Json treeOf(const R &record)
{
    JsonTreeSink sink;
    FieldWriter(sink).object(record);
    return sink.take();
}

// The record's write form as compact text: toJsonBytes(treeOf(record)) without the tree.
template<typename R>
[[nodiscard]] std::string textOf(const R &record)
{
    JsonTextSink sink;
    FieldWriter(sink).object(record);
    return sink.take();
}

} // namespace kelvra::cycle_json
