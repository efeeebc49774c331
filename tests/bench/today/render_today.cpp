// Renders the Today page of a student fresh from onboarding, on a local backend, at
// 420 × 900, 1024 × 768, 1280 × 800 and 1440 × 900:   render_today [output folder]   (default: /tmp)
// Files: today-<w>x<h>.png (the page after its first load), today-answered-<w>x<h>.png
// (the question of the day answered), today-full-<w>.png (the whole scrolled page),
// today-empty-1024x768.png (a student without a study cycle), today-offline-420x900.png (a
// restart with the backend down: the last copy and the note).

#include "app/features/pages/today/today_fixture.h"
#include "core/user/streak/streak_service.h"
#include "features/pages/today/screens/today_screen.h"
#include "features/pages/today/services/home_insights_service.h"
#include "features/pages/today/services/today_page_cache.h"
#include "shell/shell_fixture.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QTest>

using namespace kelvra;

namespace {

// A size of 1024 by 768 gives "1024x768", the tag in the names of the shots that keep the window's
// own height.
QString tagOf(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// One Today page in its own window, ready for a shot when the constructor returns. The page is a
// child of the window, so both go at the end of the scope and each shot starts from a newly built
// page. The result of the load wait is dropped: a page that did not load is still shown and saved.
struct TodayWindow {
    QWidget window;
    TodayScreen *page = nullptr;
    explicit TodayWindow(QSize size)
    {
        QPalette p = window.palette();
        p.setColor(QPalette::Window, QColor(0xFF1A1A1A));
        window.setPalette(p);
        window.setAutoFillBackground(true);
        window.resize(size);
        page = new TodayScreen(true, &window);
        // No layout ties the page to the window, so whoever resizes the window must set the page's
        // geometry too, as saveFull does.
        page->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        (void)test::waitForToday(page->dashboard(), page->today());
        QTest::qWait(100);
    }
};

// The whole page at a width: the window as tall as its content.
bool saveFull(int width, const QString &path)
{
    TodayWindow w(QSize(width, 900));
    const int h = w.page->scrollArea()->widget()->sizeHint().height();
    // heightForWidth is -1 for content whose height does not depend on its width; the size hint's
    // height stands in then. The floor of 900 keeps short pages at window height: content of 700
    // gives 900, content of 2400 gives 2400.
    const int tall = std::max(900, w.page->scrollArea()->widget()->heightForWidth(width) > 0
                                       ? w.page->scrollArea()->widget()->heightForWidth(width)
                                       : h);
    w.window.resize(width, tall);
    w.page->setGeometry(0, 0, width, tall);
    return bench::saveShot(&w.window, path);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks the platform plugin as it is built. A platform
    // already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(out);
    ui::Motion::setReduced(true);
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    // `ok &=` still runs its right side after a failure, so one failed step does not stop the
    // later shots; it only turns the exit code to 1.
    bool ok = session.control(QStringLiteral("league_seed"), Json::object()) < 300;
    test::TodayStudent student;
    ok &= test::seedTodayStudent(session, student);
    (void)test::runTask(StreakService::instance().initializeOnSplash());
    const QList<QSize> sizes{QSize(420, 900), QSize(1024, 768), QSize(1280, 800), QSize(1440, 900)};
    for (const QSize size : sizes) {
        TodayWindow w(size);
        ok &= bench::saveShot(&w.window, QStringLiteral("%1/today-%2.png").arg(out, tagOf(size)));
    }
    for (const QSize size : sizes)
        ok &= saveFull(size.width(), QStringLiteral("%1/today-full-%2.png").arg(out).arg(size.width()));
    {
        TodayWindow w(QSize(1440, 900));
        const DashboardSnapshot &d = w.page->dashboard()->snapshot();
        // first() needs a non-empty list, so the answer is sent only when a question with
        // alternatives has loaded. This window closes before the answered shots, which build their
        // own pages.
        if (d.qod && d.qod->question && !d.qod->question->alternatives.isEmpty()) {
            (void)test::runTask(w.page->dashboard()->answerQod(d.qod->question->alternatives.first().id));
            QTest::qWait(200);
        }
    }
    for (const QSize size : sizes)
        ok &= saveFull(size.width(), QStringLiteral("%1/today-answered-%2.png").arg(out).arg(size.width()));
    test::TodayStudent fresh;
    (void)session.signOut();
    (void)test::LocalSession::waitForTheGuard();
    // The first student is signed out, and the guard waited for, before the second one is seeded
    // in the same session.
    ok &= test::seedTodayStudent(session, fresh, "bia", false);
    {
        TodayWindow w(QSize(1024, 768));
        ok &= bench::saveShot(&w.window, QStringLiteral("%1/today-empty-1024x768.png").arg(out));
    }
    // Both are emptied before the next page is built, so it cannot draw on what this process still
    // holds in memory, as after a restart. Only the two listed calls are made to answer 503; the
    // backend itself keeps running.
    TodayPageCache::forgetMemoryForTests();
    HomeInsightsService::instance().clear();
    for (const char *path : {"/rest/v1/rpc/get_question_of_the_day", "/rest/v1/rpc/get_home_insights"})
        ok &= session.control(QStringLiteral("failures"),
                              Json{{"path", path}, {"count", 50}, {"status", 503}, {"body", Json{{"code", "XX000"}, {"message", "fora do ar"}}}},
                              "POST")
              < 300;
    {
        TodayWindow w(QSize(420, 900));
        ok &= bench::saveShot(&w.window, QStringLiteral("%1/today-offline-420x900.png").arg(out));
    }
    session.stop();
    return ok ? 0 : 1;
}
