/*
 * Runs a looping linear animation from 0 to 1 and folds each cycle into a fade up and back down,
 * which paintEvent applies to a filled circle. Mouse events pass through the dot.
 */
#include "features/screens/simulations/widgets/home/sim_live_dot.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "platform/ui/motion.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kLiveDotSide = 8;

// The standard ease-in-out: a cubic Bézier through (0.42, 0) and (0.58, 1).
QEasingCurve liveDotEasing()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}
} // namespace

SimLiveDot::SimLiveDot(const Responsive &r, QWidget *parent) : QWidget(parent)
{
    const int side = int(std::lround(r.space(kLiveDotSide)));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    start();
    // Turning reduced motion on ends every running animation; this one goes on.
    connect(&ui::Motion::instance(), &ui::Motion::changed, this, [this] {
        // Restarts only a stopped pulse, so other motion changes cause no jump in the fade.
        if (!m_pulse.animating())
            start();
    });
}

double SimLiveDot::opacityAt(double cycle)
{
    static const QEasingCurve easing = liveDotEasing();
    // Folds the cycle at its middle: 0.25 and 0.75 both give 0.5, which eases to 0.5 and an
    // opacity of 0.7. The loop's two ends meet at 0.4, so it repeats without a jump.
    const double there = cycle < 0.5 ? cycle * 2 : (1 - cycle) * 2;
    return ui::lerp(kLowOpacity, 1.0, easing.valueForProgress(std::clamp(there, 0.0, 1.0)));
}

double SimLiveDot::opacity() const
{
    return opacityAt(m_pulse.value());
}

void SimLiveDot::start()
{
    // One cycle covers both halves, hence twice the half period; the easing is linear because
    // opacityAt applies the curve itself.
    m_pulse.start([this] { update(); }, 0, 1, 2 * simhome::LiveHalfPeriod,
                  {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
}

void SimLiveDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(simhome::LiveGreen.withAlpha(opacity()).color());
    p.drawEllipse(QRectF(rect()));
}

} // namespace kelvra

#include "moc_sim_live_dot.cpp"
