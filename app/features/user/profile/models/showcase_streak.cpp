/*
 * Reads the streak and judges it by whole study days, comparing the last activity's day key with
 * StudyDay::today().
 */
#include "features/user/profile/models/showcase_streak.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "features/user/profile/models/profile_json.h"

namespace kelvra {

ShowcaseStreak ShowcaseStreak::fromJson(const Json &object)
{
    return {profile_json::integer(object, "current", 0), profile_json::date(object, "last_activity")};
}

bool ShowcaseStreak::isAlive() const
{
    if (!lastActivity || current == 0)
        return false;
    // Yesterday gives 1 and is alive; two days ago gives 2 and is not.
    return dashDayKey(*lastActivity).daysTo(StudyDay::today()) < 2;
}

bool ShowcaseStreak::studiedToday() const
{
    return lastActivity && dashDayKey(*lastActivity) == StudyDay::today();
}

} // namespace kelvra
