/*
 * Puts each value of the tree sink in its place: the root, the pending key's field or the
 * innermost array's end.
 */
#include "platform/json/json_sink.h"

namespace kelvra {

Json &JsonTreeSink::place(Json &&value)
{
    if (m_open.empty()) {
        m_root = std::move(value);
        return m_root;
    }
    Json &container = *m_open.back();
    if (container.is_object()) {
        Json::object_t::Container &fields = container.get_ref<Json::object_t &>();
        fields.emplace_back(std::move(m_key), std::move(value));
        m_key.clear();
        // beginObject and beginArray keep this address as the new innermost container.
        return fields.back().second;
    }
    Json::array_t &items = container.get_ref<Json::array_t &>();
    items.push_back(std::move(value));
    return items.back();
}

} // namespace kelvra
