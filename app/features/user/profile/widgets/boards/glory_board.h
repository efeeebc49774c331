#pragma once
// The "Glória" card: the student's national and state positions (now, or the best ever)
// and the weekly focus ranking, as tiles; the whole card opens the ranking page. One
// column below 520 px of width, else one column per tile (at most 3).
//
//   ┌──────────────────────────────────────────┐
//   │ [icon 38]  BRASIL                        │   value: «2º» (28 px, rank colour)
//   │            2º  de 1.200                  │          «de N» caption
//   │            Já foi 1º de 300 em 05/03/25  │   lines: grey 12 px
//   └──────────────────────────────────────────┘

#include "features/user/profile/models/showcase_focus.h"
#include "features/user/profile/models/showcase_rank.h"
#include "features/user/profile/widgets/profile_surface.h"

#include <QColor>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelvra {

// What one glory tile shows.
struct GloryTileData {
    char32_t icon = 0;
    QString label;
    QColor colour;
    // The value: an ordinal in its rank colour with a caption after it, or a plain title.
    std::optional<qint64> position;
    QColor positionColour;
    QString valueText; // the caption after the ordinal, or the title when no position
    QStringList lines;
};

class GloryBoard : public ProfileSurface {
    Q_OBJECT
public:
    GloryBoard(const std::optional<ShowcaseRank> &rank, const std::optional<ShowcaseFocus> &focus, bool owner, bool onlyYou,
               std::function<void()> onRanking, QWidget *parent = nullptr);

    [[nodiscard]] static bool hasContent(const std::optional<ShowcaseRank> &rank, const std::optional<ShowcaseFocus> &focus);
    // The tiles, in order: Brasil, the state, Modo Foco, each when it has something.
    [[nodiscard]] static QList<GloryTileData> tiles(const std::optional<ShowcaseRank> &rank,
                                                    const std::optional<ShowcaseFocus> &focus, bool owner);
    // One column below 520 px, else the tile count clamped to 1..3.
    [[nodiscard]] static int columnsFor(int width, int tileCount);
    // Gold, silver, bronze for 1 to 3, white for any other position.
    [[nodiscard]] static QColor rankColour(qint64 position);
};

class GloryTile : public QWidget {
    Q_OBJECT
public:
    explicit GloryTile(GloryTileData data, QWidget *parent = nullptr);

    [[nodiscard]] const GloryTileData &data() const { return m_data; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GloryTileData m_data;
};

} // namespace kelvra
