#pragma once
// The colour of a group, block or topic reference from its "#RRGGBB" text. Anything that is
// not six hexadecimal digits (once every "#" and the surrounding blanks are gone) gives the
// default purple of a group without its own colour.

#include "platform/ui/tokens.h"

#include <QString>

namespace kelvra {

inline constexpr ui::Rgba kStudyCycleDefaultColor{0xFF8B45A3};

[[nodiscard]] ui::Rgba parseHexColor(const QString &text);

} // namespace kelvra
