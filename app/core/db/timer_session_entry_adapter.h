#pragma once
// Box record of TimerSessionEntry: the eleven fields 0 to 10 in the record's order;
// 0 to 5 required, the mode by its member name, times as local ISO-8601 texts, the topic
// link as its JSON map. A record of an older build without field 6 reads with no tags.

#include "core/db/timer_session_entry.h"
#include "platform/storage/box_adapter.h"

namespace kelvra {

class TimerSessionEntryAdapter : public TypedBoxAdapter<TimerSessionEntry> {
public:
    static constexpr quint8 kTypeId = 0;
    [[nodiscard]] quint8 typeId() const override { return kTypeId; }

protected:
    [[nodiscard]] TimerSessionEntry readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const TimerSessionEntry &entry) const override;
};

} // namespace kelvra
