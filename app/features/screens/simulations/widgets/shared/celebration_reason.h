#pragma once
// Why a result is celebrated. The results screen passes highScore from 80 percent.

#include <QString>

namespace kelvra {

enum class CelebrationReason { highScore, improved, firstEver };

// "CelebrationReason.highScore", for logs.
[[nodiscard]] QString celebrationReasonDebugText(CelebrationReason reason);

} // namespace kelvra
