/*
 * Spins an arc by a timer that runs just while the widget is shown, so a hidden ring causes no
 * wake-ups; m_step holds the angle and survives hiding.
 */
#include "core/widgets/busy_ring.h"

#include <QPainter>
#include <QTimerEvent>

namespace kelvra {

namespace {
constexpr int kRingIntervalMs = 16;
constexpr int kRingSteps = 60;
// QPainter counts angles in sixteenths of a degree.
constexpr int kRingSweep = 270 * 16;
} // namespace

BusyRing::BusyRing(QColor color, int diameter, qreal stroke, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_diameter(diameter), m_stroke(stroke)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BusyRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A second timer would overwrite the first one's id, and hideEvent() could no longer stop that
    // one.
    if (!m_timer)
        m_timer = startTimer(kRingIntervalMs);
}

void BusyRing::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void BusyRing::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer)
        return QWidget::timerEvent(event);
    m_step = (m_step + 1) % kRingSteps;
    update();
}

void BusyRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    const qreal inset = m_stroke / 2 + 0.5;
    // A step is 5760 / 60 = 96 sixteenths, or 6 degrees, and the minus sign turns it clockwise.
    // Sixty steps of 16 ms make a turn in about 0.96 s.
    p.drawArc(QRectF(rect()).adjusted(inset, inset, -inset, -inset), -m_step * (360 * 16 / kRingSteps), kRingSweep);
}

} // namespace kelvra

#include "moc_busy_ring.cpp"
