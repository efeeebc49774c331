/*
 * Converts guardian status JSON into typed values, and the controls back into JSON.
 * TeenGuardianStatus::fromJson reads the outer object and hands the nested controls to
 * MinorControls::fromJson. Flags and numbers of the wrong type fall back to a default, but a link
 * or invitation without a valid time rejects the whole status.
 */
#include "core/user/guardian/teen_guardian_status.h"

#include <cmath>

namespace kelvra {

namespace {
// Strict on purpose of the type: 1, "true" and null all count as false, so a permission opens only
// on a JSON true.
bool exactlyTrue(const Json &o, const char *key)
{
    const auto it = o.find(key);
    return it != o.end() && it->is_boolean() && it->get<bool>();
}

std::optional<qint64> truncated(const Json &o, const char *key)
{
    const auto it = o.find(key);
    if (it == o.end() || !it->is_number())
        return std::nullopt;
    // Rounds toward zero: 90.9 becomes 90 and -1.5 becomes -1.
    return static_cast<qint64>(std::trunc(it->get<double>()));
}

QDateTime time(const Json &o, const char *key)
{
    const auto text = optString(o, key);
    // Missing or unparsable text gives an invalid QDateTime, which callers must check.
    return text ? QDateTime::fromString(*text, Qt::ISODateWithMs) : QDateTime();
}

const Json *objectAt(const Json &o, const char *key)
{
    const auto it = o.find(key);
    // The pointer refers into the given object and is valid only while that object lives
    // unchanged.
    return it != o.end() && it->is_object() ? &*it : nullptr;
}
} // namespace

MinorControls MinorControls::fromJson(const Json &o)
{
    MinorControls c;
    c.supervised = exactlyTrue(o, "supervised");
    c.rankings = exactlyTrue(o, "rankings");
    c.profileDetails = exactlyTrue(o, "profile_details");
    c.ai = exactlyTrue(o, "ai");
    c.reminders = exactlyTrue(o, "reminders");
    c.purchases = readString(o, "purchases", QStringLiteral("no_guardian"));
    if (const auto minutes = truncated(o, "daily_limit_minutes"))
        c.dailyLimitMinutes = static_cast<int>(*minutes);
    return c;
}

Json MinorControls::toJson() const
{
    // An unset limit is written as null, which fromJson reads back as unset.
    return Json{{"supervised", supervised}, {"rankings", rankings}, {"profile_details", profileDetails}, {"ai", ai},
                {"reminders", reminders}, {"purchases", purchases},
                {"daily_limit_minutes", dailyLimitMinutes ? Json(*dailyLimitMinutes) : Json(nullptr)}};
}

std::optional<TeenGuardianStatus> TeenGuardianStatus::fromJson(const Json &o)
{
    if (!o.is_object())
        return std::nullopt;
    TeenGuardianStatus s;
    s.required = exactlyTrue(o, "required");
    if (const Json *c = objectAt(o, "controls"))
        s.controls = MinorControls::fromJson(*c);
    if (const Json *l = objectAt(o, "link")) {
        GuardianLinkInfo link;
        link.guardianName = readString(*l, "guardian_name", QStringLiteral("Responsável"));
        link.guardianEmailMasked = optString(*l, "guardian_email_masked");
        link.since = time(*l, "since");
        // Leaving only the link empty would make a supervised student look unlinked to
        // GuardianStatusService::supervised().
        if (!link.since.isValid())
            return std::nullopt;
        s.link = link;
    }
    if (const Json *i = objectAt(o, "invite")) {
        GuardianInviteInfo invite;
        invite.emailMasked = optString(*i, "email_masked");
        invite.expiresAt = time(*i, "expires_at");
        // Without a count, no sends are left.
        invite.sendsLeft = static_cast<int>(truncated(*i, "sends_left").value_or(0));
        invite.emailFailed = exactlyTrue(*i, "email_failed");
        if (!invite.expiresAt.isValid())
            return std::nullopt;
        s.invite = invite;
    }
    if (const Json *ended = objectAt(o, "last_ended"))
        s.lastEndedReason = optString(*ended, "reason");
    s.usageTodaySeconds = truncated(o, "usage_today_seconds").value_or(0);
    return s;
}

} // namespace kelvra
