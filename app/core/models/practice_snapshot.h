#pragma once
// What the practice tab draws, as one immutable value: the tools (five, and the AI tutor
// while the student may use it) with their statistic lines and maintenance seals, the four
// one-tap mock-exam starts, the coming olympiad dates as Today event lines, and whether AI
// is open. The rules that turn the sources into it are plain functions, so tests read them
// as tables on a fixed day.

#include "core/services/maintenance_feature.h"
#include "core/models/today_event.h"
#include "core/models/calendar_event.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kelvra {

struct PracticeTool {
    QString id;
    QString title;
    QString description;
    char32_t icon = 0;
    QRgb accent = 0;
    QString route;
    std::optional<QString> statLine;
    std::optional<QString> seal;

    friend bool operator==(const PracticeTool &, const PracticeTool &) = default;
};

struct PracticeQuickStart {
    QString title;
    QString subtitle;
    char32_t icon = 0;
    QRgb accent = 0;
    QString route;

    friend bool operator==(const PracticeQuickStart &, const PracticeQuickStart &) = default;
};

struct PracticeSnapshot {
    QList<PracticeTool> tools;
    QList<PracticeQuickStart> quickStarts;
    QList<TodayEvent> events;
    bool aiAllowed = false;

    friend bool operator==(const PracticeSnapshot &, const PracticeSnapshot &) = default;
};

// The statistic lines of the tools, as the statistics controller reads them now.
struct PracticeStatLines {
    std::optional<QString> questions;
    std::optional<QString> simulations;
    std::optional<QString> studyCycle;
    std::optional<QString> focus;
};

inline constexpr char kPracticeSeal[] = "em manutenção";
inline constexpr int kPracticeMaxEvents = 6;

// The four quick starts, always the same.
[[nodiscard]] const QList<PracticeQuickStart> &practiceQuickStarts();
// The tools in their order; the AI tutor last, only when aiAllowed. A tool is sealed while
// its feature is down (the ENEM tool follows the questions); the AI tutor never is.
[[nodiscard]] QList<PracticeTool> practiceTools(const PracticeStatLines &lines,
                                                const std::function<bool(MaintenanceFeature)> &isFeatureDown,
                                                bool aiAllowed);
// The events still running or to come on today (school-staff ones left out), by their
// deadline taken at today, the first six.
[[nodiscard]] QList<CalendarEvent> practiceUpcoming(const QList<CalendarEvent> &events, QDate today);
// "começa amanhã", "começa em 5 dias", "termina hoje", "termina amanhã", "termina em 10 dias".
[[nodiscard]] QString practiceWhen(const CalendarEvent &event, QDate today);
// Fewer than four days from today to the calendar day of the deadline.
[[nodiscard]] bool practiceUrgent(const CalendarEvent &event, QDate today);
[[nodiscard]] TodayEvent practiceEventLine(const CalendarEvent &event, QDate today);

} // namespace kelvra
