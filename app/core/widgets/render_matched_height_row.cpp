/*
 * Places children side by side, sharing the row's width by flex factors and giving them all one
 * height. A parent asks heightForWidth(), which measures the tallest child at its share of the
 * width and keeps the answer for that width; setGeometry() then works out the same shares and
 * applies the height it was given. Changes to the items, factors or gap go through invalidate(),
 * which drops the kept height.
 */
#include "core/widgets/render_matched_height_row.h"

#include <QWidget>
#include <algorithm>
#include <numeric>

namespace kelvra {

RenderMatchedHeightRow::RenderMatchedHeightRow(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

RenderMatchedHeightRow::~RenderMatchedHeightRow()
{
    qDeleteAll(m_items);
}

void RenderMatchedHeightRow::setFlex(const QVector<int> &flex)
{
    if (flex == m_flex)
        return;
    m_flex = flex;
    invalidate();
}

void RenderMatchedHeightRow::setGap(int gap)
{
    if (gap == m_gap)
        return;
    m_gap = gap;
    invalidate();
}

void RenderMatchedHeightRow::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *RenderMatchedHeightRow::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *RenderMatchedHeightRow::takeAt(int index)
{
    // Returning null past the end lets the usual loop of takeAt(0) stop; a taken item belongs to
    // the caller from then on.
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

int RenderMatchedHeightRow::count() const
{
    return int(m_items.size());
}

void RenderMatchedHeightRow::invalidate()
{
    // -1 matches no real width, so the next heightForWidth() measures again.
    m_cachedWidth = -1;
    QLayout::invalidate();
}

// With a gap of 16, factors 1 and 2 and a width of 316, 300 is shared as 100 and 200. Three equal
// factors over 100 give 33, 33 and 34, because the last child takes the rest and the shares add up
// to the row. A row narrower than its gaps gives zero widths.
QVector<int> RenderMatchedHeightRow::widthsFor(int width) const
{
    const int n = int(m_items.size());
    QVector<int> widths(n, 0);
    if (n == 0)
        return widths;
    const int available = width - (n - 1) * m_gap;
    // A missing factor counts as 1, so a caller that forgot one still gets a row.
    const auto factor = [this](int i) { return i < m_flex.size() ? std::max(1, m_flex[i]) : 1; };
    qint64 total = 0;
    for (int i = 0; i < n; ++i)
        total += factor(i);
    int used = 0;
    for (int i = 0; i < n - 1; ++i) {
        // The product is taken in 64 bits because factor times width can exceed an int.
        widths[i] = std::max(0, int(qint64(factor(i)) * available / total));
        used += widths[i];
    }
    widths[n - 1] = std::max(0, available - used);
    return widths;
}

int RenderMatchedHeightRow::naturalHeight(QLayoutItem *item, int width) const
{
    const int h = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
    // std::clamp needs a lower bound no greater than the upper one, so the maximum is raised to
    // the minimum when an item reports them the wrong way round.
    return std::clamp(h, item->minimumSize().height(), std::max(item->minimumSize().height(), item->maximumSize().height()));
}

int RenderMatchedHeightRow::tallest(const QVector<int> &widths) const
{
    int h = 0;
    for (int i = 0; i < m_items.size(); ++i)
        h = std::max(h, naturalHeight(m_items[i], widths[i]));
    return h;
}

int RenderMatchedHeightRow::heightForWidth(int width) const
{
    if (m_items.isEmpty())
        return 0;
    if (width != m_cachedWidth) {
        m_cachedWidth = width;
        m_cachedHeight = tallest(widthsFor(width));
    }
    return m_cachedHeight;
}

QSize RenderMatchedHeightRow::sizeHint() const
{
    int w = 0;
    for (QLayoutItem *item : m_items)
        w += item->sizeHint().width();
    w += std::max<qsizetype>(0, m_items.size() - 1) * m_gap;
    return {w, heightForWidth(w)};
}

QSize RenderMatchedHeightRow::minimumSize() const
{
    return {0, 0};
}

void RenderMatchedHeightRow::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    ++m_layouts;
    m_secondPasses = 0;
    if (m_items.isEmpty())
        return;
    const QVector<int> widths = widthsFor(rect.width());
    // First pass: every child at its width, any height up to the row's.
    QVector<int> heights(m_items.size());
    for (int i = 0; i < m_items.size(); ++i)
        heights[i] = std::min(naturalHeight(m_items[i], widths[i]), std::max(rect.height(), 0));
    // The tallest child's height brought within what the parent gives: the parent sizes
    // the row by heightForWidth, so the two agree unless the parent squeezes or stretches it.
    const int h = std::max(rect.height(), 0);
    int x = rect.x();
    for (int i = 0; i < m_items.size(); ++i) {
        // Second pass only where the height differs.
        if (heights[i] != h)
            ++m_secondPasses;
        // Every child gets the row's height, whatever it measured; the counter records how many
        // measured differently.
        m_items[i]->setGeometry(QRect(x, rect.y(), widths[i], h));
        x += widths[i] + m_gap;
    }
}

} // namespace kelvra

#include "moc_render_matched_height_row.cpp"
