/*
 * Paints an open arc that turns while its widget is shown. showEvent() starts a looping animation
 * from 0 to 1 whose updates repaint the widget, paintEvent() passes its value on as the phase, and
 * hideEvent() stops it so a hidden ring takes no ticks.
 */
#include "platform/ui/busy_ring.h"

#include <QPainter>
#include <algorithm>

namespace kelvra::ui {

void paintBusyArc(QPainter &p, const QRectF &ring, const QColor &ink, qreal stroke, double phase, int sweepDegrees)
{
    p.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc() counts sixteenths of a degree counter-clockwise, so the negated phase turns
    // clockwise: 0.25 gives -1440, a quarter turn.
    p.drawArc(ring, int(-phase * 360 * 16), sweepDegrees * 16);
}

BusyRing::BusyRing(int side, BusyRingStyle style, QWidget *parent) : QWidget(parent), m_side(side), m_style(std::move(style))
{
    if (m_style.fixedSize)
        setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BusyRing::setColor(const QColor &color)
{
    m_style.color = color;
    update();
}

void BusyRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event can arrive while the ring already turns; starting again would make it jump back
    // to phase 0.
    if (m_turn.animating())
        return;
    AnimationOptions options;
    options.easing = QEasingCurve::Linear;
    options.loop = true;
    options.keepsDurationWhenReduced = m_style.turnsWhenReduced;
    m_turn.start([this] { update(); }, 0, 1, m_style.period, options);
}

void BusyRing::hideEvent(QHideEvent *event)
{
    m_turn.stop();
    QWidget::hideEvent(event);
}

void BusyRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min({m_side, width(), height()});
    // With a share of 0.1 and a stroke of 2.5, a side of 40 gives a 4 px pen, while a side of 16
    // gives 1.6 and falls back to 2.5.
    const qreal stroke = m_style.strokeShare > 0 ? std::max(m_style.stroke, side * m_style.strokeShare) : m_style.stroke;
    // The pen is centred on the arc's path, so half its width must lie inside the square or the
    // outer edge is cut off.
    const qreal inset = m_style.inset < 0 ? stroke / 2 : m_style.inset;
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    paintBusyArc(p, square.adjusted(inset, inset, -inset, -inset), m_style.color, stroke, m_turn.value(), m_style.sweepDegrees);
}

} // namespace kelvra::ui

#include "moc_busy_ring.cpp"
