#pragma once
// Small events for the calendar view tests: a type, a start and an end as local ISO
// texts ("2026-03-05" or "2026-03-05T14:00:00"), and any further fields.

#include "core/models/calendar_event.h"
#include "platform/json/json.h"

namespace kelvra::test {

inline CalendarEvent viewEvent(const char *type, const char *start, const char *end, Json extra = Json::object(),
                               const char *id = "ev-1")
{
    Json row{{"id", id},         {"olympiad_id", "ol-a"}, {"year", 2026},     {"type", type},
             {"title", "Evento"}, {"start_date", start},   {"end_date", end}, {"all_day", true}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row[it.key()] = it.value();
    return CalendarEvent::fromJson(row);
}

inline Json viewOlympiad(const char *id, const char *shortName)
{
    return Json{{"id", id}, {"name", std::string("Olimpíada ") + shortName}, {"short_name", shortName}, {"slug", id}};
}

} // namespace kelvra::test
