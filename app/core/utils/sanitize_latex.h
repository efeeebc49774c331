#pragma once
// Formulas in the question bank follow Brazilian LaTeX habits: Portuguese function names
// (\sen, \tg, \cossec), number-set shorthands (\R, \N), numbered environments copied from
// documents (equation, align) and labels. sanitizeLatex rewrites them into the standard
// commands and environments the typesetter draws. Every formula passes through it first.

#include <QString>

namespace kelvra {

[[nodiscard]] QString sanitizeLatex(const QString &source);

} // namespace kelvra
