#pragma once
// Colours of the simulations hub and of the views built from its kit (the panel, tags,
// dials and links), and the hub's score bands.

#include "platform/ui/tokens.h"

#include <chrono>
#include <optional>

namespace kelvra::simhome {

inline constexpr ui::Rgba PanelSurface{0xFF221D27};   // panels, tiles and rows
inline constexpr ui::Rgba PanelBorder{0xFF362E3D};    // their 1 px edge
inline constexpr ui::Rgba CountPill{0xFF2B2432};      // the count badge of a section header
inline constexpr ui::Rgba DialTrack{0xFF2E2833};      // the unfilled part of a score dial
inline constexpr ui::Rgba TextSecondary{0xFF808080};  // subtitles and meta lines
inline constexpr ui::Rgba TextTertiary{0xFFB0B0B0};   // the count badge's digits
inline constexpr ui::Rgba Purple{0xFF8B45A3};         // the hub's brand purple
inline constexpr ui::Rgba LinkPurple{0xFFAB68C4};     // text links
inline constexpr ui::Rgba Gold{0xFFECC855};
inline constexpr ui::Rgba LightBlue{0xFF29B6F6};
inline constexpr ui::Rgba ScoreGood{0xFF4CAF50};      // 70 and above
inline constexpr ui::Rgba ScoreMiddling{0xFFFFA726}; // 40 to 69
inline constexpr ui::Rgba ScorePoor{0xFFEF5350};      // below 40
inline constexpr ui::Rgba ScoreNone{0xFF808080};      // no score yet
inline constexpr ui::Rgba LiveGreen{0xFF4CAF50};      // the waiting room's live dot

// One way of the tag's pulsing dot and of the waiting room's live dot.
inline constexpr std::chrono::milliseconds PulseHalfPeriod{1100};
inline constexpr std::chrono::milliseconds LiveHalfPeriod{1200};

// The hub's score band (dial, evolution bars, stats cluster).
[[nodiscard]] constexpr ui::Rgba scoreColor(std::optional<int> score)
{
    if (!score)
        return ScoreNone;
    if (*score >= 70)
        return ScoreGood;
    return *score >= 40 ? ScoreMiddling : ScorePoor;
}

} // namespace kelvra::simhome
