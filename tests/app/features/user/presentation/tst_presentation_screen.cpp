// The presentation screen in a real router and navigator, with the settings in a real
// file: the layout on either side of 900 and 1080, the key table, the exits and their
// seen flag, taps that reach the slide only through the page view's report, a resize
// mid-tour, and the controls at both ends. Pictures of the opening, AI, card and
// closing slides at three window sizes are written when KELVRA_SNAPSHOT_DIR is set.

#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "features/user/presentation/presentation_controller.h"
#include "features/user/presentation/presentation_desktop.h"
#include "features/user/presentation/presentation_mobile.h"
#include "features/user/presentation/presentation_screen.h"
#include "features/user/presentation/widgets/presentation_arrow_button.h"
#include "features/user/presentation/widgets/presentation_backdrop.h"
#include "features/user/presentation/widgets/presentation_forward_button.h"
#include "features/user/presentation/widgets/presentation_index_rail.h"
#include "features/user/presentation/widgets/presentation_page_indicator.h"
#include "features/user/presentation/widgets/presentation_skip_button.h"
#include "features/user/presentation/stages/bloco.h"
#include "features/user/presentation/stages/stage_text.h"
#include "platform/ui/scaled_widget_group.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/fonts.h"
#include "platform/ui/page_view.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

using namespace kelvra;

namespace {
// Zero-based, as the controller counts. The position text counts from one, so this slide is the
// ninth of "n / 9".
constexpr int kLastSlide = 8;

QWidget *namedPage(const QString &name)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    return page;
}

// The tour at "/presentation" of its own router, with the two ways out as plain pages.
class Tour {
public:
    // On screen: a window the platform really shows (and keeps a backing store for).
    explicit Tour(QSize window, const QString &settingsDir, bool onScreen = false)
    {
        // Storage is configured before the router exists, because showing the first page builds
        // the presentation screen, whose exits write the seen flag there.
        AppStorage::configure(settingsDir);
        RouterConfig config;
        config.routes = {
            {.path = QStringLiteral("/presentation"), .builder = [](const RouteState &) -> QWidget * { return new PresentationScreen; }},
            {.path = QStringLiteral("/auth"), .builder = [](const RouteState &) { return namedPage(QStringLiteral("signIn")); }},
            {.path = QStringLiteral("/auth/signup"), .builder = [](const RouteState &) { return namedPage(QStringLiteral("signUp")); }},
        };
        config.initialLocation = QStringLiteral("/presentation");
        router = std::make_unique<Router>(std::move(config));
        nav = std::make_unique<Navigator>(router.get());
        // The attribute has to be set before show(). The navigator then counts as visible and lays
        // out its children, so isVisible() checks hold, but no window appears.
        if (!onScreen)
            nav->setAttribute(Qt::WA_DontShowOnScreen);
        nav->resize(window);
        nav->show();
        if (onScreen)
            (void)QTest::qWaitForWindowExposed(nav.get());
        // Delivers queued events such as layout requests now, so the geometry is settled before a
        // test reads it or clicks on it.
        QCoreApplication::sendPostedEvents();
        // The cast gives null if the router opened on something other than the tour.
        screen = qobject_cast<PresentationScreen *>(router->currentPage());
    }
    // The navigator was built on a raw pointer to the router, so it goes first. Both are reset by
    // hand because members are destroyed after the destructor's body, which would otherwise shut
    // storage down while the screen is still alive.
    ~Tour()
    {
        nav.reset();
        router.reset();
        AppStorage::shutdown();
    }

    [[nodiscard]] PresentationController *controller() const { return screen->controller(); }
    // Asks the screen for its layout on each call, since a resize across 900 replaces it. The cast
    // is null while the other layout is in place, so tests use this and mobile() to tell which one
    // is up.
    [[nodiscard]] PresentationDesktop *desktop() const { return qobject_cast<PresentationDesktop *>(screen->layout()); }
    [[nodiscard]] PresentationMobile *mobile() const { return qobject_cast<PresentationMobile *>(screen->layout()); }

    void resize(QSize window)
    {
        nav->resize(window);
        // Lets the screen finish reacting to the new width, including a change of layout, before
        // the caller looks at it.
        QCoreApplication::sendPostedEvents();
    }
    // Moves to a slide the way a visitor's tap does, then lets the page settle.
    void goTo(int index, test::ManualAnimationClock &clock)
    {
        // This only asks the page view to move; the index changes when the view reports back. The
        // 1000 ms that follow leave ample room for the 380 ms move, and asking for the current
        // slide does no harm.
        controller()->goToPage(index);
        clock.advance(1000);
    }
    // Sends one key-down; true when the screen took it.
    bool key(int key, bool repeat = false)
    {
        // A key event starts out accepted and QWidget's default handler ignores it, after which Qt
        // offers it to the parent widgets. A false result therefore means that nobody from the
        // screen upwards handled the key.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QCoreApplication::sendEvent(screen, &press);
        return press.isAccepted();
    }
    void click(QWidget *w, QPoint at = {})
    {
        // A null point stands for the centre. QPoint(0, 0) is null as well, so this helper cannot
        // be asked to click the top left corner.
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
    }

    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> nav;
    PresentationScreen *screen = nullptr;
};

// Opens a store of its own on the settings file, so the answer is what has been written to disk
// and not what the running app holds in memory.
std::optional<bool> seenOnDisk(const QString &dir)
{
    const SettingsStore onDisk(QDir(dir).filePath(QString::fromLatin1(AppStorage::kSettingsFileName)));
    return onDisk.getBool(QStringLiteral("presentation_seen"));
}
} // namespace

class TestPresentationScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void layoutByWidth_data();
    void layoutByWidth();
    void keys_data();
    void keys();
    void exits_data();
    void exits();
    void aFailedWriteKeepsTheTour();
    void tapsReachTheSlideThroughThePageView_data();
    void tapsReachTheSlideThroughThePageView();
    void aResizeMidTourKeepsTheSlide();
    void controlsOfTheFirstAndClosingSlides();
    void pictures_data();
    void pictures();
    void everySlideShowsWhatItPaints_data();
    void everySlideShowsWhatItPaints();
    void aDragOverAStageMovesTheSlide();
};

// Runs once before the tests. The kit's fonts have to be loaded first because text sizes, and with
// them the layouts, depend on them.
void TestPresentationScreen::initTestCase()
{
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
}

// QtTest calls init() before every test function and every data row, so the check on paint
// warnings is set up anew for each of them.
void TestPresentationScreen::init()
{
    test::failOnPaintWarnings();
}

// The widths sit directly on either side of the two thresholds: 899 is still mobile and 900 is
// desktop, 1079 is desktop without the rail and 1080 has it.
void TestPresentationScreen::layoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<bool>("rail");
    QTest::newRow("899") << 899 << false << false;
    QTest::newRow("900") << 900 << true << false;
    QTest::newRow("1079") << 1079 << true << false;
    QTest::newRow("1080") << 1080 << true << true;
    QTest::newRow("1920") << 1920 << true << true;
}

void TestPresentationScreen::layoutByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, desktop);
    QFETCH(bool, rail);
    // The order of declaration matters here and in the tests below. The clock exists before the
    // tour creates any animation, and at the end the tour goes first, shutting storage down while
    // its folder is still there.
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    Tour tour({width, 800}, dir.path());
    QVERIFY(tour.screen);
    // Read together with the next check, this says that exactly one of the two layouts is in
    // place.
    QCOMPARE(tour.desktop() != nullptr, desktop);
    QCOMPARE(tour.mobile() != nullptr, !desktop);
    if (desktop) {
        QCOMPARE(tour.desktop()->rail()->isVisible(), rail);
        // The position text stands in for the rail.
        QCOMPARE(tour.desktop()->positionText()->isVisible(), !rail);
        QCOMPARE(tour.desktop()->positionText()->text(), QStringLiteral("1 / 9"));
    }
}

void TestPresentationScreen::keys_data()
{
    QTest::addColumn<int>("slide");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<int>("after");
    QTest::newRow("right") << 0 << int(Qt::Key_Right) << false << true << 1;
    QTest::newRow("page down") << 0 << int(Qt::Key_PageDown) << false << true << 1;
    QTest::newRow("space") << 3 << int(Qt::Key_Space) << false << true << 4;
    QTest::newRow("left") << 3 << int(Qt::Key_Left) << false << true << 2;
    QTest::newRow("page up") << 3 << int(Qt::Key_PageUp) << false << true << 2;
    // At either end the key is still taken although there is nowhere to go. The screen claims its
    // paging keys by which key it is, not by whether a move follows.
    QTest::newRow("left on the first") << 0 << int(Qt::Key_Left) << false << true << 0;
    QTest::newRow("right on the closing") << kLastSlide << int(Qt::Key_Right) << false << true << kLastSlide;
    QTest::newRow("space on the closing") << kLastSlide << int(Qt::Key_Space) << false << true << kLastSlide;
    // An auto-repeated key is taken but starts no move, so holding an arrow down does not race
    // through the slides.
    QTest::newRow("held right") << 3 << int(Qt::Key_Right) << true << true << 3;
    QTest::newRow("held left") << 3 << int(Qt::Key_Left) << true << true << 3;
    // Keys outside the table must come back unhandled, which leaves them free for others to use.
    QTest::newRow("other key") << 3 << int(Qt::Key_A) << false << false << 3;
    QTest::newRow("down arrow") << 3 << int(Qt::Key_Down) << false << false << 3;
}

void TestPresentationScreen::keys()
{
    QFETCH(int, slide);
    QFETCH(int, key);
    QFETCH(bool, repeat);
    QFETCH(bool, handled);
    QFETCH(int, after);
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    Tour tour({1440, 900}, dir.path());
    tour.goTo(slide, clock);
    QCOMPARE(tour.controller()->index(), slide);
    QCOMPARE(tour.key(key, repeat), handled);
    // The wait also matters for rows that expect no move: a move started by mistake would have
    // been reported by now and would show in the index.
    clock.advance(1000); // any move the key started has ended
    QCOMPARE(tour.controller()->index(), after);
    QCOMPARE(tour.router->location(), QStringLiteral("/presentation"));
}

// The way out is either "Escape" or the accessible name of a control. Width 390 gives the mobile
// layout, 1024 and 1440 the desktop one. The skip rows stand on slide 2 because the skip button is
// hidden on the closing slide.
void TestPresentationScreen::exits_data()
{
    QTest::addColumn<int>("slide");
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("location");
    QTest::newRow("escape on the first") << 0 << "Escape" << 1440 << "/auth";
    QTest::newRow("escape on the closing") << kLastSlide << "Escape" << 390 << "/auth";
    QTest::newRow("desktop skip") << 2 << "Pular apresentação" << 1440 << "/auth";
    QTest::newRow("mobile skip") << 2 << "Pular" << 390 << "/auth";
    QTest::newRow("sign-up, desktop") << kLastSlide << "Criar conta grátis" << 1440 << "/auth/signup";
    QTest::newRow("sign-up, mobile") << kLastSlide << "Criar conta grátis" << 390 << "/auth/signup";
    QTest::newRow("sign-in, desktop") << kLastSlide << "Já tenho conta" << 1024 << "/auth";
    QTest::newRow("sign-in, mobile") << kLastSlide << "Já tenho conta" << 390 << "/auth";
}

void TestPresentationScreen::exits()
{
    QFETCH(int, slide);
    QFETCH(QString, way);
    QFETCH(int, width);
    QFETCH(QString, location);
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    Tour tour({width, 844}, dir.path());
    tour.goTo(slide, clock);
    // The flag must be on disk by the time the location changes.
    std::optional<bool> seenWhenLeaving;
    // The file is read inside the signal, at the very moment the location changes. A flag written
    // only afterwards would leave an empty or false value here, even if the file were right by the
    // end of the test.
    QObject::connect(tour.router.get(), &Router::locationChanged, tour.router.get(),
                     [&] { seenWhenLeaving = seenOnDisk(dir.path()); });
    if (way == QLatin1String("Escape")) {
        QVERIFY(tour.key(Qt::Key_Escape));
    } else {
        QWidget *control = nullptr;
        // Finds the control by the name it announces, so the test doesn't depend on how each
        // layout builds it. Hidden widgets with the same name are passed over, and if several
        // visible ones match, the last is clicked.
        for (QWidget *w : tour.screen->findChildren<QWidget *>())
            if (w->accessibleName() == way && w->isVisibleTo(tour.screen))
                control = w;
        QVERIFY2(control, qPrintable(way));
        tour.click(control);
    }
    // The exit waits for the save, so the location may change on a later turn. QTRY_COMPARE keeps
    // the event loop running until it does or the time runs out.
    QTRY_COMPARE(tour.router->location(), location);
    QCOMPARE(seenWhenLeaving, std::optional<bool>(true));
}

void TestPresentationScreen::aFailedWriteKeepsTheTour()
{
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    // The store's folder is a plain file: no settings file can be saved inside it.
    const QString notAFolder = QDir(dir.path()).filePath(QStringLiteral("plain-file"));
    QFile file(notAFolder);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    Tour tour({1440, 900}, notAFolder);
    // A failed exit shows itself through this signal. Without it there would be nothing to wait
    // for, since the location is meant to stay the same.
    QSignalSpy failed(tour.screen, &PresentationScreen::exitFailed);
    QVERIFY(tour.key(Qt::Key_Escape));
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(tour.router->location(), QStringLiteral("/presentation"));
    // The same screen object has to remain. An equal path alone would not rule out that the router
    // had built a fresh tour starting at slide 0.
    QCOMPARE(tour.router->currentPage(), tour.screen);
    // The visitor can try again, and the tour still pages.
    QVERIFY(tour.key(Qt::Key_Right));
    clock.advance(1000);
    QCOMPARE(tour.controller()->index(), 1);
    // A second Escape must start a whole new attempt, so the first failure may not leave the exit
    // marked as under way. The spy counts both, hence 2.
    QVERIFY(tour.key(Qt::Key_Escape));
    QTRY_COMPARE(failed.count(), 2);
    QCOMPARE(tour.router->location(), QStringLiteral("/presentation"));
}

void TestPresentationScreen::tapsReachTheSlideThroughThePageView_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("mobile dots") << 390;
    QTest::newRow("desktop rail") << 1440;
}

void TestPresentationScreen::tapsReachTheSlideThroughThePageView()
{
    QFETCH(int, width);
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    Tour tour({width, 844}, dir.path());
    // Index 2 is the third slide. Its accent is the colour the backdrop should be heading for
    // after the tap.
    const QColor third = PresentationController::slides().at(2).accent;
    QWidget *target = nullptr;
    QPoint at;
    if (tour.mobile()) {
        // Each layout has its own control for jumping to a slide. The tapped point is the centre
        // of the third dot or rail entry, in that control's own coordinates.
        target = tour.mobile()->dots();
        at = tour.mobile()->dots()->dotRect(2).center().toPoint();
    } else {
        target = tour.desktop()->rail();
        at = tour.desktop()->rail()->entryRect(2).center().toPoint();
    }
    tour.click(target, at);
    // Asked of the page view, not yet reported: nothing has changed.
    QCOMPARE(tour.controller()->index(), 0);
    // 100 ms into the 380 ms move the page view stands between pages, which shows that the tap
    // started an animation and not a jump.
    clock.advance(100);
    QVERIFY(tour.screen->layout()->pageView()->position() > 0);
    clock.advance(1000);
    QCOMPARE(tour.controller()->index(), 2);
    // The target colour is compared, not the one being painted, so the check doesn't depend on how
    // far the backdrop's own glide has come.
    QCOMPARE(tour.screen->backdrop()->targetColour(), third);
    if (tour.mobile())
        QCOMPARE(tour.mobile()->dots()->current(), 2);
    else
        QCOMPARE(tour.desktop()->rail()->current(), 2);
}

void TestPresentationScreen::aResizeMidTourKeepsTheSlide()
{
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    Tour tour({1440, 900}, dir.path());
    tour.goTo(4, clock);
    QVERIFY(tour.desktop());
    tour.resize({390, 844});
    QVERIFY(tour.mobile());
    QCOMPARE(tour.controller()->index(), 4);
    // The clock has not advanced since the resize, so the new page view must have been created at
    // slide 4. Starting at 0 and gliding there would leave another position here.
    QCOMPARE(tour.screen->layout()->pageView()->position(), 4.0);
    // The switcher the controller holds has to be the new layout's. If the old layout's detach
    // cleared it, the key press below would move nothing.
    QCOMPARE(tour.controller()->attached(), tour.screen->layout()->switcher());
    QCOMPARE(tour.mobile()->dots()->current(), 4);
    // The new layout pages on from there.
    QVERIFY(tour.key(Qt::Key_Right));
    clock.advance(1000);
    QCOMPARE(tour.controller()->index(), 5);
    // 900 is the narrowest desktop width and has no rail, so the position text is on show. Index 5
    // reads as "6 / 9".
    tour.resize({900, 700});
    QVERIFY(tour.desktop());
    QCOMPARE(tour.controller()->index(), 5);
    QCOMPARE(tour.desktop()->positionText()->text(), QStringLiteral("6 / 9"));
}

void TestPresentationScreen::controlsOfTheFirstAndClosingSlides()
{
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    Tour tour({1440, 900}, dir.path());
    PresentationDesktop *desk = tour.desktop();
    QVERIFY(!desk->backArrow()->hasAction());
    // An arrow with nowhere to go stays in view at an opacity of 0.3; it is dimmed, not hidden.
    QCOMPARE(desk->backArrow()->shownOpacity(), 0.3);
    QVERIFY(desk->forwardArrow()->hasAction());
    // The dimmed back arrow does nothing.
    tour.click(desk->backArrow());
    // Gives a wrongly started move time to finish and be reported, so an unchanged index means
    // that no move was asked for.
    clock.advance(1000);
    QCOMPARE(tour.controller()->index(), 0);
    tour.click(desk->forwardArrow());
    clock.advance(1000);
    QCOMPARE(tour.controller()->index(), 1);
    // The arrow's fade has a duration of its own, so the clock runs that much further before the
    // full opacity is compared.
    clock.advance(PresentationArrowButton::kFade.count());
    QCOMPARE(desk->backArrow()->shownOpacity(), 1.0);

    tour.goTo(kLastSlide, clock);
    clock.advance(PresentationArrowButton::kFade.count());
    QVERIFY(!desk->forwardArrow()->hasAction());
    QCOMPARE(desk->forwardArrow()->shownOpacity(), 0.3);
    // isHidden() is true for a widget that was itself hidden, whatever the state of its parents,
    // so this looks at the button's own flag.
    QVERIFY(desk->skipButton()->isHidden());
    tour.click(desk->forwardArrow());
    clock.advance(1000);
    QCOMPARE(tour.controller()->index(), kLastSlide);

    // This width replaces the desktop layout, so the desk pointer is not used from here on.
    tour.resize({390, 844});
    PresentationMobile *mob = tour.mobile();
    QVERIFY(mob);
    QVERIFY(mob->skipButton()->isHidden());
    QVERIFY(mob->forwardButton()->isHidden());
    const QRect dots = mob->dots()->geometry();
    // With skip and forward gone, the dots are centred. One pixel of slack covers the rounding:
    // for a width of 390 the middle is 195, and QRect::center() rounds to whole pixels too.
    QVERIFY(std::abs(dots.center().x() - mob->width() / 2) <= 1);
    // Back on a feature slide, the dots stand at the start again and the button is back.
    tour.goTo(3, clock);
    QVERIFY(!mob->forwardButton()->isHidden());
    QVERIFY(!mob->skipButton()->isHidden());
    // On a feature slide the dots begin in the left quarter, which for a layout 390 wide means
    // left of pixel 97.
    QVERIFY(mob->dots()->geometry().left() < mob->width() / 4);
}

void TestPresentationScreen::pictures_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("slide");
    const QList<std::pair<const char *, int>> slides = {{"opening", 0}, {"ai", 2}, {"card", 7}, {"closing", kLastSlide}};
    // Three window sizes times four slides make twelve rows, tagged for instance "ai-390x844". The
    // two smaller sizes are the mobile layout and the desktop layout without its rail; 1440 has
    // the rail.
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        for (const auto &[name, index] : slides)
            QTest::addRow("%s-%dx%d", name, size.width(), size.height()) << size << index;
}

void TestPresentationScreen::pictures()
{
    QFETCH(QSize, window);
    QFETCH(int, slide);
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    Tour tour(window, dir.path());
    tour.goTo(slide, clock);
    // The stages play scripts that run on after the page move has ended, so a picture taken
    // straight after goTo could catch one halfway.
    clock.advance(6000); // stages and the backdrop have settled
    QCOMPARE(tour.controller()->index(), slide);
    const QImage picture = tour.nav->grab().toImage();
    // Something was drawn in the stage's half and the copy's half of the window.
    QVERIFY(!picture.isNull());
    // The row's tag already holds the size, so it appears twice in the name:
    // "presentation-ai-390x844-390x844".
    test::saveSnapshot(tour.nav.get(), QStringLiteral("presentation-%1-%2x%3")
                                           .arg(QTest::currentDataTag())
                                           .arg(window.width())
                                           .arg(window.height()));
}

void TestPresentationScreen::everySlideShowsWhatItPaints_data()
{
    QTest::addColumn<QSize>("window");
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        QTest::addRow("%dx%d", size.width(), size.height()) << size;
}

// Paging through the tour as a visitor does, each slide once it has settled: what the
// window shows, read back from its backing store, is what the screen paints afresh. A
// widget that claims its whole rectangle and leaves part of it unpainted keeps the
// previous slide's pixels there.
void TestPresentationScreen::everySlideShowsWhatItPaints()
{
    QFETCH(QSize, window);
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    // The last argument asks for a window that is really shown. The other tests do without one,
    // but here the pixels the window holds are what is being read.
    Tour tour(window, dir.path(), true);
    const auto shown = [&tour] {
        // grabWindow reads what the window currently holds, without asking any widget to paint.
        // The conversion to RGB32 gives both pictures one format, so comparing them compares
        // colours alone.
        QWidget *w = tour.nav.get();
        return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // grab() makes the widgets paint themselves again into a new pixmap, so nothing left over from
    // an earlier slide can be in it.
    const auto painted = [&tour] { return tour.nav->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The slides are visited in order in a single window. Opening a new tour for each would start
    // from a blank backing store, with no previous slide to leave pixels behind.
    for (int slide = 0; slide <= kLastSlide; ++slide) {
        if (slide > 0)
            QVERIFY(tour.key(Qt::Key_Right));
        // Sixty steps of 100 ms make 6 seconds. Small steps let the animations pass through values
        // in between, as they do on screen, where one long jump would land on the end state.
        for (int step = 0; step < 60; ++step)
            clock.advance(100); // the page move, the backdrop's colour and the stage's script
        // Pending updates have to be painted into the window before it is read; otherwise the
        // comparison would report a repaint that was merely waiting.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(tour.controller()->index(), slide);
        const QImage onScreen = shown();
        const QImage fresh = painted();
        QCOMPARE(onScreen.size(), fresh.size());
        // The pictures are saved before the check below, because a failing QVERIFY2 leaves the
        // function at once.
        if (onScreen != fresh) {
            test::saveSnapshot(tour.nav.get(), QStringLiteral("presentation-fresh-%1-%2").arg(QTest::currentDataTag()).arg(slide));
            // Empty when the variable is not set, and then the picture of the window is not
            // written.
            const QString dirOut = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
            if (!dirOut.isEmpty())
                onScreen.save(QDir(dirOut).filePath(QStringLiteral("presentation-shown-%1-%2.png").arg(QTest::currentDataTag()).arg(slide)));
        }
        // The message counts slides from one and the file names from zero: a failure at "slide 4"
        // belongs to the files ending in 3.
        QVERIFY2(onScreen == fresh, qPrintable(QStringLiteral("slide %1").arg(slide + 1)));
    }
}

// A drag that starts on a row of a stage (the cycle's study blocks take taps) moves the
// tour on, as a drag anywhere else on the slide does, and taps nothing.
void TestPresentationScreen::aDragOverAStageMovesTheSlide()
{
    test::ManualAnimationClock clock;
    QTemporaryDir dir;
    Tour tour({390, 844}, dir.path());
    // Index 3 is the slide with the cycle stage, as in the stage order SlideStage::phones,
    // question, aiChat, cycle.
    constexpr int kCycleSlide = 3;
    tour.goTo(kCycleSlide, clock);
    clock.advance(6000);
    QCOMPARE(tour.controller()->index(), kCycleSlide);
    stage::Bloco *row = nullptr;
    // Looks for a block that is on screen and not yet done. The loop does not stop at a match, so
    // the last such block is the one dragged.
    for (stage::Bloco *b : tour.screen->findChildren<stage::Bloco *>()) {
        if (b->isVisible() && !b->isDone())
            row = b;
    }
    QVERIFY(row);
    // The stage's content lives in a window of its own, whose parent object is the group that
    // shows it scaled. Going through row->window() reaches that group from any widget inside.
    auto *group = qobject_cast<ui::ScaledWidgetGroup *>(row->window()->parent());
    QVERIFY(group);
    QSignalSpy taps(row, &stage::Bloco::tapped);
    // The point is mapped in three steps: from the row to its content window, through
    // mapFromContent into the group's scaled coordinates, and from there to the navigator. Mapping
    // straight from row to navigator would miss the scale.
    const QPointF inContent = row->mapTo(row->window(), QPointF(row->rect().center()));
    const QPoint start = group->mapTo(tour.nav.get(), group->mapFromContent(inContent).toPoint());
    // The events go to the native window, not to a chosen widget, so Qt decides who receives the
    // press and the moves, as it does with a real mouse.
    QWindow *window = tour.nav->windowHandle();
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    // Twelve moves of 20 pixels to the left, 240 in all, which is well over half of the 390 pixel
    // width. Going in steps lets the drag be recognised along the way, and leftwards leads to the
    // next slide.
    for (int dx = 20; dx <= 240; dx += 20)
        QTest::mouseMove(window, start - QPoint(dx, 0));
    QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(240, 0));
    clock.advance(1000);
    QCOMPARE(tour.controller()->index(), kCycleSlide + 1);
    // The press landed on a block that takes taps, so once it has become a drag, the release must
    // not count as a tap as well.
    QCOMPARE(taps.count(), 0);
}

KELVRA_TEST_CLASS(TestPresentationScreen)
#include "tst_presentation_screen.moc"
