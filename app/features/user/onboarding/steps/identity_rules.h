#pragma once
// The identity page's own rules: the name and @ patterns with their messages, the
// availability reasons as the student reads them, the bio limits and the age preview
// worked out from the birth month and year on a given date.

#include "core/user/age/age_bracket.h"
#include "platform/identity/bio_rule.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <optional>

namespace kelvra {

struct IdentityRules {
    static constexpr int kBioMaxChars = identity::kBioMaxChars;
    static constexpr int kBioMaxBreaks = identity::kBioMaxBreaks;
    static constexpr int kMinimumAge = 12;

    [[nodiscard]] static const QRegularExpression &namePattern();
    // The username rule every check shares (platform/identity).
    [[nodiscard]] static const QRegularExpression &usernamePattern();

    // For a trimmed, non-empty text; none when it passes.
    [[nodiscard]] static std::optional<QString> nameMessage(const QString &trimmed);
    [[nodiscard]] static std::optional<QString> usernameMessage(const QString &trimmed);
    // The availability service's refusal reason (none and "error" included).
    [[nodiscard]] static QString reasonMessage(const std::optional<QString> &reason);
    // Measured on the text as typed, blanks included; contact details refused as the server does.
    [[nodiscard]] static std::optional<QString> bioMessage(const QString &untrimmed);

    // Age on `today`, the birth counted on the last day of the birth month; none unless
    // both parts are set.
    [[nodiscard]] static std::optional<int> agePreview(std::optional<int> month, std::optional<int> year, const QDate &today);
    [[nodiscard]] static bool tooYoung(std::optional<int> age) { return age && *age < kMinimumAge; }
    [[nodiscard]] static std::optional<AgeBracket> bracketOf(std::optional<int> age);
};

} // namespace kelvra
