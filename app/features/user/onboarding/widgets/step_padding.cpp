/*
 * Chooses between two sets of margins by the width of the window around a widget; a null widget
 * counts as narrow.
 */
#include "features/user/onboarding/widgets/step_padding.h"

#include <QWidget>

namespace kelvra {

bool onboardingWindowIsWide(const QWidget *context)
{
    return context && context->window()->width() >= kOnboardingWideWindow;
}

QMargins stepPadding(const QWidget *context)
{
    return onboardingWindowIsWide(context) ? QMargins(48, 36, 48, 32) : QMargins(20, 20, 20, 28);
}

} // namespace kelvra
