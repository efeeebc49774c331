#pragma once
// The 27 federative units of Brazil by their IBGE abbreviations, in the order every
// state list shows them.

#include <QString>
#include <array>

namespace kelvra {

struct BrState {
    const char *code;
    const char *name; // UTF-8
};

extern const std::array<BrState, 27> brStates;

// The name of the state with exactly this code (case-sensitive), else the code itself.
[[nodiscard]] QString brStateName(const QString &code);

} // namespace kelvra
