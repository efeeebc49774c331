#include "platform/json/json_fast_parse.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QTimer>
#include <simdjson.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kelvra {

namespace {

namespace dom = simdjson::dom;

// Texts up to this size reuse one parser per thread, kept for good.
constexpr std::size_t kReusedParserBytes = 64 * 1024;
// A larger text gets a parser of its size, which the thread keeps for the next large text
// until it has read none for this long (then it is freed, so that no thread keeps the
// buffers of its largest text): a parser made for each text cost more than half the parse,
// in the allocator's sweep of the tree freed before it (the cycle state is read again and
// again while its page is open). Threads without an event loop free it at once.
constexpr int kLargeParserKeptMs = 2000;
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

// The thread's parser for large texts, freed once a check finds it unused since the last.
class LargeParser {
public:
    static std::optional<Json> parse(QByteArrayView bytes)
    {
        const std::size_t size = std::size_t(bytes.size());
        if (!QAbstractEventDispatcher::instance()) {
            dom::parser own;
            if (own.allocate(size, kMaxDepth))
                return std::nullopt;
            return parseWith(own, bytes);
        }
        thread_local LargeParser kept;
        if (!kept.m_parser)
            kept.m_parser = std::make_unique<dom::parser>();
        if (kept.m_parser->capacity() < size && kept.m_parser->allocate(size, kMaxDepth)) {
            kept.m_parser.reset();
            return std::nullopt;
        }
        kept.m_used = true;
        kept.watch();
        return parseWith(*kept.m_parser, bytes);
    }

private:
    // A timer on this thread's loop, owned by its event dispatcher (so it goes with the
    // thread); it fires only from that loop, never once the thread is ending.
    void watch()
    {
        if (m_timer)
            return;
        auto *timer = new QTimer(QAbstractEventDispatcher::instance());
        m_timer = timer;
        timer->setInterval(kLargeParserKeptMs);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer] {
            if (std::exchange(m_used, false))
                return;
            m_parser.reset();
            timer->deleteLater();
        });
        timer->start();
    }

    std::unique_ptr<dom::parser> m_parser;
    QPointer<QTimer> m_timer;
    bool m_used = false;
};

} // namespace

std::optional<Json> parseJsonFast(QByteArrayView bytes)
{
    if (bytes.isEmpty() || mayHoldMinusZero(bytes))
        return std::nullopt;
    const std::size_t size = std::size_t(bytes.size());
    if (size > kReusedParserBytes)
        return LargeParser::parse(bytes);
    thread_local dom::parser shared;
    if (shared.capacity() < kReusedParserBytes && shared.allocate(kReusedParserBytes, kMaxDepth))
        return std::nullopt;
    return parseWith(shared, bytes);
}

} // namespace kelvra
