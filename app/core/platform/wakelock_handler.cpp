/*
 * Forwards both calls to the current KeepAwake object and keeps no state of its own.
 */
#include "core/platform/wakelock_handler.h"

#include "platform/system/keep_awake.h"

namespace kelvra {

void WakelockHandler::enable()
{
    system::KeepAwake::current().setEnabled(true);
}

void WakelockHandler::disable()
{
    system::KeepAwake::current().setEnabled(false);
}

} // namespace kelvra
