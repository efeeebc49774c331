#pragma once
// A weekly study window (rows of the server's windows table), and the minute-of-day text
// every time slot of the cycle shows. Weekdays are 0 = Sunday .. 6 = Saturday.

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

// «08:00» for 480; «--:--» for none. Hours are clamped to 0..23, so the day's end (1440)
// reads «23:00»; a negative minute keeps its minutes within 0..59 («00:30» for −30).
[[nodiscard]] QString hhmm(std::optional<int> minuteOfDay);

struct StudyWindow {
    int weekday = 0;
    int startMinute = 480;
    int endMinute = 600;
    std::optional<QString> label; // a label of another type is dropped, never an error

    // endMinute − startMinute within 0..1440.
    [[nodiscard]] int minutes() const;
    [[nodiscard]] QString startLabel() const { return hhmm(startMinute); }
    [[nodiscard]] QString endLabel() const { return hhmm(endMinute); }
    [[nodiscard]] QString rangeLabel() const;

    [[nodiscard]] static StudyWindow fromJson(const Json &object);
    // The three numbers, and the label only when there is one.
    [[nodiscard]] Json toJson() const;
    friend bool operator==(const StudyWindow &, const StudyWindow &) = default;
};

} // namespace kelvra
