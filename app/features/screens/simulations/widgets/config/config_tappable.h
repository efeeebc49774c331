#pragma once
// The base of the configuration panels' chips, boxes and buttons: a pressable with its
// own hovered flag and two animated looks (hover and selection), both eased over the
// duration the owner gives. A disabled tappable ignores taps, does not react to the
// pointer and shows the cursor its owner chose (the ordinary arrow, or "forbidden").
// Subclasses paint from hoverProgress() and selectProgress() only.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <chrono>
#include <functional>

namespace kelvra {

class ConfigTappable : public ui::Pressable {
    Q_OBJECT
public:
    explicit ConfigTappable(std::chrono::milliseconds lookDuration, QWidget *parent = nullptr);

    std::function<void()> onTap;

    void setTapEnabled(bool enabled);
    void setSelected(bool selected);
    void setDisabledCursor(Qt::CursorShape shape);
    [[nodiscard]] bool tapEnabled() const { return m_enabled; }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }
    // 0..1: how far the hover tint has come in; stays 0 while disabled.
    [[nodiscard]] double hoverProgress() const { return m_hover.value(); }
    [[nodiscard]] double selectProgress() const { return m_select.value(); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refreshHover();

    std::chrono::milliseconds m_duration;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_hovered = false;
    Qt::CursorShape m_disabledCursor = Qt::ArrowCursor;
    ui::ValueAnimation m_hover{0};
    ui::ValueAnimation m_select{0};
};

} // namespace kelvra
