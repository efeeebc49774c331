#pragma once
// What the player card shows of one student: identity, the game numbers, ranking
// positions, the league and the achievement count. Built once per card, never changed;
// the card reads nothing else.

#include "core/user/league/league_tier.h"
#include "core/models/achievement.h"
#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

struct PlayerCardData {
    QString userId;
    QString name;
    QString username;
    std::optional<Json> avatarConfig;
    int level = 1;
    int xp = 0;
    int currentStreak = 0;
    int longestStreak = 0;
    double accuracy = 0; // percent, 0 to 100
    int questionsAnswered = 0;
    std::optional<int> daysSinceJoin;
    std::optional<QString> stateCode;
    std::optional<QString> stateName;
    std::optional<int> nationalXpRank;
    std::optional<int> stateXpRank;
    std::optional<int> focusWeeklyNationalRank;
    std::optional<int> focusWeeklyStateRank;
    LeagueTier tier = LeagueTier::bronze;
    int achievementsUnlocked = 0;
    int achievementsTotal = 0;
    std::optional<Achievement> topAchievement; // the featured unlocked achievement
};

} // namespace kelvra
