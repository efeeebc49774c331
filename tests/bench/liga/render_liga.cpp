// The league tab as PNG files:   render_liga [output folder]   (default /tmp/liga)
// Over a local backend with the seeded students on a fixed Wednesday: liga-<case>-<w>x<h>.png
// for the week board, the all-time board, a state board, a private league as owner and
// as member, at 390×844, 1024×768 and 1440×900 (plus the whole phone column, tall);
// liga-empty-<n>.png for the empty states; liga-sheet-<name>-<w>.png for every sheet on
// both sides of 700. Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "features/pages/liga/league_exception.h"
#include "features/pages/liga/screens/liga_desktop_screen.h"
#include "features/pages/liga/screens/liga_mobile_screen.h"
#include "features/pages/liga/screens/liga_screen.h"
#include "features/pages/liga/widgets/liga_board_section.h"
#include "features/pages/liga/widgets/liga_sheets.h"
#include "liga_test_support.h"
#include "liga_view_support.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cstdio>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Puts the league screen into one case after another, waits for its data and saves the window as a
// picture. The boards and sheets come from a screen over the local backend, each on a new Page;
// the empty states are drawn from snapshots made by hand, with no controller. Every picture goes
// through save(), which writes under g_out, so main sets that folder first. The order in main
// matters: the leagues are created and joined before the pictures that look them up.
QString g_out;

// Handling events can start animations, and ending those can post new events, so the two take
// turns for a fixed six rounds. It does not wait for the backend; waitBoard does that.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
    }
}

// Settles first, so that no animation is caught halfway, and then paints the widget and its
// children into the picture.
void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    w->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// Waits up to ten seconds for all three at once: a board, no load under way and the summary.
// Checking the board alone could let a picture through while a load is still running.
bool waitBoard(LigaScreen *screen)
{
    return waitUntil([screen] {
        const LigaSnapshot s = screen->controller()->snapshot();
        return s.board && !s.loading && s.summary;
    }, 10000);
}

// The window owns the screen, so a screen pointer must not be used once its Page is gone. The
// screen sits in no layout: its size is set by hand and does not follow the window.
struct Page {
    QWidget window;
    LigaScreen *screen;
    explicit Page(QSize size)
    {
        window.resize(size);
        screen = new LigaScreen(&window);
        screen->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
    }
};

// Opens a new Page for every size and calls prepare, which may be empty, to bring the screen to
// the wanted case.
void renderSizes(const QString &name, const std::function<void(LigaScreen *)> &prepare)
{
    for (QSize size : {QSize(390, 844), QSize(420, 844), QSize(1024, 768), QSize(1280, 800), QSize(1440, 900)}) {
        // 1024 wide is the window: the rail of the shell leaves the tab 932 wide.
        const QSize tab = size.width() == 1024 ? QSize(932, 768) : size;
        Page page(tab);
        waitBoard(page.screen);
        if (prepare)
            prepare(page.screen);
        // prepare may have started another load, for instance by changing the scope, so the board
        // is waited for a second time.
        waitBoard(page.screen);
        // Named after the whole window, not the tab: the picture 932 wide is saved as 1024x768.
        save(&page.window, QStringLiteral("liga-%1-%2x%3").arg(name).arg(size.width()).arg(size.height()));
        if (size.width() == 390) {
            // The whole column, to see the board to its end.
            page.window.resize(390, 2600);
            // Resizing the window leaves the screen as it was, so it needs the new height too.
            page.screen->resize(390, 2600);
            save(&page.window, QStringLiteral("liga-%1-390-full").arg(name));
        }
    }
}

void renderEmptyStates()
{
    const LigaSnapshot base;
    // Each case changes at most one field of a default snapshot, so what differs between two
    // sections comes from that field.
    std::vector<LigaSnapshot> cases(6, base);
    cases[0].failed = true;
    cases[1].scope = LigaScope::estadual;
    cases[2].scope = LigaScope::privada;
    cases[3].scope = LigaScope::amigos;
    cases[4].period = LigaPeriod::all;
    cases[5].period = LigaPeriod::week;
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, QColor(0xFF1A1A1A));
    sheet.setPalette(pal);
    auto *col = new QVBoxLayout(&sheet);
    col->setSpacing(16);
    for (const LigaSnapshot &s : cases)
        col->addWidget(new LigaBoardSection(s, {}, true, false));
    // Kept out of the list because its section also takes false as the third argument.
    LigaSnapshot loading;
    loading.loading = true;
    col->addWidget(new LigaBoardSection(loading, {}, false, false));
    // The height is asked for only once all the sections are in the column.
    sheet.resize(640, sheet.sizeHint().height() + 200);
    sheet.show();
    save(&sheet, QStringLiteral("liga-empty-states"));
}

// open has to lead to a ModalRoute inside the page's window; up to three seconds are allowed for
// it, as the sheet may not be there when open returns.
void grabSheet(int width, const QString &name, const std::function<void(LigaScreen *)> &open)
{
    Page page(QSize(width, 844));
    waitBoard(page.screen);
    open(page.screen);
    waitUntil([&] { return !page.window.findChildren<ui::ModalRoute *>().isEmpty(); }, 3000);
    save(&page.window, QStringLiteral("liga-sheet-%1-%2").arg(name).arg(width));
    // findChildren gives a list of its own, so closing a route does not disturb the loop. Closing
    // and settling before the Page goes lets a coroutine that awaits the sheet end while its
    // screen still exists.
    for (ui::ModalRoute *r : page.window.findChildren<ui::ModalRoute *>())
        r->close({}, ui::Animated::No);
    settle();
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin when it is constructed. A
    // platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/liga");
    QDir().mkpath(g_out);
    ui::loadKitFonts(buildDataPath(u"fonts"));
    AppPaths::setDataFolder(buildDataPath());
    AppMotion::setReduced(true);

    LigaWorld w;
    if (!w.start({}, 0, QStringLiteral("SP"))) {
        std::fprintf(stderr, "no backend\n");
        return 1;
    }
    w.session.control(QStringLiteral("league_seed"), Json::object());
    w.addXp(w.uid, 640);
    w.holdProfile();

    renderSizes(QStringLiteral("nacional-week"), [](LigaScreen *s) { s->controller()->setScope(LigaScope::nacional); });
    renderSizes(QStringLiteral("nacional-all"), [](LigaScreen *s) {
        s->controller()->setScope(LigaScope::nacional);
        s->controller()->setPeriod(LigaPeriod::all);
    });
    renderSizes(QStringLiteral("estadual"), [](LigaScreen *s) { s->controller()->setScope(LigaScope::estadual); });
    renderSizes(QStringLiteral("tier"), [](LigaScreen *s) { s->controller()->setScope(LigaScope::liga); });

    {
        // The league created here is owned by the student and the one joined by code is not;
        // isOwner() tells them apart further down.
        Page page(QSize(390, 844));
        waitBoard(page.screen);
        (void)runTask(page.screen->controller()->createLeague(QStringLiteral("3º ano B")));
        (void)runTask(page.screen->controller()->joinLeague(QStringLiteral("KELVRA26")));
    }
    // Copies of the ids, because the snapshot and the Page they are read from end with the block.
    // An id that is not found stays empty, and its pictures are left out.
    std::optional<QString> owned, joined;
    {
        Page page(QSize(390, 844));
        waitBoard(page.screen);
        waitUntil([&] { return page.screen->controller()->snapshot().leagues.size() >= 2; }, 5000);
        // The condition chooses which of the two optionals is assigned; with several leagues of
        // one kind the last one stays.
        for (const PrivateLeague &l : page.screen->controller()->snapshot().leagues)
            (l.isOwner() ? owned : joined) = l.id;
    }
    if (owned)
        renderSizes(QStringLiteral("privada-owner"), [&](LigaScreen *s) { s->controller()->selectLeague(*owned); });
    if (joined)
        renderSizes(QStringLiteral("privada-member"), [&](LigaScreen *s) { s->controller()->selectLeague(*joined); });
    renderEmptyStates();

    for (int width : {390, 1440}) {
        grabSheet(width, QStringLiteral("create"), [](LigaScreen *s) { s->actions().onCreateLeague(); });
        grabSheet(width, QStringLiteral("join"), [](LigaScreen *s) { s->actions().onJoinLeague(); });
        grabSheet(width, QStringLiteral("ladder"), [](LigaScreen *s) { s->actions().onOpenLadder(); });
        grabSheet(width, QStringLiteral("state"), [](LigaScreen *s) { s->actions().onPickState(); });
        grabSheet(width, QStringLiteral("confirm"), [](LigaScreen *s) {
            // The screen is passed as a parameter, not captured: a coroutine keeps its parameters
            // in its own frame, while captures would die with the lambda at the end of this
            // statement. The QPointer turns null if the screen is deleted.
            fireAndForget([](QPointer<LigaScreen> s) -> QCoro::Task<> {
                (void)co_await ligaConfirm(s, QStringLiteral("Apagar a liga?"), QStringLiteral("Todo mundo sai e o placar some. Isso não tem volta."),
                                           QStringLiteral("Apagar"), true);
            }(s), "render confirm");
        });
        // Returns a copy of the first league of that kind, or a default one when there is none.
        const auto leagueOf = [](LigaScreen *s, bool owner) {
            for (const PrivateLeague &l : s->controller()->snapshot().leagues)
                if (l.isOwner() == owner)
                    return l;
            return PrivateLeague{};
        };
        grabSheet(width, QStringLiteral("code"), [&](LigaScreen *s) {
            // waitBoard does not look at the leagues, so they need a wait of their own.
            waitUntil([s] { return !s->controller()->snapshot().leagues.empty(); }, 5000);
            const PrivateLeague l = leagueOf(s, true);
            fireAndForget(showLeagueCode(s, l, {}, {}), "render code");
        });
        grabSheet(width, QStringLiteral("manage-owner"), [&](LigaScreen *s) {
            waitUntil([s] { return !s->controller()->snapshot().leagues.empty(); }, 5000);
            s->actions().onManageLeague(leagueOf(s, true));
        });
        grabSheet(width, QStringLiteral("manage-member"), [&](LigaScreen *s) {
            // Waits for two, since a list of one might hold only the owned league.
            waitUntil([s] { return s->controller()->snapshot().leagues.size() >= 2; }, 5000);
            s->actions().onManageLeague(leagueOf(s, false));
        });
        grabSheet(width, QStringLiteral("member-menu"), [&](LigaScreen *s) {
            // Needs a board with at least one row, which is why grabSheet waits for the board
            // before it calls open.
            const RankingEntry row = s->controller()->snapshot().board->entries.front();
            fireAndForget(showMemberMenu(s, row, {}, {}), "render member menu");
        });
    }
    // By now every Page has been destroyed, so no screen is left that could still call the
    // backend.
    w.session.stop();
    return 0;
}
