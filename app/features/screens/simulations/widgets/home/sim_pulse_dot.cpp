/*
 * Paints a small dot whose opacity follows a repeating cycle from 0 to 1. Showing or reparenting
 * the dot tries to start the loop, and each step of the loop asks for a repaint that reads the
 * current point.
 */
#include "features/screens/simulations/widgets/home/sim_pulse_dot.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "platform/ui/motion.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kPulseDotSide = 7;
}

SimPulseDot::SimPulseDot(const Responsive &r, QColor color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
{
    const int side = int(std::lround(r.space(kPulseDotSide)));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Rises over the first half and falls over the second: 0 gives 0.35, 0.25 gives 0.675, 0.5 gives 1
// and 0.75 gives 0.675 again.
double SimPulseDot::opacityAt(double cycle)
{
    const double there = cycle < 0.5 ? cycle * 2 : (1 - cycle) * 2;
    return ui::lerp(kRestOpacity, 1.0, std::clamp(there, 0.0, 1.0));
}

double SimPulseDot::opacity() const
{
    return opacityAt(m_pulse.value());
}

void SimPulseDot::startIfAllowed()
{
    // A running loop is left alone, as a restart would make the opacity jump; a hidden dot waits
    // for its showEvent().
    if (ui::Motion::reduced() || m_pulse.animating() || !isVisible())
        return;
    // One linear loop over both ways; paint folds the cycle into the opacity.
    m_pulse.start([this] { update(); }, 0, 1, 2 * simhome::PulseHalfPeriod, {.easing = QEasingCurve::Linear, .loop = true});
}

void SimPulseDot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startIfAllowed();
}

void SimPulseDot::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ParentChange)
        startIfAllowed();
}

void SimPulseDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    QColor c = m_color;
    // The pulse scales the colour's own alpha, so a translucent colour never paints stronger than
    // it was given.
    c.setAlphaF(float(c.alphaF() * opacity()));
    p.setBrush(c);
    p.drawEllipse(QRectF(rect()));
}

} // namespace kelvra

#include "moc_sim_pulse_dot.cpp"
