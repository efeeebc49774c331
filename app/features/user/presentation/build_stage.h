#pragma once
// Turns a slide's stage into its view: the stage and, for the stages that play while
// their slide is current, how to tell it so.

#include "features/user/presentation/presentation_slide.h"

#include <QWidget>
#include <functional>

namespace kelvra {

struct BuiltStage {
    QWidget *view;
    std::function<void(bool)> setActive; // empty for the stages that take no flag
};

[[nodiscard]] BuiltStage buildStage(SlideStage stage, bool active);

} // namespace kelvra
