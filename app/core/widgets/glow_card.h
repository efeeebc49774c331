#pragma once
// A tappable card filled with a gradient, glowing in the gradient's first colour (more
// while hovered), shrinking a little while pressed, with a large faint icon cut by its
// lower right corner.

#include "platform/ui/animation.h"

#include <QLinearGradient>
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

namespace ui {
class CardLiftEffect;
}

class GlowCard : public QWidget {
    Q_OBJECT
public:
    // The gradient's coordinates are fractions of the card (0,0 top-left, 1,1 bottom-right).
    GlowCard(QWidget *child, QLinearGradient gradient, char32_t icon, std::function<void()> onTap, QMargins padding,
             QWidget *parent = nullptr);

    [[nodiscard]] bool hovered() const { return m_hovered; }
    // 0 at rest, 0.02 fully pressed: the card is drawn at 1 − this.
    [[nodiscard]] qreal pressValue() const { return m_press.value(); }
    [[nodiscard]] qreal hoverProgress() const { return m_hover.value(); }
    [[nodiscard]] const ui::CardLiftEffect *effect() const { return m_effect; }
    // Where the decorative icon's box sits before its rotation (beyond the right and bottom edges).
    [[nodiscard]] QRectF iconBox() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setPressed(bool pressed);
    void applyEffect();

    QPointer<QWidget> m_child;
    QLinearGradient m_gradient;
    char32_t m_icon;
    std::function<void()> m_onTap;
    QMargins m_padding;
    bool m_hovered = false;
    bool m_pressed = false;
    ui::ValueAnimation m_press{0};
    ui::ValueAnimation m_hover{0};
    ui::CardLiftEffect *m_effect = nullptr; // owned by the widget while installed
};

} // namespace kelvra
