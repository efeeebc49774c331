#pragma once
// The timer's run states and the pomodoro phases. TimerMode, which saved sessions carry,
// lives with the session record (core/db/timer_mode.h).

#include "core/db/timer_mode.h"

namespace kelvra {

// Never stored.
enum class TimerState { idle, running, paused };

// The running-timer snapshot stores the phase by its index: 0, 1, 2.
enum class PomodoroPhase { work, shortBreak, longBreak };

} // namespace kelvra
