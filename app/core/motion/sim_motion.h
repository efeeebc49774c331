#pragma once
// The motion of the shared simulation views: their two easing curves, the exact cubic
// Bézier curves (Qt's OutCubic and OutQuart are polynomials, other curves), and the
// colours their tracks and markers share.

#include <QColor>
#include <QEasingCurve>
#include <chrono>

namespace kelvra::sim_motion {

// Control points (0.215, 0.61) and (0.355, 1.0).
[[nodiscard]] QEasingCurve easeOutCubic();
// Control points (0.165, 0.84) and (0.44, 1.0).
[[nodiscard]] QEasingCurve easeOutQuart();

inline constexpr std::chrono::milliseconds kFill{900};     // rings and bars
inline constexpr std::chrono::milliseconds kAppear{420};   // entrances and reveal steps
inline constexpr std::chrono::milliseconds kCount{1100};   // count-ups without a duration

inline const QColor kTrack{0xFF2E2E2E};
inline const QColor kMarker{0xFFB0B0B0};

} // namespace kelvra::sim_motion
