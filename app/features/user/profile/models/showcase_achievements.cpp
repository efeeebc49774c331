/*
 * Reads the counts, emblem lists and titles of a profile's achievements. The three emblem lists
 * share showcaseEmblems, which adapts each element to the row that Achievement reads; other
 * element types are skipped.
 */
#include "features/user/profile/models/showcase_achievements.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

namespace {
enum class ShowcaseListKind { unlocked, near };

QList<Achievement> showcaseEmblems(const Json &object, std::string_view key, ShowcaseListKind kind)
{
    QList<Achievement> out;
    const Json *list = profile_json::member(object, key);
    if (!list || !list->is_array())
        return out;
    out.reserve(qsizetype(list->size()));
    for (const Json &item : *list) {
        if (!item.is_object())
            continue;
        // A copy, because the reply is const and the row needs keys added. The list's kind
        // overwrites any "is_unlocked" the element carried.
        Json row = item;
        row["is_unlocked"] = kind == ShowcaseListKind::unlocked;
        if (kind == ShowcaseListKind::near) {
            const auto progress = item.find("progress");
            // Null stands in for a missing "progress", so the key is there in every row of the
            // near list.
            row["progress_value"] = progress == item.end() ? Json(nullptr) : *progress;
        }
        try {
            out.append(Achievement::fromJson(row));
        } catch (const AchievementParseError &e) {
            // Callers of the profile reads expect ProfileParseError, so the achievement's own
            // error is rethrown as that type with its message kept.
            throw ProfileParseError(e.what());
        }
    }
    return out;
}
} // namespace

ShowcaseAchievements ShowcaseAchievements::fromJson(const Json &object)
{
    using namespace profile_json;
    ShowcaseAchievements a;
    a.unlocked = integer(object, "unlocked", 0);
    a.total = integer(object, "total", 0);
    a.slots = integer(object, "slots", 3);
    // Tiers are keyed by number as text: "1" fills byTier[0] and "5" fills byTier[4], the same
    // offset unlockedIn uses.
    if (const Json *byTier = profile_json::object(object, "by_tier"))
        for (std::size_t i = 0; i < a.byTier.size(); ++i)
            a.byTier[i] = integer(*byTier, std::to_string(i + 1), 0);
    a.pinned = flagOr(object, "pinned", false);
    a.showcase = showcaseEmblems(object, "showcase", ShowcaseListKind::unlocked);
    a.recent = showcaseEmblems(object, "recent", ShowcaseListKind::unlocked);
    if (const Json *titles = member(object, "titles"); titles && titles->is_array())
        for (const Json &item : *titles)
            if (item.is_object())
                a.titles.append(TitleOption::fromJson(item));
    a.near = showcaseEmblems(object, "near", ShowcaseListKind::near);
    return a;
}

} // namespace kelvra
