#pragma once
// Box record of ActivityItem: 0 key, 1 label, 2 iconName (texts), 3 color (32-bit ARGB
// integer), 4 isBuiltin (absent: false).

#include "core/db/activity_item.h"
#include "platform/storage/box_adapter.h"

namespace kelvra {

class ActivityItemHiveAdapter : public TypedBoxAdapter<ActivityItem> {
public:
    static constexpr quint8 kTypeId = 2;
    [[nodiscard]] quint8 typeId() const override { return kTypeId; }

protected:
    [[nodiscard]] ActivityItem readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const ActivityItem &item) const override;
};

} // namespace kelvra
