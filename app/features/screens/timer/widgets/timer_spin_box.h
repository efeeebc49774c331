#pragma once
// The number field of the timer's sheets (Pomodoro lengths, the weekly goal): the dark
// field of the forms with its own step buttons, a gold chevron in a rounded cell at the
// right, in place of the platform's grey arrows.

#include <QString>

class QSpinBox;

namespace kelvra {

[[nodiscard]] QSpinBox *timerSpinBox(int min, int max, int value, const QString &suffix, const QString &accessibleName);

} // namespace kelvra
