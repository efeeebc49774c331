#include "platform/ui/text_advance.h"

#include <QCache>
#include <QFontMetricsF>
#include <QHashFunctions>

namespace kelvra::ui {

namespace {

struct AdvanceKey {
    QFont font;
    QString text;
    friend bool operator==(const AdvanceKey &, const AdvanceKey &) = default;
    friend size_t qHash(const AdvanceKey &k, size_t seed = 0) { return qHashMulti(seed, k.font, k.text); }
};

// Entries are small: the count is the budget.
QCache<AdvanceKey, qreal> &advances()
{
    // Per thread: the export layouts measure text on worker threads.
    thread_local QCache<AdvanceKey, qreal> cache(8192);
    return cache;
}

} // namespace

qreal textAdvance(const QFont &font, const QString &text)
{
    if (text.isEmpty())
        return 0;
    AdvanceKey key{font, text};
    if (const qreal *known = advances().object(key))
        return *known;
    const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
    advances().insert(std::move(key), new qreal(advance));
    return advance;
}

QString elidedRight(const QFont &font, const QString &text, qreal width)
{
    // A pixel to spare keeps the answer Qt's own: it compares in 1/64 px steps. Texts with
    // length variants (U+009C) pick among them, which only Qt does.
    if (textAdvance(font, text) <= width - 1 && !text.contains(QChar(0x9C)))
        return text;
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

void forgetTextAdvances()
{
    advances().clear();
}

} // namespace kelvra::ui
