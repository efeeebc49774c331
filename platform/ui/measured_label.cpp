/*
 * Answers a label's size questions from one cache shared by the whole process, and asks QLabel
 * only when no equal label has been measured before. The three overrides go through measured(),
 * which builds a key from the label's present settings, so a changed text or font simply leads to
 * another entry. The cache has no lock and relies on widgets living in the GUI thread.
 */
#include "platform/ui/measured_label.h"

#include <QCache>
#include <QFont>
#include <QHashFunctions>
#include <QStyle>

namespace kelvra::ui {

namespace {

// Everything a plain-text label's measurements depend on.
struct MeasureKey {
    QString text;
    QFont font;
    int kind = 0; // 0 height for the width, 1 size hint, 2 minimum size hint
    int width = 0;
    int margin = 0;
    int indent = 0;
    QMargins contents;
    int alignment = 0;
    bool wordWrap = false;
    // Only the address is compared and hashed; it is never followed.
    const QStyle *style = nullptr;
    friend bool operator==(const MeasureKey &, const MeasureKey &) = default;
    friend size_t qHash(const MeasureKey &k, size_t seed = 0)
    {
        // Equality takes in new fields by itself, but this list is kept by hand; a field left out
        // here costs collisions, not wrong answers.
        return qHashMulti(seed, k.text, k.font, k.kind, k.width, k.margin, k.indent, k.contents.left(), k.contents.top(),
                          k.contents.right(), k.contents.bottom(), k.alignment, k.wordWrap, quintptr(k.style));
    }
};

// Entries are small: the count is the budget.
QCache<MeasureKey, QSize> &measurements()
{
    // Each entry costs 1, so beyond 8192 the least recently used ones go.
    static QCache<MeasureKey, QSize> cache(8192);
    return cache;
}

} // namespace

MeasuredLabel::MeasuredLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

template <typename Measure>
QSize MeasuredLabel::measured(int kind, int width, Measure measure) const
{
    // Rich text, pictures and movies are measured by QLabel each time.
    if (textFormat() != Qt::PlainText || !pixmap().isNull() || movie())
        return measure();
    MeasureKey key{text(), font(), kind, width, margin(), indent(), contentsMargins(), int(alignment()), wordWrap(), style()};
    if (const QSize *known = measurements().object(key))
        return *known;
    const QSize size = measure();
    // The cache owns the new QSize and may evict it later, so callers get a copy.
    measurements().insert(std::move(key), new QSize(size));
    return size;
}

int MeasuredLabel::heightForWidth(int width) const
{
    return measured(0, width, [&] { return QSize(width, QLabel::heightForWidth(width)); }).height();
}

QSize MeasuredLabel::sizeHint() const
{
    // The explicit QLabel:: keeps this override from calling itself. The width is 0 because the
    // hint is not asked for a given width; the kind separates it from the minimum hint.
    return measured(1, 0, [&] { return QLabel::sizeHint(); });
}

QSize MeasuredLabel::minimumSizeHint() const
{
    return measured(2, 0, [&] { return QLabel::minimumSizeHint(); });
}

int MeasuredLabel::cachedMeasurements()
{
    return measurements().count();
}

} // namespace kelvra::ui

#include "moc_measured_label.cpp"
