#include "core/user/guardian/usage_tracker.h"

#include "core/app/log_categories.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/utils/study_day.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/async/clock_delay.h"

#include <QDebug>
#include <QGuiApplication>

namespace kelvra {

namespace {
const bool kUsageTrackerResetRegistered = AccountDataResets::addSignedOutReset(SignedOutStep::usage, "UsageTracker",
                                                                   [](QString) -> QCoro::Task<> {
                                                                       UsageTracker::instance().reset();
                                                                       co_return;
                                                                   });

// The instant a Brasília study day begins.
QDateTime startOfStudyDay(const QString &isoDay)
{
    return QDateTime(QDate::fromString(isoDay, Qt::ISODate), QTime(0, 0), Qt::UTC).addSecs(3 * 3600);
}

QCoro::Task<> forcedStatusRefresh()
{
    (void)co_await GuardianStatusService::instance().refresh(true);
}
} // namespace

UsageTracker &UsageTracker::instance()
{
    static UsageTracker tracker;
    return tracker;
}

void UsageTracker::sync()
{
    const auto &status = GuardianStatusService::instance().status();
    const bool linked = status && status->link;
    if (linked && !m_tracking) {
        m_usedSeconds = status->usageTodaySeconds;
        start();
    } else if (!linked && m_tracking) {
        stop();
    } else if (linked) {
        readLimit();
        evaluate();
    }
}

void UsageTracker::start()
{
    readLimit();
    m_studyDay = StudyDay::todayIso();
    m_tracking = true;
    ++m_generation;
    if (qApp)
        m_lifecycle = connect(qApp, &QGuiApplication::applicationStateChanged, this,
                              &UsageTracker::onApplicationStateChanged);
    m_foregroundSince = Clock::now();
    fireAndForget(tickLoop(m_generation), "usage tick");
    evaluate();
}

void UsageTracker::stop()
{
    m_tracking = false;
    ++m_generation;
    disconnect(m_lifecycle);
    m_foregroundSince.reset();
    m_pendingSeconds = 0;
    m_earlierSeconds = 0;
    m_sendingSeconds = 0;
    setBlocked(false);
}

void UsageTracker::reset()
{
    if (m_tracking)
        stop();
    m_usedSeconds = 0;
    m_limitSeconds.reset();
    setBlocked(false);
}

void UsageTracker::readLimit()
{
    const auto controls = GuardianStatusService::instance().controls();
    m_limitSeconds.reset();
    if (controls && controls->dailyLimitMinutes)
        m_limitSeconds = qint64(*controls->dailyLimitMinutes) * 60;
}

void UsageTracker::evaluate()
{
    // Today's chunks on their way still count: a tick between a send and its answer must
    // not open the gate for the moment the seconds are neither pending nor confirmed.
    setBlocked(m_limitSeconds && m_usedSeconds + m_pendingSeconds + m_sendingSeconds >= *m_limitSeconds);
}

void UsageTracker::collect()
{
    if (!m_foregroundSince)
        return;
    const QDateTime now = Clock::now();
    m_pendingSeconds += std::max<qint64>(0, m_foregroundSince->secsTo(now));
    m_foregroundSince = now;
}

QCoro::Task<> UsageTracker::tickLoop(quint64 generation)
{
    while (true) {
        co_await delayFor(kTick);
        if (generation != m_generation || !m_tracking)
            co_return;
        tick();
    }
}

void UsageTracker::tick()
{
    ++m_ticks;
    const QString today = StudyDay::todayIso();
    bool dayChanged = false;
    if (today != m_studyDay) {
        dayChanged = true;
        // The foreground time up to the day's start belongs to the day before; with what
        // was still unreported it is sent, but no longer counts toward today's limit.
        const QDateTime dayStart = startOfStudyDay(today);
        if (m_foregroundSince && *m_foregroundSince < dayStart) {
            m_pendingSeconds += m_foregroundSince->secsTo(dayStart);
            m_foregroundSince = dayStart;
        }
        m_earlierSeconds += m_pendingSeconds;
        m_pendingSeconds = 0;
        m_sendingSeconds = 0;
        m_usedSeconds = 0;
        m_studyDay = today;
    }
    collect();
    evaluate();
    if (m_pendingSeconds >= kFlushAtSeconds)
        flush();
    else if (dayChanged && m_earlierSeconds > 0)
        send(std::min(m_earlierSeconds, kMaxChunkSeconds), true);
}

void UsageTracker::flush()
{
    if (m_earlierSeconds > 0)
        send(std::min(m_earlierSeconds, kMaxChunkSeconds), true);
    if (m_pendingSeconds > 0)
        send(std::min(m_pendingSeconds, kMaxChunkSeconds), false);
}

void UsageTracker::send(qint64 chunk, bool earlierDay)
{
    // Taken before sending, so a flush that overlaps this one sends only the remainder.
    (earlierDay ? m_earlierSeconds : m_pendingSeconds) -= chunk;
    // An earlier day's chunk has no day of its own to return to but "earlier".
    const QString day = earlierDay ? QString() : m_studyDay;
    if (!earlierDay)
        m_sendingSeconds += chunk;
    fireAndForget(ping(chunk, day, m_generation), "usage ping");
}

QCoro::Task<> UsageTracker::ping(qint64 chunk, QString day, quint64 generation)
{
    ++m_pingsInFlight;
    try {
        const Json params{{"p_seconds", chunk}};
        const Json reply = co_await SupabaseBackend::client().rpc(QStringLiteral("me_usage_ping"), params);
        --m_pingsInFlight;
        if (generation != m_generation)
            co_return;
        if (!day.isEmpty() && day == m_studyDay)
            m_sendingSeconds -= chunk;
        if (!reply.is_object()) {
            evaluate(); // counted as sent
            co_return;
        }
        if (!readBool(reply, "tracked")) {
            evaluate();
            fireAndForget(forcedStatusRefresh(), "guardian status after untracked ping");
            co_return;
        }
        // The backend's total is today's: adopted only while the counters are today's too,
        // and not from an earlier day's chunk, which the backend may credit partly to
        // today when it arrives just after midnight.
        if (!day.isEmpty() && m_studyDay == StudyDay::todayIso()) {
            m_usedSeconds = readInt(reply, "used_seconds", m_usedSeconds);
            m_limitSeconds = optInt(reply, "limit_seconds");
            evaluate();
        }
    } catch (const std::exception &e) {
        --m_pingsInFlight;
        qCWarning(lcUser) << "⚠️ usage ping failed; the seconds stay pending:" << e.what();
        if (generation != m_generation)
            co_return;
        // Seconds of a day that has since ended go back with the earlier days'.
        if (!day.isEmpty() && day == m_studyDay) {
            m_sendingSeconds -= chunk;
            m_pendingSeconds += chunk;
        } else
            m_earlierSeconds += chunk;
        evaluate();
    }
}

void UsageTracker::didChangeAppLifecycleState(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::resumed:
        m_foregroundSince = Clock::now();
        fireAndForget(refreshThenSync(m_generation), "guardian status on resume");
        break;
    case AppLifecycleState::paused:
    case AppLifecycleState::hidden:
    case AppLifecycleState::inactive:
        collect();
        m_foregroundSince.reset();
        flush();
        break;
    case AppLifecycleState::detached:
        break;
    }
}

QCoro::Task<> UsageTracker::refreshThenSync(quint64 generation)
{
    (void)co_await GuardianStatusService::instance().refresh();
    if (generation == m_generation)
        sync();
}

void UsageTracker::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (const auto mapped = lifecycleStateFor(state))
        didChangeAppLifecycleState(*mapped);
}

void UsageTracker::setBlocked(bool blocked)
{
    if (m_blocked == blocked)
        return;
    m_blocked = blocked;
    Q_EMIT blockedChanged(blocked);
}

} // namespace kelvra

#include "moc_usage_tracker.cpp"
