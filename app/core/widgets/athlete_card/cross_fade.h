#pragma once
// A cross-fade between two looks of a part of the card: a picture of what was shown fades
// out where it stood (ui::FadeOutPicture, linear) while the new content fades in. At rest
// nothing of it is left.

#include "platform/ui/fade_out_picture.h"

#include <QWidget>
#include <chrono>
#include <functional>

namespace kelvra {

class CrossFade {
public:
    // A picture of leaving, fading out over its place in its parent. Call it before the
    // content changes (or the widget goes); nothing when leaving is not on screen.
    static ui::FadeOutPicture *fadeOutOver(QWidget *leaving, std::chrono::milliseconds duration);
    // arriving fades in from transparent.
    static void fadeIn(QWidget *arriving, std::chrono::milliseconds duration);
    // Both: the same widget shows new content.
    static void across(QWidget *target, std::chrono::milliseconds duration, const std::function<void()> &change);
};

} // namespace kelvra
