#pragma once
// The line icons of the cycle dashboard (code points of the Lucide face).

namespace kelvra::cycledashglyph {

inline constexpr char32_t Feature = 0xE2A3;       // chart-column
inline constexpr char32_t Clock = 0xE087;         // clock
inline constexpr char32_t Target = 0xE180;        // target
inline constexpr char32_t ListChecks = 0xE1D0;    // list-checks
inline constexpr char32_t CalendarCheck = 0xE2B7; // calendar-check
inline constexpr char32_t CalendarDays = 0xE2B9;  // calendar-days
inline constexpr char32_t Trophy = 0xE373;        // trophy
inline constexpr char32_t Skip = 0xE1B2;          // x
inline constexpr char32_t Flame = 0xE0D2;         // flame
inline constexpr char32_t Layers = 0xE529;        // layers
inline constexpr char32_t BookOpen = 0xE05F;      // book-open
inline constexpr char32_t BookOpenText = 0xE54A;  // book-open-text
inline constexpr char32_t Columns = 0xE2A3;       // chart-column
inline constexpr char32_t Hourglass = 0xE296;     // hourglass
inline constexpr char32_t Sparkles = 0xE412;      // sparkles
inline constexpr char32_t Refresh = 0xE145;       // refresh-cw
inline constexpr char32_t Download = 0xE0B2;      // download
inline constexpr char32_t Groups = 0xE106;        // list
inline constexpr char32_t Party = 0xE343;         // party-popper

} // namespace kelvra::cycledashglyph
