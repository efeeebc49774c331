/*
 * Turns the week's missions into tiles and hands them to one of two containers: a grid that
 * reflows with its width, or a sideways scroller of fixed-size tiles. The constructor does this
 * once and returns early for the empty and the wide case. Afterwards only the grid rearranges
 * anything, moving the same tiles to new cells when a resize changes its column count.
 */
#include "features/user/profile/widgets/missions/weekly_missions_board.h"

#include "features/user/profile/widgets/missions/mission_tile.h"
#include "features/user/profile/widgets/profile_empty_state.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/horizontal_scroll_row.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr char32_t kMissionsEmptyIcon = 0xE180;

// The wide board's tiles in rows of equal widths, as many to a row as leave each tile its
// minimum width, the rows as even as can be (four tiles in two rows of two, not three and
// one); every tile of a row is as tall as the row's tallest.
class MissionTileGrid : public QWidget {
public:
    explicit MissionTileGrid(const QVector<QWidget *> &tiles) : m_tiles(tiles)
    {
        m_grid = new QGridLayout(this);
        m_grid->setContentsMargins(0, 0, 0, 0);
        m_grid->setSpacing(WeeklyMissionsBoard::kTileGap);
        // An ignored width keeps a tile's size hint out of the column widths, so the equal
        // stretches alone decide them and a long title can't widen its column.
        for (QWidget *tile : m_tiles)
            tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Starts as a single row, until the first resize event brings a real width.
        place(int(m_tiles.size()));
    }

    // Needs a count of at least 1, because rows is a divisor. Adding one gap to the width pairs
    // each tile with a gap: 700 px and four tiles give 712 / 212 = 3 that fit, so 2 rows, so 2
    // columns.
    [[nodiscard]] static int columnsFor(int width, int count)
    {
        const int gap = WeeklyMissionsBoard::kTileGap;
        const int fit = std::clamp((width + gap) / (MissionTile::kMinWideWidth + gap), 1, std::max(1, count));
        const int rows = (count + fit - 1) / fit;
        return (count + rows - 1) / rows;
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place(columnsFor(width(), int(m_tiles.size())));
    }

private:
    void place(int columns)
    {
        // Most resizes keep the column count; stopping here spares them a rebuild of the layout.
        if (columns == m_columns)
            return;
        // Takes the tiles out of the layout without deleting them, so they can be added again at
        // new cells.
        for (QWidget *tile : m_tiles)
            m_grid->removeWidget(tile);
        // The grid layout remembers stretch for columns that are now empty. Going from 4 columns
        // to 2 must reset columns 2 and 3 to 0, or they would keep taking width.
        for (int c = 0; c < std::max(m_columns, columns); ++c)
            m_grid->setColumnStretch(c, c < columns ? 1 : 0);
        m_columns = columns;
        for (int i = 0; i < m_tiles.size(); ++i)
            m_grid->addWidget(m_tiles[i], i / columns, i % columns);
    }

    QVector<QWidget *> m_tiles;
    QGridLayout *m_grid = nullptr;
    int m_columns = 0;
};
} // namespace

WeeklyMissionsBoard::WeeklyMissionsBoard(const WeeklyMissionsData &missions, const std::optional<QString> &claimingCode,
                                         const QColor &accent, bool wide, std::function<void(const QString &)> onClaim,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WeeklyMissionsBoard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Returns before a tile is made, so m_tiles stays empty, which is what isEmptyState reads.
    if (missions.isEmpty()) {
        column->addWidget(new ProfileEmptyState(kMissionsEmptyIcon,
                                                QStringLiteral("As missões desta semana aparecem assim que você começar a estudar."),
                                                accent));
        return;
    }
    QVector<QWidget *> tiles;
    for (const WeeklyMission &m : missions.missions) {
        const QString code = m.code;
        // The closure copies the callback and the code because it outlives this loop. An empty
        // claimingCode equals no code, so then no tile shows as claiming.
        auto *tile = new MissionTile(m, accent, claimingCode == code, [onClaim, code] {
            if (onClaim)
                onClaim(code);
        });
        m_tiles << tile;
        tiles << tile;
    }
    if (wide) {
        column->addWidget(new MissionTileGrid(tiles));
        return;
    }
    auto *row = new ui::HorizontalScrollRow;
    row->setObjectName(QStringLiteral("MissionsScroller"));
    for (int i = 0; i < tiles.size(); ++i) {
        tiles[i]->setFixedSize(MissionTile::kNarrowWidth, MissionTile::kNarrowHeight);
        // The last tile gets no gap, so the row ends flush with it.
        row->addItem(tiles[i], i + 1 < tiles.size() ? kTileGap : 0);
    }
    ui::enableBouncingScroll(row);
    column->addWidget(row);
}

} // namespace kelvra

#include "moc_weekly_missions_board.cpp"
