// Renders the simulations hub into PNG files, over a local backend:
//   render_hub [output folder]   (default: /tmp)
// Files: hub-<state>-<w>x<h>.png at 390 × 844, 1024 × 768 and 1440 × 900: the whole hub
// with a finished history, invitations and both weekly cards ("full"), a new student
// ("empty"), the ranking as sheet or dialog ("ranking"), and the hero without statistics
// and without the AI tutor ("hero-loading"), and the seeded demo account's whole page
// ("demo"). Runs offscreen unless QT_QPA_PLATFORM says
// otherwise.

#include "bench/simulations/hub_samples.h"
#include "core/app/app_paths.h"
#include "core/utils/responsive.h"
#include "platform/ui/tokens.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "features/screens/simulations/models/weekly_challenges.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/simulations/services/simulation_list_cache.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/home/sim_hub_hero.h"
#include "features/screens/simulations/widgets/weekly/weekly_ranking_sheet.h"
#include "platform/async/async.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/simulation_history_fixture.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>
#include <cstdio>

using namespace kelvra;

namespace {

QString g_out;

// Pairs each width with its height: 390 gives 844, 1024 gives 768, and any other width, 1440 among
// them, gives 900.
QSize hubScreen(int width)
{
    return {width, width == 390 ? 844 : width == 1024 ? 768 : 900};
}

// Grabs the top-level window that holds the widget, after ten rounds of events for pending layout
// and painting. The size is used for the file name only: the "demo" and "full-tall" pictures are
// 2600 high but still carry 390x844 and the like.
bool hubShot(QWidget *w, const QString &state, QSize size)
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const QString path = QStringLiteral("%1/hub-%2-%3x%4.png").arg(g_out, state).arg(size.width()).arg(size.height());
    const bool ok = w->window()->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Registers a canned answer for one procedure through the backend's failure control; with status
// 200 and a body it acts as an ordinary successful reply. The body must be valid JSON, since the
// parsed value is taken without a check. True means the control answered 204.
bool hubReply(test::LocalSession &s, const char *rpc, const QString &body)
{
    const QString path = QStringLiteral("/rest/v1/rpc/") + QString::fromLatin1(rpc);
    Json control = Json::object();
    control["path"] = path;
    control["count"] = 20;
    control["status"] = 200;
    control["body"] = parseJson(body.toUtf8()).value();
    return test::callControl(s.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), control)
               .status
        == 204;
}

// Each call starts its own backend and clears the caches and the weekly memo, because those live
// as long as the process and would carry one state's data into the next. Accounts, history and
// canned replies must all be in place before the navigator builds the hub, which then loads them.
bool renderHub(const QString &state, int width)
{
    test::LocalSession session;
    if (!session.start())
        return false;
    test::addSimulationHistoryControl(session.backend());
    SimulationListCache::instance().clearMemory();
    SimulationStatsCache::instance().clearMemory();
    SimulationsHomeController::clearWeeklyMemo();
    // "demo": the seeded demo account, every block from the backend's own procedures.
    const bool demo = state == QLatin1String("demo");
    const QString ana = session.signUp(demo ? QStringLiteral("ana.lima@kelvra.test") : test::LocalSession::email("ana"));
    // True for every state but "empty", so also for "demo", which skips the seeding below but
    // still gets the adult age bracket.
    const bool full = state != QLatin1String("empty");
    if (full && !demo) {
        (void)test::callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_history"),
                                Json{{"user_id", ana}, {"simulations", 26}, {"questions", 10}, {"bank_size", 10}, {"shared_every", 0},
                                     {"days_apart", 3}});
        // Counted from the current time, so the challenge is still open whenever the program runs.
        // The extra hour keeps more than three full days left while the page loads.
        const QString ends = QDateTime::currentDateTimeUtc().addDays(3).addSecs(3600).toString(Qt::ISODate);
        (void)hubReply(session, "get_weekly_challenges", QString::fromUtf8(test::kHubWeeklyReply).arg(ends));
        (void)hubReply(session, "get_my_room_invites", QString::fromUtf8(test::kHubInvitesReply));
        (void)hubReply(session, "get_weekly_challenge_ranking", QString::fromUtf8(test::kHubRankingReply));
    }
    // The full hub with the AI tutor offered, the empty one without it.
    AgeNotifier::instance().update(full ? AgeBracket::adult : AgeBracket::under14);
    const QSize size = hubScreen(width);
    SimulationsScreen *hub = nullptr;
    // The builder stores the screen it creates in the captured pointer, which stays null until the
    // navigator builds the route; the waits below therefore test the pointer first. The router is
    // declared before the navigator and so outlives it.
    Router router(RouterConfig{.routes = {Route{.path = QStringLiteral("/"), .builder = [&hub](const RouteState &) -> QWidget * {
                                                   hub = new SimulationsScreen();
                                                   return hub;
                                               }}},
                               .initialLocation = "/"});
    Navigator nav(&router);
    nav.resize(size);
    nav.show();
    (void)test::waitUntil([&hub] { return hub && !hub->controller()->loading() && hub->controller()->stats(); }, 8000);
    (void)test::waitUntil([&hub, full] { return !full || hub->controller()->weekly(); }, 4000);
    if (state == QLatin1String("ranking")) {
        // Relies on the wait above having seen the weekly data, and on the canned reply holding at
        // least one challenge.
        const WeeklyChallenge challenge = hub->controller()->weekly()->challenges.first();
        // The result is not awaited, because this function has to go on and take the picture while
        // the ranking is still open.
        fireAndForget(WeeklyRankingSheet::show(hub, challenge), "render ranking");
        (void)test::waitUntil([] {
            auto *s = qApp->activeWindow() ? qApp->activeWindow()->findChild<WeeklyRankingSheet *>() : nullptr;
            return s && !s->loading();
        });
        // Thirty rounds of 20 ms give at least 600 ms of real time with events running, so a timed
        // opening transition can advance before the grab.
        for (int i = 0; i < 30; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(20);
        }
    }
    // The whole page at once: the window as tall as the content.
    if (state == QLatin1String("full-tall") || demo) {
        // Only the height changes, so a layout chosen by width stays the same; the extra rounds
        // let the page settle at its new height.
        nav.resize(size.width(), 2600);
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
    }
    return hubShot(&nav, state, size);
}

// The heroes without statistics, one above the other.
bool renderHeroLoading(int width)
{
    const QSize size = hubScreen(width);
    QWidget page;
    page.resize(size);
    // A plain widget shows its palette colour only with auto fill on, so both settings are needed
    // to get the page background behind the hero.
    QPalette pal = page.palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground.color());
    page.setPalette(pal);
    page.setAutoFillBackground(true);
    auto *col = new QVBoxLayout(&page);
    const Responsive r(&page);
    // One hero is drawn per picture: 1024 and 1440 take the desktop form, 390 the mobile one. The
    // null argument stands for missing statistics, so no backend is needed here.
    if (width >= 980)
        col->addWidget(new SimHubHeroDesktop(r, nullptr));
    else
        col->addWidget(new SimHubHeroMobile(r, nullptr));
    col->addStretch(1);
    page.show();
    return hubShot(&page, QStringLiteral("hero-loading"), size);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to precede the QApplication, which chooses the platform plugin when it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    AppPaths::setDataFolder(test::buildDataPath());
    (void)ui::loadKitFonts(test::buildDataPath(u"fonts"));
    ui::Motion::setReduced(true);
    bool ok = true;
    // Five hub states and one hero at each of three widths make 18 files. Every render call stands
    // left of the &&, so one failure does not stop the rest but still makes the exit code 1.
    for (int width : {390, 1024, 1440}) {
        for (const char *state : {"full", "full-tall", "empty", "ranking", "demo"})
            ok = renderHub(QString::fromLatin1(state), width) && ok;
        ok = renderHeroLoading(width) && ok;
    }
    return ok ? 0 : 1;
}
