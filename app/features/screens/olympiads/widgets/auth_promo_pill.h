#pragma once
// The floating call to action of the sign-in promotion: a rounded pill with a leading
// icon, "Entrar no Kelvra" and a forward arrow on a dark-to-purple gradient; hovered it
// turns solid purple with gold border and icon, and the arrow slides a little right.

#include "platform/ui/animation.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class AuthPromoPill : public QWidget {
    Q_OBJECT
public:
    static constexpr char kLabel[] = "Entrar no Kelvra";
    explicit AuthPromoPill(std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    void click();
    // The slide from below the edge (0) to its place (1).
    ui::ValueAnimation &slide() { return m_slide; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
    ui::ValueAnimation m_hover{0};
    ui::ValueAnimation m_slide{0};
};

} // namespace kelvra
