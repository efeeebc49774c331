#pragma once
// A widget that acts like a button without being a QAbstractButton: a left press and a
// release inside it, or Return, Enter or Space while it has focus, call onPressed.
// Subclasses paint isPressed() and isHovered(); a change of either calls pressedChanged()
// or hoveredChanged(), which repaint unless a subclass animates instead.

#include <QWidget>
#include <functional>

namespace kelvra::ui {

class Pressable : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    std::function<void()> onPressed;
    [[nodiscard]] bool isPressed() const { return m_pressed; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    virtual void pressedChanged() { update(); }
    virtual void hoveredChanged() { update(); }

private:
    void setPressed(bool pressed);
    void setHovered(bool hovered);

    bool m_pressed = false;
    bool m_hovered = false;
};

} // namespace kelvra::ui
