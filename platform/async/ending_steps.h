#pragma once
// Steps for the end of the background work (task_ending.h).

#include <functional>

namespace kelvra {

// Runs step on the calling thread at the end of its next endBackgroundTasks(), once the
// tasks have unwound (the latest registered first): for what must go while the application
// object is still there, such as the thread's network manager, whose HTTP thread leaves the
// aborted requests behind when it is stopped from the application's destructor.
void whenBackgroundTasksEnd(std::function<void()> step);

} // namespace kelvra
