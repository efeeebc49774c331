#pragma once
// The application's messages (AppMessage) show one at a time, each for seconds of wall
// clock, so a test that reads several in a row would wait out each one's time on screen.
// It takes the one on screen away at once instead, and the next shows as soon as it comes.

#include "platform/ui/toast_presenter.h"

#include <QWidget>

namespace kelvra::test {

inline void takeMessagesOffScreen(QWidget *window)
{
    if (ui::ToastPresenter *presenter = ui::ToastPresenter::of(window))
        presenter->dismissAll(ui::Animated::No);
}

} // namespace kelvra::test
