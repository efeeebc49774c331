// Renders the announcements page and the report form from a local backend's seed at
// 390 × 844, 1024 × 768 and 1440 × 900:   render_announcements [output folder]   (default: /tmp)
// Files: news-list-<w>x<h>.png (the phone list, the desktop pair), news-sheet-390x844.png and
// news-dialog-800x844.png (an announcement opened from the list), news-empty- and
// news-error-<w>x<h>.png, report-urgent- and report-done-<w>x<h>.png (the form with an
// urgent reason chosen, and after the confirmation).

#include "core/services/cache_service.h"
#include "core/widgets/report/report_view.h"
#include "core/widgets/report/show_report.h"
#include "features/screens/announcements/controllers/announcements_controller.h"
#include "features/screens/announcements/screens/announcements_screen.h"
#include "features/screens/announcements/widgets/announcement_card.h"
#include "platform/async/async.h"
#include "platform/ui/virtual_list.h"
#include "shell_fixture.h"
#include "support/coro_test.h"
#include "support/local_session.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTest>

using namespace kelvra;

namespace {

// Walks the announcements screen and the report form through their states against a local backend
// session and saves pictures of them. The order matters: pictures that need rows come first, then
// the table is emptied, then its requests are made to fail, with the cache cleared at each change
// so that an old copy can't stand in for the new state. Each screen is a child of a window made
// for one size, and is destroyed with it. Results are folded into `ok`, so one bad picture doesn't
// stop the later ones but still turns the exit code to 1.
QString tagOf(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The caller owns the window, and destroying it also destroys the pages parented to it. It is
// already visible on return, so a child created in it afterwards stays hidden until its own
// show(). The palette colour is what appears wherever a page paints nothing.
std::unique_ptr<QWidget> darkWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    QPalette page = window->palette();
    page.setColor(QPalette::Window, QColor(0xFF1A1A1A));
    window->setPalette(page);
    window->setAutoFillBackground(true);
    window->resize(size);
    window->show();
    (void)QTest::qWaitForWindowExposed(window.get());
    return window;
}

// The returned page belongs to `window` and must not be used after it. No layout ties the two, so
// the page takes the window's size once, here. The result of the wait for the list is dropped:
// after 5 seconds the page is returned even if it is still loading, and a caller that needs a
// certain state has to check listState() itself.
AnnouncementsScreen *openScreen(QWidget *window)
{
    auto *page = new AnnouncementsScreen(window);
    page->resize(window->size());
    page->show();
    (void)test::waitUntil([page] { return page->listState() != QLatin1String("loading"); }, 5000);
    QTest::qWait(600); // pictures from the backend
    return page;
}

// Takes the form from loading to the confirmation in one go, saving two pictures on the way. A
// form that doesn't load ends the function at once, while a later failure only clears `ok` and
// lets the remaining steps run.
bool renderReport(QSize size, const QString &out)
{
    bool ok = true;
    auto window = darkWindow(size);
    // One message per size: the backend refuses a second open report of the same one.
    const ReportTarget target = ReportTarget::aiMessage(QStringLiteral("Para resolver, some 2 + 2 e divida por zero (%1).").arg(tagOf(size)),
                                                        QStringLiteral("Como resolvo esta conta?"));
    // The task is started but not waited for, because the steps below work on the view while it is
    // open. Its end is awaited only after closeRequested.
    auto shown = test::startTask(showReport(window.get(), target));
    ReportView *view = nullptr;
    // Every poll looks the view up again and stores it in `view`. The && keeps phase() from being
    // called while the lookup still gives null.
    ok &= test::waitUntil([&] { return (view = window->findChild<ReportView *>()) && view->phase() == QLatin1String("form"); }, 15000);
    // kind() is checked along with the view because its reasons and tags are read below without
    // another test.
    if (!ok || !view || !view->kind()) {
        qWarning("render_announcements: the report form did not load at %dx%d (%s)", size.width(), size.height(), view ? qPrintable(view->phase() + QLatin1Char(' ') + view->loadError()) : "no view");
        return false;
    }
    const QList<ReportSubkind> reasons = view->kind()->subkinds;
    // Chooses by the `urgent` flag and not by a fixed position, so the order of the reasons
    // doesn't matter.
    for (int i = 0; i < reasons.size(); ++i)
        if (reasons.at(i).urgent)
            view->chooseSubkind(i);
    // The kind must have at least one tag, since first() needs a list that isn't empty.
    view->toggleTag(view->kind()->tags.first().code);
    view->editor()->setPlainText(QStringLiteral("A resposta fala de um jeito que me deixou preocupada."));
    QTest::qWait(300);
    ok &= bench::saveShot(window.get(), QStringLiteral("%1/report-urgent-%2.png").arg(out, tagOf(size)));
    view->send();
    ok &= test::waitUntil([&] { return view->phase() == QLatin1String("done"); }, 5000);
    QTest::qWait(300);
    ok &= bench::saveShot(window.get(), QStringLiteral("%1/report-done-%2.png").arg(out, tagOf(size)));
    // The window goes away when this function returns, so the task is asked to close and given up
    // to 3 seconds to finish before that.
    Q_EMIT view->closeRequested();
    (void)test::waitUntil([&] { return shown.finished(); }, 3000);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which reads the variable when it picks its platform plugin. A
    // value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(out);
    ui::Motion::setReduced(true);
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    bench::prepareShellWorld();
    bool ok = !session.signUp(test::LocalSession::email("render")).isEmpty();
    const QList<QSize> sizes{QSize(390, 844), QSize(1024, 768), QSize(1440, 900)};
    for (const QSize size : sizes) {
        auto window = darkWindow(size);
        AnnouncementsScreen *page = openScreen(window.get());
        ok &= bench::saveShot(window.get(), QStringLiteral("%1/news-list-%2.png").arg(out, tagOf(size)));
        if (size.width() < AnnouncementsScreen::kDesktopWidth) {
            // Opens the third announcement, so the seed needs at least three and the list must
            // have loaded.
            page->openAnnouncement(page->controller()->announcements().at(2));
            QTest::qWait(700);
            ok &= bench::saveShot(window.get(), QStringLiteral("%1/news-sheet-%2.png").arg(out, tagOf(size)));
        }
    }
    {
        const QSize size(800, 844);
        auto window = darkWindow(size);
        AnnouncementsScreen *page = openScreen(window.get());
        page->openAnnouncement(page->controller()->announcements().at(0));
        QTest::qWait(700);
        ok &= bench::saveShot(window.get(), QStringLiteral("%1/news-dialog-%2.png").arg(out, tagOf(size)));
    }
    for (const QSize size : sizes)
        ok &= renderReport(size, out);

    // The empty and error states need a table without rows, then a failing one.
    ok &= session.control(QStringLiteral("announcements"), Json{{"rows", Json::array()}}) == 204;
    // The copy cached by the pictures above would show first (the refresh behind it is silent).
    (void)test::runTask(CacheService().clearAll());
    for (const QSize size : sizes) {
        auto window = darkWindow(size);
        AnnouncementsScreen *page = openScreen(window.get());
        // openScreen also returns after a timeout, so the state is checked here; otherwise a page
        // still loading could pass as the empty one.
        ok &= page->listState() == QLatin1String("empty");
        ok &= bench::saveShot(window.get(), QStringLiteral("%1/news-empty-%2.png").arg(out, tagOf(size)));
    }
    for (const QSize size : sizes) {
        // A new controller reads the empty cached copy: forget it first.
        (void)test::runTask(CacheService().clearAll());
        // Set before the screen opens, so that its first request already meets the 503. The
        // comparison binds tighter than &=, so `ok` takes in its true or false and not the status
        // number.
        ok &= session.control(QStringLiteral("failures"),
                              Json{{"path", "/rest/v1/announcements"}, {"count", 5}, {"status", 503},
                                   {"body", Json{{"code", "XX000"}, {"message", "serviço indisponível"}}}},
                              "POST")
              < 300;
        auto window = darkWindow(size);
        AnnouncementsScreen *page = openScreen(window.get());
        (void)page;
        ok &= bench::saveShot(window.get(), QStringLiteral("%1/news-error-%2.png").arg(out, tagOf(size)));
    }
    return ok ? 0 : 1;
}
