#pragma once
// The settings switch: a 46 × 28 track with a round thumb. On: a purple thumb on a 40 %
// purple track; off: a grey thumb on the divider colour. A tap reports the opposite value
// and leaves the value alone: the switch shows what its owner sets (setValue), so a
// switch whose changes are ignored stays where it is. The thumb slides over 140 ms.
// A mouse tap is handled here rather than by the button's own press and release, which
// repaint the switch at once, twice per tap: under a fading page (an effect draws the
// whole page for any repaint inside it) that made a tap cost several pages.
//
//   (━━━●)  on        (●━━━)  off

#include "platform/ui/animation.h"

#include <QAbstractButton>
#include <functional>

namespace kelvra {

class ConfigSwitch : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kWidth = 46;
    static constexpr int kHeight = 28;

    ConfigSwitch(bool value, std::function<void(bool)> onChange, QWidget *parent = nullptr);

    [[nodiscard]] bool value() const { return isChecked(); }
    void setValue(bool value);
    // Where the thumb is: 0 at the left end, 1 at the right.
    [[nodiscard]] double thumbPosition() const { return m_position.value(); }

    [[nodiscard]] QSize sizeHint() const override { return {kWidth, kHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void nextCheckState() override {}

private:
    std::function<void(bool)> m_onChange;
    ui::ValueAnimation m_position;
    bool m_pressed = false;
};

} // namespace kelvra
