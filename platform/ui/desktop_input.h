#pragma once
// What the kit sets up once for the whole application: its style (the themed scroll bar),
// the wheel guard and the keyboard focus ring. Start-up and the render tools call it.

namespace kelvra::ui {

void installDesktopInput();

} // namespace kelvra::ui
