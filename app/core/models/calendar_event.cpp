/*
 * Reads calendar events from JSON and writes them back, keeping their date-times on the Brasília
 * clock. Small field readers treat an absent key and a null alike and raise
 * CalendarEventParseError for a wrong type, while the date readers return none for a value they
 * can do without, so that the event reader can choose the fallback. The event reader takes the
 * clock once, settles the start before the end that may copy it, and derives the day and
 * millisecond values last.
 */
#include "core/models/calendar_event.h"

#include "core/utils/study_day.h"
#include "platform/async/clock.h"

#include <array>

namespace kelvra {

namespace {

// Being noreturn, it lets callers check a pointer, call this on failure and dereference the
// pointer right after.
[[noreturn]] void eventFieldFail(const char *key, const char *what)
{
    throw CalendarEventParseError(std::string("calendar event: \"") + key + "\" " + what);
}

// The result points into the given object, so it must not outlive that object. Null stands for
// both an absent key and a JSON null.
const Json *eventValue(const Json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString eventRequiredText(const Json &object, const char *key)
{
    const Json *v = eventValue(object, key);
    if (!v || !v->is_string())
        eventFieldFail(key, "must be text");
    return v->get<QString>();
}

std::optional<QString> eventOptionalText(const Json &object, const char *key)
{
    const Json *v = eventValue(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        eventFieldFail(key, "must be text or null");
    return v->get<QString>();
}

bool eventFlag(const Json &object, const char *key, bool fallback)
{
    const Json *v = eventValue(object, key);
    if (!v)
        return fallback;
    if (!v->is_boolean())
        eventFieldFail(key, "must be a flag");
    return v->get<bool>();
}

std::optional<int> eventOptionalInt(const Json &object, const char *key)
{
    const Json *v = eventValue(object, key);
    if (!v)
        return std::nullopt;
    if (!v->is_number_integer())
        eventFieldFail(key, "must be an integer");
    return int(v->get<qint64>());
}

// The first ten characters as year-month-day at Brasília midnight; whatever follows (a
// time, a zone) plays no part. None when the value is no such text.
std::optional<QDateTime> eventDateOnly(const Json *v)
{
    if (!v || !v->is_string())
        return std::nullopt;
    const QString text = v->get<QString>();
    if (text.size() < 10)
        return std::nullopt;
    // For "2026-03-10T08:00" the ten characters are "2026-03-10", which split into 2026, 03 and
    // 10. A shorter form such as "2026-3-10T08:00" leaves "10T" as the last part, and that fails
    // the number check below.
    const QStringList parts = text.left(10).split(QLatin1Char('-'));
    if (parts.size() != 3)
        return std::nullopt;
    std::array<int, 3> n{};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        n[std::size_t(i)] = parts[i].toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
    }
    // Three numbers need not form a date: 2026-02-30 gives none, and the caller falls back instead
    // of failing.
    const QDate date(n[0], n[1], n[2]);
    if (!date.isValid())
        return std::nullopt;
    return StudyDay::startOf(date);
}

// ISO-8601 with its zone honoured (text without one is a Brasília wall-clock reading, the
// form toJson writes), on the Brasília clock. None for a value that is no text or empty
// text; a text that is no date-time fails.
std::optional<QDateTime> eventTimestamp(const Json *v, const char *key)
{
    if (!v || !v->is_string())
        return std::nullopt;
    QString text = v->get<QString>();
    if (text.isEmpty())
        return std::nullopt;
    // The size check keeps at(10) within the text. "2026-03-10 14:30:00" becomes
    // "2026-03-10T14:30:00" before the ISO parse.
    if (text.size() > 10 && text.at(10) == QLatin1Char(' '))
        text[10] = QLatin1Char('T'); // the database's own form
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        eventFieldFail(key, "is not a date-time");
    // Qt marks text without a zone as local time, meaning the machine's zone. Its date and time
    // fields are therefore taken again as Brasília readings, or the instant would shift with the
    // computer's settings. Text with a zone already names an instant and is just moved to the
    // Brasília clock: 12:00Z reads 09:00.
    if (parsed.timeSpec() == Qt::LocalTime)
        return StudyDay::wallTime(parsed.date(), parsed.time());
    return StudyDay::exact(parsed);
}

QString eventWallIso(const QDateTime &dateTime)
{
    // The conversion comes before the formatting because the text carries no zone; fields from
    // another zone would be read back as a different instant.
    return StudyDay::exact(dateTime).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

Json eventTextOrNull(const std::optional<QString> &text)
{
    return text ? Json(*text) : Json(nullptr);
}

// Kept in lower case, because they are compared with a lower-cased title.
constexpr std::array<const char *, 5> kSchoolStaffWords{"professor", "docente", "coordenador", "cadastro de escola",
                                                        "escolas"};

} // namespace

OlympiadInfo OlympiadInfo::fromJson(const Json &object)
{
    if (!object.is_object())
        throw CalendarEventParseError("calendar event: \"olympiads\" must be an object");
    OlympiadInfo o;
    o.id = eventRequiredText(object, "id");
    o.name = eventRequiredText(object, "name");
    o.shortName = eventRequiredText(object, "short_name");
    o.slug = eventRequiredText(object, "slug");
    o.area = eventOptionalText(object, "area");
    return o;
}

Json OlympiadInfo::toJson() const
{
    Json o = Json::object();
    o["id"] = id;
    o["name"] = name;
    o["short_name"] = shortName;
    o["slug"] = slug;
    o["area"] = eventTextOrNull(area);
    return o;
}

CalendarEvent CalendarEvent::fromJson(const Json &object)
{
    if (!object.is_object())
        throw CalendarEventParseError("calendar event: not an object");
    // Taken once and shared, so an event without timestamps gets identical created and updated
    // times instead of two slightly different ones.
    const QDateTime readAt = StudyDay::exact(Clock::now());
    CalendarEvent e;
    e.m_id = eventRequiredText(object, "id");
    e.m_olympiadId = eventRequiredText(object, "olympiad_id");
    // A value that is not an object leaves the olympiad unset, but an object with a missing or
    // mistyped required field fails the whole event.
    if (const Json *o = eventValue(object, "olympiads"); o && o->is_object())
        e.m_olympiad = OlympiadInfo::fromJson(*o);
    const Json *year = eventValue(object, "year");
    if (!year || !year->is_number_integer())
        eventFieldFail("year", "must be an integer");
    e.m_year = int(year->get<qint64>());
    // An absent or null type is read as "outro", while a type that is not text fails.
    e.m_type = calendarEventTypeFromString(eventOptionalText(object, "type").value_or(QStringLiteral("outro")));
    e.m_stage = eventOptionalInt(object, "stage");
    e.m_title = eventOptionalText(object, "title").value_or(QString());
    e.m_description = eventOptionalText(object, "description");
    e.m_allDay = eventFlag(object, "all_day", false);

    const Json *start = eventValue(object, "start_date");
    const Json *end = eventValue(object, "end_date");
    // An all-day event uses the date part alone, so a zone in the text cannot push it onto a
    // neighbouring day. In both branches a missing end takes the start, which makes the event last
    // one day.
    if (e.m_allDay) {
        e.m_startDate = eventDateOnly(start).value_or(readAt);
        e.m_endDate = eventDateOnly(end).value_or(e.m_startDate);
    } else {
        e.m_startDate = eventTimestamp(start, "start_date").value_or(readAt);
        e.m_endDate = eventTimestamp(end, "end_date").value_or(e.m_startDate);
    }
    e.m_officialUrl = eventOptionalText(object, "official_url");
    e.m_isActive = eventFlag(object, "is_active", true);
    e.m_isFree = eventFlag(object, "is_free", false);
    e.m_isNational = eventFlag(object, "is_national", false);
    e.m_inscAluno = eventFlag(object, "insc_aluno", false);
    e.m_createdAt = eventTimestamp(eventValue(object, "created_at"), "created_at").value_or(readAt);
    e.m_updatedAt = eventTimestamp(eventValue(object, "updated_at"), "updated_at").value_or(readAt);

    // Derived once both dates are final; a change to either date after this point would leave
    // these three values stale.
    e.m_startDay = StudyDay::dateOf(e.m_startDate);
    e.m_endDay = StudyDay::dateOf(e.m_endDate);
    e.m_startMs = e.m_startDate.toMSecsSinceEpoch();
    return e;
}

Json CalendarEvent::toJson() const
{
    Json o = Json::object();
    o["id"] = m_id;
    o["olympiad_id"] = m_olympiadId;
    o["olympiads"] = m_olympiad ? m_olympiad->toJson() : Json(nullptr);
    o["year"] = m_year;
    o["type"] = calendarEventTypeName(m_type);
    o["stage"] = m_stage ? Json(*m_stage) : Json(nullptr);
    o["title"] = m_title;
    o["description"] = eventTextOrNull(m_description);
    // An all-day start of 10 March is written as "2026-03-10T00:00:00.000"; on reading, its first
    // ten characters give the same midnight again.
    o["start_date"] = eventWallIso(m_startDate);
    o["end_date"] = eventWallIso(m_endDate);
    o["all_day"] = m_allDay;
    o["official_url"] = eventTextOrNull(m_officialUrl);
    o["is_active"] = m_isActive;
    o["is_free"] = m_isFree;
    o["is_national"] = m_isNational;
    o["insc_aluno"] = m_inscAluno;
    o["created_at"] = eventWallIso(m_createdAt);
    o["updated_at"] = eventWallIso(m_updatedAt);
    return o;
}

QDateTime CalendarEvent::deadline(const QDateTime &now) const
{
    // With a start at 09:00 on 10 March and an end on 20 March, a now of 08:59 on the 10th gives
    // the start, and 09:00 exactly gives the end. Once the end has passed too, the end is still
    // returned.
    return m_startDate > now ? m_startDate : m_endDate;
}

bool CalendarEvent::isForSchoolStaff() const
{
    const QString lower = m_title.toLower();
    // The words match anywhere in the title, even inside longer ones: "Inscrição de Professores"
    // matches "professor", while a title with just "escola" does not match "escolas".
    for (const char *word : kSchoolStaffWords)
        if (lower.contains(QLatin1String(word)))
            return true;
    return false;
}

} // namespace kelvra
