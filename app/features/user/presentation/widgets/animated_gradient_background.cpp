/*
 * Paints a diagonal gradient behind a child widget, its two end colours swapping and returning in
 * a loop. The clock runs only between show and hide, starting again from 0 at each show, and every
 * tick repaints.
 */
#include "features/user/presentation/widgets/animated_gradient_background.h"

#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace kelvra {

AnimatedGradientBackground::AnimatedGradientBackground(QWidget *child, std::chrono::milliseconds loop,
                                                       QList<QColor> colors, QWidget *parent)
    : SingleChildHost(parent), m_loop(loop), m_colors(std::move(colors))
{
    // Qt then skips clearing the background, so paintEvent must cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // paintEvent takes the first and last colour, which an empty list does not have; a single
    // colour serves as both.
    if (m_colors.isEmpty())
        m_colors << ui::color::PageBackground.color();
    setChild(child);
}

void AnimatedGradientBackground::showEvent(QShowEvent *event)
{
    SingleChildHost::showEvent(event);
    if (!m_phase.animating())
        m_phase.start([this] { update(); }, 0, 1, m_loop, {.easing = QEasingCurve::Linear, .loop = true});
}

void AnimatedGradientBackground::hideEvent(QHideEvent *event)
{
    // A hidden page costs no frames.
    m_phase.stop();
    SingleChildHost::hideEvent(event);
}

/*
    ╱ colour 0 ─────── colour 1 ╱   a diagonal gradient whose colours trade places
   ╱ (and back) once per loop
*/
void AnimatedGradientBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Phases 0, 0.25, 0.5 and 1 give 0, 0.5, 1 and 0. The cosine slows at both ends, so the loop
    // restarts without a visible jump.
    const double s = (1 - std::cos(2 * std::numbers::pi * m_phase.value())) / 2;
    const QColor first = m_colors.first();
    const QColor last = m_colors.last();
    QLinearGradient g(QPointF(0, 0), QPointF(width(), height()));
    g.setColorAt(0, ui::blend(first, last, s));
    g.setColorAt(1, ui::blend(last, first, s));
    p.fillRect(rect(), g);
}

} // namespace kelvra

#include "moc_animated_gradient_background.cpp"
