#pragma once
// The replies of block actions: the credit for a completed block or a manual study entry,
// and the answer to a mastery check-in. Their numbers never fail a parse: anything
// unreadable counts as 0.

#include "platform/json/json.h"

namespace kelvra {

struct StudyCreditResult {
    int minutes = 0;
    int xp = 0; // what the credit itself paid (mastery, a closed round)
    bool isManual = false;
    bool streakUpdated = false; // the daily streak advanced with this credit
    int newStreak = 0;
    bool passCompleted = false;
    bool mastered = false; // mastery XP was paid
    bool roundClosed = false;
    int streakXp = 0; // what the day's streak paid with it: the streak block's "xp_gained"

    // A whole number as it is, another number truncated toward zero, a text parsed as a
    // whole number; 0 for anything else.
    [[nodiscard]] static int readInt(const Json &object, const char *key);

    [[nodiscard]] static StudyCreditResult fromJson(const Json &object);
    friend bool operator==(const StudyCreditResult &, const StudyCreditResult &) = default;
};

struct StudyCheckinResult {
    bool alreadyAnswered = false;
    int extraBlocksAdded = 0;
    bool reviewAdded = false;
    bool masteryDeferred = false;
    bool reviewDemoted = false;

    [[nodiscard]] static StudyCheckinResult fromJson(const Json &object);
    friend bool operator==(const StudyCheckinResult &, const StudyCheckinResult &) = default;
};

} // namespace kelvra
