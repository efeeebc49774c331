// Figures of the olympiad calendar: loadEvents of the two seeded years answered from the
// cache (the whole array read again each time, as every screen and the Today page do),
// and each derived list of the controller over 500 events, which a rebuild reads several
// of. Prints medians and exits non-zero above the budgets (5 ms, 0.3 ms).

#include "bench/bench_smoke.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/calendar/controllers/calendar_controller.h"
#include "features/screens/calendar/services/calendar_service.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace kelvra;

namespace {

// Times every call on its own, sorts the samples and takes the one at index size / 2. With 200
// rounds that is index 100, the upper of the two middle samples, with no averaging. rounds must be
// at least 1, since an empty vector has no element to return; a smoke run's single sample sits at
// index 0.
double medianMs(int rounds, const std::function<void()> &work)
{
    std::vector<double> times;
    rounds = bench::iterations(rounds);
    times.reserve(std::size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 250 rows a year over 10 olympiads and every type, spread over the months.
Json manyRows(int year)
{
    static const char *types[] = {"inscricao", "prova", "gabarito", "resultado", "recurso", "outro"};
    Json rows = Json::array();
    for (int i = 0; i < 250; ++i) {
        // 37 and 360 share no factor, so the 250 rows start on 250 different days, and the offset
        // stays below 360, which keeps each start inside the year. Row 10 gives 370 % 360 = 10, so
        // 11 January.
        const QDate start = QDate(year, 1, 1).addDays((i * 37) % 360);
        // Every fifth row ends 20 days after it starts, which can cross into the next year: row
        // 175 has offset 355, so in 2026 it runs from 22 December to 11 January 2027 while its
        // year field stays 2026.
        const QDate end = start.addDays(i % 5 == 0 ? 20 : 0);
        // i % 10 and i % 6 have the same parity, so an olympiad gets three of the six types, not
        // all of them: ol-0 has only types 0, 2 and 4.
        const QString o = QStringLiteral("ol-%1").arg(i % 10);
        rows.push_back(Json{{"id", QStringLiteral("ev-%1-%2").arg(year).arg(i)},
                            {"olympiad_id", o},
                            {"olympiads", Json{{"id", o}, {"name", QStringLiteral("Olimpíada %1").arg(i % 10)},
                                               {"short_name", QStringLiteral("O%1").arg(i % 10)}, {"slug", o}, {"area", nullptr}}},
                            {"year", year},
                            {"type", types[i % 6]},
                            {"title", QStringLiteral("Evento %1").arg(i)},
                            {"start_date", QString(start.toString(Qt::ISODate) + QStringLiteral("T00:00:00-03:00"))},
                            {"end_date", QString(end.toString(Qt::ISODate) + QStringLiteral("T00:00:00-03:00"))},
                            {"all_day", true}});
    }
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Fixed before the first load, so the dates below don't depend on the day the benchmark is
    // run.
    Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(15, 0), Qt::UTC));
    test::LocalSession session;
    if (!session.start()) {
        std::printf("local backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    bool ok = true;

    auto &service = CalendarService::instance();
    // Loaded once untimed, so the timed rounds find the cache filled. A failure ends the run here,
    // before the timed lambda reads value() unchecked.
    auto first = test::runTask(service.loadEvents(2026, 2027));
    if (first.failed()) {
        std::printf("seeded load failed: %s\n", qPrintable(first.error()));
        return 1;
    }
    qsizetype count = 0;
    const double cached = medianMs(200, [&] {
        auto r = test::runTask(service.loadEvents(2026, 2027));
        count = r.value().size();
    });
    std::printf("load of 2026 and 2027 from the cache (%lld events): median %.3f ms (budget 5 ms)\n", qint64(count), cached);
    bench::figure("calendar.cached_load", cached, 5);
    ok = ok && cached < 5.0;

    // Replaces the served rows only after the cached load is timed: that figure covers the seed,
    // the lists below cover these 2 × 250 rows.
    test::callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/edge/calendar"),
                      Json{{"2026", manyRows(2026)}, {"2027", manyRows(2027)}});
    Clock::advance(std::chrono::hours(25)); // past the cached copy of the seed
    test::ManualTimers timers(true);
    CalendarController c(timers);
    (void)kelvra::test::waitUntil([&] { return !c.isLoading(); }, 10000);
    std::printf("controller events: %lld\n", qint64(c.events().size()));
    const QDateTime day(QDate(2026, 6, 15), QTime(12, 0), Qt::LocalTime);
    c.toggleFilter(std::nullopt);
    // Each entry reduces its result to a count, 0 or 1 for the optional ones, so one loop can time
    // and print them all. The lambdas hold c and day by reference.
    const std::vector<std::pair<const char *, std::function<qsizetype()>>> lists{
        {"happeningNow", [&] { return c.happeningNow().size(); }},
        {"upcomingEvents", [&] { return c.upcomingEvents().size(); }},
        {"nextEvent", [&] { return qsizetype(c.nextEvent().has_value()); }},
        {"nextExam", [&] { return qsizetype(c.nextExam().has_value()); }},
        {"openInscriptions", [&] { return c.openInscriptions().size(); }},
        {"getEventsForDay", [&] { return c.getEventsForDay(day).size(); }},
        {"olympiadOptions", [&] { return c.olympiadOptions().size(); }},
        {"activeRemindersCount", [&] { return qsizetype(c.activeRemindersCount()); }},
    };
    for (const auto &[name, list] : lists) {
        qsizetype n = 0;
        const double ms = medianMs(500, [&] { n = list(); });
        std::printf("  %-22s median %.4f ms (%lld)\n", name, ms, qint64(n));
        bench::figure((std::string("calendar.") + name).c_str(), ms, 0.3);
        // A list over budget only clears ok, so the remaining ones are still measured and printed.
        ok = ok && ms < 0.3;
    }
    session.stop();
    // Reads as (ok || smokeRun()) ? 0 : 1. The early returns above still give 1 in a smoke run.
    return ok || bench::smokeRun() ? 0 : 1; // a smoke run asserts no figure
}
