/*
 * Animates a fraction towards the score and paints it with a ring painter built afresh from the
 * current value. Showing the widget, restart() and setScore() lead to fillTo(), whose frames call
 * onFrame(). The painter last used is kept for comparison.
 */
#include "features/screens/simulations/widgets/shared/sim_score_ring.h"

#include "core/motion/app_motion.h"
#include "core/motion/sim_motion.h"

#include <QGridLayout>
#include <QPainter>
#include <algorithm>

namespace kelvra {

namespace {
constexpr double kRingPercent = 100;
}

// The kept painter is built from m_color, as the parameter has been moved from by then; this needs
// m_color to be declared before it.
SimScoreRing::SimScoreRing(double scorePercent, QColor color, int size, qreal strokeWidth, QWidget *child, QWidget *parent)
    : QWidget(parent), m_score(scorePercent), m_color(std::move(color)), m_stroke(strokeWidth), m_painted(0, m_color, strokeWidth)
{
    setFixedSize(size, size);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child, 0, 0, Qt::AlignCenter);
}

double SimScoreRing::targetProgress() const
{
    return std::clamp(m_score / kRingPercent, 0.0, 1.0);
}

SimRingPainter SimScoreRing::painter() const
{
    return {m_progress.value(), m_color, m_stroke};
}

void SimScoreRing::setScore(double scorePercent)
{
    // Before the first show the score is just stored, and showEvent() fills to it.
    m_score = scorePercent;
    if (m_started)
        fillTo(targetProgress());
}

void SimScoreRing::restart()
{
    m_started = true;
    m_progress.jumpTo(0);
    fillTo(targetProgress());
    update();
}

void SimScoreRing::fillTo(double progress)
{
    m_progress.animateTo([this] { onFrame(); }, progress, AppMotion::duration(sim_motion::kFill),
                         {.easing = sim_motion::easeOutQuart()});
}

void SimScoreRing::onFrame()
{
    // Repaints only when the drawing would differ.
    const SimRingPainter next = painter();
    if (next.shouldRepaint(m_painted))
        update();
}

void SimScoreRing::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    fillTo(targetProgress());
}

void SimScoreRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Remembers what is on screen, which onFrame() compares with the next frame.
    m_painted = painter();
    m_painted.paint(p, QSizeF(size()));
}

} // namespace kelvra

#include "moc_sim_score_ring.cpp"
