/*
 * Puts a child into a margin-free layout and draws it through a graphics effect driven by one
 * animated value. The controller's signal leads to sync(), which picks the target and starts the
 * animation, and each frame goes through apply() to the effect.
 */
#include "features/screens/simulations/widgets/shared/sim_reveal_step.h"

#include "core/motion/app_motion.h"
#include "core/motion/sim_motion.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "platform/ui/transition_effect.h"

#include <QVBoxLayout>

namespace kelvra {

SimRevealStep::SimRevealStep(SimRevealController *controller, int index, QWidget *child, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_index(index), m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    m_effect = new ui::TransitionEffect(child);
    child->setGraphicsEffect(m_effect);
    if (controller)
        connect(controller, &SimRevealController::changed, this, &SimRevealStep::sync);
    m_revealed = controller && controller->step() >= index;
    m_shown.jumpTo(m_revealed ? 1 : 0);
    apply();
}

void SimRevealStep::sync()
{
    const bool revealed = m_controller && m_controller->step() >= m_index;
    // The signal comes on every step, so only crossing this block's index may start an animation.
    if (revealed == m_revealed)
        return;
    m_revealed = revealed;
    const auto appear = m_controller ? m_controller->cadence().appear : SimRevealController::kAppear;
    m_shown.animateTo([this] { apply(); }, revealed ? 1 : 0, AppMotion::duration(appear),
                      {.easing = sim_motion::easeOutCubic()});
}

void SimRevealStep::apply()
{
    if (!m_effect || !m_child)
        return;
    const double t = m_shown.value();
    // A child 200 px high is drawn 40 px low at t = 0, 20 px low at 0.5 and in place at 1.
    m_effect->setState(t, QPointF(0, kRise * m_child->height() * (1 - t)), 1, QPointF(0.5, 0.5));
}

} // namespace kelvra

#include "moc_sim_reveal_step.cpp"
