/*
 * Reads featured olympiads, medals and goals, and answers summary questions about them. Medals and
 * goals go through olympicsList, which keeps "absent" apart from "empty"; isEmpty treats the two
 * alike.
 */
#include "features/user/profile/models/showcase_olympics.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

namespace {
// Absent gives none, a non-list an empty list; elements that do not read are skipped.
template <typename T>
std::optional<QList<T>> olympicsList(const Json &object, std::string_view key)
{
    const Json *list = profile_json::member(object, key);
    if (!list)
        return std::nullopt;
    QList<T> out;
    if (!list->is_array())
        return out;
    for (const Json &item : *list)
        if (item.is_object())
            if (std::optional<T> read = T::fromJson(item))
                out.append(std::move(*read));
    return out;
}
} // namespace

std::optional<OlympicMedal> OlympicMedal::fromJson(const Json &object)
{
    using namespace profile_json;
    OlympicMedal m;
    m.id = textOr(object, "id", {});
    const Json *olympiad = profile_json::object(object, "olympiad");
    // Read before the check below, so a mistyped year fails the reply even for a medal that would
    // be skipped for lacking an olympiad or a known result. A missing year is 0.
    m.year = strictInteger(object, "year").value_or(0);
    const std::optional<MedalResult> result = medalResultFromKey(text(object, "result"));
    if (!olympiad || !result)
        return std::nullopt;
    m.olympiad = OlympiadRef::fromJson(*olympiad);
    m.result = *result;
    return m;
}

ShowcaseOlympics ShowcaseOlympics::fromJson(const Json &object)
{
    ShowcaseOlympics o;
    // Unlike medals and goals, an absent list and an empty one look the same here.
    if (const Json *featured = profile_json::member(object, "featured"); featured && featured->is_array())
        for (const Json &item : *featured)
            if (item.is_object())
                o.featured.append(OlympiadRef::fromJson(item));
    o.medals = olympicsList<OlympicMedal>(object, "medals");
    o.goals = olympicsList<ProfileGoal>(object, "goals");
    return o;
}

bool ShowcaseOlympics::isEmpty() const
{
    return featured.isEmpty() && (!medals || medals->isEmpty()) && (!goals || goals->isEmpty());
}

std::map<MedalResult, int> ShowcaseOlympics::medalCount() const
{
    // The first medal of a result creates its entry at 0 before the increment, so every stored
    // count is at least 1.
    std::map<MedalResult, int> counts;
    if (medals)
        for (const OlympicMedal &m : *medals)
            ++counts[m.result];
    return counts;
}

} // namespace kelvra
