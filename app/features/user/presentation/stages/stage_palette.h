#pragma once
// Colours and measures the presentation's stages share. Each colour carries one meaning
// across the stages, so a stage names the meaning, never a literal.

#include "platform/ui/tokens.h"

namespace kelvra::stage_palette {

inline constexpr ui::Rgba Brand = ui::color::Accent;      // default panel glow, the question's olympiad chip
inline constexpr ui::Rgba Lilac = ui::color::AccentLight; // study-cycle accent, the question number
inline constexpr ui::Rgba Gold = ui::color::Gold;         // week-goal clock, the figure's polygon
inline constexpr ui::Rgba GoldLine{0xFFE9C46A};           // polygon outline; start of the progress gradient
inline constexpr ui::Rgba GoldEnd{0xFFF4A261};            // end of the progress gradient
inline constexpr ui::Rgba Success = ui::color::Success;   // right alternative, done block, calendar accent
inline constexpr ui::Rgba Wrong = ui::color::Danger;      // wrong alternative, the room's live dot
inline constexpr ui::Rgba Focus = ui::color::Info;        // focus accent, best-hour bar
inline constexpr ui::Rgba Streak{0xFFFF9600};             // streak chip
inline constexpr ui::Rgba Caption = ui::color::TextMuted; // captions
inline constexpr ui::Rgba Secondary = ui::color::TextBody; // secondary text
inline constexpr ui::Rgba Primary = ui::color::TextPrimary; // primary text
inline constexpr ui::Rgba Line = ui::color::Hairline;     // hairlines and quiet borders
inline constexpr ui::Rgba Border = ui::color::Outline;    // panel and tile borders
inline constexpr ui::Rgba PanelTop = ui::color::Surface;  // panel gradient, top left
inline constexpr ui::Rgba PanelBottom = ui::color::PageBackground; // panel gradient, bottom right
inline constexpr ui::Rgba Ink = ui::color::PageBackground; // dark marks on coloured discs
inline constexpr ui::Rgba Shade = ui::color::Shadow;       // shadows and the figure box
inline constexpr ui::Rgba Tint = ui::color::TextPrimary;   // the faint white of fills and tracks

inline constexpr int DesignWidth = 372; // every panel is laid out this wide
inline constexpr int PanelInset = ui::space::Px16;
inline constexpr qreal PanelRadius = 20;
inline constexpr qreal TileRadius = ui::radius::Card;
inline constexpr qreal RingStroke = 1.4; // rings of letter and check discs

} // namespace kelvra::stage_palette
