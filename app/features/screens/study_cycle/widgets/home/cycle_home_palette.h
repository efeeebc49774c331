#pragma once
// Colours, sizes and fonts of the cycle home's cards. The colours with a meaning are the
// same on every cycle screen: gold for the accent, the current block and anything complete;
// green for done; orange for warnings; red for destructive actions; light blue for topics
// under way, check-ins and links.

#include "core/utils/responsive.h"
#include "platform/ui/tokens.h"

#include <QFont>
#include <chrono>

namespace kelvra::cyclehome {

inline constexpr ui::Rgba Gold{0xFFECC855};
inline constexpr ui::Rgba Green{0xFF4CAF50};
inline constexpr ui::Rgba Orange{0xFFFFA726};
inline constexpr ui::Rgba Red{0xFFEF5350};
inline constexpr ui::Rgba Blue{0xFF29B6F6};
inline constexpr ui::Rgba Purple{0xFF8B45A3};
inline constexpr ui::Rgba Lilac{0xFFAB68C4};
inline constexpr ui::Rgba Grey{0xFFB0B0B0};      // secondary texts and labels
inline constexpr ui::Rgba GreyDim{0xFF808080};   // hints, counts, dimmer labels
inline constexpr ui::Rgba White{0xFFFFFFFF};
inline constexpr ui::Rgba PanelSurface{0xFF242424};
inline constexpr ui::Rgba PanelBorder{0xFF2E2E2E};
inline constexpr ui::Rgba PanelRaised{0xFF2A2A2A}; // a highlighted panel
inline constexpr ui::Rgba PanelRaisedBorder{0xFF3D3D3D};
inline constexpr ui::Rgba BarTrack{0xFF383838};    // under a lane, a segment or a block's progress
inline constexpr ui::Rgba NoteBox{0xFF1F1F1F};
inline constexpr ui::Rgba ButtonText{0xFF1A1A1A};  // on the gold study button
inline constexpr ui::Rgba GhostBorder{0xFF3D3D3D};
inline constexpr ui::Rgba RowHover{0xFF2E2E2E};    // an agenda row under the pointer, at half opacity
inline constexpr ui::Rgba TodayTrack{0xFF2E2E2E};  // the today bar's track
inline constexpr ui::Rgba WheelRing{0xFF2E2E2E};   // the wheel's background ring, at 0.55
inline constexpr ui::Rgba WheelHairline{0xFF3D3D3D}; // the wheel's inner hairline, at 0.6

inline constexpr qreal PanelRadius = ui::radius::Px16;
inline constexpr qreal PillRadius = ui::radius::Px8;
inline constexpr qreal ButtonRadius = ui::radius::Px12;
inline constexpr int PanelPadding = ui::space::Px16;
inline constexpr int AccentStripe = ui::space::Px4;

inline constexpr std::chrono::milliseconds WheelIntro{900};
inline constexpr std::chrono::milliseconds TrackTooltipDelay{300};
inline constexpr std::chrono::milliseconds ChevronTurn{180};
inline constexpr std::chrono::milliseconds RowHoverFade{120};

// Poppins at px through the text scale of the window width.
[[nodiscard]] inline QFont font(const Responsive &r, qreal px, ui::FontWeight weight = ui::FontWeight::Regular,
                                qreal letterSpacing = 0)
{
    return ui::font(ui::TextStyle{r.text(px), weight, letterSpacing});
}

[[nodiscard]] inline ui::TextStyle textStyle(const Responsive &r, qreal px, ui::FontWeight weight = ui::FontWeight::Regular,
                                             qreal letterSpacing = 0)
{
    return ui::TextStyle{r.text(px), weight, letterSpacing};
}

} // namespace kelvra::cyclehome
