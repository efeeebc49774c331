#pragma once
// One block of a staged reveal: its child shows once the controller's step reaches the
// block's index, fading in and rising from 20 % of its height below its place over the
// controller's appearance time (and back when the step goes below it). The block keeps
// its space throughout.

#include "platform/ui/animation.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace ui {
class TransitionEffect;
}
class SimRevealController;

class SimRevealStep : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRise = 0.2; // of the child's height

    SimRevealStep(SimRevealController *controller, int index, QWidget *child, QWidget *parent = nullptr);

    [[nodiscard]] bool revealed() const { return m_revealed; }
    // 0 hidden .. 1 in place.
    [[nodiscard]] double shown() const { return m_shown.value(); }
    [[nodiscard]] QWidget *child() const { return m_child; }

private:
    void sync();
    void apply();

    QPointer<SimRevealController> m_controller;
    int m_index;
    QPointer<QWidget> m_child;
    QPointer<ui::TransitionEffect> m_effect;
    ui::ValueAnimation m_shown{0};
    bool m_revealed = false;
};

} // namespace kelvra
