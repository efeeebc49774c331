#pragma once
// The onboarding answers. Their JSON form (eleven keys in a fixed order) is both the
// local draft and the input of the completion call; the avatar configuration is shown
// on the athlete card only and travels in neither.

#include "platform/json/json.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

struct OnboardingData {
    std::optional<QString> name;
    std::optional<QString> username; // without the @
    std::optional<QString> bio;
    std::optional<int> birthMonth; // 1 to 12
    std::optional<int> birthYear;
    std::optional<QString> state;     // the state's name
    std::optional<QString> stateCode; // its two-letter code
    QStringList selectedOlympics;     // olympiad ids in the order chosen, at most 20
    std::optional<QString> experience;
    QStringList mainGoals;
    std::optional<QString> dailyTime;
    std::optional<Json> avatarConfig; // never an empty map

    // "name", "username", "bio", "birth_month", "birth_year", "state", "state_code",
    // "selected_olympics", "experience", "main_goals", "daily_time"; absent values as null.
    [[nodiscard]] Json toJson() const;
    // Overwrites the eleven answers from a map of that form; avatarConfig stays.
    void restoreFromDraft(const Json &map);
};

} // namespace kelvra
