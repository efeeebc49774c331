// Renders the calendar page over the in-process backend's seeded 2026–2027 calendar into
// PNG files:   render_calendar_screen [output folder]   (default: /tmp)
// Files calendar-screen-<w>x<h>-<state>.png at 390 × 844, 1024 × 768 and 1440 × 900: the
// page at rest, with an event open (column, sheet or dialog), filtered to nothing, the
// error state; on the phone layout the skeleton and a pull. The clock is fixed on
// Thursday 5 March 2026, 10:00.

#include "calendar_views_fixture.h"
#include "core/services/cloudflare_service.h"
#include "core/theme/app_theme.h"
#include "features/screens/calendar/screens/calendar_desktop_columns.h"
#include "features/screens/calendar/screens/calendar_mobile_screen.h"
#include "features/screens/calendar/screens/calendar_screen.h"
#include "features/screens/calendar/widgets/calendar_live_countdown.h"
#include "platform/ui/animation.h"
#include "platform/ui/motion.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/virtual_list.h"
#include "support/backend_controls.h"
#include "support/local_session.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTest>
#include <cstdio>

using namespace kelvra;

namespace {

// Folder for every picture; main() sets and creates it first.
QString g_out;
// Cleared by a failed save and never set again, so one lost picture makes the exit code 1.
bool g_ok = true;
// Points to the session of the size being drawn, which main() owns. It is null outside the loop
// body, so failNext() may be called only within it.
test::LocalSession *g_session = nullptr;

// Takes a settled picture: the first wait lets pending events and layout run, finishAll() ends the
// animations they started, and the second wait lets the last state be painted.
void shot(QWidget *window, const QString &tag, const char *state)
{
    QTest::qWait(80);
    ui::AnimationDriver::instance().finishAll();
    QTest::qWait(30);
    const QString path = QStringLiteral("%1/calendar-screen-%2-%3.png").arg(g_out, tag, QLatin1String(state));
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    g_ok &= ok;
}

// Gives a shown screen, owned by the caller, once its scaffold is ready and, unless waitLoaded is
// false, its load has ended. A failed load ends the wait as well, which the error picture relies
// on.
std::unique_ptr<CalendarScreen> openScreen(QSize size, bool waitLoaded = true)
{
    auto screen = std::make_unique<CalendarScreen>();
    screen->resize(size);
    screen->show();
    (void)QTest::qWaitForWindowExposed(screen.get());
    (void)QTest::qWaitFor([&] { return screen->scaffold()->isReady(); }, 5000);
    if (waitLoaded)
        (void)QTest::qWaitFor([&] { return !screen->controller()->isLoading(); }, 10000);
    return screen;
}

// Asks the backend to answer calendar requests with status 503, count times. Call it before the
// screen is opened, so that the first load meets the failures.
void failNext(int count)
{
    test::callControl(g_session->backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                      Json{{"path", "/edge/calendar"}, {"count", count}, {"status", 503}});
}

// Draws the states that need loaded events. The first screen is closed before the second opens, so
// the agenda and pull pictures start without the open event or the filters.
void renderSize(QSize size)
{
    const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    {
        auto screen = openScreen(size);
        shot(screen.get(), tag, "rest");
        CalendarController *c = screen->controller();
        CalendarScaffold *s = screen->scaffold();
        if (s->desktop()) {
            // With no exam ahead nothing is opened, and the picture is taken all the same.
            std::optional<CalendarEvent> next = c->nextExam();
            if (next)
                c->openEvent(*next);
            shot(screen.get(), tag, "open");
            c->toggleFilter(CalendarEventType::recurso);
            // last() must not be called on an empty list, so without options an empty id is
            // passed.
            c->toggleOlympiad(c->olympiadOptions().isEmpty() ? QString() : c->olympiadOptions().last().olympiad.id);
            c->toggleFilter(CalendarEventType::recurso);
            // The second type filter is added only while the olympiad filter still leaves upcoming
            // events.
            if (!c->upcomingEvents().isEmpty())
                c->toggleFilter(CalendarEventType::gabarito);
            shot(screen.get(), tag, "filtered-empty");
        } else {
            // The countdown can be absent, in which case the page is drawn as it stands.
            if (CalendarLiveCountdown *countdown = s->mobile()->countdown())
                countdown->onPressed();
            shot(screen.get(), tag, size.width() >= 700 ? "open-dialog" : "open-sheet");
        }
    }
    if (size.width() < 1080) {
        // Scrolled down to the agenda.
        auto screen = openScreen(size);
        // Stops at the end of a short list: a maximum of 300 scrolls to 300, one of 900 to 560.
        if (ui::VirtualList *list = screen->scaffold()->mobile()->list())
            list->jumpTo(std::min(list->maxExtent(), 560.0));
        shot(screen.get(), tag, "agenda");
        if (ui::VirtualList *list = screen->scaffold()->mobile()->list()) {
            // Back to the top first, since a downward drag further down would just scroll the
            // list.
            list->jumpTo(0);
            QTest::qWait(30);
            QWidget *vp = list->viewport();
            const QPoint from(vp->width() / 2, 40);
            QTest::mousePress(vp, Qt::LeftButton, {}, from);
            // Nine moves of 10 pixels take the pointer from y 40 to y 130, as a drag in steps
            // rather than one leap.
            for (int dy = 10; dy <= 90; dy += 10)
                QTest::mouseMove(vp, from + QPoint(0, dy));
            QTest::qWait(30);
            const QString path = QStringLiteral("%1/calendar-screen-%2-pull.png").arg(g_out, tag);
            std::printf("wrote %s\n", qPrintable(path));
            // Grabbed with the button still down, so the picture shows the pull in progress.
            g_ok &= screen->grab().save(path);
            // Let go where the drag ended, with a short wait so that the release is handled before
            // the screen is destroyed.
            QTest::mouseRelease(vp, Qt::LeftButton, {}, from + QPoint(0, 90));
            QTest::qWait(50);
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // QApplication picks its platform when built, so the default must be in place before it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(g_out);
    ui::Motion::setReduced(true);
    SystemUI::applyDark(); // the application's dark palette, as at start-up
    bench::prepareCalendarViewsWorld();
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        // A fresh backend and stores per size, so each first load starts without a cache.
        test::LocalSession session;
        if (!session.start()) {
            std::printf("backend: %s\n", qPrintable(session.error()));
            return 1;
        }
        g_session = &session;
        // Repeated for each size, because each session brings its own backend URL.
        CloudflareService::instance().configure(
            {.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        {
            // The first load failing: the error state.
            failNext(2);
            // Drawn before any load has succeeded in this session, so there are no earlier events
            // to show instead of the error.
            auto screen = openScreen(size);
            shot(screen.get(), tag, "error");
        }
        {
            // The first load on its way: spinner or skeleton (shot before the reply).
            auto screen = std::make_unique<CalendarScreen>();
            screen->resize(size);
            screen->show();
            (void)QTest::qWaitFor([&] { return screen->scaffold()->isReady(); }, 5000);
            ui::AnimationDriver::instance().finishAll();
            // Saved here and not through shot(), whose waits of 80 and 30 ms would give the reply
            // time to arrive. The wait after the grab lets the load end before the screen goes.
            const QString path = QStringLiteral("%1/calendar-screen-%2-loading.png").arg(g_out, tag);
            std::printf("wrote %s\n", qPrintable(path));
            g_ok &= screen->grab().save(path);
            (void)QTest::qWaitFor([&] { return !screen->controller()->isLoading(); }, 10000);
        }
        renderSize(size);
        // Cleared before the session stops and leaves scope, so the pointer does not dangle
        // between sizes.
        g_session = nullptr;
        session.stop();
    }
    return g_ok ? 0 : 1;
}
