#pragma once
// The state's copy in the settings store, one pair of keys per user:
//   "study_cycle_state_<uid>"    StudyCycleState::toText(), its JSON text ("fp" included)
//   "study_cycle_state_ts_<uid>" when it was written, milliseconds since the epoch
// A copy is fresh while its stamp is at most five minutes old (exactly five still
// counts). The JSON text is built on a worker from the immutable record, so a large
// cycle costs the interface thread only the store's write.

#include "features/screens/study_cycle/models/study_cycle_state.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

using StudyCycleStatePtr = std::shared_ptr<const StudyCycleState>;

class StudyCycleDiskCopy {
public:
    static constexpr std::chrono::minutes kFreshFor{5};

    struct Read {
        StudyCycleStatePtr state;
        QDateTime stampedAt; // invalid for a copy read without its age
    };

    [[nodiscard]] static QString textKey(const QString &uid);
    [[nodiscard]] static QString stampKey(const QString &uid);

    // The user's copy; with the age ignored any copy serves, otherwise only a fresh one.
    // None when absent, stale, unreadable or without a store.
    [[nodiscard]] static std::optional<Read> read(const QString &uid, bool ignoreAge);
    // The text of the copy, built off the interface thread.
    [[nodiscard]] static QCoro::Task<QString> encode(StudyCycleStatePtr state);
    // Stores an encoded copy stamped now; failures are ignored.
    static void store(const QString &uid, const QString &text);
    static void remove(const QString &uid);
};

} // namespace kelvra
