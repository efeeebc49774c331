// Renders the cycle dashboard screen into PNG files:
//   render_cycle_dashboard [output folder]   (default: /tmp)
// Files: cycle-dash-<state>-<w>x<h>.png at 390 × 844, 1024 × 768 and 1440 × 900 for the
// demo account (its seeded history through the local backend's procedure), both empty
// variants and the offline badge over an old snapshot.

#include "core/db/hive_db.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/dashboard/models/dash_detail.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_desktop_view.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/desktop/dash_detail_panel.h"
#include "features/screens/study_cycle/dashboard/widgets/sheets/dash_detail_sheet.h"
#include "platform/async/async.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/rpc_calls.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QPalette>
#include <QScrollArea>
#include <cstdio>

using namespace kelvra;

namespace {

void rcdSettle(StudyCycleDashboardScreen &s, bool offline)
{
    // A saved copy is shown at once and refreshed behind it: offline, wait for the refusal.
    (void)test::waitUntil([&] { return !s.controller()->loading() && (!offline || s.controller()->stale()); }, 15000);
    for (int i = 0; i < 6; ++i) {
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
    }
}

// What to grab after the screen settled: the screen (null), or a widget it returns.
using RcdPick = std::function<QWidget *(StudyCycleDashboardScreen &)>;

bool rcdRender(const QString &out, const QString &name, QSize size, const std::function<void()> &before = {}, bool offline = false,
               const RcdPick &pick = {})
{
    if (before)
        before();
    StudyCycleDashboardScreen screen(DashboardRange::w12, std::nullopt);
    // The page colour is the shell's; standing alone, the screen takes it here.
    QPalette pal = screen.palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    screen.setPalette(pal);
    screen.setAutoFillBackground(true);
    screen.resize(size);
    screen.show();
    rcdSettle(screen, offline);
    QWidget *target = pick ? pick(screen) : nullptr;
    rcdSettle(screen, false);
    const QString path = QStringLiteral("%1/cycle-dash-%2-%3x%4.png").arg(out, name).arg(size.width()).arg(size.height());
    const QPixmap shot = (target ? target : static_cast<QWidget *>(&screen))->grab();
    bool ok = shot.save(path);
    // A tall picture is also written in screen-high parts, to be looked at one by one.
    for (int top = 0, part = 1; shot.height() > 2 * size.height() && top < shot.height(); top += size.height(), ++part)
        ok = shot.copy(0, top, shot.width(), size.height()).save(QString(path).replace(QStringLiteral(".png"), QStringLiteral("-part%1.png").arg(part))) && ok;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

void rcdSeed(const StudyCycleDashboard &d, int ageMinutes)
{
    const QString key = StudyCycleDashboardService::cacheKey(SupabaseBackend::currentUserId(), DashboardRange::w12, std::nullopt);
    HiveDB::instance().cycleDashboard().putRecord(key, StudyCycleDashboardSnapshot{1, Clock::now().toLocalTime().addSecs(-60 * ageMinutes), d});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!ui::loadKitFonts(test::buildDataPath(u"fonts")))
        return 1;
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    const QList<QSize> sizes{QSize(390, 844), QSize(1024, 768), QSize(1440, 900)};
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    bool ok = true;
    // The demo account: its cycle and twelve weeks of study are made on its first call.
    if (session.signUp(QStringLiteral("ana.lima@kelvra.test")).isEmpty())
        return 1;
    for (const QSize size : sizes)
        ok = rcdRender(out, QStringLiteral("demo"), size, [] { (void)test::runTask(StudyCycleDashboardService::instance().reset()); }) && ok;
    // Every section of the narrow column, the whole bento, the side panel over a week, and
    // the target chart zoomed in with a week's tooltip.
    auto reset = [] { (void)test::runTask(StudyCycleDashboardService::instance().reset()); };
    ok = rcdRender(out, QStringLiteral("demo-sections"), QSize(390, 844), reset, false, [](StudyCycleDashboardScreen &s) -> QWidget * {
             // The column is as tall as its sections inside its scroll area.
             return s.findChild<QWidget *>(QStringLiteral("cycleDashSections"));
         }) && ok;
    ok = rcdRender(out, QStringLiteral("demo-bento"), QSize(1440, 900), reset, false, [](StudyCycleDashboardScreen &s) -> QWidget * {
             auto *view = s.findChild<DashboardDesktopView *>();
             return view ? view->scrollArea()->widget() : nullptr;
         }) && ok;
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        ok = rcdRender(out, QStringLiteral("demo-detail"), size, reset, false, [](StudyCycleDashboardScreen &s) -> QWidget * {
                 auto *view = s.findChild<DashboardDesktopView *>();
                 const auto d = s.controller()->dashboard();
                 if (view && d && !d->weeks.empty())
                     view->detailPanel()->setDetail(DashDetail::week(d->weeks.back()));
                 // Narrower than the bento: the dialog of tiles (700 px and more).
                 if (!view && d && !d->weeks.empty())
                     fireAndForget(DashDetailSheet::showWeek(&s, d->weeks.back()), "render week");
                 return nullptr;
             }) && ok;
    ok = rcdRender(out, QStringLiteral("demo-chart"), QSize(1440, 900), reset, false, [](StudyCycleDashboardScreen &s) -> QWidget * {
             auto *chart = s.findChild<AdherenceChart *>();
             if (!chart)
                 return nullptr;
             chart->zoomBy(2, 1);
             chart->setActiveIndex(int(chart->model().weeks.size()) - 2);
             return chart->parentWidget();
         }) && ok;

    // The offline badge: yesterday's copy and a backend that does not answer.
    const auto demo = StudyCycleDashboardService::instance().cached(std::nullopt, DashboardRange::w12);
    for (const QSize size : sizes)
        ok = rcdRender(out, QStringLiteral("offline"), size, [&] {
                 if (demo)
                     rcdSeed(*demo, 26 * 60);
                 (void)test::failNext(session, QStringLiteral("/rest/v1/rpc/get_study_cycle_dashboard"), 503, Json{{"message", "fora"}});
             }, true) && ok;

    // An account without a cycle, then one whose cycle has a group and nothing yet.
    if (session.signUp(test::LocalSession::email("sem-ciclo")).isEmpty())
        return 1;
    for (const QSize size : sizes)
        ok = rcdRender(out, QStringLiteral("empty-nocycle"), size) && ok;
    StudyCycleDashboard started;
    started.weeksRequested = 12;
    started.today = StudyDay::today();
    DashGroup g;
    g.groupId = QStringLiteral("g1");
    g.label = QStringLiteral("ENEM 2026");
    started.groups = {g};
    for (const QSize size : sizes)
        ok = rcdRender(out, QStringLiteral("empty-cycle"), size, [&] { rcdSeed(started, 0); }) && ok;
    session.stop();
    return ok ? 0 : 1;
}
