#pragma once
// The server's verdict on one submitted ENEM answer, with the community's numbers (keyed
// by letter) and the streak update it made.

#include "core/models/community_stats.h"
#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

struct EnemAnswerResult {
    bool success = false;
    bool isCorrect = false;
    std::optional<QString> correctLetter;
    qint64 xpEarned = 0;
    std::optional<QString> message;
    std::optional<CommunityStats> communityStats;
    // The streak block as the server sent it; handed on unread.
    std::optional<Json> streak;

    // Throws QuestionParseError for a key of the wrong type ("xp_earned" must be an
    // integer: 12.0 fails; "is_first_attempt" is checked and not kept).
    [[nodiscard]] static EnemAnswerResult fromJson(const Json &json);
    [[nodiscard]] static EnemAnswerResult error(const QString &message);
    [[nodiscard]] QString toString() const;

    friend bool operator==(const EnemAnswerResult &, const EnemAnswerResult &) = default;
};

} // namespace kelvra
