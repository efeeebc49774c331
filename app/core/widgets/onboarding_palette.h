#pragma once
// The onboarding kit's colours beyond the theme's roles.

#include "platform/ui/tokens.h"

namespace kelvra::onboarding_palette {

inline constexpr ui::Rgba Gold = ui::color::Gold;
inline constexpr ui::Rgba Purple = ui::color::Accent;
inline constexpr ui::Rgba PurpleLight{0xFFAB68C4}; // the current node's ring
inline constexpr ui::Rgba Idle = ui::color::Surface;
inline constexpr ui::Rgba Raised = ui::color::Hairline;
inline constexpr ui::Rgba Track{0xFF3A3540}; // unlit links, segments, bars and todo rings
inline constexpr ui::Rgba Ink = ui::color::PageBackground; // dark marks on gold
inline constexpr ui::Rgba Orange{0xFFFF9600}; // lit intensity bars
inline constexpr ui::Rgba Mark = ui::color::Outline; // an unselected select mark's ring

} // namespace kelvra::onboarding_palette
