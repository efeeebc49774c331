/*
 * Paints a disc of fixed size with a diagonal gradient, then runs the given callback on the same
 * painter, which still has no pen and the gradient as its brush; an empty callback leaves the
 * plain disc.
 */
#include "core/widgets/celebration_icon_disc.h"

#include <QLinearGradient>
#include <QPainter>

namespace kelvra {

CelebrationIconDisc::CelebrationIconDisc(PaintCentre paintCentre, QWidget *parent)
    : QWidget(parent), m_paintCentre(std::move(paintCentre))
{
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_NoSystemBackground);
}

void CelebrationIconDisc::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, ui::color::Accent.color());
    g.setColorAt(1, kDeepPurple.color());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(rect());
    if (m_paintCentre)
        m_paintCentre(p, QRectF(rect()));
}

} // namespace kelvra
