/*
 * Wraps a child in a layout without margins and plays an entrance effect on it at the first show
 * event. The position is read only then, which is why setIndex() works up to that moment.
 */
#include "features/screens/simulations/widgets/shared/sim_entrance.h"

#include "core/motion/app_motion.h"
#include "core/motion/sim_motion.h"
#include "platform/ui/entrance_effect.h"

#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

SimEntrance::SimEntrance(QWidget *child, int index, qreal dy, qreal dx, QWidget *parent)
    : QWidget(parent), m_child(child), m_index(index), m_dy(dy), m_dx(dx)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

int SimEntrance::delayMs(int index)
{
    // Position 3 waits 180 ms, position 12 is held at 8 and waits 480 ms, and a negative one does
    // not wait.
    return kStaggerMs * std::clamp(index, 0, kMaxStagger);
}

void SimEntrance::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started || !m_child)
        return;
    // Set before the reduced motion check, so a skipped entrance is not played at a later show.
    m_started = true;
    if (AppMotion::isReduced())
        return;
    // The effect belongs to the child: a view removed during the delay never animates.
    ui::EntranceSpec spec;
    spec.duration = sim_motion::kAppear;
    spec.delay = std::chrono::milliseconds(delayMs(m_index));
    spec.curve = sim_motion::easeOutCubic();
    spec.fadeFrom = 0;
    spec.slideFrom = QPointF(m_dx, m_dy);
    ui::EntranceEffect::play(m_child, spec);
}

} // namespace kelvra

#include "moc_sim_entrance.cpp"
