/*
 * Takes the caller's current processor out of the caller's own affinity mask and gives the new
 * thread what is left.
 */
#include "platform/async/helper_thread.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <pthread.h>
#include <sched.h>
#endif

namespace kelvra {

void keepOffCallersProcessor(std::thread &thread)
{
#if defined(Q_OS_LINUX)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    // With a single processor, clearing it would leave an empty mask.
    if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(here, &allowed)
        || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(here, &allowed);
    (void)pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
#else
    Q_UNUSED(thread);
#endif
}

} // namespace kelvra
