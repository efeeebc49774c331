/*
 * Converts a profile settings row between JSON and the model, and works out how long the name
 * stays locked after a change. Reading is strict about the type of flags and texts and puts
 * defaults in place of absent keys. Writing covers the display settings and leaves out the user
 * id, the last name change and the previous name. The name style has no nested object of its own:
 * it is read from the whole row and merged back into the flat result.
 */
#include "features/user/profile/models/profile_settings_model.h"

#include "features/user/profile/models/profile_json.h"
#include "platform/async/clock.h"

#include <algorithm>

namespace kelvra {

namespace {
constexpr int kNameLockHours = 24;
constexpr qint64 kMsPerHour = 3'600'000;

QStringList settingsTextList(const Json &row, std::string_view key)
{
    QStringList out;
    const Json *list = profile_json::member(row, key);
    // Lists are lenient, unlike the texts: anything but an array gives an empty list.
    if (!list || !list->is_array())
        return out;
    out.reserve(qsizetype(list->size()));
    // Items that are not texts are kept in their JSON form, so the number 7 becomes "7".
    for (const Json &item : *list)
        out.append(profile_json::textForm(item));
    return out;
}

Json settingsOptionalText(const std::optional<QString> &text)
{
    return text ? Json(*text) : Json(nullptr);
}

Json settingsList(const QStringList &list)
{
    // Starting from an array makes an empty list come out as [] and not as null.
    Json out = Json::array();
    for (const QString &item : list)
        out.push_back(item);
    return out;
}
} // namespace

ProfileSettingsModel ProfileSettingsModel::fromJson(const Json &row)
{
    using namespace profile_json;
    // Without this check the readers would treat a non-object as a row with no keys and return a
    // model full of defaults.
    if (!row.is_object())
        throw ProfileParseError("a profile settings row is not an object");
    ProfileSettingsModel m;
    m.userId = textOr(row, "user_id", {});
    // An absent or null flag means the section is shown; a value that is not a boolean raises.
    m.showState = flagOr(row, "show_state", true);
    m.showGoals = flagOr(row, "show_goals", true);
    m.showStats = flagOr(row, "show_stats", true);
    m.showStreak = flagOr(row, "show_streak", true);
    m.showBio = flagOr(row, "show_bio", true);
    m.showHeatmap = flagOr(row, "show_heatmap", true);
    m.showAchievements = flagOr(row, "show_achievements", true);
    m.showPerformance = flagOr(row, "show_performance", true);
    m.showRecords = flagOr(row, "show_records", true);
    m.showMedals = flagOr(row, "show_medals", true);
    // A text that is not a date gives none, and hoursUntilNameChange() then reports no wait.
    m.lastNameChange = strictDate(row, "last_name_change");
    m.previousName = text(row, "previous_name");
    m.accentColor = text(row, "accent_color");
    // Text columns like the others: checked strictly, then read by the name style itself.
    (void)text(row, "name_style");
    (void)text(row, "name_speed");
    m.nameStyle = NameStyleConfig::fromJson(row);
    m.coverTheme = textOr(row, "cover_theme", QStringLiteral("malha"));
    m.avatarFrame = textOr(row, "avatar_frame", QStringLiteral("nivel"));
    m.avatarFrameTone = textOr(row, "avatar_frame_tone", QStringLiteral("padrao"));
    m.showcaseAchievements = settingsTextList(row, "showcase_achievements");
    m.equippedTitle = text(row, "equipped_title");
    m.featuredOlympiads = settingsTextList(row, "featured_olympiads");
    return m;
}

ProfileSettingsModel ProfileSettingsModel::defaults(const QString &userId)
{
    ProfileSettingsModel m;
    m.userId = userId;
    return m;
}

Json ProfileSettingsModel::toJson() const
{
    Json j = Json::object();
    j["show_state"] = showState;
    j["show_goals"] = showGoals;
    j["show_stats"] = showStats;
    j["show_streak"] = showStreak;
    j["show_bio"] = showBio;
    j["show_heatmap"] = showHeatmap;
    j["show_achievements"] = showAchievements;
    j["show_performance"] = showPerformance;
    j["show_records"] = showRecords;
    j["show_medals"] = showMedals;
    j["accent_color"] = settingsOptionalText(accentColor);
    j["cover_theme"] = coverTheme;
    j["avatar_frame"] = avatarFrame;
    j["avatar_frame_tone"] = avatarFrameTone;
    j["showcase_achievements"] = settingsList(showcaseAchievements);
    j["equipped_title"] = settingsOptionalText(equippedTitle);
    j["featured_olympiads"] = settingsList(featuredOlympiads);
    const Json style = nameStyle.toJson();
    // The style keys are merged last, so one that shares a name with a key above would replace it.
    for (auto it = style.begin(); it != style.end(); ++it)
        j[it.key()] = *it;
    return j;
}

int ProfileSettingsModel::hoursUntilNameChange() const
{
    if (!lastNameChange)
        return 0;
    // A change stamped later than the local clock counts as zero time elapsed, which keeps the
    // wait from exceeding 24 hours.
    const qint64 elapsedMs = std::max<qint64>(0, Clock::nowMs() - lastNameChange->toMSecsSinceEpoch());
    // Elapsed hours round down, so the wait rounds up: 90 minutes after a change, 1 hour has
    // passed and 23 are reported. The result reaches 0 only after the full 24 hours.
    const qint64 hours = elapsedMs / kMsPerHour;
    return hours >= kNameLockHours ? 0 : int(kNameLockHours - hours);
}

bool ProfileSettingsModel::canChangeName() const
{
    return hoursUntilNameChange() == 0;
}

} // namespace kelvra
