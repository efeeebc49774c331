/*
 * Turns text fields of dashboard records into a typed intent and colours by passing each to a
 * shared parser, which also settles unreadable texts.
 */
#include "features/screens/study_cycle/dashboard/models/dash_record_views.h"

#include "core/models/parse_hex_color.h"

namespace kelvra {

BlockIntent dashIntentOf(const DashIntent &intent)
{
    return blockIntentParse(intent.intent);
}

QColor dashGroupColor(const DashGroup &group)
{
    return parseHexColor(group.colorHex).color();
}

QColor dashPaceColor(const DashPace &pace)
{
    return parseHexColor(pace.colorHex).color();
}

} // namespace kelvra
