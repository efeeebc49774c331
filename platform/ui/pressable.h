#pragma once
// A widget that acts like a button without being a QAbstractButton: a left press and a
// release inside it, or Return, Enter or Space while it has focus, call onPressed.
// Subclasses paint isPressed(); a change of it calls pressedChanged(), which repaints
// unless a subclass animates instead.

#include <QWidget>
#include <functional>

namespace kelvra::ui {

class Pressable : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    std::function<void()> onPressed;
    [[nodiscard]] bool isPressed() const { return m_pressed; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    virtual void pressedChanged() { update(); }

private:
    void setPressed(bool pressed);

    bool m_pressed = false;
};

} // namespace kelvra::ui
