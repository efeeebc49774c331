/*
 * Builds the ten fixed calendar events that the calendar tools draw and time, and the fonts and
 * clock they are drawn with. Two local helpers make the olympiad and event rows as JSON,
 * calendarViewRows() puts them together, and calendarViewEvents() and calendarViewEvent() read
 * those rows into records. The dates are written around 5 March 2026, so a caller runs
 * prepareCalendarViewsWorld() before it builds a view that reads the clock. Nothing is cached:
 * each call builds the rows again.
 */
#include "calendar_views_fixture.h"
#include "core/utils/study_day.h"

#include "platform/async/clock.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

namespace kelvra::bench {

namespace {

// The id doubles as the slug.
Json viewsOlympiad(const char *id, const char *name, const char *shortName)
{
    return Json{{"id", id}, {"name", name}, {"short_name", shortName}, {"slug", id}};
}

// Gives a 2026 row of all-day defaults, over which extra is laid.
Json viewsRow(const char *id, const Json &olympiad, const char *type, const char *title, const char *start,
              const char *end, Json extra = Json::object())
{
    // A null olympiad has no id to read, so the row falls back to "ol-x" and keeps olympiads null,
    // as for "other".
    Json row{{"id", id},       {"olympiad_id", olympiad.is_null() ? "ol-x" : olympiad["id"]},
             {"olympiads", olympiad},
             {"year", 2026},   {"type", type},
             {"title", title}, {"start_date", start},
             {"end_date", end}, {"all_day", true},
             {"is_free", true}, {"is_national", true},
             {"insc_aluno", false}};
    // Keys in extra replace defaults or add new ones: "exam-soon" turns all_day to false and gains
    // a stage.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        row[it.key()] = it.value();
    return row;
}

} // namespace

void prepareCalendarViewsWorld()
{
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    // 10:00 in Brasília is 13:00 UTC, whatever the machine's zone.
    Clock::setFixed(StudyDay::wallTime(QDate(2026, 3, 5), QTime(10, 0)).toUTC()); // Brasília time
}

Json calendarViewRows()
{
    const Json obmep = viewsOlympiad("ol-obmep", "Olimpíada Brasileira de Matemática das Escolas Públicas", "OBMEP");
    const Json obf = viewsOlympiad("ol-obf", "Olimpíada Brasileira de Física", "OBF");
    const Json oba = viewsOlympiad("ol-oba", "Olimpíada Brasileira de Astronomia e Astronáutica", "OBA");
    return Json::array({
        viewsRow("ins-today", obmep, "inscricao", "Inscrições da OBMEP 2026", "2026-02-10", "2026-03-05",
                 Json{{"insc_aluno", false}, {"official_url", "https://www.obmep.org.br"}}),
        viewsRow("ins-open", obf, "inscricao", "Inscrições da OBF", "2026-03-01", "2026-03-20", Json{{"is_free", false}}),
        viewsRow("exam-soon", obmep, "prova", "Prova da 1ª fase da OBMEP", "2026-03-08T14:30:00", "2026-03-08T17:30:00",
                 Json{{"all_day", false}, {"stage", 1}, {"insc_aluno", true},
                      {"description", "A prova tem 20 questões de múltipla escolha e dura três horas. Leve caneta azul ou preta."},
                      {"official_url", "https://www.obmep.org.br/provas"}}),
        viewsRow("exam-live", obf, "prova", "Prova da 2ª fase da OBF", "2026-03-04", "2026-03-06", Json{{"stage", 2}}),
        viewsRow("key-soon", oba, "gabarito", "Gabarito da OBA", "2026-03-07", "2026-03-07", Json{{"is_national", false}}),
        viewsRow("result", obmep, "resultado", "Resultado da 1ª fase", "2026-03-09", "2026-03-09"),
        viewsRow("appeal", obf, "recurso", "Prazo de recurso da OBF", "2026-03-03", "2026-03-10"),
        viewsRow("other", Json(nullptr), "outro", "Semana Nacional de Ciência e Tecnologia", "2026-03-16", "2026-03-22"),
        viewsRow("exam-later", oba, "prova", "Prova da OBA", "2026-05-15", "2026-05-15"),
        viewsRow("result-later", obmep, "resultado", "Premiação nacional", "2026-03-20", "2026-03-20"),
    });
}

QList<CalendarEvent> calendarViewEvents()
{
    QList<CalendarEvent> out;
    for (const Json &row : calendarViewRows())
        out << CalendarEvent::fromJson(row);
    return out;
}

// Returns a copy, since the list lives only for the call.
CalendarEvent calendarViewEvent(const char *id)
{
    for (const CalendarEvent &e : calendarViewEvents())
        if (e.id() == QLatin1String(id))
            return e;
    // An id that matches no row gives the first event, "ins-today", with no error.
    return calendarViewEvents().first();
}

} // namespace kelvra::bench
