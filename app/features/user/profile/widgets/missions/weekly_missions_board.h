#pragma once
// The week's missions as tiles: on the narrow layout a sideways list of 260 × 186 tiles
// 12 apart; on the wide one rows of equal widths, as many tiles to a row as keep each at
// least MissionTile::kMinWideWidth (a title squeezed to "Q…" otherwise), every tile of a
// row as tall as its tallest.
// Without missions it shows the empty state. A tile's claim goes to onClaim with its
// code; the board never changes a mission itself (the layout rebuilds it).

#include "features/user/profile/models/weekly_missions_data.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class MissionTile;

class WeeklyMissionsBoard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTileGap = 12;

    WeeklyMissionsBoard(const WeeklyMissionsData &missions, const std::optional<QString> &claimingCode, const QColor &accent,
                        bool wide, std::function<void(const QString &)> onClaim, QWidget *parent = nullptr);

    [[nodiscard]] QList<MissionTile *> tiles() const { return m_tiles; }
    [[nodiscard]] bool isEmptyState() const { return m_tiles.isEmpty(); }

private:
    QList<MissionTile *> m_tiles;
};

} // namespace kelvra
