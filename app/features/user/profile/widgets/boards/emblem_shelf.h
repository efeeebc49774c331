#pragma once
// The "VITRINE" card: the emblems pinned to the front of the profile (or, unpinned, the
// rarest ones the backend chose), the owner's empty "Fixar" slots on a pinned shelf, and
// the owner's footer that opens the picker. Cells are width ÷ columns wide, the columns
// floor(width ÷ 128) clamped to 3..6; medallions are 92 px in cells from 150 px, else 76.
// A lendário or mítico emblem on the shelf lights the card in gold.
//
//   VITRINE [Só você vê]                          12 de 40
//   Seus emblemas
//     ⬡        ⬡        ( + )
//    name     name      Fixar
//   [TIER]   [TIER]
//   Você escolhe o que fica na frente.         (✎ Trocar)

#include "features/user/profile/models/showcase_achievements.h"
#include "features/user/profile/widgets/profile_surface.h"

#include <functional>

namespace kelvra {

class ShowcaseGrid;

class EmblemShelf : public ProfileSurface {
    Q_OBJECT
public:
    static constexpr int kMaxEmptySlots = 6;

    EmblemShelf(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent, std::function<void()> onPick,
                std::function<void()> onSeeAll, QWidget *parent = nullptr);

    // slots − shelf emblems (0..6) on the own pinned shelf, else 0.
    [[nodiscard]] static int emptySlots(const ShowcaseAchievements &block, bool owner);
    // floor(width ÷ 128) clamped to 3..6.
    [[nodiscard]] static int columnsFor(int width);
    // 92 in cells from 150 px, else 76.
    [[nodiscard]] static int medallionFor(double cellWidth);
    // Any shelf emblem above épico.
    [[nodiscard]] static bool highlighted(const ShowcaseAchievements &block);

    [[nodiscard]] ShowcaseGrid *grid() const;
};

// One emblem of the shelf: the medallion at the cell's size, the name, the tier pill.
class ShelfEmblem : public QWidget {
    Q_OBJECT
public:
    explicit ShelfEmblem(Achievement achievement, QWidget *parent = nullptr);

    [[nodiscard]] const Achievement &achievement() const { return m_achievement; }
    [[nodiscard]] int medallionSize() const { return EmblemShelf::medallionFor(width()); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Achievement m_achievement;
};

} // namespace kelvra
