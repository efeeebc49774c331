#pragma once
// Daily reminders that follow the study cycle: one for each of the next 14 days that
// the cycle gives study time, shortly before the day's first study window (or at the
// hour the student chose). The schedule is rebuilt only when a small signature of the
// state (today's date included) changes.

#include "features/screens/study_cycle/models/study_cycle_state.h"

#include <QCoroTask>
#include <optional>

namespace kelvra {

struct StudyWindow;

class StudyCycleNotificationService {
public:
    static constexpr char kTitle[] = "Seu ciclo espera por você 🎯";
    static StudyCycleNotificationService &instance();

    // Never raises.
    QCoro::Task<> sync(std::optional<StudyCycleState> state);
    // Stops and removes 6000–6013, each on its own.
    QCoro::Task<> cancelAll();
    // The next sync rebuilds the schedule even when nothing changed.
    void reset() { m_lastSignature.reset(); }

    [[nodiscard]] static QString signatureOf(const std::optional<StudyCycleState> &state,
                                             const QList<StudyWindow> &windows);
    // Minutes after local midnight of the day's reminder.
    [[nodiscard]] static int reminderMinute(const StudyCycleState &state, const QList<StudyWindow> &windows, int weekday);
    [[nodiscard]] static QString body(int minutes, const std::optional<QString> &nextLabel);

private:
    std::optional<QString> m_lastSignature;
};

} // namespace kelvra
