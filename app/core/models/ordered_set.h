#pragma once
// A set that remembers the order in which its members were added: filters send and
// write their choices in that order. Small by nature (a handful of choices), so a
// linear lookup is all it needs.

#include <QList>
#include <algorithm>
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

    // Order counts: {a, b} and {b, a} are different choices in a link. Compared member by
    // member: QList's own comparison of plain values hands memcmp the null data pointer of
    // a list that never held anything, even for zero bytes.
    friend bool operator==(const OrderedSet &a, const OrderedSet &b)
    {
        return std::equal(a.m_items.cbegin(), a.m_items.cend(), b.m_items.cbegin(), b.m_items.cend());
    }

private:
    QList<T> m_items;
};

} // namespace kelvra
