/*
 * Paints a fixed-size score ring: first the full track, then the filled arc over it, then the
 * score as text in the middle. The arc's length, its colour and the text are all derived from the
 * one score, and the stroke and text size from the one side length.
 */
#include "features/screens/simulations/widgets/home/sim_score_dial.h"

#include "features/screens/simulations/widgets/home/sim_home_palette.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kDialStroke = 0.09;
constexpr qreal kDialText = 0.27;
constexpr int kDialFullCircle = 360 * 16; // QPainter's arc unit is 1/16 degree
constexpr int kDialTop = 90 * 16;
} // namespace

SimScoreDial::SimScoreDial(int score, qreal size, QWidget *parent) : QWidget(parent), m_score(score), m_size(size)
{
    const int side = int(std::lround(size));
    setFixedSize(side, side);
    setAccessibleName(text());
}

double SimScoreDial::fill() const
{
    // Only the arc is clamped: a score of 130 fills the whole ring, yet text() still reads "130%".
    return std::clamp(m_score / 100.0, 0.0, 1.0);
}

QColor SimScoreDial::fillColor() const
{
    return simhome::scoreColor(m_score).color();
}

QString SimScoreDial::text() const
{
    return QString::number(m_score) + QLatin1Char('%');
}

void SimScoreDial::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = m_size * kDialStroke;
    // The path moves in by half the stroke so the ring stays inside the square: a side of 100
    // gives a stroke of 9 and a ring 91 across.
    const QRectF ring = QRectF(0, 0, m_size, m_size).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPen pen(simhome::DialTrack.color(), stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.drawEllipse(ring);
    // A score of 72 spans 4147 of the 5760 units. A zero span is skipped, so the round caps leave
    // no dot on an empty ring.
    if (const int span = int(std::lround(fill() * kDialFullCircle)); span > 0) {
        pen.setColor(fillColor());
        p.setPen(pen);
        p.drawArc(ring, kDialTop, -span); // clockwise from the top
    }
    QFont f = font();
    f.setFamily(QString::fromLatin1(ui::FontFamily));
    f.setWeight(QFont::Bold);
    // QFont takes only pixel sizes above zero, hence the floor of 1 for a tiny dial.
    f.setPixelSize(std::max(1, int(std::lround(m_size * kDialText))));
    p.setFont(f);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(0, 0, m_size, m_size), Qt::AlignCenter, text());
}

} // namespace kelvra

#include "moc_sim_score_dial.cpp"
