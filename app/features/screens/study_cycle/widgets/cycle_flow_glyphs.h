#pragma once
// Line-icon glyphs of the block and round sheets (code points of the packed icon font).

namespace kelvra::cycleflow::glyph {

// The intents of a block.
inline constexpr char32_t Theory = 0xE05F;         // book-open
inline constexpr char32_t Questions = 0xE07C;      // circle-check-big
inline constexpr char32_t Review = 0xE146;         // repeat
inline constexpr char32_t Correction = 0xE4F0;     // pencil-line
inline constexpr char32_t Summary = 0xE596;        // notebook-pen
inline constexpr char32_t MockExam = 0xE086;       // clipboard-list

inline constexpr char32_t Check = 0xE06C;
inline constexpr char32_t ChevronRight = 0xE06F;
inline constexpr char32_t Info = 0xE0F9;
inline constexpr char32_t CalendarDays = 0xE2B9;
inline constexpr char32_t ClockPlus = 0xE667;      // more time
inline constexpr char32_t PencilLine = 0xE4F0;     // a manual registration
inline constexpr char32_t Flag = 0xE0D1;           // a finished pass
inline constexpr char32_t Hourglass = 0xE296;      // a slow block
inline constexpr char32_t Zap = 0xE1B4;            // a fast block
inline constexpr char32_t HandMetal = 0xE22C;      // welcome back
inline constexpr char32_t Play = 0xE13C;
inline constexpr char32_t Minimize = 0xE11B;
inline constexpr char32_t RotateCcw = 0xE148;
inline constexpr char32_t SkipForward = 0xE160;
inline constexpr char32_t Scissors = 0xE14E;
inline constexpr char32_t BadgeCheck = 0xE241;
inline constexpr char32_t CircleSlash = 0xE402;

} // namespace kelvra::cycleflow::glyph
