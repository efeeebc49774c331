/*
 * Builds the router's page transition once, as a function-local static, and hands the same shared
 * object to each caller.
 */
#include "core/router/default_transition.h"

namespace kelvra {

PageTransitionPtr defaultTransition()
{
    static const PageTransitionPtr transition = std::make_shared<SlideTransition>(
        QPointF(0, kPageRise), true, std::chrono::milliseconds(kPageForwardMs),
        std::chrono::milliseconds(kPageReverseMs), QEasingCurve::OutCubic);
    return transition;
}

} // namespace kelvra
