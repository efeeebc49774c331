// Timings of the calendar page at its reference sizes, over 120 upcoming events served by
// the in-process backend (answered from the cache after the first load):
//   - the desktop layout's first frame at 1440 × 900: the page made, laid out and drawn
//     (budget 60 ms, median of rounds);
//   - a filter change on it, the rail, agenda and detail rebuilt and the frame drawn
//     (budget 16 ms, median);
//   - the phone layout scrolled at 390 × 844, 24 px a frame: the app's work per frame,
//     layout and the list's viewport drawn (p95 under 10 ms).
// Beside each, the floor: the same frame drawn again with nothing changed. Prints the
// figures and exits non-zero above a budget.

#include "bench/bench_smoke.h"
#include "calendar_views_fixture.h"
#include "core/services/cloudflare_service.h"
#include "features/screens/calendar/screens/calendar_mobile_screen.h"
#include "features/screens/calendar/screens/calendar_screen.h"
#include "platform/async/clock.h"
#include "platform/ui/motion.h"
#include "platform/ui/virtual_list.h"
#include "support/backend_controls.h"
#include "support/local_session.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {

// 120 events from March 2026 on: every type, four olympiads, one every three days.
Json manyEvents()
{
    static const char *types[] = {"inscricao", "prova", "gabarito", "resultado", "recurso", "outro"};
    Json rows = Json::array();
    for (int i = 0; i < 120; ++i) {
        const QDate start = QDate(2026, 3, 6).addDays(i * 2);
        const QDate end = start.addDays(i % 6 == 0 ? 12 : 0);
        const std::string olympiad = "ol-" + std::to_string(i % 4);
        rows.push_back(Json{{"id", "e" + std::to_string(i)},
                            {"olympiad_id", olympiad},
                            {"olympiads", Json{{"id", olympiad}, {"name", "Olimpíada " + std::to_string(i % 4)},
                                               {"short_name", "OB" + std::to_string(i % 4)}, {"slug", olympiad}}},
                            {"year", start.year()},
                            {"type", types[i % 6]},
                            {"title", "Evento do calendário número " + std::to_string(i)},
                            {"start_date", start.toString(Qt::ISODate).toStdString()},
                            {"end_date", end.toString(Qt::ISODate).toStdString()},
                            {"all_day", true}});
    }
    Json y2026 = Json::array();
    Json y2027 = Json::array();
    for (const Json &r : rows)
        (readInt(r, "year") == 2026 ? y2026 : y2027).push_back(r);
    return Json{{"2026", y2026}, {"2027", y2027}};
}

void drawFrame(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    w->render(&image);
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, std::size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Motion::setReduced(true);
    bench::prepareCalendarViewsWorld();
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    test::callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/edge/calendar"), manyEvents());
    {
        // Fills the cache: later pages answer their first load from it.
        CalendarScreen warm;
        (void)QTest::qWaitFor([&] { return !warm.controller()->isLoading() && warm.controller()->hasEvents(); }, 10000);
        std::printf("upcoming events: %lld\n", qlonglong(warm.controller()->upcomingEvents().size()));
    }

    bool ok = true;
    std::vector<double> first;
    std::vector<double> filter;
    std::vector<double> desktopFloor;
    for (int round = 0; round < bench::iterations(15); ++round) {
        CalendarScreen screen;
        (void)QTest::qWaitFor([&] { return !screen.controller()->isLoading() && screen.controller()->hasEvents(); }, 10000);
        screen.resize(1440, 900);
        QElapsedTimer t;
        t.start();
        screen.show();
        QCoreApplication::processEvents(); // the ready step, the body and its layout
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        drawFrame(&screen);
        first.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!screen.scaffold()->desktop()) {
            std::printf("no desktop layout\n");
            return 1;
        }
        CalendarController *c = screen.controller();
        const CalendarEventType types[] = {CalendarEventType::prova, CalendarEventType::inscricao, CalendarEventType::resultado};
        for (CalendarEventType type : types) {
            QElapsedTimer f;
            f.start();
            c->toggleFilter(type);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            drawFrame(&screen);
            filter.push_back(double(f.nsecsElapsed()) / 1e6);
            // The floor: the same frame drawn again with nothing changed.
            f.restart();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            drawFrame(&screen);
            desktopFloor.push_back(double(f.nsecsElapsed()) / 1e6);
        }
    }
    const double firstMedian = percentile(first, 0.5);
    const double filterMedian = percentile(filter, 0.5);
    std::printf("desktop first frame 1440x900: median %.1f ms, p90 %.1f ms (budget 60)\n", firstMedian, percentile(first, 0.9));
    std::printf("desktop filter change: median %.2f ms, p90 %.2f ms (budget 16); floor: the frame unchanged, median %.2f ms\n",
                filterMedian, percentile(filter, 0.9), percentile(desktopFloor, 0.5));
    bench::figure("calendar.first_frame.1440x900", firstMedian, 60);
    bench::figure("calendar.filter_change.1440x900", filterMedian, 16, percentile(desktopFloor, 0.5));
    ok &= firstMedian < 60 && filterMedian < 16;

    {
        CalendarScreen screen;
        (void)QTest::qWaitFor([&] { return !screen.controller()->isLoading() && screen.controller()->hasEvents(); }, 10000);
        screen.resize(390, 844);
        screen.show();
        (void)QTest::qWaitForWindowExposed(&screen);
        (void)QTest::qWaitFor([&] { return screen.scaffold()->mobile() != nullptr; }, 5000);
        ui::VirtualList *list = screen.scaffold()->mobile()->list();
        std::vector<double> frames;
        std::vector<double> still;
        for (int pass = 0; pass < bench::iterations(2); ++pass) {
            list->jumpTo(0);
            for (double y = 0; y < list->maxExtent() && int(frames.size()) < bench::iterations(1 << 20); y += 24) {
                QElapsedTimer f;
                f.start();
                list->jumpTo(y);
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                drawFrame(list->viewport()); // what a scrolled frame repaints
                frames.push_back(double(f.nsecsElapsed()) / 1e6);
                // The floor: the viewport drawn again where it stands.
                f.restart();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                drawFrame(list->viewport());
                still.push_back(double(f.nsecsElapsed()) / 1e6);
            }
        }
        const double p95 = percentile(frames, 0.95);
        std::printf("phone scrolling 390x844: %zu frames, p50 %.2f ms, p95 %.2f ms (budget 10); floor: the frame unchanged, p50 %.2f ms, "
                    "p95 %.2f ms\n",
                    frames.size(), percentile(frames, 0.5), p95, percentile(still, 0.5), percentile(still, 0.95));
        bench::figure("calendar.phone_scroll.390x844.p95", p95, 10, percentile(still, 0.95));
        ok &= p95 < 10;
    }
    session.stop();
    return ok || bench::smokeRun() ? 0 : 1; // a smoke run asserts no figure
}
