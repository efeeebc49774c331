#pragma once
// Long display formulas overflow a phone-width column. splitDisplayMath breaks one before
// its top-level relations (=, <, \le, \to …) or, when it has none, before its binary
// operators (+, −, \cdot …), into at most six pieces that a view wraps like words. Signs
// (the − of «= −3») are not operators; nothing inside braces, brackets or \left … \right
// is a break. Every piece after the first starts with "{}" so the relation or operator
// that opens it keeps its spacing.

#include <QStringList>

namespace kelvra {

// One to six pieces; a single piece is always the source unchanged.
[[nodiscard]] QStringList splitDisplayMath(const QString &source);

} // namespace kelvra
