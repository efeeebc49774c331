/*
 * Gives names to the icon code points that the settings widgets draw, so that callers choose a
 * role and not a number. The values lie in Unicode's private use area, where a number means
 * something only in the font that defines it, so they must be drawn with the icon font they were
 * taken from. They are inline constants and hold no state.
 */
#pragma once
// The settings screens' icons (lucide), one glyph per role.

namespace kelvra {

namespace config_glyph {
inline constexpr char32_t Mail = 0xE10F;
inline constexpr char32_t LogIn = 0xE10D;
inline constexpr char32_t Shield = 0xE1FF;        // shield-check: the guardian
inline constexpr char32_t ShieldLocked = 0xE10B;  // lock: a setting the guardian keeps
inline constexpr char32_t Bell = 0xE059;
inline constexpr char32_t BellRing = 0xE224;
inline constexpr char32_t BellOff = 0xE05A;
inline constexpr char32_t Timer = 0xE1E0;
inline constexpr char32_t Flame = 0xE0D2;
inline constexpr char32_t Target = 0xE180;
inline constexpr char32_t Sun = 0xE178;
inline constexpr char32_t CalendarCheck = 0xE2B7;
inline constexpr char32_t VolumeOn = 0xE1AB;
inline constexpr char32_t VolumeOff = 0xE1AC;
inline constexpr char32_t CircleCheck = 0xE226;
inline constexpr char32_t Zap = 0xE1B4;
inline constexpr char32_t Trophy = 0xE373;
inline constexpr char32_t Hourglass = 0xE296;
inline constexpr char32_t Eye = 0xE0BA;
inline constexpr char32_t Headphones = 0xE0F1;
inline constexpr char32_t Help = 0xE082;
inline constexpr char32_t Info = 0xE0F9;
inline constexpr char32_t FileText = 0xE0CC;
// A separate glyph from Shield, so the two names cannot stand in for each other.
inline constexpr char32_t Privacy = 0xE158;       // shield
inline constexpr char32_t Code = 0xE093;
inline constexpr char32_t LogOut = 0xE10E;
inline constexpr char32_t Trash = 0xE18E;
inline constexpr char32_t Send = 0xE152;
// Leads the tile with the current username.
inline constexpr char32_t User = 0xE19F;
inline constexpr char32_t GraduationCap = 0xE234;
inline constexpr char32_t ChevronRight = 0xE06F;
inline constexpr char32_t Check = 0xE06C;
inline constexpr char32_t Minus = 0xE11C;
// Drawn by ConfigCooldownBadge in front of the days left.
inline constexpr char32_t Clock = 0xE087;
inline constexpr char32_t Sparkles = 0xE412;
inline constexpr char32_t Users = 0xE1A4;
inline constexpr char32_t History = 0xE1F5;
// ui::color has a Warning too, which is a colour; keep the namespace in front of both.
inline constexpr char32_t Warning = 0xE193;
inline constexpr char32_t CircleX = 0xE084;
inline constexpr char32_t MapPin = 0xE111;
inline constexpr char32_t Award = 0xE04F;
inline constexpr char32_t BarChart = 0xE068;
inline constexpr char32_t Calendar = 0xE063;
inline constexpr char32_t Refresh = 0xE145;       // refresh-cw
// Leads the tile that goes back to the previous username.
inline constexpr char32_t Undo = 0xE148;          // rotate-ccw
inline constexpr char32_t Medal = 0xE36F;
inline constexpr char32_t Brain = 0xE3C6;
} // namespace config_glyph

} // namespace kelvra
