#pragma once
// More line-icon glyphs of the cycle cards (code points of the packed icon font), beside
// those of the home kit (home/cycle_home_glyphs.h).

#include "features/screens/study_cycle/widgets/home/cycle_home_glyphs.h"

namespace kelvra::cyclehome::glyph {

inline constexpr char32_t ArrowUpRight = 0xE04D;   // a block's tool opens elsewhere
inline constexpr char32_t ChevronRight = 0xE06F;
inline constexpr char32_t TriangleAlert = 0xE193;  // a passed exam date
inline constexpr char32_t Calendar = 0xE063;
inline constexpr char32_t CalendarCheck = 0xE2B7;  // an exam today
inline constexpr char32_t CalendarClock = 0xE304;  // an exam tomorrow, the countdown
inline constexpr char32_t CalendarX = 0xE2BE;      // going on without a date
inline constexpr char32_t Archive = 0xE041;        // archived groups, the archive choice
inline constexpr char32_t ArchiveRestore = 0xE2CD;
inline constexpr char32_t Trash = 0xE18E;
inline constexpr char32_t RotateCcw = 0xE148;      // the same exam again
inline constexpr char32_t Sparkles = 0xE412;       // the AI
inline constexpr char32_t Close = 0xE1B2;
inline constexpr char32_t MessageCircle = 0xE116;
inline constexpr char32_t ListChecks = 0xE1D0;     // a list group, the list section
inline constexpr char32_t RefreshCw = 0xE145;
inline constexpr char32_t Plus = 0xE13D;
inline constexpr char32_t GraduationCap = 0xE234;  // the next exam phase
inline constexpr char32_t Lightbulb = 0xE1C2;      // the first-use tip
inline constexpr char32_t CircleHelp = 0xE082;     // check-ins
inline constexpr char32_t TrendingDown = 0xE190;   // pace below the plan
inline constexpr char32_t BadgeCheck = 0xE241;     // syllabus nearly mastered
inline constexpr char32_t Flag = 0xE0D1;           // the next stage
inline constexpr char32_t Orbit = 0xE3E7;          // the cycle itself
inline constexpr char32_t Loader = 0xE109;         // the round being built
inline constexpr char32_t Compass = 0xE09B;

} // namespace kelvra::cyclehome::glyph
