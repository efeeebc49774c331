#pragma once
// One value kept in a box: the native kinds of the store's tagged encoding (null, bool,
// 64-bit integer, real, text, bytes, list, map with text keys) and typed records, which
// are written by the adapter registered for their C++ type.

#include "platform/json/json.h"

#include <QByteArray>
#include <QString>
#include <any>
#include <concepts>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

namespace kelvra {

class BoxValue;
using BoxList = std::vector<BoxValue>;

// Text keys in insertion order: entry maps keep the order their writers chose.
class BoxMap {
public:
    using Entry = std::pair<QString, BoxValue>;

    BoxMap() = default;
    BoxMap(std::initializer_list<Entry> entries);

    // Replaces the value of an existing key in place, else appends.
    void insert(const QString &key, BoxValue value);
    [[nodiscard]] const BoxValue *find(QStringView key) const;
    [[nodiscard]] bool contains(QStringView key) const { return find(key) != nullptr; }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] auto begin() const { return m_entries.begin(); }
    [[nodiscard]] auto end() const { return m_entries.end(); }

    bool operator==(const BoxMap &other) const;

private:
    std::vector<Entry> m_entries;
};

// A typed record: the C++ value; its type id comes from the adapter registered for its type.
struct BoxRecord {
    std::any value;
    [[nodiscard]] std::type_index type() const { return value.type(); }
};

class BoxValue {
public:
    enum class Kind { Null, Bool, Int, Double, String, Bytes, List, Map, Record };

    BoxValue() = default;
    BoxValue(std::nullptr_t) {}
    BoxValue(bool value) : m_value(value) {}
    template<std::integral I>
        requires(!std::same_as<I, bool>)
    BoxValue(I value) : m_value(static_cast<qint64>(value)) {}
    BoxValue(double value) : m_value(value) {}
    BoxValue(QString value) : m_value(std::move(value)) {}
    BoxValue(const char *utf8) : m_value(QString::fromUtf8(utf8)) {}
    BoxValue(QByteArray bytes) : m_value(std::move(bytes)) {}
    BoxValue(BoxList list) : m_value(std::move(list)) {}
    BoxValue(BoxMap map) : m_value(std::move(map)) {}

    // A record written by the adapter registered for T.
    template<typename T>
    [[nodiscard]] static BoxValue record(T value)
    {
        BoxValue v;
        v.m_value = BoxRecord{std::any(std::move(value))};
        return v;
    }
    [[nodiscard]] static BoxValue fromRecord(BoxRecord record)
    {
        BoxValue v;
        v.m_value = std::move(record);
        return v;
    }

    [[nodiscard]] Kind kind() const { return static_cast<Kind>(m_value.index()); }
    [[nodiscard]] bool isNull() const { return kind() == Kind::Null; }
    [[nodiscard]] bool isBool() const { return kind() == Kind::Bool; }
    [[nodiscard]] bool isInt() const { return kind() == Kind::Int; }
    [[nodiscard]] bool isDouble() const { return kind() == Kind::Double; }
    [[nodiscard]] bool isNumber() const { return isInt() || isDouble(); }
    [[nodiscard]] bool isString() const { return kind() == Kind::String; }
    [[nodiscard]] bool isBytes() const { return kind() == Kind::Bytes; }
    [[nodiscard]] bool isList() const { return kind() == Kind::List; }
    [[nodiscard]] bool isMap() const { return kind() == Kind::Map; }
    [[nodiscard]] bool isRecord() const { return kind() == Kind::Record; }

    // The value when it is of that kind, else nullptr.
    [[nodiscard]] const bool *asBool() const { return std::get_if<bool>(&m_value); }
    [[nodiscard]] const qint64 *asInt() const { return std::get_if<qint64>(&m_value); }
    [[nodiscard]] const double *asDouble() const { return std::get_if<double>(&m_value); }
    [[nodiscard]] const QString *asString() const { return std::get_if<QString>(&m_value); }
    [[nodiscard]] const QByteArray *asBytes() const { return std::get_if<QByteArray>(&m_value); }
    [[nodiscard]] const BoxList *asList() const { return std::get_if<BoxList>(&m_value); }
    [[nodiscard]] const BoxMap *asMap() const { return std::get_if<BoxMap>(&m_value); }
    [[nodiscard]] const BoxRecord *asRecord() const { return std::get_if<BoxRecord>(&m_value); }
    template<typename T>
    [[nodiscard]] const T *recordAs() const
    {
        const auto *r = asRecord();
        return r ? std::any_cast<T>(&r->value) : nullptr;
    }
    // The same, for moving the record out of a value that is not needed afterwards.
    template<typename T>
    [[nodiscard]] T *recordAs()
    {
        auto *r = std::get_if<BoxRecord>(&m_value);
        return r ? std::any_cast<T>(&r->value) : nullptr;
    }

    // JSON values map onto the native kinds. Throws BoxEncodeError for what the
    // encoding cannot hold: unsigned integers above the signed 64-bit range, binary
    // values, and nesting deeper than kMaxDepth.
    [[nodiscard]] static BoxValue fromJson(const Json &json);
    // Throws BoxTypeError for bytes and records, which have no JSON form.
    [[nodiscard]] Json toJson() const;

    // Records have no generic equality (their C++ types own it): two records never
    // compare equal here; compare the record values instead.
    bool operator==(const BoxValue &other) const;

    // Lists and maps nested deeper than this are refused on write and on read, so a
    // damaged value cannot exhaust the stack of the recursive decoder.
    static constexpr int kMaxDepth = 96;

private:
    std::variant<std::monostate, bool, qint64, double, QString, QByteArray, BoxList, BoxMap, BoxRecord> m_value;
};

} // namespace kelvra
