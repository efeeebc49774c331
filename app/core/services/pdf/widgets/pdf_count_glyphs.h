#pragma once
// Icons of the PDF count chooser, as code points of the packed line-icon font.

namespace kelvra::pdf_glyph {
inline constexpr char32_t Document = 0xE0CC;      // file-text
inline constexpr char32_t AllQuestions = 0xE0CF;  // files
inline constexpr char32_t Generate = 0xE318;      // file-down
inline constexpr char32_t Chevron = 0xE06F;       // chevron-right
} // namespace kelvra::pdf_glyph
