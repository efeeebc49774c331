#pragma once
// The one page entrance of the router: a short fade with a small rise.

#include "platform/router/page_transition.h"

namespace kelvra {

inline constexpr int kPageForwardMs = 220;
inline constexpr int kPageReverseMs = 300;
inline constexpr double kPageRise = 0.04; // of the page height

[[nodiscard]] PageTransitionPtr defaultTransition();

} // namespace kelvra
