#pragma once
// The focus history's advanced figures, as "get_timer_pro_analytics" answers them. Every
// number must be a JSON number or absent (absent: 0) and is kept as an integer, a real one
// truncated; peak_window and pomodoro must be maps or absent (null reads as empty), and a
// best tag exists only when best_tag is a map. The keys read only for their type
// (best_weekday_minutes, best_hour, … total_minutes) are checked the same way. A value of
// another type makes the whole answer unreadable: fromJson throws
// AdvancedTimerAnalyticsError.

#include "platform/json/json.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace kelvra {

class AdvancedTimerAnalyticsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PeakWindow {
    int startHour = 0;
    int endHour = 0;
    int minutes = 0;
    bool operator==(const PeakWindow &) const = default;
};

struct PomodoroAnalytics {
    int workSessions = 0;
    int completedCycles = 0;
    int breakRatio = 0;
    bool operator==(const PomodoroAnalytics &) const = default;
};

struct BestTagInsight {
    QString tag;
    int avgMinutes = 0;
    int sessionCount = 0;
    bool operator==(const BestTagInsight &) const = default;
};

struct AdvancedTimerAnalytics {
    int focusScore = 0;
    int consistencyScore = 0;
    int periodDays = 0;
    int activeDays = 0;
    int deepFocusDays = 0;
    int bestWeekday = 0; // as the server sends it: 1 = Monday … 7 = Sunday, 0 without data
    PeakWindow peakWindow;
    PomodoroAnalytics pomodoro;
    std::optional<BestTagInsight> bestTag;

    [[nodiscard]] static AdvancedTimerAnalytics fromJson(const Json &answer);
    bool operator==(const AdvancedTimerAnalytics &) const = default;
};

} // namespace kelvra
