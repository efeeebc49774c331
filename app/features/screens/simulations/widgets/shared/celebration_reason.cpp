/*
 * Turns a celebration reason into fixed text through a switch over its three values.
 */
#include "features/screens/simulations/widgets/shared/celebration_reason.h"

namespace kelvra {

QString celebrationReasonDebugText(CelebrationReason reason)
{
    switch (reason) {
    case CelebrationReason::highScore:
        return QStringLiteral("CelebrationReason.highScore");
    case CelebrationReason::improved:
        return QStringLiteral("CelebrationReason.improved");
    case CelebrationReason::firstEver:
        return QStringLiteral("CelebrationReason.firstEver");
    }
    // Reached only by a value outside the enumerators, which gives a null string.
    return {};
}

} // namespace kelvra
