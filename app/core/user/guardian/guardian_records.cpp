/*
 * Turns the JSON replies of the guardian side into records. The field readers go through fieldOf,
 * which makes a missing key, a null and a parent that is no object look alike; the reader chosen
 * for a key then decides whether absence means a default, an empty optional or a
 * GuardianDecodeError. Records nest through guardianList, and nothing here catches the error, so
 * one bad entry gives up the whole reply. Some keys are read without being kept, and a wrong type
 * there can still reject the reply.
 */
#include "core/user/guardian/guardian_records.h"

#include "core/user/guardian/guardian_panel_exception.h"

#include <cmath>

namespace kelvra {

namespace {

// Being noreturn matters to callers: strictInstant dereferences its optional right after the
// check.
[[noreturn]] void badShape(std::string_view key, const char *expected)
{
    throw GuardianDecodeError(std::string("guardian reply: \"") + std::string(key) + "\" is not " + expected);
}

// The pointer refers into obj, so it is valid only while obj lives and is not changed.
const Json *fieldOf(const Json &obj, std::string_view key)
{
    if (!obj.is_object())
        return nullptr;
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return nullptr;
    return &*it;
}

// The private _map rule: an object, or absent.
std::optional<Json> guardianMap(const Json &obj, std::string_view key)
{
    const Json *v = fieldOf(obj, key);
    if (!v || !v->is_object())
        return std::nullopt;
    return *v;
}

// The fallback stands in for a missing or null value only; an empty string that was sent is kept
// as empty.
QString guardianText(const Json &obj, std::string_view key, const QString &fallback = {})
{
    const Json *v = fieldOf(obj, key);
    if (!v)
        return fallback;
    if (!v->is_string())
        badShape(key, "a text");
    return QString::fromStdString(v->get<std::string>());
}

// Missing and null throw here as well, but an empty string passes.
QString requiredGuardianText(const Json &obj, std::string_view key)
{
    const Json *v = fieldOf(obj, key);
    if (!v || !v->is_string())
        badShape(key, "a required text");
    return QString::fromStdString(v->get<std::string>());
}

// Never throws: 1, "true" and a missing key all read as false, so a malformed permission counts as
// not given.
bool guardianFlag(const Json &obj, std::string_view key)
{
    const Json *v = fieldOf(obj, key);
    return v && v->is_boolean() && v->get<bool>();
}

std::optional<qint64> guardianInt(const Json &obj, std::string_view key)
{
    const Json *v = fieldOf(obj, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number())
        badShape(key, "a number");
    // Integers are read directly, since a detour through double would lose digits beyond 2^53.
    // Fractions are cut towards zero: 90.9 gives 90 and -1.5 gives -1.
    return v->is_number_integer() ? v->get<qint64>() : qint64(std::trunc(v->get<double>()));
}

std::optional<QDateTime> parseGuardianInstant(const Json *v)
{
    if (!v || !v->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(v->get<std::string>());
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

QDateTime strictInstant(const Json &obj, std::string_view key)
{
    const auto t = parseGuardianInstant(fieldOf(obj, key));
    if (!t)
        badShape(key, "an ISO-8601 instant");
    return *t;
}

std::optional<QDateTime> lenientInstant(const Json &obj, std::string_view key)
{
    return parseGuardianInstant(fieldOf(obj, key));
}

// The list [{...}, 5, null] yields one record. An entry that is an object must still satisfy
// T::fromJson, whose error passes through.
template <typename T>
QList<T> guardianList(const Json &obj, std::string_view key)
{
    QList<T> out;
    const Json *v = fieldOf(obj, key);
    if (!v)
        return out;
    if (!v->is_array())
        badShape(key, "a list");
    for (const Json &entry : *v) {
        if (entry.is_object())
            out.push_back(T::fromJson(entry));
    }
    return out;
}

// The empty object makes each key below it read as absent, so a missing section fails only where
// one of its keys is required.
Json objectOrEmpty(const Json &obj, std::string_view key)
{
    return guardianMap(obj, key).value_or(Json::object());
}

} // namespace

// No key is required, so an empty reply becomes an expired invitation with no account, for which
// isOpen() is false.
GuardianInviteView GuardianInviteView::fromJson(const Json &json)
{
    GuardianInviteView v;
    v.status = guardianText(json, "status", QStringLiteral("expired"));
    v.email = guardianText(json, "email");
    v.username = guardianText(json, "username");
    v.avatarConfig = guardianMap(json, "avatar_config");
    v.expiresAt = lenientInstant(json, "expires_at");
    v.account = guardianText(json, "account", QStringLiteral("none"));
    v.teenLinked = guardianFlag(json, "teen_linked");
    v.consentText = guardianText(json, "consent_text");
    (void)guardianText(json, "terms_version");
    return v;
}

// The reply must carry a valid "since" as well as "teen_id", though only the id is kept. The
// bracket and daily limit may be absent but not of another type.
GuardianTeenSummary GuardianTeenSummary::fromJson(const Json &json)
{
    GuardianTeenSummary t;
    t.teenId = requiredGuardianText(json, "teen_id");
    t.username = guardianText(json, "username");
    t.name = guardianText(json, "name");
    t.avatarConfig = guardianMap(json, "avatar_config");
    t.usageTodaySeconds = guardianInt(json, "usage_today_seconds").value_or(0);
    t.suspended = guardianFlag(json, "suspended");
    (void)strictInstant(json, "since");
    (void)guardianText(json, "bracket");
    (void)guardianInt(json, "daily_limit_minutes");
    return t;
}

GuardianEndedLink GuardianEndedLink::fromJson(const Json &json)
{
    GuardianEndedLink e;
    e.username = guardianText(json, "username");
    e.endedAt = strictInstant(json, "ended_at");
    e.reason = guardianText(json, "reason");
    return e;
}

GuardianMe GuardianMe::fromJson(const Json &json)
{
    GuardianMe me;
    me.name = guardianText(json, "name");
    me.email = guardianText(json, "email");
    me.teens = guardianList<GuardianTeenSummary>(json, "teens");
    me.recentlyEnded = guardianList<GuardianEndedLink>(json, "recently_ended");
    return me;
}

// A missing switch reads as not allowed, whereas a missing daily limit stays empty and means no
// limit.
GuardianControls GuardianControls::fromJson(const Json &json)
{
    GuardianControls c;
    c.allowRankings = guardianFlag(json, "allow_rankings");
    c.allowProfileDetails = guardianFlag(json, "allow_profile_details");
    c.allowAi = guardianFlag(json, "allow_ai");
    c.allowReminders = guardianFlag(json, "allow_reminders");
    c.dailyLimitMinutes = guardianInt(json, "daily_limit_minutes");
    return c;
}

GuardianUsageDay GuardianUsageDay::fromJson(const Json &json)
{
    GuardianUsageDay d;
    const QString text = requiredGuardianText(json, "day");
    // Ten characters are the length of yyyy-MM-dd, so a text with a time after the date is
    // accepted and the time ignored.
    d.day = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.day.isValid())
        badShape("day", "a date");
    d.seconds = guardianInt(json, "seconds").value_or(0);
    return d;
}

GuardianAdultContact GuardianAdultContact::fromJson(const Json &json)
{
    GuardianAdultContact a;
    a.username = guardianText(json, "username");
    a.name = guardianText(json, "name");
    a.avatarConfig = guardianMap(json, "avatar_config");
    if (const Json *kinds = fieldOf(json, "kinds")) {
        if (!kinds->is_array())
            badShape("kinds", "a list");
        // An entry that is not a string is kept as its JSON text, so 7 becomes "7". The set drops
        // duplicates.
        for (const Json &k : *kinds)
            a.kinds.insert(k.is_string() ? QString::fromStdString(k.get<std::string>()) : QString::fromStdString(k.dump()));
    }
    (void)lenientInstant(json, "last_at");
    return a;
}

GuardianLinkEvent GuardianLinkEvent::fromJson(const Json &json)
{
    GuardianLinkEvent e;
    e.kind = guardianText(json, "kind");
    // Always an object, so readers of details can look keys up without checking its type first.
    e.details = objectOrEmpty(json, "details");
    e.at = strictInstant(json, "at");
    (void)guardianText(json, "actor");
    return e;
}

// Replaces the controls in a copy and leaves this record as it was.
GuardianTeenDetail GuardianTeenDetail::copyWith(const GuardianControls &newControls) const
{
    GuardianTeenDetail copy = *this;
    copy.controls = newControls;
    return copy;
}

GuardianTeenDetail GuardianTeenDetail::fromJson(const Json &json)
{
    // A missing "teen" or "link" section still ends in an error, because teen_id and since are
    // required inside them. Missing "privacy" or "controls" sections are tolerated and leave their
    // switches off.
    const Json teen = objectOrEmpty(json, "teen");
    const Json link = objectOrEmpty(json, "link");
    const Json privacy = objectOrEmpty(json, "privacy");
    GuardianTeenDetail d;
    d.teenId = requiredGuardianText(teen, "teen_id");
    d.username = guardianText(teen, "username");
    d.name = guardianText(teen, "name");
    d.avatarConfig = guardianMap(teen, "avatar_config");
    d.bracket = ageBracketFromWire(guardianText(teen, "bracket"));
    d.birthMonth = guardianInt(teen, "birth_month");
    d.birthYear = guardianInt(teen, "birth_year");
    d.since = strictInstant(link, "since");
    d.termsVersion = guardianText(link, "terms_version");
    d.controls = GuardianControls::fromJson(objectOrEmpty(json, "controls"));
    d.showInRankings = guardianFlag(privacy, "show_in_rankings");
    d.showState = guardianFlag(privacy, "show_state");
    d.showHeatmap = guardianFlag(privacy, "show_heatmap");
    d.usage = guardianList<GuardianUsageDay>(json, "usage");
    d.adults = guardianList<GuardianAdultContact>(json, "adults");
    // The presence of the object is what marks the account as suspended. If its end is missing or
    // unreadable, the account still counts as suspended, with no known end.
    if (const auto suspension = guardianMap(json, "suspension")) {
        d.suspended = true;
        d.suspensionEndsAt = lenientInstant(*suspension, "ends_at");
    }
    d.events = guardianList<GuardianLinkEvent>(json, "events");
    return d;
}

} // namespace kelvra
