#pragma once
// The observable state of the olympiad calendar screen: the events of this year and the
// next, loading and error, the refresh cooldown, the type and olympiad filters, the
// month grid's days, the event open in the detail column and the followed events. Every
// change emits changed(); the derived lists are computed afresh on every read.

#include "core/models/calendar_event.h"
#include "features/screens/calendar/repositories/calendar_notification_repository.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <memory>
#include <optional>

namespace kelvra {

class ScheduledCall;
class TimerSource;

struct OlympiadTally {
    OlympiadInfo olympiad;
    int count = 0;
};

// noService: this machine has nothing that shows notifications, so no permission helps.
enum class CalendarNotificationToggleResult { enabled, disabled, permissionDenied, noService };

class CalendarController : public QObject {
    Q_OBJECT
public:
    static constexpr char kLoadError[] = "Não foi possível carregar o calendário.\nVerifique sua conexão.";

    // Starts the cooldown read, the subscriptions and the first load at once; the
    // cooldown ticks on timers.
    explicit CalendarController(TimerSource &timers, QObject *parent = nullptr);
    explicit CalendarController(QObject *parent = nullptr);
    ~CalendarController() override;

    [[nodiscard]] const QList<CalendarEvent> &events() const { return m_events; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] int year() const { return m_year; }
    [[nodiscard]] const QDateTime &focusedDay() const { return m_focusedDay; }
    [[nodiscard]] const QDateTime &selectedDay() const { return m_selectedDay; }
    [[nodiscard]] std::optional<CalendarEventType> typeFilter() const { return m_typeFilter; }
    [[nodiscard]] const std::optional<QString> &olympiadFilter() const { return m_olympiadFilter; }
    [[nodiscard]] const std::optional<CalendarEvent> &openedEvent() const { return m_openedEvent; }
    [[nodiscard]] qint64 cooldownSeconds() const { return m_cooldownSeconds; }
    [[nodiscard]] const QSet<QString> &subscriptions() const { return m_subscriptions; }

    // Never throws; a load asked for while one runs is dropped.
    QCoro::Task<> loadEvents(bool forceRefresh = false);
    QCoro::Task<> refresh() { return loadEvents(true); }

    void toggleFilter(std::optional<CalendarEventType> type);
    void toggleOlympiad(std::optional<QString> olympiadId);
    void clearFilters();
    void selectDay(const QDateTime &selected, const QDateTime &focused);
    void onPageChanged(const QDateTime &focused);
    void openEvent(const CalendarEvent &event);
    void closeEvent();

    [[nodiscard]] bool isNotificationEnabled(const QString &eventId) const { return m_subscriptions.contains(eventId); }
    QCoro::Task<CalendarNotificationToggleResult> toggleNotification(CalendarEvent event);

    // Derived values. The filtered ones pass the type and olympiad filters.
    [[nodiscard]] QList<CalendarEvent> allEvents() const { return m_events; }
    [[nodiscard]] bool hasEvents() const { return !m_events.isEmpty(); }
    [[nodiscard]] QList<CalendarEvent> happeningNow() const;
    [[nodiscard]] QList<CalendarEvent> upcomingEvents() const; // start ascending
    [[nodiscard]] std::optional<CalendarEvent> nextEvent() const;
    [[nodiscard]] std::optional<CalendarEvent> nextExam() const;
    [[nodiscard]] QList<CalendarEvent> openInscriptions() const; // closing soonest first
    [[nodiscard]] QList<CalendarEvent> getEventsForDay(const QDateTime &day) const;
    [[nodiscard]] QList<OlympiadTally> olympiadOptions() const; // unfiltered
    [[nodiscard]] int activeRemindersCount() const;             // unfiltered

Q_SIGNALS:
    void changed();

private:
    [[nodiscard]] bool passes(const CalendarEvent &event) const;
    [[nodiscard]] std::optional<CalendarEvent> firstUpcoming(std::optional<CalendarEventType> type) const;
    QCoro::Task<> initCooldown();
    QCoro::Task<> loadSubscriptions();
    QCoro::Task<> syncScheduledNotifications();
    // One countdown at a time: a new rate limit sets the seconds of the running one.
    void startCooldown(qint64 seconds);

    TimerSource &m_timers;
    CalendarNotificationRepository m_repository;
    QList<CalendarEvent> m_events;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    int m_year = 0;
    QDateTime m_focusedDay;
    QDateTime m_selectedDay;
    std::optional<CalendarEventType> m_typeFilter;
    std::optional<QString> m_olympiadFilter;
    std::optional<CalendarEvent> m_openedEvent;
    qint64 m_cooldownSeconds = 0;
    QSet<QString> m_subscriptions;
    std::unique_ptr<ScheduledCall> m_cooldownTick;
};

} // namespace kelvra
