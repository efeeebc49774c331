/*
 * Arranges child widgets in rows without a QLayout. One function, place, works out the rectangles
 * for a width; the height query and the positioning both use it, so the reported height matches
 * what is laid out. Cells are held by guarded pointers, so one deleted elsewhere simply drops out
 * at the next placement.
 */
#include "core/widgets/questions/shared/column_grid.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace kelvra {

ColumnGrid::ColumnGrid(ColumnRule columns, int gap, QWidget *parent)
    : QWidget(parent), m_columns(std::move(columns)), m_gap(gap)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ColumnGrid::addCell(QWidget *cell)
{
    cell->setParent(this);
    m_cells.append(cell);
    cell->show();
    updateGeometry();
}

QList<QWidget *> ColumnGrid::cells() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &c : m_cells)
        if (c)
            out.append(c);
    return out;
}

int ColumnGrid::columnsFor(qreal width) const
{
    // At least one: place divides by this number and steps its row loop by it.
    return std::max(1, m_columns(width));
}

QList<QRect> ColumnGrid::place(int width, int *height) const
{
    const QList<QWidget *> items = cells();
    const int columns = columnsFor(width);
    // With 320 of width, 3 columns and a gap of 16, each cell gets (320 − 32) / 3 = 96. Gaps wider
    // than the grid give 0, not a negative width.
    const qreal cellWidth = std::max<qreal>(0, (width - (columns - 1) * m_gap) / qreal(columns));
    QList<QRect> rects;
    int y = 0;
    for (qsizetype first = 0; first < items.size(); first += columns) {
        const qsizetype last = std::min<qsizetype>(items.size(), first + columns);
        int rowHeight = 0;
        for (qsizetype i = first; i < last; ++i) {
            QWidget *w = items[i];
            const int cw = int(std::floor(cellWidth));
            rowHeight = std::max(rowHeight, w->hasHeightForWidth() ? w->heightForWidth(cw) : w->sizeHint().height());
        }
        for (qsizetype i = first; i < last; ++i) {
            const int col = int(i - first);
            // Rounded from the exact cell width so that errors do not add up: 100 of width, 3
            // columns and a gap of 10 give cells of 26.67, placed at 0, 37 and 73 and each 26
            // wide.
            const int x = int(std::round(col * (cellWidth + m_gap)));
            const int cw = int(std::floor(cellWidth));
            QWidget *w = items[i];
            const int h = w->hasHeightForWidth() ? w->heightForWidth(cw) : w->sizeHint().height();
            rects.append(QRect(x, y, cw, h));
        }
        // The gap goes between rows only, not below the last one.
        y += rowHeight + (last < items.size() ? m_gap : 0);
    }
    if (height)
        *height = y;
    return rects;
}

int ColumnGrid::heightForWidth(int width) const
{
    int h = 0;
    (void)place(width, &h);
    return h;
}

QSize ColumnGrid::sizeHint() const
{
    // Before the grid has a width, 1 stands in for it.
    const int w = std::max(width(), 1);
    return {w, heightForWidth(w)};
}

QSize ColumnGrid::minimumSizeHint() const
{
    return {0, 0};
}

void ColumnGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QList<QWidget *> items = cells();
    const QList<QRect> rects = place(width(), nullptr);
    // Both lists come from cells(), so index i means the same child in each.
    for (qsizetype i = 0; i < items.size() && i < rects.size(); ++i)
        items[i]->setGeometry(rects[i]);
}

bool ColumnGrid::event(QEvent *event)
{
    // A cell that learns its height (a figure's ratio) asks for a new layout.
    if (event->type() == QEvent::LayoutRequest) {
        // The parent learns that the height may differ. The cells are placed again here as well,
        // because a grid whose own size stays the same gets no resize event.
        updateGeometry();
        const QList<QWidget *> items = cells();
        const QList<QRect> rects = place(width(), nullptr);
        for (qsizetype i = 0; i < items.size() && i < rects.size(); ++i)
            items[i]->setGeometry(rects[i]);
    }
    return QWidget::event(event);
}

} // namespace kelvra

#include "moc_column_grid.cpp"
