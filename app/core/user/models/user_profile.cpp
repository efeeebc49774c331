/*
 * Converts a profile between JSON and its in-memory form, and judges its age and its equality with
 * another. The file-local readers treat a missing key and a null alike; the strict ones throw
 * TypeFailure on a wrong type, which fromJson turns into nullopt, so one bad field rejects the
 * whole record. toJson writes the keys that fromJson reads, and sameRecord compares through it, so
 * a field left out of toJson would also escape that comparison.
 */
#include "core/user/models/user_profile.h"

#include <cmath>
#include <stdexcept>

namespace kelvra {

namespace {

// A type of its own, so that the handler in fromJson catches only these failures and lets other
// exceptions through. The message is the offending key.
struct TypeFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const Json *field(const Json &o, const char *key)
{
    const auto it = o.find(key);
    // Null and absent both give a null pointer, which is why the readers built on this need only
    // one check. The pointer refers into o and must not outlive it.
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

QString text(const Json &o, const char *key)
{
    // Absence becomes an empty string here, whereas optText keeps it apart as nullopt.
    const Json *v = field(o, key);
    if (!v)
        return {};
    if (!v->is_string())
        throw TypeFailure(key);
    return v->get<QString>();
}

std::optional<QString> optText(const Json &o, const char *key)
{
    const Json *v = field(o, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        throw TypeFailure(key);
    return v->get<QString>();
}

// Counters must arrive as JSON integers: 7.0 is a type failure, as it is for the backend.
qint64 integer(const Json &o, const char *key, qint64 fallback)
{
    const Json *v = field(o, key);
    if (!v)
        return fallback;
    if (!v->is_number_integer())
        throw TypeFailure(key);
    return v->get<qint64>();
}

std::optional<int> truncatedNumber(const Json &o, const char *key)
{
    const Json *v = field(o, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        throw TypeFailure(key);
    // Fractions are accepted here, unlike in integer, and cut towards zero: 7.9 gives 7.
    return static_cast<int>(std::trunc(v->get<double>()));
}

bool boolean(const Json &o, const char *key, bool fallback)
{
    const Json *v = field(o, key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        throw TypeFailure(key);
    return v->get<bool>();
}

QStringList textList(const Json &o, const char *key, QStringList fallback)
{
    const Json *v = field(o, key);
    if (!v)
        return fallback;
    if (!v->is_array())
        throw TypeFailure(key);
    QStringList out;
    // Elements that are not strings are kept as their JSON text, so an array of "a" and 5 gives
    // "a" and "5". Only a value that is no array fails.
    for (const Json &e : *v)
        out << (e.is_string() ? e.get<QString>() : QString::fromStdString(e.dump()));
    return out;
}

// A wrong type or unparsable text gives an invalid time and does not reject the record, unlike the
// strict handling of "_cached_at" in fromJson.
QDateTime lenientTime(const Json &o, const char *key)
{
    const Json *v = field(o, key);
    if (!v || !v->is_string())
        return {};
    return QDateTime::fromString(v->get<QString>(), Qt::ISODateWithMs);
}

Json timeOrNull(const QDateTime &t)
{
    // An invalid time is written as null, which lenientTime reads back as invalid, so "no time"
    // survives the round trip.
    return t.isValid() ? Json(t.toString(Qt::ISODateWithMs)) : Json(nullptr);
}

template <typename T>
Json orNull(const std::optional<T> &v)
{
    return v ? Json(*v) : Json(nullptr);
}

} // namespace

std::optional<UserProfile> UserProfile::fromJson(const Json &o)
{
    if (!o.is_object())
        return std::nullopt;
    try {
        UserProfile p;
        p.userId = text(o, "user_id");
        p.name = text(o, "name");
        p.username = text(o, "username");
        p.avatarUrl = optText(o, "avatar_url");
        if (const Json *cfg = field(o, "avatar_config")) {
            if (!cfg->is_object())
                throw TypeFailure("avatar_config");
            // When the key is absent, the member keeps its default, an empty object.
            p.avatarConfig = *cfg;
        }
        p.bio = optText(o, "bio");
        p.state = optText(o, "state");
        p.stateCode = optText(o, "state_code");
        p.experience = optText(o, "experience");
        p.mainGoals = textList(o, "main_goals", {});
        p.dailyTime = optText(o, "daily_time");
        p.birthMonth = truncatedNumber(o, "birth_month");
        p.birthYear = truncatedNumber(o, "birth_year");
        p.level = static_cast<int>(integer(o, "level", 1));
        p.xp = integer(o, "xp", 0);
        p.currentStreak = static_cast<int>(integer(o, "current_streak", 0));
        p.longestStreak = static_cast<int>(integer(o, "longest_streak", 0));
        p.totalQuestionsAnswered = integer(o, "total_questions_answered", 0);
        p.correctAnswers = integer(o, "correct_answers", 0);
        p.onboardingCompleted = boolean(o, "onboarding_completed", false);
        p.onboardingCompletedAt = lenientTime(o, "onboarding_completed_at");
        // The fallback applies only when the key is missing or null; an empty array stays an empty
        // list.
        p.userPermissions = textList(o, "user_permissions", {QStringLiteral("user")});
        p.showInRankings = boolean(o, "show_in_rankings", true);
        p.createdAt = lenientTime(o, "created_at");
        p.updatedAt = lenientTime(o, "updated_at");
        // A record without this key keeps the member's default, the moment p was constructed, and
        // so counts as just fetched. A value that is present must parse, since an invalid time
        // would leave no age to judge.
        if (const Json *cached = field(o, "_cached_at")) {
            if (!cached->is_string())
                throw TypeFailure("_cached_at");
            p.cachedAt = QDateTime::fromString(cached->get<QString>(), Qt::ISODateWithMs);
            if (!p.cachedAt.isValid())
                throw TypeFailure("_cached_at");
        }
        return p;
    } catch (const TypeFailure &) {
        // The partly filled p is dropped with the exception, so a caller gets a complete profile
        // or none.
        return std::nullopt;
    }
}

Json UserProfile::toJson() const
{
    Json o = Json::object();
    o["user_id"] = userId;
    o["name"] = name;
    o["username"] = username;
    o["avatar_url"] = orNull(avatarUrl);
    o["avatar_config"] = avatarConfig;
    o["bio"] = orNull(bio);
    o["state"] = orNull(state);
    o["state_code"] = orNull(stateCode);
    o["experience"] = orNull(experience);
    o["main_goals"] = mainGoals;
    o["daily_time"] = orNull(dailyTime);
    o["birth_month"] = orNull(birthMonth);
    o["birth_year"] = orNull(birthYear);
    o["level"] = level;
    o["xp"] = xp;
    o["current_streak"] = currentStreak;
    o["longest_streak"] = longestStreak;
    o["total_questions_answered"] = totalQuestionsAnswered;
    o["correct_answers"] = correctAnswers;
    o["onboarding_completed"] = onboardingCompleted;
    o["onboarding_completed_at"] = timeOrNull(onboardingCompletedAt);
    o["user_permissions"] = userPermissions;
    o["show_in_rankings"] = showInRankings;
    o["created_at"] = timeOrNull(createdAt);
    o["updated_at"] = timeOrNull(updatedAt);
    // cachedAt must be valid here: it has no null fallback, and the text of an invalid time is
    // rejected by fromJson.
    o["_cached_at"] = cachedAt.toString(Qt::ISODateWithMs);
    return o;
}

UserProfile UserProfile::copyWith(const Changes &c) const
{
    // Starting from a full copy carries over the fields that Changes doesn't name. An unset
    // optional means keep, not clear; to clear the completion time, pass an invalid QDateTime.
    UserProfile p = *this;
    if (c.avatarConfig)
        p.avatarConfig = *c.avatarConfig;
    if (c.currentStreak)
        p.currentStreak = *c.currentStreak;
    if (c.onboardingCompleted)
        p.onboardingCompleted = *c.onboardingCompleted;
    if (c.onboardingCompletedAt)
        p.onboardingCompletedAt = *c.onboardingCompletedAt;
    if (c.showInRankings)
        p.showInRankings = *c.showInRankings;
    return p;
}

std::chrono::milliseconds UserProfile::cacheAge() const
{
    // A cache time ahead of the clock gives a negative age, which passes as both fresh and valid.
    return std::chrono::milliseconds(cachedAt.msecsTo(Clock::now()));
}

bool UserProfile::isCacheValid() const
{
    // The cast drops the part hour: 23 h 59 min counts as 23 and is valid, while exactly 24 h is
    // not.
    return std::chrono::duration_cast<std::chrono::hours>(cacheAge()) < kValidFor;
}

bool UserProfile::sameGameNumbers(const UserProfile &o) const
{
    // A change of name, avatar or settings leaves this true; sameRecord is the wider test.
    return xp == o.xp && level == o.level && currentStreak == o.currentStreak && longestStreak == o.longestStreak
        && totalQuestionsAnswered == o.totalQuestionsAnswered && correctAnswers == o.correctAnswers;
}

bool UserProfile::sameRecord(const UserProfile &o) const
{
    // Works on a copy whose two times are overwritten with this record's, so the JSON comparison
    // can differ only in the remaining fields. Because absent values are written as null, an
    // absent bio and an empty one count as different.
    UserProfile aligned = o;
    aligned.cachedAt = cachedAt;
    aligned.updatedAt = updatedAt;
    return toJson() == aligned.toJson();
}

QString UserProfile::debugText() const
{
    // The arg call with several strings fills the markers in one pass, so a username that itself
    // contains "%3" is not substituted again.
    return QStringLiteral("UserProfile(userId: %1, username: %2, onboarding: %3, cachedAt: %4)")
        .arg(userId, username, onboardingCompleted ? QStringLiteral("true") : QStringLiteral("false"),
             cachedAt.toString(Qt::ISODateWithMs));
}

} // namespace kelvra
