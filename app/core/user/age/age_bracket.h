#pragma once
// The user's age bracket; the youngest one limits what the application offers.

#include <QString>

namespace kelvra {

enum class AgeBracket { under14, age14to15, age16to17, adult };

// "under_14", "14_15", "16_17", "18_plus"; anything else reads as the most restrictive.
[[nodiscard]] AgeBracket ageBracketFromWire(const QString &wire);
[[nodiscard]] QString ageBracketWire(AgeBracket bracket);

} // namespace kelvra
