#include "features/user/presentation/stages/stage_pulse_dot.h"

#include "core/motion/app_motion.h"
#include "platform/ui/motion.h"

#include <QPainter>
#include <QRadialGradient>
#include <cmath>

namespace kelvra {

StagePulseDot::StagePulseDot(QColor color, qreal diameter, QWidget *parent)
    : QWidget(parent), m_color(color), m_diameter(diameter)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ui::Motion::instance(), &ui::Motion::changed, this, [this] { syncMotion(); });
    syncMotion();
}

double StagePulseDot::pulse() const
{
    // The breath's first half rises, the second falls: a reversing linear clock.
    return m_phase < 0.5 ? 2 * m_phase : 2 - 2 * m_phase;
}

void StagePulseDot::syncMotion()
{
    if (AppMotion::isReduced()) {
        // Frozen where it is; the phase is only taken from the clock while motion runs,
        // so the clock's jump to its end on the switch does not move the glow.
        m_clock.stop();
        update();
        return;
    }
    if (m_clock.animating())
        return;
    m_phaseAtStart = m_phase;
    m_clock.start(
        [this] {
            if (AppMotion::isReduced())
                return;
            m_phase = std::fmod(m_phaseAtStart + m_clock.value(), 1.0);
            update();
        },
        0, 1, 2 * kHalfPeriod, {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
}

QSize StagePulseDot::sizeHint() const
{
    const int side = int(std::ceil(m_diameter + 2 * glowReach()));
    return {side, side};
}

void StagePulseDot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QPointF centre = QRectF(rect()).center();
    const qreal r = m_diameter / 2;
    // The glow: full strength out to the spread, fading to nothing over the blur.
    const qreal solid = r + glowSpread();
    const qreal outer = solid + glowBlur();
    QColor glow = m_color;
    glow.setAlphaF(float(glowOpacity()));
    QColor clear = m_color;
    clear.setAlphaF(0);
    QRadialGradient gradient(centre, outer);
    gradient.setColorAt(0, glow);
    gradient.setColorAt(solid / outer, glow);
    gradient.setColorAt(1, clear);
    p.setBrush(gradient);
    p.drawEllipse(centre, outer, outer);
    p.setBrush(m_color);
    p.drawEllipse(centre, r, r);
}

} // namespace kelvra

#include "moc_stage_pulse_dot.cpp"
