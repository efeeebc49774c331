/*
 * Converts an ActivityItem to and from the numbered fields of its box record, and refuses a record
 * whose colour does not fit in 32 bits.
 */
#include "core/db/activity_item_hive_adapter.h"

#include "platform/storage/box_codec.h"
#include "platform/storage/box_errors.h"
#include "platform/storage/box_fields.h"

namespace kelvra {

ActivityItem ActivityItemHiveAdapter::readRecord(BoxReader &reader) const
{
    const BoxFields f = BoxFields::read(reader);
    ActivityItem item;
    item.key = f.requireString(0);
    item.label = f.requireString(1);
    item.iconName = f.requireString(2);
    const qint64 color = f.requireInt(3);
    // The check runs on the 64-bit value because the cast to QRgb would drop the higher bits:
    // 0x100000000 would turn into colour 0.
    if (color < 0 || color > 0xFFFFFFFFll)
        throw BoxTypeError("field 3 is not a 32-bit colour");
    item.color = QRgb(color);
    item.isBuiltin = f.optionalBool(4, false);
    return item;
}

void ActivityItemHiveAdapter::writeRecord(BoxWriter &writer, const ActivityItem &item) const
{
    writeBoxFields(writer, {{0, item.key}, {1, item.label}, {2, item.iconName}, {3, qint64(item.color)}, {4, item.isBuiltin}});
}

} // namespace kelvra
