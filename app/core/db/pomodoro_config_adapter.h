#pragma once
// Box record of PomodoroConfig: fields 0 workMinutes, 1 breakMinutes,
// 2 longBreakMinutes, 3 sessionsUntilLongBreak, all integers and all required.

#include "core/db/pomodoro_config.h"
#include "platform/storage/box_adapter.h"

namespace kelvra {

class PomodoroConfigAdapter : public TypedBoxAdapter<PomodoroConfig> {
public:
    static constexpr quint8 kTypeId = 1;
    [[nodiscard]] quint8 typeId() const override { return kTypeId; }

protected:
    [[nodiscard]] PomodoroConfig readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const PomodoroConfig &config) const override;
};

} // namespace kelvra
