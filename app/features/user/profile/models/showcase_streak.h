#pragma once
// A profile's daily streak. It is alive while the last study day was today or yesterday
// on the study-day clock; a dead streak shows 0 whatever count the backend kept.

#include "platform/json/json.h"

#include <QDateTime>
#include <optional>

namespace kelvra {

struct ShowcaseStreak {
    qint64 current = 0;
    std::optional<QDateTime> lastActivity;

    [[nodiscard]] static ShowcaseStreak fromJson(const Json &object);
    [[nodiscard]] bool isAlive() const;
    [[nodiscard]] qint64 display() const { return isAlive() ? current : 0; }
    [[nodiscard]] bool studiedToday() const;
};

} // namespace kelvra
