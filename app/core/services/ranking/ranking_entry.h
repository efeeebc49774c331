#pragma once
// One row of an XP board: a student's place, public identity, the XP that ranks them in
// the board's period (xpTotal) and their account XP, league tier and streak. Two rows
// are the same row when user and position match.

#include "core/user/models/name_style_config.h"
#include "platform/json/json.h"

#include <QHashFunctions>
#include <QString>
#include <optional>

namespace kelvra {

// The digits of the absolute value grouped by "." from the right, "-" before a negative
// value: 1234567 gives 1.234.567.
[[nodiscard]] QString formatXpExact(qint64 value);
// How a board shows a student: the trimmed name, else "@" + username, else "Usuário".
[[nodiscard]] QString rankingDisplayName(const QString &name, const QString &username);

struct RankingEntry {
    int position = 0;
    QString userId;
    QString name;
    QString username;
    std::optional<QString> avatarUrl;
    Json avatarConfig = Json::object();
    qint64 xpTotal = 0;
    qint64 accountXp = 0;
    int tier = 0; // 0..5, bronze to mestre
    int currentStreak = 0;
    bool isCurrentUser = false;
    std::optional<QString> stateCode;
    NameStyleConfig nameStyle;

    // Throws RankingParseError for a non-object or a value of the wrong type.
    [[nodiscard]] static RankingEntry fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;

    // The trimmed name, else "@" + username, else "Usuário".
    [[nodiscard]] QString displayName() const;
    // 999 XP, 12.3K XP, 1.5M XP.
    [[nodiscard]] QString xpLabel() const;
    // The short label of any XP figure ("850 XP", "1.2K XP", "3.4M XP").
    [[nodiscard]] static QString xpLabelFor(qint64 xp);
    // 1.234.567 XP.
    [[nodiscard]] QString xpExactLabel() const;

    friend bool operator==(const RankingEntry &a, const RankingEntry &b)
    {
        return a.userId == b.userId && a.position == b.position;
    }
};

inline size_t qHash(const RankingEntry &e, size_t seed = 0)
{
    return qHashMulti(seed, e.userId, e.position);
}

} // namespace kelvra
