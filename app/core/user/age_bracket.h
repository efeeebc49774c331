#pragma once
// The user's age bracket; the youngest one limits what the application offers.

namespace kelvra {

enum class AgeBracket { under14, age14to15, age16to17, adult };

} // namespace kelvra
