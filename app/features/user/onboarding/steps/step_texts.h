#pragma once
// The texts and colours the level and daily-time pages derive from an answer key.

#include <QColor>
#include <QString>
#include <optional>

namespace kelvra {

// Light purple for "zero" and for any key outside the table.
[[nodiscard]] QColor experienceTierColor(const std::optional<QString> &key);
// Empty for a key outside the table.
[[nodiscard]] QString experienceNote(const std::optional<QString> &key);
[[nodiscard]] QString dailyTimePlanText(const std::optional<QString> &key);
// The trimmed name up to its first space; empty for no name.
[[nodiscard]] QString firstNameOf(const std::optional<QString> &name);
// The plan text, closed by the invitation to finish (with the first name when there is
// one) when the page is the last of the first-run onboarding.
[[nodiscard]] QString dailyTimeNote(const std::optional<QString> &key, const std::optional<QString> &name, bool closing);

} // namespace kelvra
