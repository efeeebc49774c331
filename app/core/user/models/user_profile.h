#pragma once
// The signed-in student's row of "user_profiles", as held in memory and cached in the
// settings store. Immutable: a change makes a new record through copyWith.

#include "platform/async/clock.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace kelvra {

struct UserProfile {
    QString userId;
    QString name;
    QString username;
    std::optional<QString> avatarUrl;
    Json avatarConfig = Json::object();
    std::optional<QString> bio;
    std::optional<QString> state;
    std::optional<QString> stateCode;
    std::optional<QString> experience;
    QStringList mainGoals;
    std::optional<QString> dailyTime;
    std::optional<int> birthMonth;
    std::optional<int> birthYear;
    int level = 1;
    qint64 xp = 0;
    int currentStreak = 0;
    int longestStreak = 0;
    qint64 totalQuestionsAnswered = 0;
    qint64 correctAnswers = 0;
    bool onboardingCompleted = false;
    QDateTime onboardingCompletedAt; // invalid: none
    QStringList userPermissions{QStringLiteral("user")};
    bool showInRankings = true;
    QDateTime createdAt;
    QDateTime updatedAt;
    QDateTime cachedAt = Clock::now().toLocalTime(); // local only: when this copy was fetched

    static constexpr std::chrono::seconds kFreshFor{120};
    static constexpr std::chrono::hours kValidFor{24};

    // nullopt when a value has the wrong JSON type (an integer column sent as text or
    // as a fraction, an unparsable "_cached_at"); callers treat that as no profile.
    [[nodiscard]] static std::optional<UserProfile> fromJson(const Json &object);
    // All 26 keys in column order, nulls included: the cached form.
    [[nodiscard]] Json toJson() const;

    struct Changes {
        std::optional<Json> avatarConfig{};
        std::optional<int> currentStreak{};
        std::optional<bool> onboardingCompleted{};
        std::optional<QDateTime> onboardingCompletedAt{};
        std::optional<bool> showInRankings{};
    };
    // The cache time is carried over, so an edited copy ages like the fetched one.
    [[nodiscard]] UserProfile copyWith(const Changes &changes) const;

    [[nodiscard]] std::chrono::milliseconds cacheAge() const;
    [[nodiscard]] bool isFresh() const { return cacheAge() < kFreshFor; }
    [[nodiscard]] bool isCacheValid() const;

    // The six numbers whose change the rest of the application hears about.
    [[nodiscard]] bool sameGameNumbers(const UserProfile &other) const;
    // Every field the same but the local cache time and the row's update time: nothing a
    // screen shows has changed.
    [[nodiscard]] bool sameRecord(const UserProfile &other) const;
    [[nodiscard]] QString debugText() const;
};

} // namespace kelvra
