/*
 * Fades a widget from its old look to its new one by laying a fading picture of it on top and
 * fading the widget itself in.
 */
#include "core/widgets/athlete_card/cross_fade.h"

#include "platform/ui/entrance_effect.h"

namespace kelvra {

ui::FadeOutPicture *CrossFade::fadeOutOver(QWidget *leaving, std::chrono::milliseconds duration)
{
    if (!leaving || !leaving->isVisible() || leaving->size().isEmpty())
        return nullptr;
    return ui::FadeOutPicture::cover(leaving, duration, QEasingCurve::Linear);
}

void CrossFade::fadeIn(QWidget *arriving, std::chrono::milliseconds duration)
{
    if (!arriving)
        return;
    ui::EntranceEffect::play(arriving, {.duration = duration, .curve = QEasingCurve::Linear, .fadeFrom = 0});
}

void CrossFade::across(QWidget *target, std::chrono::milliseconds duration, const std::function<void()> &change)
{
    // The picture must be taken before change() runs; without one, the change shows at once.
    const bool shown = fadeOutOver(target, duration) != nullptr;
    change();
    if (shown)
        fadeIn(target, duration);
}

} // namespace kelvra
