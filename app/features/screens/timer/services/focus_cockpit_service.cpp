/*
 * Keeps the signed-in student's focus cockpit in memory, filled first from a disk copy and then
 * from the backend, and emits changed() when the held one is replaced or dropped. Server reads go
 * through refresh(), which runs fetch() under a single flight key; with detection on, fetch()
 * compares the old cockpit with the new one and queues celebrations, which takeCelebrations()
 * hands out. What is held belongs to m_uid, and reset() raises m_generation. Code that resumes
 * after a wait compares both before it stores anything, so an answer for an earlier account or
 * from before a wipe is dropped.
 */
#include "features/screens/timer/services/focus_cockpit_service.h"

#include "core/app/log_categories.h"
#include "core/db/app_storage.h"
#include "core/services/cache_service.h"
#include "core/supabase/account_data_resets.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/services/own_numbers.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/models/focus_json.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/storage/settings_store.h"

#include <QDebug>

namespace kelvra {

namespace {
constexpr char kCockpitFlightKey[] = "cockpit";
constexpr auto kCockpitDiskLifetime = std::chrono::hours(24);
constexpr qint64 kCockpitUnknownAgeMinutes = 120;

// The race is the national weekly focus board: its place is held with the boards' places.
void noteRacePlace(const QString &uid, const FocusCockpit &cockpit, const QDateTime &readAt)
{
    OwnNumbers::notePlace(uid, QStringLiteral("foco_nacional"), QStringLiteral("week"), std::nullopt, cockpit.race.position,
                          cockpit.race.participants, readAt);
}

// The constant exists for its initializer, which registers the wipe step during static
// initialization. The service itself is reached only when the wipe runs.
const bool kFocusCockpitResetRegistered = AccountDataResets::addLocalWipe(LocalWipeStep::focusCockpit, "FocusCockpitService", []() -> QCoro::Task<> {
    FocusCockpitService::instance().reset();
    co_return;
});
} // namespace

FocusCockpitService &FocusCockpitService::instance()
{
    static FocusCockpitService service;
    return service;
}

FocusCockpitService::FocusCockpitService()
{
    // A board read newer than the cockpit that puts the student elsewhere in the race: the
    // race (its rivals ahead and behind) is read again, so the timer never holds another
    // place than the board.
    OwnNumbers::follow(this, [this] {
        // With place 12 held and 9 on the board, the race is read again; equal places end it here.
        // That is why ensure() and fetch() set m_held before they note the place: a notice caused
        // by their own note finds no difference.
        const std::optional<FocusCockpit> held = value();
        const std::optional<OwnPlace> place = OwnNumbers::place(QStringLiteral("foco_nacional"), QStringLiteral("week"));
        if (!held || !place || held->race.position == place->position || m_flight.isRunning(QString::fromLatin1(kCockpitFlightKey)))
            return;
        m_fetchedAt.reset();
        fireAndForget(ignoringErrors(refresh(), "focus cockpit after a board read"), "focus cockpit after a board read");
    });
}

// Compares with the current account at each call, so a cockpit of the previous account is hidden
// even before adoptUser() has cleared it.
std::optional<FocusCockpit> FocusCockpitService::value() const
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty() || uid != m_uid)
        return std::nullopt;
    return m_held;
}

bool FocusCockpitService::isFresh() const
{
    return m_fetchedAt && m_fetchedAt->msecsTo(Clock::now()) < kFreshMs;
}

void FocusCockpitService::adoptUser(const QString &uid)
{
    if (m_uid == uid)
        return;
    // Listeners are told only if a cockpit was really dropped; the first adoption after a start
    // stays silent.
    const bool hadCockpit = m_held.has_value();
    m_uid = uid;
    m_held.reset();
    m_fetchedAt.reset();
    m_queue.clear();
    if (hadCockpit)
        Q_EMIT changed();
}

QCoro::Task<> FocusCockpitService::ensure()
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return;
    adoptUser(uid);
    if (!m_held) {
        const quint64 generation = m_generation;
        try {
            CacheService cache;
            const QString key = cacheKey(uid);
            const std::optional<FocusCockpit> copy = co_await cache.get(key, &FocusCockpit::fromJson, kCockpitDiskLifetime);
            // A copy can be well within its 24 hours and still describe the study day before, for
            // example when it was written just before the day turned. Its figures for today would
            // then be wrong.
            if (copy && copy->today.day == StudyDay::today()) {
                const std::optional<qint64> age = co_await cache.getAgeInMinutes(key);
                // Both cache reads suspend, so meanwhile a refresh may have filled m_held, or the
                // account may have changed or been wiped. A newer cockpit must not be overwritten
                // by the disk copy.
                if (!m_held && generation == m_generation && m_uid == uid && SupabaseBackend::currentUserId() == uid) {
                    m_held = copy;
                    // Freshness counts from when the copy was written, not from when it was
                    // loaded: an age of 30 minutes sets the time 1800 seconds back.
                    m_fetchedAt = Clock::now().addSecs(-60 * age.value_or(kCockpitUnknownAgeMinutes));
                    noteRacePlace(uid, *copy, QDateTime()); // a disk copy counts only while no place is held
                    Q_EMIT changed();
                }
            }
        } catch (const std::exception &e) {
            qCDebug(lcStudy) << "⚠️ FocusCockpitService.ensure: " << e.what();
        }
    }
    if (!isFresh())
        fireAndForget(ignoringErrors(refresh(), "focus cockpit refresh"), "focus cockpit refresh");
}

QCoro::Task<std::optional<FocusCockpit>> FocusCockpitService::loadFresh()
{
    if (isFresh() && value()) {
        std::optional<FocusCockpit> copy = value();
        co_return copy;
    }
    co_return co_await refresh();
}

QCoro::Task<std::optional<FocusCockpit>> FocusCockpitService::refresh(bool detect)
{
    SingleFlight<std::optional<FocusCockpit>>::Factory start = [this, detect] { return fetch(detect); };
    const QString key = QString::fromLatin1(kCockpitFlightKey);
    co_return co_await m_flight.run(key, start);
}

// On a failed call it logs and returns what is still held, so a value in the result does not prove
// that the server answered.
QCoro::Task<std::optional<FocusCockpit>> FocusCockpitService::fetch(bool detect)
{
    const QString uid = SupabaseBackend::currentUserId();
    if (uid.isEmpty())
        co_return std::nullopt;
    adoptUser(uid);
    const quint64 generation = m_generation;
    try {
        const Json answer = co_await SupabaseBackend::client().rpc(QStringLiteral("get_focus_cockpit"));
        if (answer.is_object() && SupabaseBackend::currentUserId() == uid && generation == m_generation && m_uid == uid) {
            FocusCockpit fresh = FocusCockpit::fromJson(answer);
            // Must run while m_held is still the previous cockpit. With none held there is nothing
            // to compare, so a first load queues nothing here.
            if (detect && m_held)
                for (FocusCelebration &c : detectFocusCelebrations(*m_held, fresh))
                    m_queue.push_back(std::move(c));
            co_await checkMilestone(uid, fresh.records.totalSeconds, detect);
            if (generation != m_generation || m_uid != uid) {
                std::optional<FocusCockpit> held = value();
                co_return held;
            }
            m_fetchedAt = Clock::now();
            m_held = fresh;
            noteRacePlace(uid, fresh, *m_fetchedAt);
            Q_EMIT changed();
            CacheService cache;
            // Stores the raw answer rather than the parsed cockpit, so ensure() reads it back
            // through the same fromJson.
            fireAndForget(cache.set(cacheKey(uid), answer, kCockpitDiskLifetime), "focus cockpit disk copy");
            co_return fresh;
        }
    } catch (const std::exception &e) {
        qCWarning(lcStudy) << "❌ get_focus_cockpit: " << e.what();
    }
    std::optional<FocusCockpit> held = value();
    co_return held;
}

QCoro::Task<> FocusCockpitService::checkMilestone(QString uid, qint64 totalSeconds, bool detect)
{
    const int milestone = focusMilestoneReached(totalSeconds);
    if (milestone == 0)
        co_return;
    try {
        SettingsStore &settings = AppStorage::settings();
        const qint64 stored = settings.getInt(milestoneKey(uid)).value_or(0);
        if (stored < milestone) {
            // A stored 0 means no milestone was recorded yet: the first one is only written down,
            // so hours gathered earlier bring no late celebration. With 50 stored and 100 reached,
            // a detecting read queues 100; a read without detection just raises the mark.
            if (detect && stored > 0)
                m_queue.push_back(FocusMilestoneCelebration{milestone});
            settings.setInt(milestoneKey(uid), milestone);
        }
    } catch (const std::exception &e) {
        qCDebug(lcStudy) << "⚠️ FocusCockpitService milestone: " << e.what();
    }
}

QCoro::Task<std::optional<FocusCockpit>> FocusCockpitService::invalidate()
{
    m_fetchedAt.reset();
    // A read already under way may have started before the change that led here, and may run
    // without detection. It is waited out, its failure ignored, and then a detecting read is made.
    if (m_flight.isRunning(QString::fromLatin1(kCockpitFlightKey))) {
        try {
            (void)co_await refresh();
        } catch (...) {
        }
    }
    co_return co_await refresh(true);
}

// The result tells only whether the server took the goal; a failed reading of the cockpit
// afterwards still gives true.
QCoro::Task<bool> FocusCockpitService::setGoal(int minutes)
{
    try {
        const Json params{{"p_minutes", minutes}};
        (void)co_await SupabaseBackend::client().rpc(QStringLiteral("set_weekly_timer_goal"), params);
    } catch (const std::exception &e) {
        qCWarning(lcStudy) << "❌ set_weekly_timer_goal: " << e.what();
        co_return false;
    }
    m_fetchedAt.reset();
    (void)co_await refresh();
    co_return true;
}

std::vector<FocusCelebration> FocusCockpitService::takeCelebrations()
{
    // The exchange empties the queue, so a celebration is handed out once.
    return sortedFocusCelebrations(std::exchange(m_queue, {}));
}

void FocusCockpitService::reset()
{
    // Stops reads still waiting even when the same account signs in again, which comparing m_uid
    // alone would not notice.
    ++m_generation;
    m_uid.clear();
    m_fetchedAt.reset();
    m_queue.clear();
    m_held.reset();
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_focus_cockpit_service.cpp"
