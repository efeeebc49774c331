#pragma once
// The demo account's focus history: when the first Google test account is made, it gets
// about five months of saved sessions (focus and breaks, Pomodoro numbers, tags, notes,
// the sources "app", "web" and "ext") before its creation time and a weekly goal.

namespace kelvra::backend {

class ApiCatalogue;

namespace focus {

void registerFocusDemoSeed(ApiCatalogue &catalogue);

} // namespace focus
} // namespace kelvra::backend
