#pragma once
// A card that is a button: resting it looks like ProfileCard; while the pointer is over
// it the fill lifts to the raised grey and the border takes the accent at half opacity,
// eased over 160 ms on the app's animation driver. A tap anywhere calls back; there is no
// pressed look.

#include "features/user/profile/widgets/profile_box.h"
#include "platform/ui/animation.h"

#include <QColor>
#include <functional>

namespace kelvra {

class ProfileTappableCard : public ProfileBox {
    Q_OBJECT
public:
    ProfileTappableCard(QWidget *child, std::function<void()> onTap, const QColor &accent, QWidget *parent = nullptr);

    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // The look now, between resting (0) and hovered (1).
    [[nodiscard]] double hoverProgress() const { return m_hover.value(); }
    [[nodiscard]] QColor fillColor() const;
    [[nodiscard]] QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    std::function<void()> m_onTap;
    QColor m_accent;
    bool m_hovered = false;
    bool m_pressed = false;
    ui::ValueAnimation m_hover{0};
};

} // namespace kelvra
