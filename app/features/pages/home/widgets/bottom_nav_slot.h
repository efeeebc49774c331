#pragma once
// One destination of the bottom bar: a 22 px icon above a one-line 10.5 px label. The
// selected slot is gold with a bold label at full size; the others grey, medium and at
// 96 %. A press draws a gold ink circle of radius 30.

#include "features/pages/home/color_transition.h"
#include "features/pages/home/nav_item_model.h"
#include "core/widgets/tap_target.h"
#include "platform/ui/animation.h"

namespace kelvra {

class BottomNavSlot : public TapTarget {
    Q_OBJECT
public:
    explicit BottomNavSlot(NavItemModel item, QWidget *parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const NavItemModel &item() const { return m_item; }
    [[nodiscard]] QColor iconColor() const { return m_icon.target(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void pressChanged() override;

private:
    void applyState(ui::Animated animated);

    NavItemModel m_item;
    bool m_selected = false;
    ColorTransition m_icon{ui::color::TextBody.color()};
    ui::ValueAnimation m_bold{0};  // 0 medium grey label, 1 bold gold label
    ui::ValueAnimation m_scale{0.96};
    ui::ValueAnimation m_ink{0};
};

} // namespace kelvra
