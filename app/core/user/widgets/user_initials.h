#pragma once
// The letters that stand for a person when no portrait can be drawn: the first
// user-perceived character of the first word, followed by that of the last word when
// there are several, upper-cased. A character is a grapheme, so a letter outside the
// basic plane or an accent written as a combining mark stays whole. No name gives "?".

#include <QString>

namespace kelvra {

[[nodiscard]] QString userInitials(const QString &name);
// The first grapheme of text (empty for empty text).
[[nodiscard]] QString firstGrapheme(const QString &text);

} // namespace kelvra
