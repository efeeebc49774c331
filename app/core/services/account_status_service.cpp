/*
 * Holds one AccountStatus for the signed-in user and answers questions about it at the server's
 * clock. refresh merges its callers into one fetch, which replaces the status and the clock skew
 * together, arms a timer for the suspension's end and emits changed. The getters work from the
 * held status at each call, so a suspension can lapse without a new reply. Acknowledgements edit
 * the held status and raise a counter, which a running fetch compares before it adopts its reply.
 */
#include "core/services/account_status_service.h"

#include "core/app/log_categories.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QDebug>

namespace kelvra {

namespace {

qint64 microsSinceEpoch(const QDateTime &t)
{
    return t.toMSecsSinceEpoch() * 1000;
}

bool succeeded(const Json &reply)
{
    const auto it = reply.is_object() ? reply.find("success") : reply.end();
    return reply.is_object() && it != reply.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

AccountStatusService &AccountStatusService::instance()
{
    static AccountStatusService service;
    return service;
}

QCoro::Task<> AccountStatusService::refresh(bool force)
{
    SingleFlight<void>::Factory start = [this, force] { return fetch(force); };
    co_await m_flight.run(QStringLiteral("status"), start);
}

QCoro::Task<> AccountStatusService::fetch(bool force)
{
    const auto user = SupabaseBackend::currentUser();
    if (!user) {
        clear();
        co_return;
    }
    const QString uid = user->id;
    // Another account's status must not outlive the switch, even when the request below fails.
    if (uid != m_userId) {
        m_boundary.reset();
        m_status.reset();
        m_userId = uid;
    }
    const qint64 t = timers().nowMs();
    // After an attempt at 100,000 ms, an unforced call at 159,999 ms returns here and one at
    // 160,000 ms goes on.
    if (!force && m_lastAttemptMs && t - *m_lastAttemptMs < kMinRefreshGap.count())
        co_return;
    m_lastAttemptMs = t; // before the request: a failed attempt counts too
    // Taken before the wait, so that an acknowledgement made while the request is under way shows
    // as a difference afterwards.
    const quint64 acknowledgements = m_acknowledgements;
    try {
        const QDateTime t0 = Clock::now();
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("me_account_status"));
        const QDateTime t1 = Clock::now();
        if (!reply.is_object())
            co_return;
        // A reply for an account that is no longer the signed-in one is not its status.
        if (SupabaseBackend::currentUserId() != uid || m_userId != uid)
            co_return;
        // Read before a notice was dismissed here: it would bring the dismissed notice back.
        if (acknowledgements != m_acknowledgements)
            co_return;
        // Parsed into a local value: if this throws, the held status and skew are still the
        // previous pair.
        AccountStatus status = AccountStatus::fromJson(reply);
        // The server's time is taken to belong to the middle of the round trip. Sent at 0 ms and
        // answered at 400 ms, the midpoint is 200 ms; a server time of 5,200 ms then gives a skew
        // of 5 s.
        const qint64 midpoint = microsSinceEpoch(t0) + (microsSinceEpoch(t1) - microsSinceEpoch(t0)) / 2;
        m_skew = std::chrono::microseconds(microsSinceEpoch(status.now) - midpoint);
        m_status = std::move(status);
        // Must follow both assignments, since the delay is computed from the new end and, through
        // now(), from the new skew.
        armBoundaryTimer();
        qCDebug(lcSession) << "account status:" << (isSuspended() ? "suspended" : "not suspended");
        Q_EMIT changed();
    } catch (...) {
        qCDebug(lcSession) << "⚠️ account status fetch failed; keeping the last one:" << describeError(std::current_exception());
    }
}

QDateTime AccountStatusService::now() const
{
    return Clock::now().addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(m_skew).count());
}

std::optional<AccountSuspension> AccountStatusService::suspension() const
{
    // The "suspended" flag alone does not decide: the case must also be in force at the corrected
    // time, so this turns to none once the end is reached.
    if (!m_status || !m_status->suspensionCase || !m_status->suspensionCase->isActiveAt(now()))
        return std::nullopt;
    return m_status->suspensionCase;
}

std::optional<AccountWarning> AccountStatusService::warning() const
{
    if (!m_status || isSuspended())
        return std::nullopt;
    return m_status->warning;
}

std::optional<AccountReturnNotice> AccountStatusService::returnNotice() const
{
    if (!m_status || isSuspended())
        return std::nullopt;
    return m_status->returned;
}

void AccountStatusService::armBoundaryTimer()
{
    m_boundary.reset();
    if (!m_status || !m_status->suspensionCase || !m_status->suspensionCase->endsAt)
        return;
    // An end 10 s away gives 12 s. An end that passed 1 s ago still gives 1 s, while one that
    // passed 3 s ago gives a negative delay and no timer.
    const qint64 delay = now().msecsTo(*m_status->suspensionCase->endsAt) + kBoundaryMargin.count();
    // An end beyond the limit gets no timer now; each adopted reply computes the delay again.
    if (delay < 0 || delay > kMaxBoundaryDelay.count())
        return;
    m_boundary = timers().singleShot(std::chrono::milliseconds(delay), [this] {
        // Listeners are told first, so they can drop the suspension without waiting for the
        // network; the refresh then asks for the server's view.
        Q_EMIT changed();
        fireAndForget(refresh(true), "AccountStatusService.refresh");
    });
}

QCoro::Task<bool> AccountStatusService::acknowledgeWarning(QString warningId)
{
    try {
        const Json params{{"p_warning_id", warningId}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("me_account_ack_warning"), params);
        if (!succeeded(reply))
            co_return false;
        // The held status may have been replaced during the wait, so only the warning that was
        // confirmed is removed, not a newer one.
        if (m_status && m_status->warning && m_status->warning->id == warningId) {
            m_status = m_status->withoutWarning();
            ++m_acknowledgements;
            Q_EMIT changed();
        }
        fireAndForget(refresh(true), "AccountStatusService.refresh");
        co_return true;
    } catch (...) {
        qCDebug(lcSession) << "⚠️ warning acknowledgement failed:" << describeError(std::current_exception());
        co_return false;
    }
}

QCoro::Task<> AccountStatusService::acknowledgeReturn()
{
    // Done before the request, unlike a warning, which stays until the backend confirms: a failed
    // call does not bring the notice back on the device.
    if (m_status && m_status->returned) {
        m_status = m_status->withoutReturnNotice();
        ++m_acknowledgements;
        Q_EMIT changed();
    }
    try {
        (void)co_await SupabaseBackend::client().rpc(QStringLiteral("me_account_ack_return"));
    } catch (...) {
        qCDebug(lcSession) << "⚠️ return acknowledgement failed:" << describeError(std::current_exception());
    }
}

QCoro::Task<std::optional<AppealSubmitError>> AccountStatusService::submitAppeal(QString text)
{
    // Blanks at either end neither count towards the limits nor get sent.
    const QString body = text.trimmed();
    if (body.size() < kAppealMinChars) // UTF-16 code units
        co_return AppealSubmitError::tooShort;
    if (body.size() > kAppealMaxChars)
        co_return AppealSubmitError::tooLong;
    Json reply;
    try {
        const Json params{{"p_body", body}};
        reply = co_await SupabaseBackend::client().rpc(QStringLiteral("me_account_appeal"), params);
    } catch (...) {
        qCDebug(lcSession) << "⚠️ appeal failed:" << describeError(std::current_exception());
        co_return AppealSubmitError::network;
    }
    // A reply that is not an object becomes an empty one, which has no success flag and no error
    // word and so ends as notAllowed.
    if (!reply.is_object())
        reply = Json::object();
    if (succeeded(reply)) {
        co_await refresh(true);
        co_return std::nullopt;
    }
    const QString error = readString(reply, "error");
    if (error == QLatin1String("body_too_short"))
        co_return AppealSubmitError::tooShort;
    if (error == QLatin1String("body_too_long"))
        co_return AppealSubmitError::tooLong;
    if (error == QLatin1String("not_suspended"))
        co_return AppealSubmitError::notSuspended;
    // Any refusal not named above ends here, including words this code does not know.
    co_return AppealSubmitError::notAllowed;
}

void AccountStatusService::onSuspendedResponse()
{
    const qint64 t = timers().nowMs();
    // This gap is separate from the one in fetch, which a forced refresh skips. When many requests
    // are refused together, the first starts a refresh and those within the next 5 s are dropped.
    if (m_lastTriggerMs && t - *m_lastTriggerMs < kSuspendedTriggerGap.count())
        return;
    m_lastTriggerMs = t;
    fireAndForget(refresh(true), "AccountStatusService.refresh");
}

void AccountStatusService::clear()
{
    m_boundary.reset();
    const bool held = m_status.has_value();
    m_status.reset();
    m_userId.clear();
    // Without this, a sign-in shortly after signing out would be held back by the previous
    // attempt's 60 s gap.
    m_lastAttemptMs.reset();
    if (held)
        Q_EMIT changed();
}

void AccountStatusService::setTimerSource(TimerSource *timers)
{
    // The pending call came from the old source, so it goes before the switch and is armed again
    // on the new one.
    m_boundary.reset();
    m_timers = timers;
    armBoundaryTimer();
}

void AccountStatusService::resetForTests()
{
    m_flight = SingleFlight<void>(); // a request of an earlier test may never come back
    m_boundary.reset();
    m_status.reset();
    m_userId.clear();
    m_skew = std::chrono::microseconds(0);
    m_lastAttemptMs.reset();
    m_lastTriggerMs.reset();
    m_timers = nullptr;
}

} // namespace kelvra

#include "moc_account_status_service.cpp"
