#pragma once
// What the practice tab shows and when it changes: it owns the study statistics, follows
// them, the maintenance gates, the age bracket and the guardian status (any of them
// notifying re-notifies), and keeps the coming olympiad dates of this Brasília year and
// the next. snapshot() builds the immutable PracticeSnapshot anew on every read and does
// no input or output. Calendar failures keep the list shown; nothing notifies after
// dispose(), and a load that ends after it changes nothing.

#include "core/models/practice_snapshot.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>

namespace kelvra {

class StudyStatsController;

class PracticeController : public QObject {
    Q_OBJECT
public:
    // The calendar of a pair of years (CalendarService.loadEvents unless replaced).
    using EventsLoader = std::function<QCoro::Task<QList<CalendarEvent>>(int firstYear, int secondYear)>;

    // Starts the statistics' loads and the first events load (neither awaited).
    explicit PracticeController(QObject *parent = nullptr);
    // The same with another calendar source (tests count and fail the loads).
    PracticeController(EventsLoader loader, QObject *parent);
    ~PracticeController() override;

    [[nodiscard]] PracticeSnapshot snapshot() const;
    // The statistics' revalidation and an events load, side by side.
    QCoro::Task<> revalidate();
    // Back from a route opened on the tab: the statistics that route concerns.
    QCoro::Task<> onReturnedFrom(QString route);
    void dispose();

    [[nodiscard]] const QList<CalendarEvent> &upcoming() const { return m_upcoming; }
    [[nodiscard]] StudyStatsController *stats() const;
    [[nodiscard]] bool isDisposed() const { return m_disposed; }
    // Events loads started so far (the first one at construction).
    [[nodiscard]] int eventLoadsStarted() const { return m_loadsStarted; }

Q_SIGNALS:
    void changed();
    // A return from a route reached the statistics (before they reload).
    void returnedFrom(const QString &route);

private:
    QCoro::Task<> loadEvents();
    void notify();

    EventsLoader m_loader;
    QPointer<StudyStatsController> m_stats;
    QList<CalendarEvent> m_upcoming;
    bool m_disposed = false;
    int m_loadsStarted = 0;
};

} // namespace kelvra
