#pragma once
// What the profile module's files share: the owner of a username, the settings row with
// its defaults, what visitors may see of a student (the minor rules over the student's own
// switches), the showcase, breakdown and comparison replies, and the weekly missions.

#include "local_backend/server/api_catalogue.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra::backend::profile {

inline constexpr int kShowcaseSlots = 3;

// The profile row of a username in any letter case; none for an empty or unknown one.
[[nodiscard]] std::optional<Json> profileByUsername(Database &db, const QString &username);
// The student's settings with the defaults filled in: the ten switches as bools, the looks
// as texts, the pinned emblems and featured olympiads as lists of texts.
[[nodiscard]] Json settingsOf(Database &db, const QString &uid);

// What visitors are shown of a student, whatever the student's own switches say.
struct Exposure {
    bool name = false;    // from 16
    bool bio = false;     // from 16, with profile details allowed
    bool state = false;   // from 14, with profile details allowed
    bool heatmap = false; // profile details allowed
};
[[nodiscard]] Exposure exposureOf(Database &db, const QString &uid, const QDateTime &now);

[[nodiscard]] Json showcaseReply(RpcCall &call);
[[nodiscard]] Json breakdownReply(RpcCall &call);
[[nodiscard]] Json xpComparisonReply(RpcCall &call);

// The student's missions of the week that holds now: {"week_start", "week_end", "missions"}.
[[nodiscard]] Json missionsBlock(Database &db, const QString &uid, const QDateTime &now);
void registerProfileMissions(ApiCatalogue &catalogue);
// The demo account's week, once, on its first own read or claim (nothing for anyone else).
void consumeMissionsDemo(Database &db, const QString &uid, const QDateTime &now);

} // namespace kelvra::backend::profile
