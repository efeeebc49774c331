#pragma once
// The unlock toast: a dark card outlined and glowing in the achievement's accent, the
// icon in a tinted circle, "Conquista desbloqueada!", the name (one line) and the
// subtitle, and the XP reward in a pill. It takes no pointer input.
//
//   ╭──────────────────────────────────────────────╮
//   │ (◎)  ✧ Conquista desbloqueada!     ( +50 XP ) │
//   │      Nome da conquista                        │
//   │      subtítulo                                │
//   ╰──────────────────────────────────────────────╯

#include "core/models/achievement.h"
#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class AchievementToastCard : public QWidget {
    Q_OBJECT
public:
    // Room around the card for its glow, on every side.
    static constexpr int kGlowMargin = 18;

    explicit AchievementToastCard(QWidget *parent = nullptr);
    void setOpacity(qreal opacity);
    [[nodiscard]] qreal opacity() const { return m_opacity; }

    void setAchievement(const Achievement &achievement);
    [[nodiscard]] const Achievement &achievement() const { return m_achievement; }
    // The card's height for the current achievement (two or three text lines).
    [[nodiscard]] int preferredHeight() const;
    // The texts as drawn, top to bottom (the XP pill last).
    [[nodiscard]] QStringList lines() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    [[nodiscard]] QString xpText() const;

    Achievement m_achievement;
    qreal m_opacity = 1;
    ui::TextBlock m_eyebrow;
    ui::TextBlock m_name;
    ui::TextBlock m_subtitle;
    ui::TextBlock m_xp;
    QRectF m_card;
    QRectF m_circle;
    QRectF m_marker;
    QPointF m_eyebrowAt;
    QPointF m_nameAt;
    QPointF m_subtitleAt;
    QRectF m_pill;
};

} // namespace kelvra
