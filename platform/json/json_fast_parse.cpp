#include "platform/json/json_fast_parse.h"

#include <simdjson.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace kelvra {

namespace {

namespace dom = simdjson::dom;

// Texts up to this size reuse one parser per thread; a larger one gets a parser of its own,
// so that a thread does not keep the buffers of the largest text it ever read.
constexpr std::size_t kReusedParserBytes = 64 * 1024;
// The tree is built recursively: deeper texts go to nlohmann's parser, which keeps its own
// stack on the heap.
constexpr std::size_t kMaxDepth = 512;
// Up to this many members a repeated key is looked for by a linear scan (no allocation).
constexpr std::size_t kLinearKeyScan = 64;

Json fromElement(dom::element element);

Json fromArray(dom::array array)
{
    Json out = Json::array();
    auto &items = out.get_ref<Json::array_t &>();
    items.reserve(array.size());
    for (dom::element item : array)
        items.push_back(fromElement(item));
    return out;
}

// nlohmann keeps a repeated key at its first place with the last value; so does this.
Json fromObject(dom::object object)
{
    Json out = Json::object();
    auto &members = out.get_ref<Json::object_t &>();
    using Members = Json::object_t::Container;
    Members &list = members;
    const std::size_t count = object.size();
    list.reserve(count);
    std::unordered_map<std::string_view, std::size_t> seen;
    if (count > kLinearKeyScan)
        seen.reserve(count);
    for (dom::key_value_pair field : object) {
        const std::string_view key = field.key;
        std::size_t existing = list.size();
        if (count <= kLinearKeyScan) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                if (list[i].first == key) {
                    existing = i;
                    break;
                }
            }
        } else if (const auto [it, fresh] = seen.try_emplace(key, list.size()); !fresh) {
            existing = it->second;
        }
        if (existing < list.size())
            list[existing].second = fromElement(field.value);
        else
            list.emplace_back(std::string(key), fromElement(field.value));
    }
    return out;
}

Json fromElement(dom::element element)
{
    switch (element.type()) {
    case dom::element_type::ARRAY:
        return fromArray(dom::array(element));
    case dom::element_type::OBJECT:
        return fromObject(dom::object(element));
    case dom::element_type::INT64: {
        // nlohmann reads a literal without a sign as unsigned; keep its types exactly.
        const std::int64_t value = std::int64_t(element);
        if (value >= 0)
            return Json(std::uint64_t(value));
        return Json(value);
    }
    case dom::element_type::UINT64:
        return Json(std::uint64_t(element));
    case dom::element_type::DOUBLE:
        return Json(double(element));
    case dom::element_type::STRING:
        return Json(std::string(std::string_view(element)));
    case dom::element_type::BOOL:
        return Json(bool(element));
    case dom::element_type::NULL_VALUE:
        break;
    }
    return Json(nullptr);
}

std::optional<Json> parseWith(dom::parser &parser, QByteArrayView bytes)
{
    dom::element root;
    if (parser.parse(bytes.data(), std::size_t(bytes.size()), /*realloc_if_needed=*/true).get(root))
        return std::nullopt;
    return fromElement(root);
}

// nlohmann reads "-0" as a signed integer and "0" as an unsigned one; simdjson gives both as
// the same int64. Texts with an integer minus zero (or a string that looks like one) are
// left to the reference parser.
bool mayHoldMinusZero(QByteArrayView bytes)
{
    for (qsizetype at = bytes.indexOf("-0"); at >= 0; at = bytes.indexOf("-0", at + 2)) {
        // Only where a value can start: "t-0-1" inside an id is no number.
        const char before = at > 0 ? bytes[at - 1] : ' ';
        if (before != ':' && before != ',' && before != '[' && before != ' ' && before != '\n' && before != '\t' && before != '\r')
            continue;
        const qsizetype next = at + 2;
        if (next == bytes.size())
            return true;
        const char c = bytes[next];
        if (!(c >= '0' && c <= '9') && c != '.' && c != 'e' && c != 'E')
            return true;
    }
    return false;
}

} // namespace

std::optional<Json> parseJsonFast(QByteArrayView bytes)
{
    if (bytes.isEmpty() || mayHoldMinusZero(bytes))
        return std::nullopt;
    const std::size_t size = std::size_t(bytes.size());
    if (size > kReusedParserBytes) {
        dom::parser own;
        if (own.allocate(size, kMaxDepth))
            return std::nullopt;
        return parseWith(own, bytes);
    }
    thread_local dom::parser shared;
    if (shared.capacity() < kReusedParserBytes && shared.allocate(kReusedParserBytes, kMaxDepth))
        return std::nullopt;
    return parseWith(shared, bytes);
}

} // namespace kelvra
