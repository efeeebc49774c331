#pragma once
// The interface thread's caches of what pages drew (rendered icons, blurred shadows,
// decoded figures) let go of it when asked: each registers once, from its first use on that
// thread, how to empty itself, and relieve() (on the same thread: a page was left and the
// process is quiet) empties them all. What is drawn again is made again.

#include <functional>

namespace kelvra::memory_relief {

// From the interface thread only; relieve() runs reliefs in the order they came. The id
// returned takes it back (an owner that goes before the end of the run).
int add(std::function<void()> relief);
void remove(int id);
void relieve();
[[nodiscard]] int registered();

} // namespace kelvra::memory_relief
