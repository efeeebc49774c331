#pragma once
// The engine's answer to get_study_cycle_state, read on a worker: the large cycle's reply
// is megabytes of JSON, and its parse and its record would otherwise hold the interface
// thread for tens of milliseconds. The result is plain data handed back to the service.

#include "features/screens/study_cycle/models/study_cycle_state.h"

#include <QByteArray>
#include <QCoroTask>
#include <exception>
#include <memory>

namespace kelvra {

struct StudyCycleStateReply {
    bool unchanged = false;                   // {"unchanged": true}: the fingerprint still holds
    std::shared_ptr<const StudyCycleState> state; // otherwise the new state
    std::exception_ptr failure;               // a reply that is not JSON or not a state

    // Off the interface thread; a failure is carried back, not thrown there.
    [[nodiscard]] static QCoro::Task<StudyCycleStateReply> read(QByteArray text);
    // The same reading, where it is called.
    [[nodiscard]] static StudyCycleStateReply readNow(const QByteArray &text);
};

} // namespace kelvra
