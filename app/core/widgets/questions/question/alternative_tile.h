#pragma once
// One alternative in the branded style: a rounded box in the state's colours with a soft
// glow when selected or judged, the letter badge, the content (struck when ruled out), the
// verdict or selection mark and the strike button. A press shrinks the box slightly,
// on the shared animation driver (no motion when motion is reduced).
//
//   ┌──────────────────────────────────────────────────────┐ radius 12, border by state
//   │ (A)  content ………………………………………………………  [✓]  [S]  │ padding 14 × 12
//   └──────────────────────────────────────────────────────┘ glow margin 6 around

#include "core/widgets/questions/question/alternative_item.h"
#include "platform/ui/animation.h"

namespace kelvra {

struct AlternativeModel;

class AlternativeTile : public AlternativeItem {
    Q_OBJECT
public:
    AlternativeTile(const AlternativeModel &alternative, State state, Actions actions, bool isMarkdown,
                    QWidget *parent = nullptr);
    // With a content view of the owner's (the ENEM card's Markdown text); the tile takes it.
    AlternativeTile(QWidget *content, State state, Actions actions, QWidget *parent = nullptr);

    // How far the box is shrunk now, 0 (rest) to 1 (pressed).
    [[nodiscard]] double pressProgress() const { return m_press.value(); }

    static constexpr qreal kPressShrink = 0.015;  // of the width, at full press

protected:
    void paintEvent(QPaintEvent *event) override;
    void pressedChanged() override;
    void themeChanged() override;

private:
    [[nodiscard]] QRectF frame() const;

    ui::ValueAnimation m_press;
};

} // namespace kelvra
