#pragma once
// The signed-in student's focus cockpit, held for the timer screen's panels, goal card
// and zen view: a disk copy for a fast start (used only on its own study day), a fetch
// when the held one is 45 s old, one fetch in flight at a time, and, on fetches with
// detection, the celebrations the change from the held cockpit earned (a total-hours
// milestone, the weekly goal, a record, a better race position).
//
// The race is the national weekly focus board: each cockpit read notes the student's place
// in OwnNumbers, and a newer board read that gives another place reads the cockpit again.
//
// changed() is emitted whenever the held cockpit changes (a fetch, a disk copy, a reset).
// Failures never reach callers: they get the held cockpit, or none.

#include "features/screens/timer/models/focus_celebration.h"
#include "features/screens/timer/models/focus_cockpit.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <optional>
#include <vector>

namespace kelvra {

class FocusCockpitService : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kFreshMs = 45'000;

    static FocusCockpitService &instance();

    [[nodiscard]] static QString cacheKey(const QString &uid) { return QStringLiteral("focus_cockpit_v1_") + uid; }
    [[nodiscard]] static QString milestoneKey(const QString &uid)
    {
        return QStringLiteral("timer_celebrated_milestone_") + uid;
    }

    // The held cockpit, only while it belongs to the signed-in user.
    [[nodiscard]] std::optional<FocusCockpit> value() const;

    // When the timer screen opens: today's disk copy if nothing is held, then a fetch
    // (not waited for) when the held one is stale.
    QCoro::Task<> ensure();
    // The held cockpit when fetched within 45 s, else a refresh.
    QCoro::Task<std::optional<FocusCockpit>> loadFresh();
    // Joins the fetch in flight (whatever its detection flag) or starts one.
    QCoro::Task<std::optional<FocusCockpit>> refresh(bool detect = false);
    // After a change on the server: a detecting fetch, started after the one in flight
    // so that the change is never missed.
    QCoro::Task<std::optional<FocusCockpit>> invalidate();
    // "set_weekly_timer_goal", then a fresh fetch; false when the backend refused.
    QCoro::Task<bool> setGoal(int minutes);
    // The queued celebrations by kind, emptying the queue.
    [[nodiscard]] std::vector<FocusCelebration> takeCelebrations();
    void reset();

Q_SIGNALS:
    void changed();

private:
    FocusCockpitService();
    QCoro::Task<std::optional<FocusCockpit>> fetch(bool detect);
    QCoro::Task<> checkMilestone(QString uid, qint64 totalSeconds, bool detect);
    void adoptUser(const QString &uid);
    [[nodiscard]] bool isFresh() const;

    std::optional<FocusCockpit> m_held;
    QString m_uid;
    std::optional<QDateTime> m_fetchedAt;
    std::vector<FocusCelebration> m_queue;
    SingleFlight<std::optional<FocusCockpit>> m_flight;
    quint64 m_generation = 0; // a reset drops the answers of fetches started before it
};

} // namespace kelvra
