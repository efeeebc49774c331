#pragma once
// The server's verdict on one submitted olympiad answer, with the community's numbers,
// the official solution and the streak update it made.

#include "core/models/community_stats.h"
#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

struct AnswerResult {
    bool success = false;
    bool isCorrect = false;
    std::optional<QString> correctAlternativeId;
    qint64 xpEarned = 0;
    std::optional<QString> message;
    std::optional<CommunityStats> communityStats;
    std::optional<QString> solution;
    // The streak block as the server sent it; handed on unread.
    std::optional<Json> streak;

    // Throws QuestionParseError for a key of the wrong type ("xp_earned" must be an
    // integer: 12.0 fails).
    [[nodiscard]] static AnswerResult fromJson(const Json &json);
    [[nodiscard]] static AnswerResult error(const QString &message);
    [[nodiscard]] bool hasSolution() const;
    [[nodiscard]] QString toString() const;

    friend bool operator==(const AnswerResult &, const AnswerResult &) = default;
};

} // namespace kelvra
