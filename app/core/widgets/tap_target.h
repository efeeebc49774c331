#pragma once
// The pointer and keyboard half of the shell's self-painted controls: hover tracking, a
// tap on release inside, Return/Enter/Space, and the click cursor while it has an action.
// Subclasses paint from hovered() and pressed() and hear about changes through the hooks.

#include <QWidget>
#include <functional>

namespace kelvra {

class TapTarget : public QWidget {
    Q_OBJECT
public:
    explicit TapTarget(QWidget *parent = nullptr);

    // Unset: not tappable (default cursor, no focus, announced without a press action).
    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool tappable() const { return bool(m_onTap) && isEnabled(); }
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] bool pressed() const { return m_pressed; }

protected:
    virtual void hoverChanged() { update(); }
    virtual void pressChanged() { update(); }

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyCursor();
    void setPressed(bool pressed);
    void tap();

    std::function<void()> m_onTap;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace kelvra
