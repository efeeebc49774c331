/*
 * Holds the calendar's state: the events of this year and the next, the filters, the selected and
 * opened items, the reminder subscriptions and the refresh cooldown. Construction starts the
 * loads, the setters change one part of the state and emit changed(), and the const queries
 * compute their lists afresh from m_events. Reminders need both events and subscriptions, so each
 * of the two loads ends by trying to schedule them. The coroutines hold a QPointer to the
 * controller and check it after a wait before they touch members again, because the controller may
 * be destroyed meanwhile.
 */
#include "features/screens/calendar/controllers/calendar_controller.h"

#include "core/app/log_categories.h"
#include "features/screens/calendar/services/calendar_notification_service.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "platform/async/async.h"
#include "platform/async/timer_source.h"

#include <QHash>
#include <QPointer>
#include <algorithm>

namespace kelvra {

CalendarController::CalendarController(QObject *parent) : CalendarController(TimerSource::system(), parent) {}

CalendarController::CalendarController(TimerSource &timers, QObject *parent) : QObject(parent), m_timers(timers)
{
    const QDateTime now = StudyDay::now();
    m_year = now.date().year();
    m_focusedDay = now;
    m_selectedDay = now;
    fireAndForget(initCooldown(), "calendar cooldown");
    // Subscriptions are read before their coroutine first waits, so they are in place when
    // loadEvents() starts. The sync that follows finds no events yet and returns; the one at the
    // end of loadEvents() does the scheduling.
    fireAndForget(loadSubscriptions(), "calendar subscriptions");
    fireAndForget(loadEvents(), "calendar load");
}

CalendarController::~CalendarController() = default;

QCoro::Task<> CalendarController::initCooldown()
{
    QPointer<CalendarController> self(this);
    // The year is copied so that the pair of years stays the same through the call, without
    // reading a member after a wait.
    const int year = m_year;
    const qint64 seconds = co_await CalendarService::instance().secondsUntilNextRefresh(year, year + 1);
    if (self && seconds > 0)
        startCooldown(seconds); // shown from the first tick on
}

void CalendarController::startCooldown(qint64 seconds)
{
    m_cooldownSeconds = seconds;
    // If a tick is already running, replacing the counter is enough: the same tick goes on from
    // the new value, and a second one would count down twice as fast.
    if (m_cooldownSeconds <= 0 || m_cooldownTick)
        return;
    m_cooldownTick = m_timers.repeating(std::chrono::seconds(1), [this] {
        if (m_cooldownSeconds > 0) {
            --m_cooldownSeconds;
            Q_EMIT changed();
        }
        // Starting from 3, the ticks leave 2, 1 and 0, and the last one clears the handle. An
        // empty handle is what allows a later startCooldown() to create a new tick.
        if (m_cooldownSeconds <= 0)
            m_cooldownTick.reset();
    });
}

QCoro::Task<> CalendarController::loadSubscriptions()
{
    QPointer<CalendarController> self(this);
    m_subscriptions = m_repository.loadSubscriptions();
    co_await syncScheduledNotifications();
    if (self)
        Q_EMIT changed();
}

QCoro::Task<> CalendarController::syncScheduledNotifications()
{
    // With either side empty there is nothing to schedule, so the notification permission is not
    // even queried.
    if (m_events.isEmpty() || m_subscriptions.isEmpty())
        co_return;
    QPointer<CalendarController> self(this);
    auto &reminders = CalendarNotificationService::instance();
    if (!co_await reminders.areNotificationsAllowed() || !self)
        co_return;
    const QDate today = StudyDay::today();
    QList<CalendarEvent> due;
    for (const CalendarEvent &e : std::as_const(m_events)) {
        if (m_subscriptions.contains(e.id()) && !e.isExpired(today))
            due.append(e);
    }
    // Works on its own list because m_events can be replaced by a load while this loop waits,
    // which would upset a loop over the member.
    for (const CalendarEvent &e : std::as_const(due)) {
        co_await reminders.scheduleEventNotifications(e);
        if (!self)
            co_return;
    }
}

QCoro::Task<> CalendarController::loadEvents(bool forceRefresh)
{
    // A call made during a running load returns at once and is not queued, even with forceRefresh
    // set.
    if (m_isLoading)
        co_return;
    QPointer<CalendarController> self(this);
    m_isLoading = true;
    m_error.reset();
    Q_EMIT changed();
    const int year = m_year;
    bool loaded = false;
    std::optional<qint64> limitedFor;
    std::exception_ptr failure;
    // Outcomes are noted inside the handlers and acted on after them: no return or await
    // leaves a handler of a coroutine.
    try {
        QList<CalendarEvent> events = co_await CalendarService::instance().loadEvents(year, year + 1, forceRefresh);
        // m_events is replaced only after a successful load, so a failed or rate-limited one
        // leaves the earlier events on show.
        if (self) {
            m_events = std::move(events);
            loaded = true;
        }
    } catch (const CalendarRateLimitException &e) {
        // A rate limit is kept apart from other failures: it starts the cooldown and leaves
        // m_error empty. This handler must stand before the catch-all, which would otherwise take
        // it.
        limitedFor = e.seconds();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (limitedFor)
        startCooldown(*limitedFor);
    if (failure) {
        qCWarning(lcScreens) << "⚠️ calendar load failed:" << describeError(failure);
        m_error = QString::fromUtf8(kLoadError);
    }
    if (loaded) {
        // The events are in; a reminder that cannot be re-armed is no load failure.
        std::exception_ptr syncFailure;
        try {
            co_await syncScheduledNotifications();
        } catch (...) {
            syncFailure = std::current_exception();
        }
        if (syncFailure)
            qCWarning(lcNotify) << "⚠️ calendar reminders not re-scheduled:" << describeError(syncFailure);
        if (!self)
            co_return;
    }
    // The flag is cleared only after the reminders are done, so a further load is turned away
    // until then too. Each earlier exit after it was set is one where the controller is gone.
    m_isLoading = false;
    Q_EMIT changed();
}

void CalendarController::toggleFilter(std::optional<CalendarEventType> type)
{
    // Choosing the active type again clears the filter, and passing nullopt also leaves it empty.
    // The opened event is closed because it may not match the new filter.
    m_typeFilter = type == m_typeFilter ? std::nullopt : type;
    m_openedEvent.reset();
    Q_EMIT changed();
}

void CalendarController::toggleOlympiad(std::optional<QString> olympiadId)
{
    m_olympiadFilter = olympiadId == m_olympiadFilter ? std::nullopt : std::move(olympiadId);
    m_openedEvent.reset();
    Q_EMIT changed();
}

void CalendarController::clearFilters()
{
    m_typeFilter.reset();
    m_olympiadFilter.reset();
    m_openedEvent.reset();
    Q_EMIT changed();
}

void CalendarController::selectDay(const QDateTime &selected, const QDateTime &focused)
{
    m_selectedDay = selected;
    m_focusedDay = focused;
    m_openedEvent.reset();
    Q_EMIT changed();
}

void CalendarController::onPageChanged(const QDateTime &focused)
{
    // Turning the page moves the focused day alone; the selected day and the opened event stay as
    // they are.
    m_focusedDay = focused;
    Q_EMIT changed();
}

void CalendarController::openEvent(const CalendarEvent &event)
{
    m_openedEvent = event;
    Q_EMIT changed();
}

void CalendarController::closeEvent()
{
    m_openedEvent.reset();
    Q_EMIT changed();
}

// The event is taken by value because the coroutine still uses it after its waits, when a caller's
// reference might no longer be valid.
QCoro::Task<CalendarNotificationToggleResult> CalendarController::toggleNotification(CalendarEvent event)
{
    QPointer<CalendarController> self(this);
    auto &reminders = CalendarNotificationService::instance();
    const QString id = event.id();
    const bool wasOn = m_subscriptions.contains(id);
    const bool allowed = co_await reminders.areNotificationsAllowed();
    // Permission matters only for switching a reminder on. One that is already on can be switched
    // off even when notifications are no longer allowed.
    if (!allowed && !wasOn) {
        if (!reminders.hasNotificationService())
            co_return CalendarNotificationToggleResult::noService;
        if (!co_await reminders.requestPermission())
            co_return CalendarNotificationToggleResult::permissionDenied;
    }
    if (!self)
        co_return wasOn ? CalendarNotificationToggleResult::disabled : CalendarNotificationToggleResult::enabled;
    // The set is saved as it is now, whether or not the screen is still there after the
    // wait; the repository keeps nothing of its own.
    const CalendarNotificationRepository repository = m_repository;
    if (wasOn) {
        m_subscriptions.remove(id);
        const QSet<QString> subscriptions = m_subscriptions;
        co_await reminders.cancelEventNotifications(event);
        repository.saveSubscriptions(subscriptions);
        if (self)
            Q_EMIT changed();
        co_return CalendarNotificationToggleResult::disabled;
    }
    m_subscriptions.insert(id);
    const QSet<QString> subscriptions = m_subscriptions;
    // At 0 days left the reminders are still scheduled; at -1 the subscription is saved but
    // nothing is scheduled.
    if (event.daysUntilEnd() >= 0)
        co_await reminders.scheduleEventNotifications(event);
    repository.saveSubscriptions(subscriptions);
    if (self)
        Q_EMIT changed();
    co_return CalendarNotificationToggleResult::enabled;
}

bool CalendarController::passes(const CalendarEvent &event) const
{
    // An unset filter lets everything through; when both are set an event has to match both.
    return (!m_typeFilter || *m_typeFilter == event.type()) && (!m_olympiadFilter || *m_olympiadFilter == event.olympiadId());
}

QList<CalendarEvent> CalendarController::happeningNow() const
{
    const QDate today = StudyDay::today();
    QList<CalendarEvent> out;
    for (const CalendarEvent &e : m_events) {
        if (passes(e) && e.isCurrentlyActive(today))
            out.append(e);
    }
    return out;
}

QList<CalendarEvent> CalendarController::upcomingEvents() const
{
    const QDate today = StudyDay::today();
    QList<CalendarEvent> out;
    for (const CalendarEvent &e : m_events) {
        // The test is on the end, not the start, so events already under way are included.
        if (passes(e) && e.daysUntilEnd(today) >= 0)
            out.append(e);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const CalendarEvent &a, const CalendarEvent &b) { return a.startMs() < b.startMs(); });
    return out;
}

std::optional<CalendarEvent> CalendarController::firstUpcoming(std::optional<CalendarEventType> type) const
{
    const QDate today = StudyDay::today();
    const CalendarEvent *best = nullptr;
    for (const CalendarEvent &e : m_events) {
        // One pass finds the earliest start without sorting. The strict comparison keeps the first
        // of equals: starts 300, 100, 100 give the second event, the same one upcomingEvents()
        // would put first.
        if (passes(e) && (!type || e.type() == *type) && e.daysUntilEnd(today) >= 0 &&
            (!best || e.startMs() < best->startMs()))
            best = &e;
    }
    // best points into m_events, so the event is copied before it leaves the method.
    return best ? std::optional<CalendarEvent>(*best) : std::nullopt;
}

std::optional<CalendarEvent> CalendarController::nextEvent() const
{
    return firstUpcoming(std::nullopt);
}

std::optional<CalendarEvent> CalendarController::nextExam() const
{
    return firstUpcoming(CalendarEventType::prova);
}

QList<CalendarEvent> CalendarController::openInscriptions() const
{
    const QDate today = StudyDay::today();
    QList<CalendarEvent> out;
    for (const CalendarEvent &e : m_events) {
        if (passes(e) && e.type() == CalendarEventType::inscricao && e.isCurrentlyActive(today))
            out.append(e);
    }
    // The registration that closes soonest comes first; equal end days keep their order from
    // m_events.
    std::stable_sort(out.begin(), out.end(),
                     [](const CalendarEvent &a, const CalendarEvent &b) { return a.endDay() < b.endDay(); });
    return out;
}

QList<CalendarEvent> CalendarController::getEventsForDay(const QDateTime &day) const
{
    const QDate date = StudyDay::dayOf(day);
    QList<CalendarEvent> out;
    for (const CalendarEvent &e : m_events) {
        if (passes(e) && e.occursOnDate(date))
            out.append(e);
    }
    return out;
}

QList<OlympiadTally> CalendarController::olympiadOptions() const
{
    QList<OlympiadTally> tallies;
    QHash<QString, qsizetype> indexById;
    // Goes over m_events without passes(), so the options and their counts don't shrink when a
    // filter is on.
    for (const CalendarEvent &e : m_events) {
        if (!e.olympiad())
            continue;
        const auto it = indexById.constFind(e.olympiadId());
        if (it == indexById.constEnd()) {
            // The size before the append is the index the new entry will get, so these two lines
            // must keep their order. For ids A, B, A the hash maps A to 0 and B to 1, and the
            // counts end as 2 and 1.
            indexById.insert(e.olympiadId(), tallies.size());
            tallies.append({*e.olympiad(), 1});
        } else {
            OlympiadTally &t = tallies[*it];
            // The details of the latest event with this id replace those of earlier ones.
            t.olympiad = *e.olympiad();
            ++t.count;
        }
    }
    std::stable_sort(tallies.begin(), tallies.end(), [](const OlympiadTally &a, const OlympiadTally &b) {
        if (a.count != b.count)
            return a.count > b.count;
        return a.olympiad.shortName < b.olympiad.shortName;
    });
    return tallies;
}

int CalendarController::activeRemindersCount() const
{
    const QDate today = StudyDay::today();
    int count = 0;
    // Counts loaded events and not the subscription set, so an id whose event has ended or is not
    // loaded adds nothing. Filters play no part here.
    for (const CalendarEvent &e : m_events) {
        if (m_subscriptions.contains(e.id()) && e.daysUntilEnd(today) >= 0)
            ++count;
    }
    return count;
}

} // namespace kelvra

#include "moc_calendar_controller.cpp"
