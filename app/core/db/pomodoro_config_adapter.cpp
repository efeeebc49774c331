/*
 * Stores the four pomodoro numbers as integer fields 0 to 3 and reads them back.
 */
#include "core/db/pomodoro_config_adapter.h"

#include "core/db/record_fields.h"
#include "platform/storage/box_codec.h"
#include "platform/storage/box_fields.h"

namespace kelvra {

PomodoroConfig PomodoroConfigAdapter::readRecord(BoxReader &reader) const
{
    const BoxFields f = BoxFields::read(reader);
    // The braces fill PomodoroConfig in its declaration order, so reordering its members would
    // silently swap the values of stored records.
    return {requireInt32(f, 0), requireInt32(f, 1), requireInt32(f, 2), requireInt32(f, 3)};
}

void PomodoroConfigAdapter::writeRecord(BoxWriter &writer, const PomodoroConfig &c) const
{
    writeBoxFields(writer, {{0, c.workMinutes}, {1, c.breakMinutes}, {2, c.longBreakMinutes}, {3, c.sessionsUntilLongBreak}});
}

} // namespace kelvra
