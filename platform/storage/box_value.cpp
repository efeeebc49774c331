/*
 * Converts box values to and from JSON and compares them, over a map that keeps insertion order.
 * All three operations recurse through lists and maps, and only the way in from JSON counts its
 * depth. Each switch on kind() ensures that the matching as...() pointer is not null when it is
 * dereferenced.
 */
#include "platform/storage/box_value.h"

#include "platform/storage/box_errors.h"

#include <limits>

namespace kelvra {

BoxMap::BoxMap(std::initializer_list<Entry> entries)
{
    // Goes through insert(), so {a:1, b:2, a:3} becomes {a:3, b:2}.
    for (const auto &e : entries)
        insert(e.first, e.second);
}

void BoxMap::insert(const QString &key, BoxValue value)
{
    // A linear scan, so building a map of n keys takes on the order of n² comparisons.
    for (auto &e : m_entries) {
        if (e.first == key) {
            e.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(key, std::move(value));
}

const BoxValue *BoxMap::find(QStringView key) const
{
    for (const auto &e : m_entries) {
        if (e.first == key)
            return &e.second;
    }
    return nullptr;
}

bool BoxMap::operator==(const BoxMap &other) const
{
    // Order counts: the same pairs inserted in another order compare unequal.
    return m_entries == other.m_entries;
}

namespace {

BoxValue fromJsonAt(const Json &json, int depth)
{
    // The outermost value has depth 0, so a number inside 96 nested arrays passes and one inside
    // 97 throws.
    if (depth > BoxValue::kMaxDepth)
        throw BoxEncodeError("value nested too deeply for the box store");
    switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return {};
    case Json::value_t::boolean:
        return json.get<bool>();
    case Json::value_t::number_integer:
        return json.get<std::int64_t>();
    case Json::value_t::number_unsigned: {
        const auto u = json.get<std::uint64_t>();
        // 9223372036854775807 is accepted; one more would turn negative in the cast, so it throws.
        if (u > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw BoxEncodeError("integer beyond the 64-bit range of the box store");
        return qint64(u);
    }
    case Json::value_t::number_float:
        return json.get<double>();
    case Json::value_t::string:
        return QString::fromStdString(json.get_ref<const std::string &>());
    case Json::value_t::array: {
        BoxList list;
        list.reserve(json.size());
        for (const auto &e : json)
            list.push_back(fromJsonAt(e, depth + 1));
        return list;
    }
    case Json::value_t::object: {
        BoxMap map;
        for (auto it = json.begin(); it != json.end(); ++it)
            map.insert(QString::fromStdString(it.key()), fromJsonAt(it.value(), depth + 1));
        return map;
    }
    case Json::value_t::binary:
        break;
    }
    throw BoxEncodeError("binary JSON values are not kept by the box store");
}

} // namespace

BoxValue BoxValue::fromJson(const Json &json)
{
    return fromJsonAt(json, 0);
}

// A single bytes or record value anywhere inside a list or map fails the whole conversion.
Json BoxValue::toJson() const
{
    switch (kind()) {
    case Kind::Null:
        return nullptr;
    case Kind::Bool:
        return *asBool();
    case Kind::Int:
        return std::int64_t(*asInt());
    case Kind::Double:
        return *asDouble();
    case Kind::String:
        return asString()->toStdString();
    case Kind::List: {
        Json array = Json::array();
        for (const auto &e : *asList())
            array.push_back(e.toJson());
        return array;
    }
    case Kind::Map: {
        Json object = Json::object();
        for (const auto &[k, v] : *asMap())
            object[k.toStdString()] = v.toJson();
        return object;
    }
    case Kind::Bytes:
        throw BoxTypeError("bytes have no JSON form");
    case Kind::Record:
        break;
    }
    throw BoxTypeError("a typed record has no JSON form");
}

bool BoxValue::operator==(const BoxValue &other) const
{
    // Integer 1 and real 1.0 are different kinds, so they are unequal.
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Null:
        return true;
    case Kind::Bool:
        return *asBool() == *other.asBool();
    case Kind::Int:
        return *asInt() == *other.asInt();
    case Kind::Double:
        // NaN differs from itself, so a value holding it does not equal its own copy.
        return *asDouble() == *other.asDouble();
    case Kind::String:
        return *asString() == *other.asString();
    case Kind::Bytes:
        return *asBytes() == *other.asBytes();
    case Kind::List:
        return *asList() == *other.asList();
    case Kind::Map:
        return *asMap() == *other.asMap();
    case Kind::Record:
        break;
    }
    // A list or map that contains a record is therefore unequal to its copy as well.
    return false;
}

} // namespace kelvra
