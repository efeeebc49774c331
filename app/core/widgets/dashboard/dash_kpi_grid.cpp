/*
 * Arranges key figure tiles in equal columns and rows. slotsFor does all the geometry:
 * heightForWidth reads the bottom of its last slot, and resizeEvent moves the tiles to its
 * rectangles. Row heights come from the tiles' natural heights, or with fillHeight from an equal
 * share of the given height.
 */
#include "core/widgets/dashboard/dash_kpi_grid.h"

#include "core/widgets/dashboard/dash_kpi_tile.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

DashKpiGrid::DashKpiGrid(QVector<DashKpi> kpis, DashKpiGridOptions options, QWidget *parent)
    : QWidget(parent), m_kpis(std::move(kpis)), m_options(options)
{
    // The order is kept, so a slot's index fits both m_tiles and m_kpis; the grid owns the tiles
    // as their parent.
    for (const DashKpi &kpi : m_kpis)
        m_tiles.push_back(new DashKpiTile(kpi, m_options.hoverable, this));
    QSizePolicy policy(QSizePolicy::Preferred, m_options.fillHeight ? QSizePolicy::Expanding : QSizePolicy::Preferred);
    policy.setHeightForWidth(!m_options.fillHeight);
    setSizePolicy(policy);
}

int DashKpiGrid::columnsFor(int width, int gap, int minTileWidth, int maxColumns)
{
    // n columns have n − 1 gaps, so one gap is added to the width first. With gap 12 and minimum
    // 196, 620 gives 632 / 208 = 3 columns and 600 gives 2. The inner max prevents a division by
    // zero.
    const int fit = (width + gap) / std::max(1, minTileWidth + gap);
    return std::clamp(fit, 1, std::max(1, maxColumns));
}

QVector<DashKpiGrid::Slot> DashKpiGrid::slotsFor(int width, int height) const
{
    QVector<Slot> out;
    const int count = int(m_tiles.size());
    if (count == 0)
        return out;
    const int gap = m_options.gap;
    const int columns = columnsFor(width, gap, m_options.minTileWidth, m_options.maxColumns);
    const int rows = (count + columns - 1) / columns;
    const qreal slot = std::max<qreal>(0, qreal(width - (columns - 1) * gap) / columns);
    // Both edges are rounded from exact positions, so errors do not add up. A width of 640 with
    // three columns and gap 12 has slots of 205.33, which become 205, 206 and 205 wide and end
    // exactly at 640.
    const auto left = [&](int c) { return int(std::round(c * (slot + gap))); };
    const auto right = [&](int c) { return int(std::round(c * (slot + gap) + slot)); };

    QVector<int> rowHeights(rows, 0);
    for (int i = 0; i < count; ++i) {
        const int c = i % columns;
        rowHeights[i / columns] = std::max(rowHeights[i / columns], m_tiles[i]->naturalHeight(right(c) - left(c)));
    }
    if (m_options.fillHeight) {
        const qreal share = std::max<qreal>(0, qreal(height - (rows - 1) * gap) / rows);
        // Replaces the natural heights with rounded shares that still fill the height: 301 over
        // two rows with gap 12 gives 145 and 144.
        for (int r = 0; r < rows; ++r)
            rowHeights[r] = int(std::round((r + 1) * (share + gap) - gap)) - int(std::round(r * (share + gap)));
    }
    int y = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int index = r * columns + c;
            out.push_back({QRect(left(c), y, right(c) - left(c), rowHeights[r]), index < count ? index : -1});
        }
        y += rowHeights[r] + gap;
    }
    return out;
}

int DashKpiGrid::heightForWidth(int width) const
{
    const QVector<Slot> all = slotsFor(width, 0);
    // QRect's bottom is y + height − 1, hence the 1 added back.
    return all.isEmpty() ? 0 : all.back().rect.bottom() + 1;
}

QSize DashKpiGrid::sizeHint() const
{
    // Fewer tiles than maxColumns ask for less width: two tiles want 2 × 196 + 12 = 404.
    const int columns = std::min<int>(m_options.maxColumns, std::max<int>(1, int(m_tiles.size())));
    const int width = columns * m_options.minTileWidth + (columns - 1) * m_options.gap;
    return {width, heightForWidth(width)};
}

QSize DashKpiGrid::minimumSizeHint() const
{
    if (m_options.fillHeight)
        return {0, 0};
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

void DashKpiGrid::resizeEvent(QResizeEvent *)
{
    for (const Slot &slot : slotsFor(width(), height())) {
        if (slot.tile >= 0)
            m_tiles[slot.tile]->setGeometry(slot.rect);
    }
}

} // namespace kelvra

#include "moc_dash_kpi_grid.cpp"
