#pragma once
// Text lengths as a reader and the backend count them: a surrogate pair (an emoji) is
// one character, not two UTF-16 units.

#include <QString>

namespace kelvra {

[[nodiscard]] qsizetype codePointCount(const QString &text);
// The first max characters of text, never splitting a surrogate pair.
[[nodiscard]] QString leftCodePoints(const QString &text, qsizetype max);

} // namespace kelvra
