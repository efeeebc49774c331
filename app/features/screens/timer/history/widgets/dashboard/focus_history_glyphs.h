#pragma once
// The line icons of the focus history (code points of the Lucide face).

namespace kelvra::focusglyph {

inline constexpr char32_t Clock = 0xE087;         // clock
inline constexpr char32_t Timer = 0xE1E0;         // timer
inline constexpr char32_t Trash = 0xE18E;         // trash-2
inline constexpr char32_t Calendar = 0xE063;      // calendar
inline constexpr char32_t CalendarCheck = 0xE2B7; // calendar-check
inline constexpr char32_t CalendarDays = 0xE2B9;  // calendar-days
inline constexpr char32_t Flame = 0xE0D2;         // flame
inline constexpr char32_t Trophy = 0xE373;        // trophy
inline constexpr char32_t Gauge = 0xE1BF;         // gauge
inline constexpr char32_t Columns = 0xE2A3;       // chart-column
inline constexpr char32_t Line = 0xE2A5;          // chart-line
inline constexpr char32_t FileText = 0xE0CC;      // file-text
inline constexpr char32_t Pencil = 0xE1F9;        // pencil
inline constexpr char32_t Edit = 0xE172;          // square-pen
inline constexpr char32_t Refresh = 0xE145;       // refresh-cw
inline constexpr char32_t Download = 0xE0B2;      // download
inline constexpr char32_t Check = 0xE06C;         // check
inline constexpr char32_t ChevronDown = 0xE06D;   // chevron-down
inline constexpr char32_t ArrowRight = 0xE049;    // arrow-right
inline constexpr char32_t Target = 0xE180;        // target
inline constexpr char32_t Layers = 0xE529;        // layers
inline constexpr char32_t Sparkles = 0xE412;      // sparkles
inline constexpr char32_t Tag = 0xE17F;           // tag
inline constexpr char32_t Hash = 0xE0EF;          // hash
inline constexpr char32_t Globe = 0xE0E8;         // globe
inline constexpr char32_t Puzzle = 0xE29C;        // puzzle
inline constexpr char32_t Phone = 0xE163;         // smartphone
inline constexpr char32_t Coffee = 0xE096;        // coffee
inline constexpr char32_t Hourglass = 0xE296;     // hourglass
inline constexpr char32_t List = 0xE106;          // list
inline constexpr char32_t History = 0xE1F5;       // history
inline constexpr char32_t Funnel = 0xE0DC;        // funnel
inline constexpr char32_t Alert = 0xE077;         // circle-alert

} // namespace kelvra::focusglyph
