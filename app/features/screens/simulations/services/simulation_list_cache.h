#pragma once
// The first page of each simulation group ("ongoing", "finished") kept in memory for a
// short while, so the simulations hub can paint at once when opened again. Never written
// to storage; one instance for the process. Whoever changes the student's set of
// simulations drops the pages, and pagesDropped() tells the hubs still open to read the
// lists again (the hub under an exam shows the exam on return, without "Atualizar").

#include "features/screens/simulations/models/simulation_list_result.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

class SimulationListCache : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kOngoingFreshFor{30};
    static constexpr std::chrono::seconds kFreshFor{300};

    static SimulationListCache &instance();

    // The stored page while it is fresh (an age equal to the lifetime still is); an older
    // one is dropped.
    [[nodiscard]] std::optional<SimulationListResult> get(const QString &key);
    void put(const QString &key, SimulationListResult result);
    // The student's set of simulations changed (an exam handed in or closed, a results
    // screen loaded, a simulation deleted): both groups are read again.
    void onSimulationFinished();
    // Answers saved in a running exam: the ongoing list's "N de M marcadas" moved.
    void onAnswersSaved();
    // Every entry.
    void clearMemory();
    // Every entry, telling nobody: the sign-out wipe, after which no hub may read the
    // departing student's lists again.
    void forgetAll() { m_entries.clear(); }

Q_SIGNALS:
    void pagesDropped();

private:
    SimulationListCache() = default;

    struct Entry {
        SimulationListResult result;
        QDateTime storedAt;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace kelvra
