#include "features/user/profile/widgets/missions/weekly_missions_board.h"

#include "core/widgets/matched_height_row.h"
#include "core/widgets/render_matched_height_row.h"
#include "features/user/profile/widgets/missions/mission_tile.h"
#include "features/user/profile/widgets/profile_empty_state.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/horizontal_scroll_row.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kMissionsEmptyIcon = 0xE180;
} // namespace

WeeklyMissionsBoard::WeeklyMissionsBoard(const WeeklyMissionsData &missions, const std::optional<QString> &claimingCode,
                                         const QColor &accent, bool wide, std::function<void(const QString &)> onClaim,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WeeklyMissionsBoard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (missions.isEmpty()) {
        column->addWidget(new ProfileEmptyState(kMissionsEmptyIcon,
                                                QStringLiteral("As missões desta semana aparecem assim que você começar a estudar."),
                                                accent));
        return;
    }
    QVector<QWidget *> tiles;
    for (const WeeklyMission &m : missions.missions) {
        const QString code = m.code;
        auto *tile = new MissionTile(m, accent, claimingCode == code, [onClaim, code] {
            if (onClaim)
                onClaim(code);
        });
        m_tiles << tile;
        tiles << tile;
    }
    if (wide) {
        column->addWidget(new MatchedHeightRow(tiles, QVector<int>(tiles.size(), 1), kTileGap));
        return;
    }
    auto *row = new ui::HorizontalScrollRow;
    row->setObjectName(QStringLiteral("MissionsScroller"));
    for (int i = 0; i < tiles.size(); ++i) {
        tiles[i]->setFixedSize(MissionTile::kNarrowWidth, MissionTile::kNarrowHeight);
        row->addItem(tiles[i], i + 1 < tiles.size() ? kTileGap : 0);
    }
    ui::enableBouncingScroll(row);
    column->addWidget(row);
}

} // namespace kelvra

#include "moc_weekly_missions_board.cpp"
