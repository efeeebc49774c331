/*
 * Keeps entries in a list ordered by use, with a hash from key to list position; both change
 * together, and m_used stays the sum of their costs.
 */
#include "core/services/pdf/services/pdf_formula_image_cache.h"

namespace kelvra {

PdfFormulaImageCache::PdfFormulaImageCache(qint64 budgetBytes) : m_budget(budgetBytes) {}

qint64 PdfFormulaImageCache::costOf(const QString &key, const QByteArray &png)
{
    // A 10-character key with a 500-byte image costs 520.
    return qint64(key.size()) * qint64(sizeof(QChar)) + png.size();
}

std::optional<QByteArray> PdfFormulaImageCache::find(const QString &key)
{
    const auto it = m_index.constFind(key);
    if (it == m_index.constEnd())
        return std::nullopt;
    // Splicing moves the node without invalidating the iterator held in the index.
    m_order.splice(m_order.end(), m_order, it.value());
    return it.value()->second;
}

void PdfFormulaImageCache::drop(std::list<Entry>::iterator it)
{
    // The entry is erased last, since the cost and the index removal still read it.
    m_used -= costOf(it->first, it->second);
    m_index.remove(it->first);
    m_order.erase(it);
}

void PdfFormulaImageCache::insert(const QString &key, const QByteArray &png)
{
    if (const auto it = m_index.constFind(key); it != m_index.constEnd())
        drop(it.value());
    const qint64 cost = costOf(key, png);
    if (cost > m_budget)
        return;
    while (!m_order.empty() && m_used + cost > m_budget)
        drop(m_order.begin());
    m_order.emplace_back(key, png);
    m_index.insert(key, std::prev(m_order.end()));
    m_used += cost;
}

void PdfFormulaImageCache::clear()
{
    m_order.clear();
    m_index.clear();
    m_used = 0;
}

} // namespace kelvra
