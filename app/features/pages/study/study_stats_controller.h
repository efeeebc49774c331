#pragma once
// What the practice page's tiles say under their titles: questions solved, the week's mock
// exams, the study cycle's week and today's focus time, kept fresh and formatted into four
// lines (none: the tile shows no line). The page's controller owns one, forwards its
// revalidation and its returns from routes, and disposes it with the page. It also keeps
// the application's next action fresh (NextActionService holds the result).
//
// Every load swallows its errors and leaves the last value in place. changed() follows
// every load's end (an unforced focus load that found its value fresh says nothing), a
// new cycle state and a new count of questions; nothing is told after dispose().

#include "features/pages/study/week_simulation_usage.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/timer/services/timer_supabase_service.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <chrono>
#include <optional>

namespace kelvra {

class StudyStatsController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kFocusFreshFor{60};

    // Listens to the profile and the cycle state and starts the four loads (not awaited).
    explicit StudyStatsController(QObject *parent = nullptr);
    ~StudyStatsController() override;

    // The week's mock exams, today's focus and the next action, none forced.
    QCoro::Task<> revalidate();
    // Back from a route opened on the practice page: the next action, forced, and the
    // focus ("/timer…") or the mock exams ("/simulations…") forced as well.
    QCoro::Task<> onReturnedFrom(QString route);
    void dispose();

    [[nodiscard]] std::optional<QString> focusStatLabel() const { return focusStatLabelFor(m_focusMinutes); }
    [[nodiscard]] std::optional<QString> studyCycleStatLabel() const { return studyCycleStatLabelFor(m_cycleState.get()); }
    [[nodiscard]] std::optional<QString> simulationsStatLabel() const { return simulationsStatLabelFor(m_usage); }
    [[nodiscard]] std::optional<QString> questionsStatLabel() const { return questionsStatLabelFor(m_questionsSolved); }

    [[nodiscard]] const std::optional<int> &focusMinutesToday() const { return m_focusMinutes; }
    [[nodiscard]] const std::optional<qint64> &questionsSolved() const { return m_questionsSolved; }
    [[nodiscard]] const std::optional<WeekSimulationUsage> &weekSimulationUsage() const { return m_usage; }
    [[nodiscard]] const StudyCycleStatePtr &cycleState() const { return m_cycleState; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    [[nodiscard]] static std::optional<QString> focusStatLabelFor(const std::optional<int> &minutes);
    [[nodiscard]] static std::optional<QString> studyCycleStatLabelFor(const StudyCycleState *state);
    [[nodiscard]] static std::optional<QString> simulationsStatLabelFor(const std::optional<WeekSimulationUsage> &usage);
    [[nodiscard]] static std::optional<QString> questionsStatLabelFor(const std::optional<qint64> &count);

Q_SIGNALS:
    void changed();

private:
    void onProfileChanged();
    void onCycleStateChanged();
    void notify();

    QCoro::Task<> loadStudyCycle();
    QCoro::Task<> loadFocusToday(bool force);
    QCoro::Task<> loadNextAction(bool force);
    QCoro::Task<> loadWeekSimulationUsage(bool force);

    bool m_disposed = false;
    TimerSupabaseService m_timerData;
    std::optional<int> m_focusMinutes;
    QDateTime m_focusFetchedAt;
    std::optional<qint64> m_questionsSolved;
    std::optional<WeekSimulationUsage> m_usage;
    quint64 m_activity = 0; // OwnNumbers::activityCount at the last focus read
    StudyCycleStatePtr m_cycleState;
};

} // namespace kelvra
