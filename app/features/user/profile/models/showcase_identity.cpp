/*
 * Reads who the profile belongs to and derives the texts shown for it. The league is computed from
 * the level on demand and not stored, so a copy with a new level also gets the matching league
 * and, for a league title, the matching label.
 */
#include "features/user/profile/models/showcase_identity.h"

#include "core/user/league/league_skin.h"
#include "core/utils/dash_formats.h"
#include "features/user/profile/models/profile_json.h"

#include <algorithm>
#include <limits>

namespace kelvra {

namespace {
// Trimming only tests for blankness: "  " gives none, while " Ana " comes back with its spaces.
// displayName relies on this, since it shows any name that is set.
std::optional<QString> identityNonBlank(const Json &object, std::string_view key)
{
    std::optional<QString> t = profile_json::text(object, key);
    if (t && t->trimmed().isEmpty())
        return std::nullopt;
    return t;
}
} // namespace

ShowcaseIdentity ShowcaseIdentity::fromJson(const Json &object)
{
    using namespace profile_json;
    ShowcaseIdentity id;
    id.userId = textOr(object, "user_id", {});
    id.username = textOr(object, "username", {});
    id.name = identityNonBlank(object, "name");
    id.bio = identityNonBlank(object, "bio");
    id.state = text(object, "state");
    id.stateCode = text(object, "state_code");
    // Otherwise avatarConfig keeps its default, an empty object, and is never null.
    if (const Json *config = profile_json::object(object, "avatar_config"))
        id.avatarConfig = *config;
    id.level = integer(object, "level", 1);
    id.xp = integer(object, "xp", 0);
    id.createdAt = date(object, "created_at");
    id.followers = integer(object, "followers", 0);
    id.following = integer(object, "following", 0);
    id.isFollowing = flagOr(object, "is_following", false);
    id.coverTheme = textOr(object, "cover_theme", QStringLiteral("malha"));
    id.accentColor = text(object, "accent_color");
    (void)text(object, "name_style");
    (void)text(object, "name_speed");
    // The two reads just above drop their results; they run so that a "name_style" or "name_speed"
    // of another type raises ProfileParseError.
    id.nameStyle = NameStyleConfig::fromJson(object);
    id.frame = avatarFrameFromKey(text(object, "frame"));
    id.frameTone = frameToneFromKey(text(object, "frame_tone"));
    if (const Json *title = member(object, "title"))
        id.title = ShowcaseTitle::fromJson(*title);
    return id;
}

ShowcaseIdentity ShowcaseIdentity::copyWith(std::optional<qint64> newFollowers, std::optional<bool> newIsFollowing,
                                            std::optional<qint64> newLevel, std::optional<qint64> newXp) const
{
    ShowcaseIdentity copy = *this;
    // None keeps the current value, so a follow can change the count and the flag while level and
    // XP stay as they were.
    copy.followers = newFollowers.value_or(followers);
    copy.isFollowing = newIsFollowing.value_or(isFollowing);
    copy.level = newLevel.value_or(level);
    copy.xp = newXp.value_or(xp);
    return copy;
}

QString ShowcaseIdentity::displayName() const
{
    return name ? *name : QLatin1Char('@') + username;
}

QString ShowcaseIdentity::memberSince() const
{
    if (!createdAt)
        return {};
    const QDate day = createdAt->date();
    return monthShortName(day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

LeagueTier ShowcaseIdentity::league() const
{
    // The level is 64-bit and tierForLevel gets an int. Clamping first makes 2147483648 become
    // 2147483647 instead of wrapping to a negative level in the cast.
    return tierForLevel(int(std::clamp<qint64>(level, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

std::optional<QString> ShowcaseIdentity::titleLabel() const
{
    if (!title)
        return std::nullopt;
    // A league title ignores its stored label and follows the current level. Other titles may have
    // no label, and then the result is none too.
    if (title->isLeague())
        return LeagueSkin::of(league()).title;
    return title->label;
}

} // namespace kelvra
