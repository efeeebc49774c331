#pragma once
// Glyphs of the export pages and actions, as code points of the packed line-icon font.

namespace kelvra::glyph {
inline constexpr char32_t Save = 0xE14D;
inline constexpr char32_t Copy = 0xE09E;
inline constexpr char32_t Share = 0xE156;
inline constexpr char32_t Folder = 0xE247;
inline constexpr char32_t Check = 0xE06C;
inline constexpr char32_t Info = 0xE0F9;
inline constexpr char32_t Close = 0xE1B2;
inline constexpr char32_t ChevronRight = 0xE06F;
inline constexpr char32_t Image = 0xE0F6;
inline constexpr char32_t Spreadsheet = 0xE326;
inline constexpr char32_t TextFile = 0xE0CC;
inline constexpr char32_t Braces = 0xE36A;
} // namespace kelvra::glyph
