#pragma once
// The line-icon glyphs of the cycle home's cards (code points of the packed icon font).

namespace kelvra::cyclehome::glyph {

inline constexpr char32_t BookOpen = 0xE05F;      // theory, the now card's fixed label
inline constexpr char32_t PenLine = 0xE130;       // questions
inline constexpr char32_t Repeat = 0xE146;        // review intent and the review pill
inline constexpr char32_t Eraser = 0xE28F;        // correcting errors
inline constexpr char32_t NotebookPen = 0xE596;   // summary
inline constexpr char32_t ClipboardCheck = 0xE219; // mock exam
inline constexpr char32_t Clock = 0xE087;
inline constexpr char32_t Pin = 0xE259;           // a fixed commitment
inline constexpr char32_t Play = 0xE13C;
inline constexpr char32_t Check = 0xE06C;
inline constexpr char32_t CircleCheck = 0xE226;
inline constexpr char32_t MoreVertical = 0xE0B7;
inline constexpr char32_t Zap = 0xE1B4;           // "now"
inline constexpr char32_t ArrowRight = 0xE049;    // "next"
inline constexpr char32_t FastForward = 0xE0BD;   // "ahead"
inline constexpr char32_t StickyNote = 0xE303;
inline constexpr char32_t SkipForward = 0xE160;
inline constexpr char32_t Hourglass = 0xE296;
inline constexpr char32_t Pencil = 0xE1F9;
inline constexpr char32_t Trophy = 0xE373;
inline constexpr char32_t Sun = 0xE178;           // today
inline constexpr char32_t Timer = 0xE1E0;         // a block done with the timer, the minutes pill
inline constexpr char32_t Layers = 0xE529;        // overflow blocks
inline constexpr char32_t ChevronDown = 0xE06D;
inline constexpr char32_t Target = 0xE180;        // the round
inline constexpr char32_t PieChart = 0xE06B;

} // namespace kelvra::cyclehome::glyph
