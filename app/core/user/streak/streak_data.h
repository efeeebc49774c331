#pragma once
// A user's daily streak as last known: the count, the day of the last counted activity
// and when the value was obtained. Only the calendar date of the activity matters, and
// it is a study day (the Brasília date), whatever the device's time zone.

#include "platform/json/json.h"

#include <QDateTime>
#include <optional>

namespace kelvra {

enum class StreakStatus { ativo, inativo, desativado };

struct StreakData {
    int currentStreak = 0;
    QDateTime lastActivityDate;
    QDateTime fetchedAt;

    // Needs all three keys: an integer and two parsable times.
    [[nodiscard]] static std::optional<StreakData> fromJson(const Json &object);
    [[nodiscard]] Json toJson() const;
    // An ISO time, or a bare "YYYY-MM-DD" (the backend's day column) at local midnight;
    // invalid when neither parses.
    [[nodiscard]] static QDateTime parseTime(const QString &text);
    // A study day as a last activity date (its local midnight).
    [[nodiscard]] static QDateTime dayKey(const QDate &day) { return day.startOfDay(); }

    // Alive today, alive since yesterday, or broken (against the study day).
    [[nodiscard]] StreakStatus status() const;
    [[nodiscard]] int displayStreak() const { return status() == StreakStatus::desativado ? 0 : currentStreak; }
};

} // namespace kelvra
