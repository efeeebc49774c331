#pragma once
// The signed-in user's profile record (the fields read so far).

#include <QString>

namespace kelvra {

struct UserProfile {
    QString userId;
    QString name;
    QString username;
    int level = 1;
    int xp = 0;
    int currentStreak = 0;
    bool onboardingCompleted = false;
};

} // namespace kelvra
