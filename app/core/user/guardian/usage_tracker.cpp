#include "core/user/guardian/usage_tracker.h"

#include "core/supabase/account_data_resets.h"
#include "core/user/guardian/guardian_status_service.h"

namespace kelvra {

namespace {
const bool kUsageTrackerResetRegistered = AccountDataResets::addSignedOutReset(SignedOutStep::usage, "UsageTracker",
                                                                   [](QString) -> QCoro::Task<> {
                                                                       UsageTracker::instance().reset();
                                                                       co_return;
                                                                   });
} // namespace

UsageTracker &UsageTracker::instance()
{
    static UsageTracker tracker;
    return tracker;
}

void UsageTracker::sync()
{
    const auto &status = GuardianStatusService::instance().status();
    if (!status || !status->link) {
        reset();
        return;
    }
    m_usedSeconds = status->usageTodaySeconds;
    m_limitMinutes = status->controls ? status->controls->dailyLimitMinutes : std::nullopt;
    setBlocked(m_limitMinutes && m_usedSeconds >= qint64(*m_limitMinutes) * 60);
}

void UsageTracker::reset()
{
    m_usedSeconds = 0;
    m_limitMinutes.reset();
    setBlocked(false);
}

void UsageTracker::setBlocked(bool blocked)
{
    if (m_blocked == blocked)
        return;
    m_blocked = blocked;
    Q_EMIT blockedChanged(blocked);
}

} // namespace kelvra

#include "moc_usage_tracker.cpp"
