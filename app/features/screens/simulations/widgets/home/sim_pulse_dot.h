#pragma once
// The tag's pulsing dot: a 7 px circle whose opacity runs linearly from 35 % to 100 % and
// back, 1,100 ms each way, without end. It starts whenever it is shown or moved, unless
// motion is reduced or it already runs; with reduced motion from the start it rests at 35 %.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>

namespace kelvra {

class Responsive;

class SimPulseDot : public QWidget {
    Q_OBJECT
public:
    static constexpr double kRestOpacity = 0.35;

    SimPulseDot(const Responsive &r, QColor color, QWidget *parent = nullptr);

    [[nodiscard]] bool isPulsing() const { return m_pulse.animating(); }
    [[nodiscard]] double opacity() const;
    // The opacity of a point of the 2,200 ms cycle, 0..1.
    [[nodiscard]] static double opacityAt(double cycle);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void startIfAllowed();

    QColor m_color;
    ui::ValueAnimation m_pulse{0};
};

} // namespace kelvra
