#pragma once
// What the study window editor holds while it is open, apart from its widgets: the fixed
// windows of each weekday (0 = Sunday .. 6 = Saturday, kept by start minute, at most
// three a day, never overlapping; within a day a window is known by its start minute),
// the flexible minutes of each day, the mode, the timer-goal switch and the daily time
// the student declared in the onboarding. open() takes the snapshot of the cycle's state
// and windows; the presets are templates for the whole week; the edits answer whether
// they were taken.

#include "features/screens/study_cycle/models/study_commitment.h"
#include "features/screens/study_cycle/models/study_window.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace kelvra {

struct StudyCycleState;

struct WindowPreset {
    QString label;
    char32_t icon = 0;
    std::function<QList<StudyWindow>(int weekday)> windows;

    // One window from start to end on Monday to Friday, none on the weekend.
    [[nodiscard]] static QList<StudyWindow> weekdayOnly(int weekday, int start, int end);
    // «Manhã (2h)», «Tarde (2h)», «Noite (3h)», «Manhã + noite», «Só fim de semana», «Limpar».
    [[nodiscard]] static const QList<WindowPreset> &all();
    // «Meu tempo (1h30, seg a sex)»: 19:00 to 19:00 + minutes on Monday to Friday.
    [[nodiscard]] static WindowPreset declared(int minutes);
};

class WindowEditorState {
public:
    static constexpr int kDays = 7;
    static constexpr int kMaxPerDay = 3;
    static constexpr int kDeclaredStart = 1140; // 19:00
    static constexpr int kDefaultDayStart = 480;
    static constexpr int kFallbackFlexible = 60;

    enum class Edit { taken, dayFull, overlaps, missing };

    // Steps of the opening without the profile: the switch and the mode from the state
    // (on and fixed without one), the flexible minutes from its availability, whether the
    // student had declared any time, the windows (a window of another weekday than 0..6
    // is left out), or the availability turned into windows when the state has none.
    [[nodiscard]] static WindowEditorState open(const StudyCycleState *state, const QList<StudyWindow> *windows);

    // The end a range picked from start suggests: two hours later on the clock, so a start
    // at 23:00 suggests 01:00 (which the range then refuses).
    [[nodiscard]] static int suggestedEnd(int start);

    // The flexible amounts a day offers: 0 (a day off), 30, 60, 90, 120, 180, 240.
    [[nodiscard]] static const QList<int> &flexibleChoices();

    // A known declared amount is kept and seeds what is still empty; none changes nothing.
    void declare(std::optional<int> dailyMinutes);
    // Fills from the declaration only what is empty now (nothing when the student had a
    // declaration or there is none): Monday to Friday's flexible minutes when every day is
    // 0, and the declared preset when no day has a window.
    void seedFromDeclared();

    [[nodiscard]] std::optional<WindowPreset> declaredPreset() const;
    // The declared preset first, then the fixed ones.
    [[nodiscard]] QList<WindowPreset> presets() const;
    void applyPreset(const WindowPreset &preset);

    // dayFull at three windows.
    [[nodiscard]] Edit canAdd(int weekday) const;
    Edit add(int weekday, int start, int end);
    // Replaces the window starting at oldStart with an unlabelled start..end, checked
    // against the day's other windows.
    Edit edit(int weekday, int oldStart, int start, int end);
    void remove(int weekday, int start);

    void setFlexible(int weekday, int minutes);
    [[nodiscard]] int flexible(int weekday) const;
    [[nodiscard]] const QList<StudyWindow> &day(int weekday) const;

    // The sum of the flexible minutes in flexible mode, else of the windows' minutes.
    [[nodiscard]] int totalMinutes() const;
    // Days 0..6 in order, each by start.
    [[nodiscard]] QList<StudyWindow> allWindows() const;
    // Seven days, 0..6, each with its flexible minutes.
    [[nodiscard]] QList<StudyAvailabilityDay> availabilityDays() const;

    bool flexibleMode = false;
    bool syncTimerGoal = true;
    bool hadDeclaration = false;
    std::optional<int> declaredMinutes;

private:
    [[nodiscard]] bool overlapsDay(int weekday, int start, int end, std::optional<int> skipStart) const;
    void sortDay(int weekday);

    std::array<QList<StudyWindow>, kDays> m_byDay{};
    std::array<int, kDays> m_flexible{};
};

} // namespace kelvra
