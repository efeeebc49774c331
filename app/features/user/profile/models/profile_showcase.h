#pragma once
// One user's whole public profile as "get_profile_showcase" answers it: identity and
// looks, what the owner lets others see, streak, ranking spots, focus and XP records, the
// current week, totals, achievements, olympiad marks, the owner's weekly missions and the
// XP heatmap. Immutable; the profile controller swaps in copies after a follow or a claim.
// The disk cache stores the same reply object, so both paths read by these rules.

#include "features/user/profile/models/profile_pulse.h"
#include "features/user/profile/models/showcase_achievements.h"
#include "features/user/profile/models/showcase_counts.h"
#include "features/user/profile/models/showcase_focus.h"
#include "features/user/profile/models/showcase_identity.h"
#include "features/user/profile/models/showcase_olympics.h"
#include "features/user/profile/models/showcase_rank.h"
#include "features/user/profile/models/showcase_streak.h"
#include "features/user/profile/models/showcase_visibility.h"
#include "features/user/profile/models/weekly_missions_data.h"
#include "features/user/profile/models/xp_comparison_data.h"
#include "platform/json/json.h"

#include <QList>
#include <optional>

namespace kelvra {

struct ProfileShowcase {
    bool isOwner = false;
    ShowcaseIdentity identity;
    ShowcaseVisibility visibility;
    std::optional<QList<XpDayPoint>> heatmap;
    std::optional<ShowcaseStreak> streak;
    std::optional<ShowcaseRank> rank;
    std::optional<ShowcaseFocus> focus;
    std::optional<ShowcaseRecords> records;
    std::optional<ShowcaseWeek> week;
    std::optional<ShowcaseStats> stats;
    std::optional<ShowcaseAchievements> achievements;
    ShowcaseOlympics olympics;
    std::optional<WeeklyMissionsData> missions;

    // None unless "found" is true and "identity" is an object. Raises ProfileParseError
    // when a text or bool member (or a number of a medal or goal) has another JSON type.
    [[nodiscard]] static std::optional<ProfileShowcase> fromJson(const Json &reply);
    [[nodiscard]] ProfileShowcase copyWith(ShowcaseIdentity newIdentity,
                                           std::optional<WeeklyMissionsData> newMissions = std::nullopt) const;

    // None without a week block.
    [[nodiscard]] std::optional<ProfilePulse> pulse() const;
};

// One heatmap element: [date text, number]; none for any other shape. A date that is null
// or does not parse is 1 January 2000.
[[nodiscard]] std::optional<XpDayPoint> heatmapPoint(const Json &element);

} // namespace kelvra
