#pragma once
// One weekly focus board as "get_timer_weekly_ranking" answers it and the cache keeps it:
// its rows in reply order, the signed-in student's own row (sent also off the board),
// which board it is (scope, state) and the first day of the ranking week. The readers are
// strict: a value of the wrong type anywhere refuses the whole board.

#include "core/user/models/name_style_config.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace kelvra {

struct TimerWeeklyRankingEntry {
    int position = 0;
    QString userId;
    QString name;
    QString username;
    std::optional<QString> avatarUrl; // carried and cached, not shown
    qint64 totalSeconds = 0;
    int currentStreak = 0;
    bool isCurrentUser = false;
    std::optional<QString> stateCode;
    NameStyleConfig nameStyle;

    // Throws RankingParseError for a non-object or a value of the wrong type.
    [[nodiscard]] static TimerWeeklyRankingEntry fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;

    // The trimmed name, else "@" + username, else "Usuário".
    [[nodiscard]] QString displayName() const;
    // "< 1min", "45min", "2h", "1h 5min".
    [[nodiscard]] QString timeLabel() const;
    [[nodiscard]] static QString timeLabelOf(qint64 seconds);
};

struct TimerWeeklyRankingData {
    std::vector<TimerWeeklyRankingEntry> entries;
    std::optional<TimerWeeklyRankingEntry> currentUser;
    QString scope = QStringLiteral("nacional");
    std::optional<QString> stateCode;
    std::optional<QDateTime> weekStart;

    // Throws RankingParseError for a non-object reply or a value of the wrong type.
    [[nodiscard]] static TimerWeeklyRankingData fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;

    [[nodiscard]] bool isEmpty() const { return entries.empty(); }
    [[nodiscard]] bool currentUserInEntries() const;
};

} // namespace kelvra
