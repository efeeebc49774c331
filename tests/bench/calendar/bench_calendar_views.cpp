// Timings of the calendar views, medians over many rounds, checked against budgets:
// paging the month grid to the next month with dots on 20 days (8 ms), a countdown tick
// with its repaint of the clock row (1 ms), and a card built (1 ms). Prints the figures
// and exits non-zero above a budget. Run pinned to one core and report the load beside it.

#include "bench/bench_smoke.h"
#include "calendar_views_fixture.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/calendar/widgets/calendar_event_card.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "features/screens/calendar/widgets/calendar_month_grid.h"
#include "platform/async/clock.h"
#include "platform/ui/month_grid.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/local_session.h"
#include "support/manual_timers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kelvra;

namespace {

double medianOf(int rounds, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < bench::iterations(rounds); ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Events on 20 days of every month of 2026 and 2027 (two a day on the even ones).
Json busyMonths()
{
    static const char *types[] = {"inscricao", "prova", "gabarito", "resultado", "recurso", "outro"};
    Json years = Json::object();
    for (int year : {2026, 2027}) {
        Json rows = Json::array();
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= 20; ++day)
                for (int k = 0; k < (day % 2 == 0 ? 2 : 1); ++k) {
                    const QString date = QDate(year, month, day).toString(Qt::ISODate);
                    const QString id = QStringLiteral("b-%1-%2-%3-%4").arg(year).arg(month).arg(day).arg(k);
                    rows.push_back(Json{{"id", id}, {"olympiad_id", "ol-b"}, {"year", year}, {"type", types[(day + k) % 6]},
                                        {"title", id}, {"start_date", date}, {"end_date", date}, {"all_day", true}});
                }
        years[std::to_string(year)] = rows;
    }
    return years;
}

bool report(const char *what, const char *figure, double ms, double budget)
{
    const bool ok = ms <= budget;
    std::printf("%-46s %8.3f ms  (budget %.1f ms) %s\n", what, ms, budget, ok ? "ok" : "OVER");
    bench::figure(figure, ms, budget);
    return ok || bench::smokeRun(); // a smoke run asserts no figure
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Motion::setReduced(true);
    bench::prepareCalendarViewsWorld();
    bool ok = true;

    // A card built (and laid out at a list width).
    const CalendarEvent exam = bench::calendarViewEvent("exam-soon");
    QWidget host;
    ok &= report("card built and laid out", "calendar.card_build", medianOf(400, [&] {
                     CalendarEventCard card(exam, {}, false, true, {}, &host);
                     card.resize(360, card.heightForWidth(360) > 0 ? card.heightForWidth(360) : card.sizeHint().height());
                 }), 1.0);

    // A countdown tick: the ticker fires, the whole second changes, the clock row repaints.
    {
        test::ManualTimers timers(true);
        QWidget window;
        auto *card = new CalendarLiveCountdown(exam, {}, false, timers, &window);
        window.resize(720, 320);
        card->resize(720, 320);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        QTest::qWait(20);
        ok &= report("countdown tick with the clock row repainted", "calendar.countdown_tick", medianOf(300, [&] {
                         timers.advance(1000);
                         card->clockRow()->repaint();
                     }), 1.0);
    }

    // Paging the month grid, with dots on 20 days of each month.
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    test::callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/edge/calendar"), busyMonths());
    Clock::setFixed(QDateTime(QDate(2026, 1, 5), QTime(10, 0), Qt::LocalTime).toUTC());
    {
        CalendarController controller;
        for (int i = 0; i < 300 && (controller.isLoading() || controller.events().isEmpty()); ++i)
            QTest::qWait(20);
        QWidget window;
        auto *grid = new CalendarMonthGrid(&controller, &window);
        window.resize(420, 480);
        grid->resize(420, grid->heightForWidth(420));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        int step = 1;
        ok &= report("month grid paged (dots on 20 days), painted", "calendar.month_page", medianOf(120, [&] {
                         if (!grid->grid()->canPage(step))
                             step = -step;
                         grid->grid()->page(step);
                         grid->repaint();
                     }), 8.0);
        std::printf("events loaded: %lld\n", qlonglong(controller.events().size()));
    }
    session.stop();
    return ok ? 0 : 1;
}
