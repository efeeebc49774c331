#include "core/motion/app_motion.h"

#include "platform/router/page_transition.h"
#include "platform/ui/motion.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace kelvra {

namespace {
bool g_reduced = false;

bool systemAsksForReducedMotion()
{
#ifdef Q_OS_WIN
    BOOL animations = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animations, 0))
        return !animations;
#endif
    // Other desktops do not tell Qt applications; they count as "does not say".
    return false;
}
} // namespace

bool AppMotion::isReduced()
{
    return g_reduced;
}

std::chrono::milliseconds AppMotion::duration(std::chrono::milliseconds d)
{
    return g_reduced ? std::chrono::milliseconds(0) : d;
}

void AppMotion::readSystemSetting()
{
    setReduced(systemAsksForReducedMotion());
}

void AppMotion::setReduced(bool reduced)
{
    g_reduced = reduced;
    // The kit's animations and the page transitions follow the same switch.
    ui::Motion::setReduced(reduced);
    PageTransition::setReducedMotion(reduced);
}

} // namespace kelvra
