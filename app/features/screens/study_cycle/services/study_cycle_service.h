#pragma once
// The student's study cycle from the cycle engine. This form serves the state (a copy
// under five minutes old, else one shared fetch), the local cache clear and the sign-out
// reset; the rest of the engine's reads and writes come with the cycle screens.

#include "features/screens/study_cycle/models/study_cycle_state.h"
#include "features/screens/study_cycle/models/study_window.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <chrono>
#include <optional>

namespace kelvra {

class StudyCycleService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kStateFreshFor{300};
    static StudyCycleService &instance();

    // None without a session; after a failed fetch, the state held (possibly none).
    QCoro::Task<std::optional<StudyCycleState>> getState(bool force = false);
    [[nodiscard]] const std::optional<StudyCycleState> &state() const { return m_state; }
    // The study windows last loaded; the reminders never load them themselves.
    [[nodiscard]] const QList<StudyWindow> &windows() const { return m_windows; }
    // Makes the next read of everything cached here go to the backend: forgets the fetch
    // times, empties the dashboard snapshots and, with a user, removes the user's stored
    // state copy. The state in memory stays until that read replaces it.
    QCoro::Task<> clearLocalCaches();
    void reset();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<> fetchState();

    std::optional<StudyCycleState> m_state;
    QDateTime m_stateFetchedAt;
    QList<StudyWindow> m_windows;
    SingleFlight<void> m_fetch;
};

} // namespace kelvra
