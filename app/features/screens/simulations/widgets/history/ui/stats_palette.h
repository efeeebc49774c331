#pragma once
// The colours, glyphs and two small functions of the statistics kit that every history
// view shares: the panel surface and its borders, the tone roles, the accuracy bands
// (80 / 60 / 40) and the difficulty bands (up to 3 / up to 6 / above).

#include "platform/ui/tokens.h"

#include <QString>

namespace kelvra::stats {

inline constexpr ui::Rgba Surface{0xFF221D27};
inline constexpr ui::Rgba BorderQuiet{0xFF362E3D};
inline constexpr ui::Rgba BorderLit = ui::color::Outline;
inline constexpr ui::Rgba Purple = ui::color::Accent;
inline constexpr ui::Rgba TextSecondary = ui::color::TextMuted;
inline constexpr ui::Rgba TextTertiary = ui::color::TextBody;
inline constexpr ui::Rgba Good = ui::color::Success;
inline constexpr ui::Rgba Bad = ui::color::Danger;
inline constexpr ui::Rgba Attention = ui::color::Warning;
inline constexpr ui::Rgba Neutral = ui::color::Info;
inline constexpr ui::Rgba Gold = ui::color::Gold;
inline constexpr ui::Rgba Grey = ui::color::TextMuted;
inline constexpr ui::Rgba Zero = ui::color::TextBody;
inline constexpr ui::Rgba EasyGreen{0xFF5FD39A};
inline constexpr ui::Rgba HardViolet{0xFFD66BFF};
inline constexpr ui::Rgba Track = ui::color::Hairline;

// Glyphs of the icon font (lucide) the kit names.
namespace glyph {
inline constexpr char32_t Rise = 0xE04D;       // arrow-up-right
inline constexpr char32_t Fall = 0xE045;       // arrow-down-right
inline constexpr char32_t Flat = 0xE11C;       // minus
inline constexpr char32_t Target = 0xE180;
inline constexpr char32_t Evolution = 0xE191;  // trending-up
inline constexpr char32_t Info = 0xE0F9;
inline constexpr char32_t Note = 0xE077;       // alert-circle
inline constexpr char32_t Help = 0xE082;       // circle-help
inline constexpr char32_t Dashboard = 0xE068;  // bar-chart-2
inline constexpr char32_t Error = 0xE1AF;
inline constexpr char32_t Refresh = 0xE144;
inline constexpr char32_t Content = 0xE3C6;    // brain
inline constexpr char32_t Rivals = 0xE2B4;     // swords
inline constexpr char32_t Me = 0xE19F;         // user
inline constexpr char32_t Room = 0xE1A4;       // users
inline constexpr char32_t Bolt = 0xE1B4;       // zap
inline constexpr char32_t LineChart = 0xE2A5;  // chart-line
inline constexpr char32_t Check = 0xE06C;
inline constexpr char32_t Cross = 0xE1B2;      // x
inline constexpr char32_t Dash = 0xE11C;       // minus
} // namespace glyph

// The colour at strength (clamped to 0 … 1) laid over the panel surface, opaque.
[[nodiscard]] QColor statsTint(const QColor &color, double strength);
// One decimal, halves away from zero, with a decimal comma: 4.5 → "4,5", 6.25 → "6,3".
[[nodiscard]] QString statsDecimal(double x);
// The nearest integer, halves away from zero.
[[nodiscard]] long long roundHalfAway(double x);

// Accuracy band of a percent: green from 80, gold from 60, orange from 40, else red.
[[nodiscard]] QColor accuracyColor(double pct);

enum class DifficultyBand { easy, medium, hard };
// Up to 3 easy, up to 6 medium, above hard.
[[nodiscard]] DifficultyBand difficultyBand(double difficulty);
[[nodiscard]] QString difficultyWord(DifficultyBand band);   // "Fácil", "Média", "Difícil"
[[nodiscard]] QColor difficultyColor(DifficultyBand band);

} // namespace kelvra::stats
