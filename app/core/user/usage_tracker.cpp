/*
 * Keeps one process-wide blocked flag and emits blockedChanged only when a call really changes it.
 */
#include "core/user/usage_tracker.h"

namespace kelvra {

UsageTracker &UsageTracker::instance()
{
    static UsageTracker tracker;
    return tracker;
}

void UsageTracker::setBlocked(bool blocked)
{
    if (m_blocked == blocked)
        return;
    m_blocked = blocked;
    Q_EMIT blockedChanged(blocked);
}

} // namespace kelvra
