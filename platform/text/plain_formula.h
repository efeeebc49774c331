#pragma once
// What an inline formula of running text really is when it is not mathematics: a plain
// number ("$12{,}5$", "$30\%$") reads as the text around it, and a chemical formula
// ("$H_2SO_4$", "$Fe^{3+}$", "$NaCl$") is set upright, as chemistry is printed. Every view
// of question text applies it the same way (Today's question, the bank, answer keys).

#include <QString>

namespace kelvra {

enum class PlainFormulaKind { formula, number, chemistry };

[[nodiscard]] PlainFormulaKind plainFormulaKind(const QString &tex);

// The number as text: "12{,}5" → "12,5", "30\%" → "30%", "1\,000" → "1 000".
[[nodiscard]] QString plainNumberText(const QString &tex);

// tex, with a chemical formula wrapped in \mathrm so its letters stand upright; any
// other formula as it is.
[[nodiscard]] QString uprightChemistry(const QString &tex);

} // namespace kelvra
