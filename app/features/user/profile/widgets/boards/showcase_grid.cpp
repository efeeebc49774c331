/*
 * Arranges child widgets in equal columns without a QLayout, doing the geometry itself. One
 * routine, place(), both measures and positions: the size queries run it dry, while resizes and
 * layout requests run it for real, so the reported height and the drawn rows cannot drift apart.
 * The column count is worked out afresh from the width on each pass.
 */
#include "features/user/profile/widgets/boards/showcase_grid.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kGridUnplacedWidth = 1200;

int cellHeight(const QWidget *cell, int width)
{
    return cell->hasHeightForWidth() ? cell->heightForWidth(width) : cell->sizeHint().height();
}
} // namespace

ShowcaseGrid::ShowcaseGrid(ShowcaseGridSpec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    // Without this flag a parent layout would not ask heightForWidth(), and the height would not
    // follow the column count.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ShowcaseGrid::addCell(QWidget *cell)
{
    cell->setParent(this);
    m_cells << cell;
    updateGeometry();
}

int ShowcaseGrid::columnsAt(int width) const
{
    // A missing column function or an answer below 1 becomes one column, which keeps the division
    // in cellWidthAt() and the step of the row loop in place() above zero.
    return std::max(1, m_spec.columns ? m_spec.columns(width) : 1);
}

double ShowcaseGrid::cellWidthAt(int width) const
{
    const int columns = columnsAt(width);
    return std::max(0.0, double(width - (columns - 1) * m_spec.columnGap) / columns);
}

int ShowcaseGrid::place(int width, bool apply) const
{
    const int columns = columnsAt(width);
    const double cell = cellWidthAt(width);
    // Widths are floored while x keeps its fraction and is rounded per cell, so errors do not add
    // up. At width 322 with 3 columns and gap 10 a cell is 100.67: the cells are 100 wide at 0,
    // 111 and 221.
    const int cellW = int(std::floor(cell));
    int y = 0;
    for (qsizetype first = 0; first < m_cells.size(); first += columns) {
        const qsizetype count = std::min<qsizetype>(columns, m_cells.size() - first);
        int rowHeight = 0;
        for (qsizetype i = 0; i < count; ++i)
            rowHeight = std::max(rowHeight, cellHeight(m_cells[first + i], cellW));
        if (apply) {
            double x = 0;
            // Two cells of 100 with gap 10 in a width of 320 take 210, so the row starts at (320 -
            // 210) / 2 = 55.
            if (m_spec.centreLastRow && count < columns)
                x = (width - (count * cell + (count - 1) * m_spec.columnGap)) / 2;
            for (qsizetype i = 0; i < count; ++i) {
                m_cells[first + i]->setGeometry(int(std::round(x)), y, cellW, rowHeight);
                x += cell + m_spec.columnGap;
            }
        }
        y += rowHeight + m_spec.rowGap;
    }
    // The loop adds a gap after each row, so the last one is taken off again.
    return m_cells.isEmpty() ? 0 : y - m_spec.rowGap;
}

int ShowcaseGrid::heightForWidth(int width) const
{
    return place(width, false);
}

QSize ShowcaseGrid::sizeHint() const
{
    // Unplaced, the grid reports a wide row: a box that asks its height at this width
    // before it has one gets the least height, and the width it is given decides the rest.
    const int w = width() > 0 ? width() : kGridUnplacedWidth;
    return {w, heightForWidth(w)};
}

QSize ShowcaseGrid::minimumSizeHint() const
{
    // The zero width lets a parent shrink the grid freely; the height still follows the current
    // width, taken as at least 1.
    return {0, heightForWidth(std::max(1, width()))};
}

void ShowcaseGrid::resizeEvent(QResizeEvent *)
{
    place(width(), true);
}

bool ShowcaseGrid::event(QEvent *event)
{
    // With no QLayout installed, Qt posts this event here when a cell's size hint changes. The
    // cells are placed again at the present width, then updateGeometry() tells the parent that the
    // height may differ.
    if (event->type() == QEvent::LayoutRequest) {
        place(width(), true);
        updateGeometry();
    }
    return QWidget::event(event);
}

} // namespace kelvra

#include "moc_showcase_grid.cpp"
