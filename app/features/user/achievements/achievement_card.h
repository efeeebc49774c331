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

#include "core/models/achievement.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QPixmap>

class QPainter;

namespace kelvra {

class AchievementCardPictures;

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
    // The opaque colour the card stands on (its list's), drawn under the glow and corners so
    // the picture is copied instead of blended; none (the default) keeps them transparent.
    void setBackdrop(const QColor &color);
    // Where finished pictures are kept for the other cards of the list (or none).
    void setPictureStore(AchievementCardPictures *store) { m_store = store; }
    // The progress bar's drawn value (it grows in on the app's clock, like the kit's bar).
    [[nodiscard]] double drawnProgress() const { return m_barDrawn.value(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int) const override { return heightFor(m_a); }
    [[nodiscard]] QSize sizeHint() const override { return {360, heightFor(m_a)}; }

Q_SIGNALS:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintFrame(QPainter &p) const;
    void paintContent(QPainter &p) const;
    void paintBar(QPainter &p) const;
    [[nodiscard]] QPixmap framePicture(qreal opacity, qreal dpr) const;
    [[nodiscard]] QPixmap buildPicture(qreal opacity, qreal dpr, bool withBar) const;
    [[nodiscard]] QString pictureKey(qreal opacity, qreal dpr) const;

    Achievement m_a;
    bool m_bound = false;
    ui::ValueAnimation m_opacity{1};
    ui::ValueAnimation m_barDrawn{0};
    QColor m_backdrop;
    AchievementCardPictures *m_store = nullptr;
    QPixmap m_picture; // the whole card, drawn on first need
    qreal m_pictureOpacity = -1;
    bool m_pictureHasBar = false;
};

} // namespace kelvra
