/*
 * Lays out tiles of fixed height in equal columns, working out the column count from the width it
 * is given. heightForWidth() and setGeometry() share columnsFor() and both pass over empty items,
 * so the height promised matches the rows placed.
 */
#include "features/user/onboarding/steps/tile_grid_layout.h"

#include <QWidget>
#include <algorithm>

namespace kelvra {

TileGridLayout::TileGridLayout(int maxTileWidth, int tileHeight, int spacing, QWidget *parent)
    : QLayout(parent), m_maxTileWidth(maxTileWidth), m_tileHeight(tileHeight), m_gap(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

TileGridLayout::~TileGridLayout()
{
    // The layout owns its items, and QLayout does not delete them for a subclass.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

// A division rounded up. For width 500, maximum 120 and spacing 10 it is 639 / 130 = 4 columns of
// 117.5; three columns would need tiles of 160.
int TileGridLayout::columnsFor(int width, int maxTileWidth, int spacing)
{
    if (width <= 0)
        return 1;
    // n columns fit when (width - (n - 1) * spacing) / n <= maxTileWidth.
    const int n = (width + spacing + maxTileWidth + spacing - 1) / (maxTileWidth + spacing);
    return std::max(1, n);
}

void TileGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *TileGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *TileGridLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int TileGridLayout::visibleCount() const
{
    // An item counts as empty while its widget is hidden.
    return int(std::count_if(m_items.begin(), m_items.end(), [](QLayoutItem *i) { return !i->isEmpty(); }));
}

QSize TileGridLayout::sizeHint() const
{
    return {m_maxTileWidth, heightForWidth(m_maxTileWidth)};
}

QSize TileGridLayout::minimumSize() const
{
    return {0, 0};
}

int TileGridLayout::heightForWidth(int width) const
{
    const int n = visibleCount();
    if (n == 0)
        return 0;
    const int columns = columnsFor(width, m_maxTileWidth, m_gap);
    // Rounded up, so a part-filled row has its full height: 9 tiles in 4 columns make 3 rows,
    // which at height 56 and gap 10 come to 188.
    const int rows = (n + columns - 1) / columns;
    return rows * m_tileHeight + (rows - 1) * m_gap;
}

void TileGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    m_columns = columnsFor(rect.width(), m_maxTileWidth, m_gap);
    const double tileWidth = double(rect.width() - (m_columns - 1) * m_gap) / m_columns;
    int slot = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int row = slot / m_columns;
        const int col = slot % m_columns;
        // Both edges are cut to whole pixels from the exact position, so rounding does not add up
        // along the row. In the 500-wide case the tiles run 0-117, 127-245, 255-372 and 382-500.
        const int left = rect.x() + int(col * (tileWidth + m_gap));
        const int right = rect.x() + int((col + 1) * (tileWidth + m_gap) - m_gap);
        item->setGeometry(QRect(left, rect.y() + row * (m_tileHeight + m_gap), right - left, m_tileHeight));
        ++slot;
    }
}

} // namespace kelvra
