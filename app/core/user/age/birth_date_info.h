#pragma once
// What the settings screen's birth-date section shows and gets back: the student's
// bracket, birth month and year and how many changes are left; and the outcome of a
// change.

#include "core/user/age/age_bracket.h"

#include <QString>
#include <optional>

namespace kelvra {

struct BirthDateInfo {
    AgeBracket bracket = AgeBracket::under14;
    int changeCount = 0;
    int cooldownDaysRemaining = 0;
    int freeChangesLeft = 0;
    std::optional<int> month;
    std::optional<int> year;
};

struct BirthDateChangeResult {
    std::optional<int> daysRemaining;
    std::optional<QString> errorCode;
    std::optional<int> freeChangesLeft;
    bool success = false;
};

// The dialog shown once when the student's age opens features.
struct UnlockCopy {
    QString title;
    QString body;
    bool operator==(const UnlockCopy &) const = default;
};

} // namespace kelvra
