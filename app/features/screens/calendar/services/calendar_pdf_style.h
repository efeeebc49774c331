#pragma once
// The calendar PDF's palette, page format and colour rules: every section of the
// document draws with these. Lengths are points.

#include "core/services/pdf/widgets/questions_pdf_style.h"

#include <QColor>
#include <QMarginsF>
#include <QRgb>
#include <QString>

namespace kelvra::calendar_pdf {

using questions_pdf::TextLook;
using questions_pdf::Weight;

inline constexpr QRgb kInk = 0xFF3D1E4D;        // logo tint, titles, day labels, chips, QR
inline constexpr QRgb kBody = 0xFF1E1B26;       // event titles, disclaimer text
inline constexpr QRgb kSlate = 0xFF64748B;      // secondary texts
inline constexpr QRgb kPurple = 0xFF8B45A3;     // accents
inline constexpr QRgb kGold = 0xFFECC855;       // rules and bars
inline constexpr QRgb kLine = 0xFFCBD5E1;       // borders, row dividers, footer rule
inline constexpr QRgb kMist = 0xFF94A3B8;       // counts beside titles, chip heading
inline constexpr QRgb kPast = 0xFF9CA3AF;       // every text of a past row
inline constexpr QRgb kPastFill = 0xFFF8F8F8;   // type pill of a past row
inline constexpr QRgb kNoticeFill = 0xFFF5F0FF; // disclaimer box

// A4 portrait with 44 left and right, 36 top and 52 bottom.
[[nodiscard]] QMarginsF calendarPageMargins();

// Each channel 86 % of the way to white; opaque.
[[nodiscard]] QRgb tint(quint32 argb);
// Each channel times 0.62; opaque.
[[nodiscard]] QRgb deepen(quint32 argb);
// "1 prova", "3 provas".
[[nodiscard]] QString plural(int n, const QString &singular, const QString &pluralText);

} // namespace kelvra::calendar_pdf
