#pragma once
// The focus cockpit: the signed-in student's live focus summary answered by
// "get_focus_cockpit" — today, the week against its goal and bonus, the personal
// records, the weekly race and last week — with the small computations the timer makes
// on it while a session runs, and the XP rule of a saved focus session.
//
// Read leniently (focus_json.h), except the rivals' name, username and avatar_url: a value
// of another type there makes the whole answer unreadable (FocusShapeError).

#include "features/screens/timer/models/focus_records.h"

#include <QDate>
#include <stdexcept>
#include <vector>

namespace kelvra {

struct FocusShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FocusToday {
    QDate day; // the study day the figures belong to
    int focusSeconds = 0;
    int sessions = 0;
    int breakSeconds = 0;
    int xpCreditedSeconds = 0;
    std::vector<FocusTodayItem> items;

    [[nodiscard]] static FocusToday fromJson(const Json &value);
    bool operator==(const FocusToday &) const = default;
};

// The week (also the last block of a dashboard): days holds at least seven values from
// the week's first day.
struct FocusWeek {
    QDate weekStart{2000, 1, 1};
    int goalMinutes = 0; // 0: no goal
    int focusSeconds = 0;
    std::vector<int> days = std::vector<int>(7, 0);
    bool bonusPaid = false;
    int bonusXp = 0;
    int bonusMinGoalMinutes = 0;

    // Goal progress in 0..1, with the running timer's unsaved seconds.
    [[nodiscard]] double progress(int extraSeconds = 0) const;

    [[nodiscard]] static FocusWeek fromJson(const Json &value);
    bool operator==(const FocusWeek &) const = default;
};

struct FocusRival {
    int position = 0;
    std::optional<QString> name;
    std::optional<QString> username;
    int seconds = 0;
    bool isMe = false;

    // "@username", else the first word of the display name, else "alguém".
    [[nodiscard]] QString handle() const;

    // None for an empty block; FocusShapeError for a mistyped text field.
    [[nodiscard]] static std::optional<FocusRival> fromJson(const Json &value);
    bool operator==(const FocusRival &) const = default;
};

struct FocusRace {
    int participants = 0;
    std::optional<int> position;
    int seconds = 0;
    std::optional<FocusRival> ahead;
    std::optional<FocusRival> behind;
    std::vector<FocusRival> podium;

    // Seconds still needed to pass the rival ahead (never below 0); none without one.
    [[nodiscard]] std::optional<int> gapToAhead(int extraSeconds = 0) const;
    // The race with the student at a place a newer read of the same board gave: its count
    // (0 when that read did not say) and no rival ahead or behind, as those were the
    // neighbours of the other place. The same race when the place is its own.
    [[nodiscard]] FocusRace atPlace(int place, int total) const;

    [[nodiscard]] static FocusRace fromJson(const Json &value);
    bool operator==(const FocusRace &) const = default;
};

struct FocusLastWeek {
    int seconds = 0;
    std::optional<int> position;
    std::optional<int> participants;

    [[nodiscard]] static std::optional<FocusLastWeek> fromJson(const Json &value);
    bool operator==(const FocusLastWeek &) const = default;
};

struct FocusCockpit {
    FocusToday today;
    FocusWeek week;
    FocusRecords records;
    FocusRace race;
    std::optional<FocusLastWeek> lastWeek;

    [[nodiscard]] static FocusCockpit fromJson(const Json &value);
    bool operator==(const FocusCockpit &) const = default;
};

// XP of a saved focus session: the day's credit stops at 16 hours, and its first 3 hours
// earn 1 XP a minute, the rest 1 XP every two minutes.
[[nodiscard]] int focusXpFor(int seconds, int creditedToday = 0);

} // namespace kelvra
