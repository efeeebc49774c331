/*
 * Turns the status reply into plain values. AccountStatus::fromJson is the entry point and hands
 * the nested objects to the other readers, which share three helpers: accountInstant treats a bad
 * timestamp as absent, onlyTrue treats a bad flag as false, and strictText throws on a wrong type.
 * Such a throw leaves through every caller, so a reply is read whole or not at all.
 */
#include "core/services/account_status.h"

#include "platform/async/clock.h"

namespace kelvra {

namespace {

// Indexed by the value of AppealStatus and searched in the other direction, so the order must
// match the enum's.
constexpr const char *kAppealStatusWire[] = {"open", "accepted", "partial", "rejected"};
// Indexed by the value of AppealSubmitError; a new member needs its name at the same position.
constexpr const char *kAppealSubmitErrorNames[] = {"tooShort", "tooLong", "notAllowed", "notSuspended", "network"};

// A non-empty string that parses as an ISO-8601 date and time, in UTC (no zone: local
// time); anything else counts as absent.
std::optional<QDateTime> accountInstant(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    const QString text = QString::fromStdString(it->get<std::string>());
    if (text.isEmpty())
        return std::nullopt;
    QDateTime t = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!t.isValid())
        t = QDateTime::fromString(text, Qt::ISODate);
    if (!t.isValid())
        return std::nullopt;
    // An offset in the text is resolved here: "2024-05-01T09:00:00-03:00" becomes 12:00 UTC.
    return t.toUTC();
}

// A string or null (none); any other type makes the reply unreadable.
std::optional<QString> strictText(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw AccountStatusReadError(std::string("account status field \"") + key + "\" is not a text");
    return QString::fromStdString(it->get<std::string>());
}

// Missing, null, 1 and "true" all count as false; only the JSON boolean true passes.
bool onlyTrue(const Json &object, const char *key)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

QString appealStatusName(AppealStatus status)
{
    return QStringLiteral("AppealStatus.") + QLatin1String(kAppealStatusWire[int(status)]);
}

QString appealSubmitErrorName(AppealSubmitError error)
{
    return QStringLiteral("AppealSubmitError.") + QLatin1String(kAppealSubmitErrorNames[int(error)]);
}

std::optional<AppealStatus> appealStatusFromWire(const QString &wire)
{
    // The bound is the length of the wire table and must grow with it. An unknown word gives none
    // instead of an error, so a status added by the backend does not spoil the reply.
    for (int i = 0; i < 4; ++i) {
        if (wire == QLatin1String(kAppealStatusWire[i]))
            return AppealStatus(i);
    }
    return std::nullopt;
}

AccountSuspension AccountSuspension::fromJson(const Json &object)
{
    AccountSuspension c;
    c.code = strictText(object, "code").value_or(QString());
    c.startsAt = accountInstant(object, "starts_at").value_or(Clock::now());
    // None when missing or unreadable, and isActiveAt then answers true for every time.
    c.endsAt = accountInstant(object, "ends_at");
    c.publicMessage = strictText(object, "public_message").value_or(QString());
    if (const auto reasons = object.find("reasons"); reasons != object.end() && !reasons->is_null()) {
        if (!reasons->is_array())
            throw AccountStatusReadError("account status field \"reasons\" is not a list");
        // An entry that is not a text is kept as its JSON form, so the number 7 becomes "7"; only
        // a "reasons" value that is not a list is refused.
        for (const Json &r : *reasons)
            c.reasons << (r.is_string() ? QString::fromStdString(r.get<std::string>()) : QString::fromStdString(r.dump()));
    }
    c.usernameReset = onlyTrue(object, "username_reset");
    return c;
}

std::optional<std::chrono::milliseconds> AccountSuspension::remainingAt(const QDateTime &t) const
{
    if (!endsAt)
        return std::nullopt;
    // With an end at 10:00:00 and t at 10:00:05 the result is -5000 ms; callers have to expect the
    // negative value.
    return std::chrono::milliseconds(endsAt->toMSecsSinceEpoch() - t.toMSecsSinceEpoch());
}

AccountWarning AccountWarning::fromJson(const Json &object)
{
    AccountWarning w;
    w.id = strictText(object, "id").value_or(QString());
    w.message = strictText(object, "message").value_or(QString());
    return w;
}

AccountReturnNotice AccountReturnNotice::fromJson(const Json &object)
{
    AccountReturnNotice n;
    n.liftKind = strictText(object, "lift_kind");
    n.liftMessage = strictText(object, "lift_message");
    n.usernameReset = onlyTrue(object, "username_reset");
    (void)strictText(object, "code"); // not kept, but still a text or null
    return n;
}

AppealState AppealState::fromJson(const Json &value)
{
    AppealState a;
    if (!value.is_object())
        return a;
    a.canAppeal = onlyTrue(value, "can_appeal");
    a.deadline = accountInstant(value, "deadline");
    a.nextReviewAt = accountInstant(value, "next_review_at");
    if (const auto last = value.find("last"); last != value.end() && last->is_object()) {
        AppealLast l;
        // Unlike the text fields beside it, a status of the wrong type or with an unknown word
        // just stays empty; the rest of the last appeal is still read.
        if (const auto status = last->find("status"); status != last->end() && status->is_string())
            l.status = appealStatusFromWire(QString::fromStdString(status->get<std::string>()));
        l.channel = strictText(*last, "channel");
        l.createdAt = accountInstant(*last, "created_at");
        l.decisionMessage = strictText(*last, "decision_message");
        a.last = l;
    }
    return a;
}

AccountStatus AccountStatus::fromJson(const Json &object)
{
    AccountStatus s;
    s.now = accountInstant(object, "now").value_or(Clock::now());
    s.suspended = onlyTrue(object, "suspended");
    // The flag has to be read first. When it is false the case is not parsed at all, so a
    // malformed one cannot make the reply unreadable.
    if (const auto c = object.find("case"); s.suspended && c != object.end() && c->is_object())
        s.suspensionCase = AccountSuspension::fromJson(*c);
    const auto appeal = object.find("appeal");
    // An absent appeal is passed on as JSON null, which gives the empty state.
    s.appeal = AppealState::fromJson(appeal != object.end() ? *appeal : Json());
    if (const auto r = object.find("returned"); r != object.end() && r->is_object())
        s.returned = AccountReturnNotice::fromJson(*r);
    if (const auto w = object.find("warning"); w != object.end() && w->is_object()) {
        const auto id = w->find("id");
        // The id is checked before parsing because a warning is acknowledged by it: without a text
        // id the warning is dropped, whereas a message of the wrong type still throws.
        if (id != w->end() && id->is_string())
            s.warning = AccountWarning::fromJson(*w);
    }
    return s;
}

AccountStatus AccountStatus::withoutWarning() const
{
    // Works on a copy, so the caller must assign the result for the removal to take effect.
    AccountStatus copy = *this;
    copy.warning.reset();
    return copy;
}

AccountStatus AccountStatus::withoutReturnNotice() const
{
    AccountStatus copy = *this;
    copy.returned.reset();
    return copy;
}

} // namespace kelvra
