/*
 * Off Windows, hands out one shared setup whose steps do nothing.
 */
#include "host/process_setup.h"

namespace kelvra::host {

#ifndef Q_OS_WIN
ProcessSetup &processSetup()
{
    static ProcessSetup inert;
    return inert;
}
#endif

} // namespace kelvra::host
