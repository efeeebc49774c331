// The olympiad pages and the practice tab as PNG files:   render_olympiads [output folder]
// (default /tmp/olympiads). Over a local backend with its seeded catalogue and calendar on
// Wednesday 2026-03-11: olympiads-list-<w>x<h>.png (and a search with a chip), the detail
// page of OBMEP (olympiad-detail-<w>x<h>.png, the mobile one also scrolled), the sign-in
// promotion as a sheet at 390 and as a dialog at 1440, and the practice hub
// (practice-<w>x<h>.png) at 390×844, 1024×768 (the tab 932 wide beside the shell's rail)
// and 1440×900, for a visitor and for a signed-in student (practice-student-…). Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "core/services/cloudflare_service.h"
#include "features/pages/practice/practice_controller.h"
#include "features/pages/practice/screens/practice_screen.h"
#include "features/screens/olympiads/controllers/auth_promo_controller.h"
#include "features/screens/olympiads/controllers/olympiad_detail_controller.h"
#include "features/screens/olympiads/controllers/olympiad_list_controller.h"
#include "features/screens/olympiads/screens/olympiad_detail_screen.h"
#include "features/screens/olympiads/screens/olympiads_screen.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/olympiads/widgets/auth_promo_overlay.h"
#include "core/services/maintenance_service.h"
#include "olympiads_fixture.h"
#include "support/coro_test.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/test_paths.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <cstdio>

using namespace kelvra;
using namespace kelvra::test;

namespace {

QString g_out;
// Borrowed from main(), which sets it before the first render call. session() dereferences it
// unchecked, so nothing may call session() before that.
LocalSession *g_sessionPtr = nullptr;
LocalSession &session()
{
    return *g_sessionPtr;
}

// Ending an animation can queue events or start another animation, so one round may not be enough.
// The count is fixed at six instead of looping until quiet, so an animation that keeps restarting
// cannot hang the program.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
    }
}

// Settles before grabbing, so callers can change the page and save right away. A file of the same
// name from an earlier run is replaced.
void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    w->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

const QList<QSize> &sizes()
{
    static const QList<QSize> s{QSize(390, 844), QSize(1024, 768), QSize(1440, 900)};
    return s;
}

QString sizeName(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// A window with one screen filling it. The window owns the screen as its child, so both go when
// the Page leaves scope. The screen's geometry is set by hand and no layout ties the two, so a
// later resize must be applied to both.
template <typename Screen>
struct Page {
    QWidget window;
    Screen *screen;
    template <typename... Args>
    explicit Page(QSize size, Args &&...args)
    {
        window.resize(size);
        // The parent goes last, after the caller's arguments: Page<OlympiadsScreen>(size, true)
        // builds OlympiadsScreen(true, &window).
        screen = new Screen(std::forward<Args>(args)..., &window);
        screen->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
    }
};

void renderList()
{
    for (QSize size : sizes()) {
        Page<OlympiadsScreen> page(size, true);
        // The result of the wait is not used here or in the other renders: after the time limit
        // the picture is taken of whatever the screen then shows.
        waitUntil([&] { return page.screen->bodyState() == QStringLiteral("list"); }, 10000);
        save(&page.window, QStringLiteral("olympiads-list-") + sizeName(size));
        page.screen->searchField()->setText(QStringLiteral("ob"));
        page.screen->controller()->selectArea(QStringLiteral("Matemática"));
        save(&page.window, QStringLiteral("olympiads-list-search-") + sizeName(size));
        // The Matemática chip is still selected, so this is the empty result of a search and an
        // area together.
        page.screen->searchField()->setText(QStringLiteral("zzz"));
        save(&page.window, QStringLiteral("olympiads-list-empty-") + sizeName(size));
    }
    // Saved without first waiting for the list, unlike the pages above. The wait comes after the
    // picture, so that the list has loaded before this page is destroyed.
    Page<OlympiadsScreen> loading(QSize(390, 844), true);
    save(&loading.window, QStringLiteral("olympiads-list-loading-390"));
    waitUntil([&] { return loading.screen->bodyState() == QStringLiteral("list"); }, 10000);
}

void renderDetail()
{
    for (QSize size : sizes()) {
        Page<OlympiadDetailScreen> page(size, QStringLiteral("obmep"), true);
        // A loaded page reports the layout it chose as its state, so either name means it is
        // ready.
        waitUntil([&] { return page.screen->state() == QStringLiteral("mobile") || page.screen->state() == QStringLiteral("desktop"); }, 10000);
        save(&page.window, QStringLiteral("olympiad-detail-") + sizeName(size));
        // Any size whose page has a scroll area gets this second picture, taken at the bottom. If
        // everything fits, the maximum is 0 and the picture matches the first.
        if (auto *area = page.screen->findChild<QScrollArea *>()) {
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            save(&page.window, QStringLiteral("olympiad-detail-scrolled-") + sizeName(size));
        }
    }
    // The fixture's variants: a site without a description, neither site nor description.
    OlympiadsService::instance().resetForTests();
    // Replaces the catalogue used for the pages above, after the service has been reset, so that
    // the two variants are loaded from the fixture.
    serveCatalogue(session(), fixtureCatalogue());
    for (const char *slug : {"obf", "livre"})
        for (QSize size : {QSize(390, 844), QSize(1440, 900)}) {
            Page<OlympiadDetailScreen> page(size, QString::fromLatin1(slug), true);
            waitUntil([&] { return page.screen->state() == QStringLiteral("mobile") || page.screen->state() == QStringLiteral("desktop"); }, 10000);
            save(&page.window, QStringLiteral("olympiad-detail-%1-").arg(QLatin1String(slug)) + sizeName(size));
        }
    // The backend's control is removed before the service is reset, so that the next load no
    // longer meets it.
    session().control(QStringLiteral("failures"), Json::object(), "DELETE");
    OlympiadsService::instance().resetForTests();
    // No olympiad is expected under this slug, so the state to wait for is "error" and not one of
    // the two layouts.
    Page<OlympiadDetailScreen> missing(QSize(390, 844), QStringLiteral("nao-existe"), true);
    waitUntil([&] { return missing.screen->state() == QStringLiteral("error"); }, 10000);
    save(&missing.window, QStringLiteral("olympiad-detail-error-390"));
}

void renderPromo(ManualTimers &timers)
{
    for (QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        // The promotion opens by itself once per two hours: each size starts past the last.
        Clock::advance(std::chrono::hours(2) + std::chrono::minutes(1));
        Page<OlympiadsScreen> page(size, false);
        waitUntil([&] { return page.screen->bodyState() == QStringLiteral("list"); }, 10000);
        // These timers move only when told to, so nothing here waits in real time. The pill is
        // taken at 800, and the next step brings the total to 10800, by which the promotion is
        // expected to have opened as a modal route.
        timers.advance(800);
        save(&page.window, QStringLiteral("auth-promo-pill-") + sizeName(size));
        timers.advance(10000);
        waitUntil([&] { return !page.window.findChildren<ui::ModalRoute *>().isEmpty(); }, 3000);
        save(&page.window, QStringLiteral("auth-promo-") + sizeName(size));
        // findChildren() returns a list of its own, so closing routes does not disturb the loop.
        // They close without animation while the page still exists, and settle() handles what
        // closing queued before the window goes.
        for (ui::ModalRoute *r : page.window.findChildren<ui::ModalRoute *>())
            r->close({}, ui::Animated::No);
        settle();
    }
}

void renderPractice(bool sealed, bool student = false)
{
    if (sealed) {
        // Taken from Clock and not the system time, so the window surrounds the fixed date the
        // pages see. It opened 60 seconds ago and lasts 1800, which leaves 29 minutes. Only
        // "questions" is listed, and the refresh below must finish before any page is built.
        const QDateTime start = Clock::now().addSecs(-60);
        session().control(QStringLiteral("edge/status"),
                          Json{{"features", Json{{"questions", Json{{"id", "banco"},
                                                                    {"starts_at", start.toString(Qt::ISODate)},
                                                                    {"ends_at", start.addSecs(1800).toString(Qt::ISODate)}}}}}});
        (void)runTask(MaintenanceService::instance().refresh());
    }
    // student wins if both flags are set; main() sets at most one of them per call.
    const QString prefix = student ? QStringLiteral("practice-student-")
                           : sealed ? QStringLiteral("practice-sealed-")
                                    : QStringLiteral("practice-");
    for (QSize size : sizes()) {
        // The tab is 92 narrower than the 1024 window because of the shell's rail. File names use
        // size, not tab, so this picture is still called 1024x768.
        const QSize tab = size.width() == 1024 ? QSize(932, 768) : size;
        Page<PracticeScreen> page(tab);
        waitUntil([&] { return !page.screen->controller()->upcoming().isEmpty(); }, 10000);
        if (student)
            waitUntil([&] {
                // The list is kept in a variable so that begin() and end() belong to the same one;
                // two snapshot() calls could give iterators of different lists. Statistic lines
                // arrive after the page is built, and the picture waits until at least three tools
                // have one.
                const auto tools = page.screen->controller()->snapshot().tools;
                return std::count_if(tools.begin(), tools.end(), [](const PracticeTool &t) { return t.statLine.has_value(); }) >= 3;
            }, 5000);
        save(&page.window, prefix + sizeName(size));
        // One extra picture for the visitor, tall enough to show more of the page without
        // scrolling. The window and the screen are resized separately, as no layout links them.
        if (size.width() == 390 && !sealed && !student) {
            page.window.resize(390, 2000);
            page.screen->resize(390, 2000);
            save(&page.window, QStringLiteral("practice-390-full"));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The argument is decoded with the system's local encoding, so a folder name with accents
    // works.
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/olympiads");
    QDir().mkpath(g_out);
    ui::loadKitFonts(buildDataPath(u"fonts"));
    AppPaths::setDataFolder(buildDataPath());
    AppMotion::setReduced(true);
    // Fixed before the backend starts and held until main() returns, so dates and countdowns come
    // out the same in each run.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC));

    LocalSession local;
    g_sessionPtr = &local;
    if (!local.start()) {
        std::fprintf(stderr, "no backend: %s\n", qPrintable(local.error()));
        return 1;
    }
    CloudflareService::instance().configure({.baseUrl = local.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    ManualTimers timers;
    // Installed before any page is built, so that no promotion starts on real timers.
    AuthPromoController::setDefaultTimersForTests(&timers);

    // The order matters. Visitor pages come before signUp(), since nothing signs out again. The
    // sealed practice pages come last because their maintenance window is never taken back and
    // would show in later pictures; they are therefore drawn with the student signed in.
    renderList();
    renderDetail();
    renderPromo(timers);
    renderPractice(false);
    // A signed-in student: the tools carry their statistic lines.
    session().signUp(LocalSession::email("pratica"));
    renderPractice(false, true);
    renderPractice(true);

    // The default points at a local of main(), so it is cleared before that object is destroyed.
    AuthPromoController::setDefaultTimersForTests(nullptr);
    local.stop();
    return 0;
}
