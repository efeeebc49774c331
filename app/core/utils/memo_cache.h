#pragma once
// A least-recently-used memo of computed values. A read refreshes the entry; past the
// capacity the entry unused longest is dropped. A null value (an empty pointer or
// optional) is kept but counts as absent, so the next look-up computes it again.

#include <QHash>
#include <list>
#include <utility>

namespace kelvra {

template <class Key, class Value>
class MemoCache {
public:
    explicit MemoCache(int capacity) : m_capacity(capacity) {}

    template <class Compute>
    Value putIfAbsent(const Key &key, Compute &&compute)
    {
        if (const auto it = m_index.constFind(key); it != m_index.constEnd()) {
            const auto node = it.value();
            if (!isNull(node->second)) {
                m_order.splice(m_order.end(), m_order, node);
                return node->second;
            }
            m_order.erase(node);
            m_index.erase(it);
        }
        Value value = compute();
        m_order.emplace_back(key, value);
        m_index.insert(key, std::prev(m_order.end()));
        if (int(m_order.size()) > m_capacity) {
            m_index.remove(m_order.front().first);
            m_order.pop_front();
        }
        return value;
    }

    [[nodiscard]] int size() const { return int(m_order.size()); }
    [[nodiscard]] bool contains(const Key &key) const { return m_index.contains(key); }
    void clear()
    {
        m_index.clear();
        m_order.clear();
    }

private:
    static bool isNull(const Value &value)
    {
        if constexpr (requires { static_cast<bool>(value); })
            return !static_cast<bool>(value);
        else
            return false;
    }

    using Order = std::list<std::pair<Key, Value>>;
    int m_capacity;
    Order m_order;  // oldest first
    QHash<Key, typename Order::iterator> m_index;
};

} // namespace kelvra
