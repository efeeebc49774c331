#pragma once
// The "Conquistas" card: unlocked out of total with a bar that fills in (total 0 counts
// as 1), the unlocked count per tier, the four latest unlocks and, on the own profile,
// the emblems that are almost unlocked. The whole card opens the achievements screen;
// a latest unlock or a near emblem opens its detail.
//
//   CONQUISTAS [Só você vê]
//   12 de 40                                       Ver todas
//   ▬▬▬▬▬▬▬▬──────────────────
//    3      2      1      0      0
//   Comum  Raro   Épico  Lendário Mítico
//   AS ÚLTIMAS    ⬡ ⬡ ⬡ ⬡
//   QUASE LÁ      ⬡ name ........ 8/10
//                   ▬▬▬▬▬▬▬▬──

#include "features/user/profile/models/showcase_achievements.h"
#include "features/user/profile/widgets/profile_surface.h"

#include <array>
#include <functional>

namespace kelvra {

class AppProgressBar;

class AchievementsBoard : public ProfileSurface {
    Q_OBJECT
public:
    static constexpr int kRecentShown = 4;

    AchievementsBoard(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent,
                      std::function<void()> onSeeAll, QWidget *parent = nullptr);

    // unlocked ÷ total, a total of 0 counted as 1, clamped to 0..1.
    [[nodiscard]] static double fraction(const ShowcaseAchievements &block);
    [[nodiscard]] AppProgressBar *bar() const;
};

// The five tiers in equal columns: the count (in the tier colour from 1) over the label.
class AchievementTierRow : public QWidget {
    Q_OBJECT
public:
    explicit AchievementTierRow(const std::array<qint64, 5> &counts, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<qint64, 5> m_counts;
};

} // namespace kelvra
