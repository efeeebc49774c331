#pragma once
// Placement of a short-lived helper thread whose result its maker soon waits for (the
// faces registered while start-up goes on).
//
// Linux often queues a new thread on the processor of the thread that made it. The two
// then take turns on it until the scheduler moves one of them away, some milliseconds
// later: the helper starts late, and the maker's wait for its result grows by as much.

#include <thread>

namespace kelvra {

// Keeps `thread` off the processor the calling thread runs on, among the processors the
// process may use. Nothing changes where the process has only one, or where the system
// does not tell (outside Linux).
void keepOffCallersProcessor(std::thread &thread);

} // namespace kelvra
