#pragma once
// The discursive answer panel's fixed look: it keeps these dark colours in both bank
// themes, and its sizes do not follow the bank's font scale.

#include <QColor>

namespace kelvra::discursive {

inline constexpr QRgb Surface = 0xFF1E1E1E;
inline constexpr QRgb SurfaceRaised = 0xFF262626;
inline constexpr QRgb Border = 0xFF3D3D3D;
inline constexpr QRgb Text = 0xFFFFFFFF;
inline constexpr QRgb TextBody = 0xFFB0B0B0;
inline constexpr QRgb TextMuted = 0xFF808080;
inline constexpr QRgb AnalysisText = 0xFFD0D0D0;
inline constexpr QRgb Purple = 0xFF8B45A3;
inline constexpr QRgb LightPurple = 0xFFB57BD6;
inline constexpr QRgb Green = 0xFF4CAF50;
inline constexpr QRgb Orange = 0xFFFFA726;
inline constexpr QRgb Red = 0xFFEF5350;
inline constexpr QRgb Gold = 0xFFECC855;

inline constexpr qreal TintFill = 0.12;
inline constexpr qreal TintBorder = 0.45;

namespace glyph {
inline constexpr char32_t Answer = 0xE130;   // pen-line
inline constexpr char32_t Remove = 0xE1B2;   // x
inline constexpr char32_t Attach = 0xE1F7;   // image-plus
inline constexpr char32_t Send = 0xE152;     // send
inline constexpr char32_t Xp = 0xE1B4;       // zap
inline constexpr char32_t Ai = 0xE412;       // sparkles
inline constexpr char32_t Chevron = 0xE06D;  // chevron-down
inline constexpr char32_t Strong = 0xE18A;   // thumbs-up
inline constexpr char32_t Improve = 0xE193;  // triangle-alert
inline constexpr char32_t Comment = 0xE117;  // message-square
inline constexpr char32_t Alert = 0xE077;    // circle-alert
inline constexpr char32_t Retry = 0xE148;    // rotate-ccw
} // namespace glyph

} // namespace kelvra::discursive
