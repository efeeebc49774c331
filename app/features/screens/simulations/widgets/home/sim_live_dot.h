#pragma once
// The waiting room's live-status dot: a green 8 px circle whose opacity eases in and out
// between 40 % and 100 %, 1,200 ms each way, from the moment it is made until it is
// removed. It plays whatever the reduced-motion setting says.

#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class Responsive;

class SimLiveDot : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLowOpacity = 0.4;

    explicit SimLiveDot(const Responsive &r, QWidget *parent = nullptr);

    [[nodiscard]] bool isPulsing() const { return m_pulse.animating(); }
    [[nodiscard]] double opacity() const;
    [[nodiscard]] static double opacityAt(double cycle);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void start();

    ui::ValueAnimation m_pulse{0};
};

} // namespace kelvra
