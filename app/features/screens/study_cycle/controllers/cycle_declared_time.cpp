/*
 * Supplies the daily study time from the user's profile, either as already cached or freshly
 * fetched, and turns its text codes into minutes. An installed source takes precedence over the
 * profile service, separately for each of the two reads.
 */
#include "features/screens/study_cycle/controllers/cycle_declared_time.h"

#include "core/user/services/user_profile_service.h"

namespace kelvra {

namespace {
CycleDeclaredTimeSource &declaredTimeSource()
{
    static CycleDeclaredTimeSource source;
    return source;
}
} // namespace

std::optional<int> cycleDeclaredDailyMinutes(const std::optional<QString> &dailyTime)
{
    if (!dailyTime)
        return std::nullopt;
    // Closed ranges count as their upper end, so "15-30" gives 30; an unknown code gives no value.
    if (*dailyTime == QLatin1String("15-30"))
        return 30;
    if (*dailyTime == QLatin1String("30-60"))
        return 60;
    if (*dailyTime == QLatin1String("60+"))
        return 90;
    if (*dailyTime == QLatin1String("2+"))
        return 180;
    return std::nullopt;
}

void setCycleDeclaredTimeSource(CycleDeclaredTimeSource source)
{
    declaredTimeSource() = std::move(source);
}

std::optional<QString> cycleHeldDailyTime()
{
    if (const auto &held = declaredTimeSource().held)
        return held();
    const std::optional<UserProfile> &profile = UserProfileService::instance().cachedProfile();
    return profile ? profile->dailyTime : std::nullopt;
}

QCoro::Task<std::optional<QString>> cycleFetchDailyTime()
{
    // Copied into the coroutine, so replacing the source during the await does not destroy the
    // running function.
    if (const auto fetch = declaredTimeSource().fetch)
        co_return co_await fetch();
    const std::optional<UserProfile> profile = co_await UserProfileService::instance().getProfile();
    co_return profile ? profile->dailyTime : std::nullopt;
}

} // namespace kelvra
