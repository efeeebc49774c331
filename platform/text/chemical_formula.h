#pragma once
// Chemical formulas are typeset upright: "H_2O", "C_6H_{12}O_6", "^{37}Cl" and
// "CH_4 + x\,O_2 \rightarrow CO_2" set their element symbols in roman, as chemistry
// writes them, while variables such as the "x" of a coefficient stay in math italic.
// A source reads as chemistry when every capitalised run of letters outside commands
// splits into element symbols and it shows a sign of chemistry (a reaction arrow, an
// element of two letters, a count of two or more after a symbol, an isotope's mass
// before one, a charge); no equals sign. Segment names such as "AB" or "BC", and
// quantities such as "V_1", read as mathematics.

#include <QString>

namespace kelvra::math {

// The source with each element symbol of a chemical formula wrapped in "\mathrm{…}";
// any other source as it is.
[[nodiscard]] QString uprightChemistry(const QString &source);

} // namespace kelvra::math
