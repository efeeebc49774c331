#pragma once
// One alternative of an olympiad question. Its letter comes from orderIndex (modulo 8),
// never from its place in the list.

#include "platform/json/json.h"

#include <QString>
#include <optional>

namespace kelvra {

struct AlternativeModel {
    QString id;
    std::optional<QString> questionId;
    std::optional<QString> text;
    std::optional<QString> imageUrl;
    qint64 orderIndex = 0;

    // Throws QuestionParseError for an id that is not a text or a key of the wrong type.
    [[nodiscard]] static AlternativeModel fromJson(const Json &json);
    [[nodiscard]] Json toJson() const;
    // A non-empty text, or an image URL (even an empty one).
    [[nodiscard]] bool hasContent() const;

    friend bool operator==(const AlternativeModel &, const AlternativeModel &) = default;
};

} // namespace kelvra
