// The home shell under the real router: tabs built on first show and kept with their
// state, destinations and shortcuts that navigate, the debug tab clamped while locked,
// and the fade between tabs (none with reduced motion).

#include "core/router/home_routes.h"
#include "features/pages/debug/debug_screen.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/custom_bottom_nav_bar.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "features/pages/home/desktop_layout.h"
#include "features/pages/home/entry_dialog_chain.h"
#include "features/pages/home/widgets/bottom_nav_slot.h"
#include "features/pages/home/widgets/rail_tile.h"
#include "features/user/profile/screens/profile_screen.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "shell_test_support.h"
#include "support/multi_test.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kelvra;

namespace {
// A tab page with state a user leaves behind: typed text and a scroll position.
class StatefulTab : public QWidget {
public:
    // The page takes its object name from its index, so index 2 gives "tab2".
    explicit StatefulTab(int index)
    {
        setObjectName(QStringLiteral("tab%1").arg(index));
        auto *layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        scroll = new QScrollArea(this);
        auto *tall = new QWidget;
        // The content must be much taller than the window for the scroll bar to have a range: in
        // an 844 px window more than 2100 px stay out of view, so the position 900 set by the
        // state case is reachable and is not cut down to the maximum.
        tall->setMinimumHeight(3000);
        scroll->setWidget(tall);
        layout->addWidget(edit);
        layout->addWidget(scroll);
    }
    QLineEdit *edit;
    QScrollArea *scroll;
};

// No entry dialogs: every step answers "nothing shown" at once.
EntryDialogSteps quietSteps()
{
    // The steps are filled in by position, not by name, so a step added to or moved within
    // EntryDialogSteps has to be matched here. The lambdas capture nothing, which leaves their
    // coroutines no captured state that could outlive them.
    const auto no = [](QWidget *) -> QCoro::Task<bool> { co_return false; };
    return {no, no, no, no, no, []() -> QCoro::Task<bool> { co_return false; },
            [](QWidget *) -> QCoro::Task<> { co_return; }, no, {}};
}
} // namespace

class TestMainNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::loadShellAssets();
        // The override is static state that outlives this object, so cleanupTestCase takes it back
        // with nullopt.
        EntryDialogSteps::setOverrideForTests(quietSteps());
    }
    void cleanupTestCase() { EntryDialogSteps::setOverrideForTests(std::nullopt); }
    void init()
    {
        test::failOnPaintWarnings();
        // Reduced motion is the default for the cases, so the shell arrives without a transition.
        // The fade case lays a second override over this one.
        m_motion = std::make_unique<test::ScopedAppReducedMotion>(true);
        test::holdStudent();
        // One object serves all cases and data rows, so the record is emptied before the factory
        // can write to it again.
        m_built.clear();
        MainNavigationScreen::setTabFactoryForTests([this](int index) -> QWidget * {
            m_built << index;
            return new StatefulTab(index);
        });
    }
    void cleanup()
    {
        // The navigator goes first, since it works on the shared router and state that the next
        // call resets. The motion override is dropped last, so the teardown still runs under it.
        m_nav.reset();
        test::resetShellWorld();
        m_motion.reset();
    }

    void tabsAreBuiltOnFirstShowAndKeepTheirState();
    void destinationsNavigateOnlyWhenTheyChangeTheTab_data();
    void destinationsNavigateOnlyWhenTheyChangeTheTab();
    void shortcutsPickTheFirstFourTabs_data();
    void shortcutsPickTheFirstFourTabs();
    void debugTabIsClampedWhileLocked_data();
    void debugTabIsClampedWhileLocked();
    void tabChangesFadeUnlessMotionIsReduced_data();
    void tabChangesFadeUnlessMotionIsReduced();

private:
    // Shows the navigator first and then navigates, waiting until a shell exists in its widget
    // tree. Returns null on a timeout, hence the QVERIFY after each call. The wait does not cover
    // the router's location, which callers check with their own QTRY_COMPARE. The default size is
    // that of a phone and gives the bottom bar.
    MainNavigationScreen *openAt(const QString &location, QSize size = {390, 844})
    {
        Router &router = appRouter();
        m_nav = std::make_unique<Navigator>(&router);
        m_nav->resize(size);
        test::showAndWait(m_nav.get());
        router.go(location);
        if (!kelvra::test::waitUntil([&] { return m_nav->findChild<MainNavigationScreen *>() != nullptr; }))
            return nullptr;
        return m_nav->findChild<MainNavigationScreen *>();
    }
    // Lists the clickable destinations in tab order, so at(2) is the destination of tab 2 in
    // either layout. Callers ask again before each click instead of keeping the pointers.
    [[nodiscard]] static QList<QWidget *> destinations(MainNavigationScreen *shell)
    {
        QList<QWidget *> out;
        // A null bottom bar means that the shell is laid out with the rail, and the tiles are read
        // from there.
        if (CustomBottomNavBar *bar = shell->navigation()->bottomBar()) {
            for (BottomNavSlot *slot : bar->slotWidgets())
                out << slot;
        } else {
            for (RailTile *tile : shell->navigation()->desktopLayout()->rail()->destinationTiles())
                out << tile;
        }
        return out;
    }

    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    std::unique_ptr<Navigator> m_nav;
    // Tab indexes in the order they were built. An index listed twice would mean that a page was
    // thrown away and built again.
    QList<int> m_built;
};

void TestMainNavigation::tabsAreBuiltOnFirstShowAndKeepTheirState()
{
    MainNavigationScreen *shell = openAt(QStringLiteral("/hoje"));
    QVERIFY(shell);
    QCOMPARE(m_built, QList<int>{0});
    // The cast relies on the factory set in init(), which builds nothing but StatefulTab.
    auto *today = static_cast<StatefulTab *>(shell->tabPage(0));
    QTest::keyClicks(today->edit, QStringLiteral("rascunho"));
    today->scroll->verticalScrollBar()->setValue(900);

    // Tab 2 is picked to jump over tab 1: a shell that built the tabs in between would record 0,
    // 1, 2 instead of 0, 2.
    test::clickWidget(destinations(shell).at(2));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/liga"));
    QCOMPARE(m_nav->findChild<MainNavigationScreen *>(), shell); // one page for every tab
    QCOMPARE(m_built, (QList<int>{0, 2}));
    QVERIFY(!today->isVisible());
    QVERIFY(shell->tabPage(2)->isVisible());
    // A tab that has not been shown yet has no page at all, so tabPage() gives null for it.
    QVERIFY(!shell->tabPage(1));
    QVERIFY(!shell->tabPage(3));

    appRouter().go(QStringLiteral("/hoje"));
    QTRY_COMPARE(shell->currentIndex(), 0);
    // The same pointer, text and scroll position together show that the page was hidden and shown
    // again, not rebuilt with a copy of its state.
    QCOMPARE(shell->tabPage(0), today);
    QVERIFY(today->isVisible());
    QCOMPARE(today->edit->text(), QStringLiteral("rascunho"));
    QCOMPARE(today->scroll->verticalScrollBar()->value(), 900);
    QCOMPARE(m_built, (QList<int>{0, 2}));
    // Both pages stay alive, so this property is what tells a page whether it is the one on show.
    QCOMPARE(shell->tabPage(0)->property(kTabActiveProperty).toBool(), true);
    QCOMPARE(shell->tabPage(2)->property(kTabActiveProperty).toBool(), false);
}

void TestMainNavigation::destinationsNavigateOnlyWhenTheyChangeTheTab_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("bottom bar") << 390;
    QTest::newRow("expanded rail") << 1440;
}

void TestMainNavigation::destinationsNavigateOnlyWhenTheyChangeTheTab()
{
    QFETCH(int, width);
    MainNavigationScreen *shell = openAt(QStringLiteral("/praticar"), {width, 900});
    QVERIFY(shell);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/praticar"));
    // The spy is attached once the opening navigation has settled, otherwise that change could be
    // counted as one caused by the click.
    QSignalSpy moves(&appRouter(), &Router::locationChanged);
    // The current tab again: nothing happens, not even a navigation.
    test::clickWidget(destinations(shell).at(1));
    QCOMPARE(moves.count(), 0);
    QCOMPARE(shell->currentIndex(), 1);
    const QStringList expected{"/hoje", "/praticar", "/liga", "/eu"};
    // The shell starts on tab 1 and the order 3, 0, 2 repeats no tab, so each click is a real
    // change. The index must have changed by the time the click returns, while the location is
    // given time to follow.
    for (const int tab : {3, 0, 2}) {
        test::clickWidget(destinations(shell).at(tab));
        QCOMPARE(shell->currentIndex(), tab);
        QTRY_COMPARE(appRouter().location(), expected.at(tab));
    }
}

void TestMainNavigation::shortcutsPickTheFirstFourTabs_data()
{
    QTest::addColumn<QList<int>>("digits"); // Alt + each digit, in order
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("location");
    QTest::newRow("Alt+3") << QList<int>{3} << 2 << "/liga";
    QTest::newRow("Alt+4") << QList<int>{4} << 3 << "/eu";
    // The shell opens on tab 0, so ending there proves something only after Alt+2 has moved away
    // from it.
    QTest::newRow("Alt+2, Alt+1") << QList<int>{2, 1} << 0 << "/hoje";
    // Alt+2 comes first so that an ignored Alt+5 leaves tab 1, which differs from both the opening
    // tab and the debug tab.
    QTest::newRow("Alt+2, then Alt+5 does nothing") << QList<int>{2, 5} << 1 << "/praticar";
}

void TestMainNavigation::shortcutsPickTheFirstFourTabs()
{
    QFETCH(QList<int>, digits);
    QFETCH(int, tab);
    QFETCH(QString, location);
    test::unlockDebug(); // even with five tabs, Alt+5 is no shortcut
    MainNavigationScreen *shell = openAt(QStringLiteral("/hoje"), {1024, 768});
    QVERIFY(shell);
    // Qt matches a window's shortcuts only while that window is active, so the keys wait for the
    // activation and for the focus to be inside the shell.
    m_nav->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
    QTRY_VERIFY(shell->hasFocus() || shell->isAncestorOf(QApplication::focusWidget()));
    // The digit is added to Qt::Key_0, so 3 becomes Qt::Key_3, which picks index 2: the digits
    // count from one, the tabs from zero.
    for (const int digit : digits)
        QTest::keyClick(m_nav.get(), Qt::Key(Qt::Key_0 + digit), Qt::AltModifier);
    QCOMPARE(shell->currentIndex(), tab);
    QTRY_COMPARE(appRouter().location(), location);
}

void TestMainNavigation::debugTabIsClampedWhileLocked_data()
{
    QTest::addColumn<bool>("unlocked");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("page");
    // The debug tab has index 4. While it is locked the same location falls back to 3, the last of
    // the four ordinary tabs.
    QTest::newRow("locked shows the profile tab") << false << 3 << "ProfileScreen";
    QTest::newRow("unlocked shows the debug page") << true << 4 << "DebugScreen";
}

void TestMainNavigation::debugTabIsClampedWhileLocked()
{
    QFETCH(bool, unlocked);
    QFETCH(int, tab);
    QFETCH(QString, page);
    // An empty factory replaces the one from init(), because the page types are checked here. It
    // has to be cleared before openAt() builds the first tab.
    MainNavigationScreen::setTabFactoryForTests({}); // the real tabs
    if (unlocked)
        test::unlockDebug();
    MainNavigationScreen *shell = openAt(QStringLiteral("/debug"));
    QVERIFY(shell);
    QCOMPARE(shell->currentIndex(), tab);
    if (page == QLatin1String("DebugScreen")) {
        auto *debug = qobject_cast<DebugScreen *>(shell->tabPage(tab));
        QVERIFY(debug);
        QVERIFY(debug->isVisible());
        return;
    }
    QWidget *profile = shell->tabPage(tab);
    QVERIFY(qobject_cast<ProfileScreen *>(profile));
    QCOMPARE(profile->objectName(), page);
    QVERIFY(profile->isVisible());
}

void TestMainNavigation::tabChangesFadeUnlessMotionIsReduced_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

void TestMainNavigation::tabChangesFadeUnlessMotionIsReduced()
{
    QFETCH(bool, reduced);
    MainNavigationScreen *shell = openAt(QStringLiteral("/hoje"));
    QVERIFY(shell);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    // The page came in without a transition; the tab change is what is under test.
    test::ScopedAppReducedMotion motion(reduced);
    // The manual clock is in place before the click, so the fade starts on it and moves only with
    // advance().
    test::ManualAnimationClock clock;
    test::clickWidget(destinations(shell).at(1));
    QCOMPARE(shell->currentIndex(), 1);
    // With reduced motion the new tab is fully opaque as soon as the click returns, without any
    // time passing on the clock.
    if (reduced) {
        QCOMPARE(shell->fadeOpacity(), 1.0);
        return;
    }
    // No time has passed yet, so the new tab is still transparent. After 80 ms the opacity must
    // lie within 0.05 of one half, and after 160 ms in all the fade must be complete.
    QCOMPARE(shell->fadeOpacity(), 0.0);
    clock.advance(80);
    QVERIFY2(std::abs(shell->fadeOpacity() - 0.5) < 0.05, qPrintable(QString::number(shell->fadeOpacity())));
    clock.advance(80);
    QCOMPARE(shell->fadeOpacity(), 1.0);
}

#include "tst_main_navigation.moc"
KELVRA_TEST_CLASS(TestMainNavigation)
