#pragma once
// One row of the anchored actions popup, and the icons every question menu uses.

#include <QColor>
#include <QString>
#include <functional>
#include <optional>

namespace kelvra {

struct QuestionMenuEntry {
    char32_t icon = 0;
    QString label;
    std::optional<QColor> color;  // none: the palette's secondary text
    std::function<void()> action;
    bool dividerAbove = false;
};

inline constexpr QRgb kMenuPurple = 0xFF8B45A3;
inline constexpr QRgb kMenuRed = 0xFFEF5350;

namespace menu_glyph {
inline constexpr char32_t Copy = 0xE09E;      // copy
inline constexpr char32_t Link = 0xE102;      // link
inline constexpr char32_t About = 0xE0F9;     // info
inline constexpr char32_t Report = 0xE0D1;    // flag
inline constexpr char32_t Stats = 0xE2A3;     // chart-column
inline constexpr char32_t Ai = 0xE412;        // sparkles
inline constexpr char32_t More = 0xE0B7;      // ellipsis-vertical
inline constexpr char32_t Question = 0xE082;  // circle-help
} // namespace menu_glyph

} // namespace kelvra
