/*
 * Saves the onboarding answers as a JSON draft and loads them back. toJson writes its full set of
 * keys, with null for an unset answer and [] for an empty list, and restoreFromDraft reads the
 * same keys, so a key must be changed in both. The readers are lenient: a missing or null value
 * becomes unset or an empty list.
 */
#include "core/models/onboarding_data.h"

#include <cmath>

namespace kelvra {

namespace {

template<typename T>
Json jsonOrNull(const std::optional<T> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

std::optional<QString> textOf(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || it->is_null())
        return std::nullopt;
    // Only this code writes the draft; any other kind of value reads as its JSON text.
    return it->is_string() ? it->get<QString>() : QString::fromStdString(it->dump());
}

// Goes through double so that whole and fractional numbers are both accepted; 2007.9 gives 2007. A
// number stored as text counts as unset.
std::optional<int> wholeOf(const Json &map, const char *key)
{
    const auto it = map.find(key);
    if (it == map.end() || !it->is_number())
        return std::nullopt;
    return int(std::trunc(it->get<double>()));
}

QStringList textsOf(const Json &map, const char *key)
{
    QStringList out;
    const auto it = map.find(key);
    if (it == map.end() || !it->is_array())
        return out;
    // No entry is dropped: a 3 becomes "3" and a null becomes the text "null".
    for (const Json &entry : *it)
        out << (entry.is_string() ? entry.get<QString>() : QString::fromStdString(entry.dump()));
    return out;
}

Json listOf(const QStringList &texts)
{
    // An explicit array, since a default Json is null and would stay so for an empty list.
    Json out = Json::array();
    for (const QString &t : texts)
        out.push_back(t);
    return out;
}

} // namespace

Json OnboardingData::toJson() const
{
    Json out = Json::object();
    out["name"] = jsonOrNull(name);
    out["username"] = jsonOrNull(username);
    out["bio"] = jsonOrNull(bio);
    out["birth_month"] = jsonOrNull(birthMonth);
    out["birth_year"] = jsonOrNull(birthYear);
    out["state"] = jsonOrNull(state);
    out["state_code"] = jsonOrNull(stateCode);
    out["selected_olympics"] = listOf(selectedOlympics);
    out["experience"] = jsonOrNull(experience);
    out["main_goals"] = listOf(mainGoals);
    out["daily_time"] = jsonOrNull(dailyTime);
    return out;
}

// Replaces all the answers and doesn't merge: a key missing from the draft clears what its field
// held before.
void OnboardingData::restoreFromDraft(const Json &map)
{
    name = textOf(map, "name");
    username = textOf(map, "username");
    bio = textOf(map, "bio");
    birthMonth = wholeOf(map, "birth_month");
    birthYear = wholeOf(map, "birth_year");
    state = textOf(map, "state");
    stateCode = textOf(map, "state_code");
    selectedOlympics = textsOf(map, "selected_olympics");
    experience = textOf(map, "experience");
    mainGoals = textsOf(map, "main_goals");
    dailyTime = textOf(map, "daily_time");
}

} // namespace kelvra
