#pragma once
// The focus sessions saved on this device, in the box "timer_sessions". This form reads
// them; saving comes with the timer engine.

#include "core/db/timer_session_entry.h"

#include <vector>

namespace kelvra {

class TimerCacheService {
public:
    // Every saved session, newest start first; empty when the box cannot be read.
    [[nodiscard]] std::vector<TimerSessionEntry> getSessions() const;
};

} // namespace kelvra
