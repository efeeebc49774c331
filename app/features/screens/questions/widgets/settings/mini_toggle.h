#pragma once
// The small switch of a tab tile: a 36 × 20 track with a 14 px knob kept 2 px from its
// ends. On: purple-tinted track and outline, purple knob at the right; off: the theme's
// neutral track, default outline and a muted knob at the left. The knob slides and the
// colours change over 180 ms; a tap calls the change action with the negated value.

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <functional>

namespace kelvra {

class MiniToggle : public ui::Pressable {
    Q_OBJECT
public:
    MiniToggle(bool value, std::function<void(bool)> onChange, QWidget *parent = nullptr);

    [[nodiscard]] bool value() const { return m_value; }
    void setValue(bool value);
    void setOnChange(std::function<void(bool)> onChange) { m_onChange = std::move(onChange); }
    // Where the knob is: 0 at the left end, 1 at the right.
    [[nodiscard]] double knobPosition() const { return m_position.value(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_value;
    std::function<void(bool)> m_onChange;
    ui::ValueAnimation m_position;
};

} // namespace kelvra
