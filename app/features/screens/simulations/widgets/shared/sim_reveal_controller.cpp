/*
 * Moves a step counter forward in a coroutine and signals each change; listeners read the new step
 * back from the object, as the signal carries none. Flags checked on entry let one sequence run
 * per object.
 */
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"

#include "platform/async/clock_delay.h"

#include <QPointer>

namespace kelvra {

SimRevealController::SimRevealController(QObject *parent) : QObject(parent) {}

SimRevealController::SimRevealController(Cadence cadence, QObject *parent) : QObject(parent), m_cadence(cadence) {}

void SimRevealController::setStep(int step)
{
    m_step = step;
    Q_EMIT changed();
}

QCoro::Task<> SimRevealController::start()
{
    if (m_started || m_disposed)
        co_return;
    m_started = true;
    setStep(kNothing);
    // The object may be deleted during a wait, so the loop reaches it through a guarded pointer
    // and reads its waits from a copy held in the coroutine.
    QPointer<SimRevealController> self(this);
    const Cadence cadence = m_cadence;
    if (cadence.firstWait.count() > 0)
        co_await delayFor(cadence.firstWait);
    for (int step = 0; step <= kLastStep; ++step) {
        if (!self || self->m_disposed)
            co_return;
        self->setStep(step);
        if (step < kLastStep)
            co_await delayFor(cadence.stepWait);
    }
}

void SimRevealController::revealAll()
{
    if (m_disposed)
        return;
    setStep(kLastStep);
}

void SimRevealController::dispose()
{
    m_disposed = true;
    disconnect(this, &SimRevealController::changed, nullptr, nullptr);
}

} // namespace kelvra

#include "moc_sim_reveal_controller.cpp"
