#pragma once
// The colours the cycle dashboard's charts give meaning to, beyond the kit's roles: the
// dark ring under the tooltips' gold, the deep gold of the best weekday's gradient, the
// detail dialog's surface and the dark rim of chart markers.

#include "platform/ui/tokens.h"

namespace kelvra::cyclechart {

inline constexpr ui::Rgba DeepGold{0xFFD4A017};      // the far end of the gold gradient
inline constexpr ui::Rgba MarkerRim{0xFF1A1A1A};     // rim of the target markers
inline constexpr ui::Rgba DialogSurface{0xFF221D27}; // the detail dialog
inline constexpr ui::Rgba Track = ui::color::Hairline;
inline constexpr double LighterShare = 0.55;         // the open week, hand-registered time, ring tracks

} // namespace kelvra::cyclechart
