#pragma once
// The formula images made for PDFs, kept for the rest of the run so a second export of the
// same questions draws nothing new, within a budget of bytes: past it the images unused
// longest are dropped (and drawn again if ever asked for). An image larger than the whole
// budget is not kept.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <list>
#include <optional>

namespace kelvra {

class PdfFormulaImageCache {
public:
    explicit PdfFormulaImageCache(qint64 budgetBytes);

    [[nodiscard]] std::optional<QByteArray> find(const QString &key);
    void insert(const QString &key, const QByteArray &png);
    void clear();

    [[nodiscard]] qint64 usedBytes() const { return m_used; }
    [[nodiscard]] qint64 budgetBytes() const { return m_budget; }
    [[nodiscard]] int count() const { return int(m_index.size()); }

private:
    using Entry = std::pair<QString, QByteArray>;
    [[nodiscard]] static qint64 costOf(const QString &key, const QByteArray &png);
    void drop(std::list<Entry>::iterator it);

    qint64 m_budget;
    qint64 m_used = 0;
    std::list<Entry> m_order;  // least recently used first
    QHash<QString, std::list<Entry>::iterator> m_index;
};

} // namespace kelvra
