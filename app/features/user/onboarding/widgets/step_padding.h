#pragma once
// The inner spacing of every answer page: roomy from a window 820 wide, tight below.

#include <QMargins>

class QWidget;

namespace kelvra {

inline constexpr int kOnboardingWideWindow = 820;

// Whether the window holding context is at least 820 wide.
[[nodiscard]] bool onboardingWindowIsWide(const QWidget *context);
[[nodiscard]] QMargins stepPadding(const QWidget *context);

} // namespace kelvra
