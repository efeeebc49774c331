/*
 * Keeps a hash of entries and a list of URLs in step: each entry holds its own place in the list,
 * so a lookup, a move or an eviction never searches the list.
 */
#include "core/services/figure_memory_cache.h"

namespace kelvra {

std::optional<QByteArray> FigureMemoryCache::take(const QString &url)
{
    const auto it = m_entries.find(url);
    if (it == m_entries.end())
        return std::nullopt;
    m_order.splice(m_order.end(), m_order, it->position);
    return it->bytes;
}

void FigureMemoryCache::forget(const QString &url)
{
    const auto it = m_entries.find(url);
    if (it == m_entries.end())
        return;
    m_total -= it->bytes.size();
    m_order.erase(it->position);
    m_entries.erase(it);
}

void FigureMemoryCache::remember(const QString &url, const QByteArray &bytes)
{
    // Dropping an older copy first keeps its bytes from being counted twice and its list node from
    // being left behind.
    forget(url);
    m_order.push_back(url);
    m_entries.insert(url, Entry{bytes, std::prev(m_order.end())});
    m_total += bytes.size();
    // The entry just added is at the back and survives: with a budget of 100, adding 50 to held 60
    // and 30 drops the 60 and stops at 80.
    while (m_total > m_budget && m_entries.size() > 1)
        forget(m_order.front());
}

void FigureMemoryCache::clear()
{
    m_entries.clear();
    m_order.clear();
    m_total = 0;
}

} // namespace kelvra
