/*
 * Raises a flag, awaits a pair of reads and lowers it again, telling the owner both times.
 */
#include "features/screens/study_cycle/controllers/cycle_load_gate.h"

#include "features/screens/study_cycle/controllers/cycle_write_guard.h"

#include <QPointer>

namespace kelvra {

QCoro::Task<> CycleLoadGate::run(QObject *owner, std::function<void()> tell, Reads reads)
{
    if (m_active)
        co_return;
    m_active = true;
    tell();
    // The owner may be destroyed while the reads are suspended, taking this gate along, so members
    // are touched afterwards only once this pointer is checked.
    QPointer<QObject> self(owner);
    std::pair<QCoro::Task<>, QCoro::Task<>> both = reads();
    const CycleReadFailure failure = co_await cycleReadBoth(std::move(both.first), std::move(both.second));
    // The gate lives inside its owner: gone with it.
    if (self) {
        m_active = false;
        tell();
    }
    if (failure.error)
        std::rethrow_exception(failure.error);
}

} // namespace kelvra
