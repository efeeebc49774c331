/*
 * Builds a ProfileShowcase from one reply and derives copies and the pulse from it. fromJson first
 * settles whether there is a profile to show, then hands each nested object to the fromJson of its
 * own type. Blocks that were not sent stay none, apart from visibility and olympics, which keep
 * their defaults. An exception from a nested read is not caught here, so one mistyped member ends
 * the whole read.
 */
#include "features/user/profile/models/profile_showcase.h"

#include "core/utils/dash_formats.h"
#include "features/user/profile/models/profile_json.h"

namespace kelvra {

namespace {
// Undated points share this day, so their XP stays in the list instead of being dropped.
const QDate kHeatmapUndatedDay{2000, 1, 1};

// Keeps "not sent" apart from "sent with zeros": none here means the reply had no such object,
// while an empty object still gives a Block filled with its defaults.
template <typename Block>
std::optional<Block> showcaseBlock(const Json &reply, std::string_view key)
{
    if (const Json *object = profile_json::object(reply, key))
        return Block::fromJson(*object);
    return std::nullopt;
}
} // namespace

std::optional<XpDayPoint> heatmapPoint(const Json &element)
{
    if (!element.is_array() || element.size() != 2)
        return std::nullopt;
    const Json &dayValue = element[0];
    const Json &xpValue = element[1];
    // The element is a date text (or null) and a number; other shapes are skipped.
    if (!dayValue.is_string() && !dayValue.is_null())
        return std::nullopt;
    // Stays in force when both parses below fail. "2024-03-15" has 10 characters and takes the
    // short path; a longer text, or 10 characters that form no date, goes through parseDate and
    // dashDayKey.
    QDate day = kHeatmapUndatedDay;
    if (dayValue.is_string()) {
        const QString text = dayValue.get<QString>();
        // A bare calendar date is the day itself, the same day its local midnight gives,
        // without the date-time parse (a year of heatmap is 365 of them).
        const QDate plain = text.size() == 10 ? QDate::fromString(text, Qt::ISODate) : QDate();
        if (plain.isValid())
            day = plain;
        else if (const QDateTime parsed = profile_json::parseDate(text); parsed.isValid())
            day = dashDayKey(parsed);
    }
    // An XP value that is not a number still yields a point, with 0 XP.
    return XpDayPoint{day, xpValue.is_number() ? profile_json::truncated(xpValue) : 0};
}

std::optional<ProfileShowcase> ProfileShowcase::fromJson(const Json &reply)
{
    using namespace profile_json;
    if (!reply.is_object())
        return std::nullopt;
    // Read ahead of the check on both, so a mistyped "found" raises even when "identity" is
    // absent.
    const bool found = flagOr(reply, "found", false);
    const Json *identity = profile_json::object(reply, "identity");
    if (!found || !identity)
        return std::nullopt;
    ProfileShowcase s;
    s.isOwner = flagOr(reply, "is_owner", false);
    s.identity = ShowcaseIdentity::fromJson(*identity);
    if (const Json *visibility = profile_json::object(reply, "visibility"))
        s.visibility = ShowcaseVisibility::fromJson(*visibility);
    // An empty array gives an empty list, and a missing or non-array member gives none. Points
    // keep the reply's order, and repeated days are not merged.
    if (const Json *heatmap = member(reply, "heatmap"); heatmap && heatmap->is_array()) {
        QList<XpDayPoint> points;
        points.reserve(qsizetype(heatmap->size()));
        for (const Json &element : *heatmap)
            if (std::optional<XpDayPoint> point = heatmapPoint(element))
                points.append(*point);
        s.heatmap = std::move(points);
    }
    s.streak = showcaseBlock<ShowcaseStreak>(reply, "streak");
    s.rank = showcaseBlock<ShowcaseRank>(reply, "rank");
    s.focus = showcaseBlock<ShowcaseFocus>(reply, "focus");
    s.records = showcaseBlock<ShowcaseRecords>(reply, "records");
    s.week = showcaseBlock<ShowcaseWeek>(reply, "week");
    s.stats = showcaseBlock<ShowcaseStats>(reply, "stats");
    s.achievements = showcaseBlock<ShowcaseAchievements>(reply, "achievements");
    if (const Json *olympics = profile_json::object(reply, "olympics"))
        s.olympics = ShowcaseOlympics::fromJson(*olympics);
    s.missions = showcaseBlock<WeeklyMissionsData>(reply, "missions");
    return s;
}

ProfileShowcase ProfileShowcase::copyWith(ShowcaseIdentity newIdentity, std::optional<WeeklyMissionsData> newMissions) const
{
    ProfileShowcase copy = *this;
    copy.identity = std::move(newIdentity);
    // None means "keep the current missions", so this method cannot clear them.
    if (newMissions)
        copy.missions = std::move(newMissions);
    return copy;
}

std::optional<ProfilePulse> ProfileShowcase::pulse() const
{
    if (!week)
        return std::nullopt;
    // Without a records block the best day counts as 0, but the pulse is still given.
    return ProfilePulse{week->xp, week->activeDays, week->prevXp, week->bestXp, records ? records->bestDayXp.value : 0};
}

} // namespace kelvra
