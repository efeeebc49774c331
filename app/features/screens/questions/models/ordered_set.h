#pragma once
// A set that remembers the order in which its members were added: filters send and
// write their choices in that order. Small by nature (a handful of choices), so a
// linear lookup is all it needs.

#include <QList>
#include <initializer_list>

namespace kelvra {

template<typename T>
class OrderedSet {
public:
    OrderedSet() = default;
    OrderedSet(std::initializer_list<T> values)
    {
        for (const T &v : values)
            insert(v);
    }

    // False when the value was there already (it keeps its first place).
    bool insert(const T &value)
    {
        if (m_items.contains(value))
            return false;
        m_items.append(value);
        return true;
    }
    bool remove(const T &value) { return m_items.removeOne(value); }
    [[nodiscard]] bool contains(const T &value) const { return m_items.contains(value); }
    [[nodiscard]] bool isEmpty() const { return m_items.isEmpty(); }
    [[nodiscard]] qsizetype size() const { return m_items.size(); }
    [[nodiscard]] const QList<T> &values() const { return m_items; }
    [[nodiscard]] auto begin() const { return m_items.cbegin(); }
    [[nodiscard]] auto end() const { return m_items.cend(); }

    // Order counts: {a, b} and {b, a} are different choices in a link.
    friend bool operator==(const OrderedSet &, const OrderedSet &) = default;

private:
    QList<T> m_items;
};

} // namespace kelvra
