#include "features/screens/study_cycle/models/study_cycle_state.h"

namespace kelvra {

int StudyCycleState::engineGroupCount() const
{
    int n = 0;
    for (const auto &g : groups)
        n += g.isActive && !g.isList ? 1 : 0;
    return n;
}

StudyCycleState StudyCycleState::fromJson(const Json &object)
{
    StudyCycleState s;
    if (!object.is_object())
        return s;
    s.fingerprint = readString(object, "fp");
    s.reminderEnabled = readBool(object, "reminder_enabled", true);
    const qint64 hour = readInt(object, "reminder_hour", 19);
    s.reminderHour = hour >= 1 && hour <= 23 ? int(hour) : 19;
    s.reminderMode = readString(object, "reminder_mode", QStringLiteral("before_window"));
    s.activeGroups = int(readInt(object, "active_groups"));
    s.poolMinutesWeek = int(readInt(object, "pool_minutes_week"));
    for (const Json &d : readArray(object, "availability")) {
        if (d.is_object())
            s.availability.append({int(readInt(d, "weekday")), int(readInt(d, "minutes"))});
    }
    if (const Json top = readObject(object, "top_priority"); !top.empty())
        s.topPriorityGroupLabel = readString(top, "group_label");
    if (const auto last = optString(object, "last_activity_at"))
        s.lastActivityAt = QDateTime::fromString(*last, Qt::ISODateWithMs);
    for (const Json &g : readArray(object, "groups")) {
        if (g.is_object() && optString(g, "id")) {
            s.groups.append({readString(g, "id"), readBool(g, "is_active", true),
                             readString(g, "mode") == QLatin1String("lista")});
        }
    }
    return s;
}

} // namespace kelvra
