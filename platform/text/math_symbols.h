#pragma once
// What the formula commands and characters stand for: code point, atom class and face.

#include "platform/text/math_node.h"

#include <QStringView>
#include <optional>

namespace kelvra::math {

struct SymbolInfo {
    char32_t cp = 0;
    AtomClass cls = AtomClass::Ord;
    // The face the symbol lives in; letters take theirs from the alphabet instead.
    MathFace face = MathFace::MainRegular;
    bool negated = false;  // drawn with a slash through it (\neq, \notin)
};

struct BigOpInfo {
    char32_t cp = 0;
    bool integral = false;
};

struct OpNameInfo {
    const char *text = nullptr;
    bool limits = false;
};

struct AccentInfo {
    AccentKind kind = AccentKind::Glyph;
    char32_t cp = 0;
    bool wide = false;
};

// A command that stands for one symbol (\alpha, \leq, \infty…).
[[nodiscard]] const SymbolInfo *findSymbol(QStringView name);
// A character written as it is (+, =, α, ≤…); letters and digits are not in this table.
[[nodiscard]] std::optional<SymbolInfo> symbolForChar(char32_t c);
[[nodiscard]] const BigOpInfo *findBigOp(QStringView name);
[[nodiscard]] const OpNameInfo *findOpName(QStringView name);
[[nodiscard]] const AccentInfo *findAccent(QStringView name);
// A delimiter named by a command (\langle, \{, \vert…); 0 when the name is none.
[[nodiscard]] char32_t delimiterForCommand(QStringView name);
// A delimiter written as a character, or '.' (the null delimiter, returned as 0).
[[nodiscard]] std::optional<char32_t> delimiterForChar(char32_t c);

[[nodiscard]] bool isLowerGreek(char32_t c);
[[nodiscard]] bool isUpperGreek(char32_t c);

} // namespace kelvra::math
