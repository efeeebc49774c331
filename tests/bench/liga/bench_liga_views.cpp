// Figures for the league tab's views, over snapshots made by hand (no backend):
//   bench_liga_views
// - a scope or period change with a held board (other figures on every row): the new snapshot handed to the layout
//   and the frame painted, median over 40 changes, at 390×844 and 1440×900;
// - 300 loaded rows scrolled at 390×844: app work per frame (scroll step and paint), p95;
// - "Ver mais": 30 rows appended to 30, handed over and painted, median.
// Each within a frame (16 ms), printed as KELVRA_FIGURE lines (bench/bench_smoke.h).
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "features/pages/liga/screens/liga_desktop_screen.h"
#include "features/pages/liga/screens/liga_mobile_screen.h"
#include "liga_view_support.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "bench/bench_smoke.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cstdio>

using namespace kelvra;
using namespace kelvra::test;

namespace {

double quantile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, std::size_t(q * double(v.size())))];
}

LigaSnapshot benchSnapshot(int rows, LigaPeriod period, LigaScope scope)
{
    LigaSnapshot s;
    s.period = period;
    s.scope = scope;
    s.board = ligaBoard(rows, 0, 5000);
    // Each scope and period its own figures, as on the real boards: no row can be kept.
    const qint64 shift = 7 * (int(scope) + 1) + (period == LigaPeriod::all ? 3000 : 0);
    for (RankingEntry &e : s.board->entries)
        e.xpTotal += shift;
    s.board->currentUser = ligaRow(400, QStringLiteral("me"), 10, true);
    s.summary = ligaSummary(2);
    s.myState = QStringLiteral("SP");
    return s;
}

void settle()
{
    QCoreApplication::processEvents();
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
    // processEvents() leaves deferred deletes to the event loop that posted them: without this
    // every replaced view would stay alive (hidden) in the window across the changes.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

template <class Screen>
void changes(const char *label, const char *figure, QSize size)
{
    QWidget window;
    window.resize(size);
    auto *screen = new Screen(benchSnapshot(30, LigaPeriod::week, LigaScope::nacional), LigaActions{}, &window);
    screen->setGeometry(QRect(QPoint(0, 0), size));
    window.show();
    settle();
    std::vector<double> ms;
    for (int i = 0; i < bench::iterations(40); ++i) {
        const LigaSnapshot next = benchSnapshot(30, i % 2 ? LigaPeriod::week : LigaPeriod::all,
                                                i % 4 < 2 ? LigaScope::nacional : LigaScope::estadual);
        QElapsedTimer t;
        t.start();
        screen->setSnapshot(next);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        settle();
    }
    std::printf("%-44s median %6.2f ms  p95 %6.2f ms\n", label, quantile(ms, 0.5), quantile(ms, 0.95));
    bench::figure(figure, quantile(ms, 0.5), 16);
}

void scroll300()
{
    QWidget window;
    window.resize(390, 844);
    auto *screen = new LigaMobileScreen(benchSnapshot(300, LigaPeriod::week, LigaScope::nacional), LigaActions{}, &window);
    screen->setGeometry(0, 0, 390, 844);
    window.show();
    settle();
    QScrollBar *bar = screen->scrollArea()->verticalScrollBar();
    std::vector<double> ms;
    for (int v = 0; v < bar->maximum() && int(ms.size()) < bench::iterations(1 << 20); v += 24) {
        QElapsedTimer t;
        t.start();
        bar->setValue(v);
        window.repaint();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("%-44s median %6.2f ms  p95 %6.2f ms  (%zu frames)\n", "300 rows scrolled, 390x844, per frame", quantile(ms, 0.5),
                quantile(ms, 0.95), ms.size());
    bench::figure("liga.scroll_300_rows.390x844.p95", quantile(ms, 0.95), 16);
}

void loadMore()
{
    std::vector<double> ms;
    for (int i = 0; i < bench::iterations(10); ++i) {
        QWidget window;
        window.resize(390, 844);
        auto *screen = new LigaMobileScreen(benchSnapshot(30, LigaPeriod::week, LigaScope::nacional), LigaActions{}, &window);
        screen->setGeometry(0, 0, 390, 844);
        window.show();
        settle();
        const LigaSnapshot more = benchSnapshot(60, LigaPeriod::week, LigaScope::nacional);
        QElapsedTimer t;
        t.start();
        screen->setSnapshot(more);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("%-44s median %6.2f ms  p95 %6.2f ms\n", "\"Ver mais\": 30 rows appended, 390x844", quantile(ms, 0.5), quantile(ms, 0.95));
    bench::figure("liga.load_more.390x844", quantile(ms, 0.5), 16);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(buildDataPath(u"fonts"));
    AppPaths::setDataFolder(buildDataPath());
    AppMotion::setReduced(true);
    changes<LigaMobileScreen>("scope/period change, held board, 390x844", "liga.scope_change.390x844", QSize(390, 844));
    changes<LigaDesktopScreen>("scope/period change, held board, 1440x900", "liga.scope_change.1440x900", QSize(1440, 900));
    scroll300();
    loadMore();
    return 0;
}
