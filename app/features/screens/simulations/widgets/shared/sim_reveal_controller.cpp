#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"

#include "platform/async/clock_delay.h"

#include <QPointer>

namespace kelvra {

SimRevealController::SimRevealController(QObject *parent) : QObject(parent) {}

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
    QPointer<SimRevealController> self(this);
    co_await delayFor(kFirstWait);
    for (int step = 0; step <= kLastStep; ++step) {
        if (!self || self->m_disposed)
            co_return;
        self->setStep(step);
        if (step < kLastStep)
            co_await delayFor(kStepWait);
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
