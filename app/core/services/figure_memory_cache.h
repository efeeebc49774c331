#pragma once
// Figures' encoded bytes by URL in least-recently-used order, within a byte budget. The
// newest figure always stays, even when it alone is over the budget.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <list>
#include <optional>

namespace kelvra {

class FigureMemoryCache {
public:
    explicit FigureMemoryCache(qint64 budgetBytes) : m_budget(budgetBytes) {}

    // A hit moves the figure to the most recent end.
    [[nodiscard]] std::optional<QByteArray> take(const QString &url);
    [[nodiscard]] bool contains(const QString &url) const { return m_entries.contains(url); }
    void remember(const QString &url, const QByteArray &bytes);
    void clear();

    [[nodiscard]] qint64 totalBytes() const { return m_total; }
    [[nodiscard]] int count() const { return int(m_entries.size()); }

private:
    struct Entry {
        QByteArray bytes;
        std::list<QString>::iterator position;
    };
    void forget(const QString &url);

    qint64 m_budget;
    qint64 m_total = 0;
    std::list<QString> m_order; // least recent first
    QHash<QString, Entry> m_entries;
};

} // namespace kelvra
