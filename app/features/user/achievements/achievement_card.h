#pragma once
// One achievement in a list or grid: the medallion at 48, name, subtitle, compact tier
// pill with the rarity sentence, the unlock date, the XP reward, and for a locked one
// with progress the progress text, percentage and bar. Unlocked cards are framed and
// glow in the tier colour; locked ones are dimmed to 0.55 (over 200 ms on a change).
//
//   ╭──────────────────────────────────────────╮
//   │ ⬡  Nome                         (+50 XP) │
//   │ ⬡  subtítulo                             │
//   │    [RARO] Só 3% dos alunos têm            │
//   │    05/03/2025   · or ·  7 / 10      70%  │
//   │                         ▰▰▰▰▰▰▱▱▱         │
//   ╰──────────────────────────────────────────╯

#include "features/user/achievements/achievement.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QPixmap>

class QPainter;

namespace kelvra {

class AppProgressBar;

class AchievementCard : public ui::Pressable {
    Q_OBJECT
public:
    explicit AchievementCard(QWidget *parent = nullptr);

    void setAchievement(const Achievement &achievement);
    [[nodiscard]] const Achievement &achievement() const { return m_a; }
    [[nodiscard]] bool locked() const { return !m_a.isUnlocked; }
    // The height the card needs at width (the list); the grid fixes 110.
    [[nodiscard]] static int heightFor(const Achievement &a);
    // The unlock date as the card shows it (DD/MM/YYYY, local calendar date); empty without one.
    [[nodiscard]] static QString dateText(const Achievement &a);
    [[nodiscard]] static bool showsProgress(const Achievement &a);
    [[nodiscard]] qreal opacity() const { return m_opacity.value(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int) const override { return heightFor(m_a); }
    [[nodiscard]] QSize sizeHint() const override { return {360, heightFor(m_a)}; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeBar();
    void paintCard(QPainter &p);

    Achievement m_a;
    bool m_bound = false;
    ui::ValueAnimation m_opacity{1};
    AppProgressBar *m_bar = nullptr;
    QColor m_barColor;
    QPixmap m_medallion;
    QPixmap m_picture; // the whole card, drawn on first need
    qreal m_pictureOpacity = -1;
};

} // namespace kelvra
