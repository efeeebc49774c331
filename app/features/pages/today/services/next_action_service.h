#pragma once
// The student's one next action, resolved from what the application already knows, first
// that applies: a running or paused focus timer (the live one, else the snapshot stored
// on the device unless it started before the last clear), an ongoing simulation, the
// study cycle's top priority, the questions the feed brings back for review. The result is kept (and told through changed()) until a forced resolve, an
// invalidation (a saved focus session linked to the cycle) or sign-out; callers read it
// with current(). Nothing here throws to its caller: a source that fails is passed over.

#include "core/models/study_topic_ref.h"
#include "platform/async/single_flight.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <chrono>
#include <optional>

namespace kelvra {

struct NextAction {
    enum class Kind { timer, simulation, studyCycle, review };
    Kind kind = Kind::studyCycle;
    QString title;
    QString subtitle;
    QString route;
    std::optional<StudyTopicRef> studyTopic; // the cycle's topic, for the timer's extra
    friend bool operator==(const NextAction &, const NextAction &) = default;
};

class NextActionService : public QObject {
    Q_OBJECT
public:
    // A kept answer is served this long to unforced resolves.
    static constexpr std::chrono::minutes kFreshFor{5};

    static NextActionService &instance();

    // The kept action while fresh and not invalidated, else resolved again; concurrent
    // callers share one resolve.
    QCoro::Task<std::optional<NextAction>> resolve(bool forceRefresh = false);
    [[nodiscard]] const std::optional<NextAction> &current() const { return m_current; }

    // The next resolve fetches again.
    void invalidate() { m_stale = true; }
    [[nodiscard]] bool isStale() const { return m_stale; }
    void markFresh() { m_stale = false; }
    // Sign-out: nothing kept (listeners told when something was).
    void clear();

Q_SIGNALS:
    void changed();

private:
    NextActionService() = default;
    QCoro::Task<std::optional<NextAction>> compute(quint64 generation);

    std::optional<NextAction> m_current;
    QDateTime m_resolvedAt;
    bool m_stale = true; // nothing resolved yet
    quint64 m_generation = 0;
    SingleFlight<std::optional<NextAction>> m_flight;
};

} // namespace kelvra
