// The frame the shell puts around its tabs: which form each window width gets, the
// bottom bar's height, slots and indicator, the title bar beside the compact rail, the
// profile tab's app bar on phones, and the "Debug" destination following the switch.

#include "core/widgets/custom_app_bar.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/compact_rail_header.h"
#include "features/pages/home/custom_bottom_nav_bar.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "features/pages/home/desktop_layout.h"
#include "features/pages/home/widgets/bottom_nav_slot.h"
#include "features/pages/home/widgets/compact_destination_stack.h"
#include "core/widgets/glyph_button.h"
#include "features/pages/home/widgets/rail_tile.h"
#include "platform/ui/motion.h"
#include "shell_test_support.h"
#include "support/multi_test.h"

using namespace kelvra;
using Form = AdaptiveNavigation::Form;

// The form travels through QTest's data table inside a QVariant, so the type is declared to Qt's
// meta-type system. The macro belongs at global scope, hence the fully qualified name.
Q_DECLARE_METATYPE(kelvra::AdaptiveNavigation::Form)

class TestAdaptiveNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadShellAssets(); }
    void init()
    {
        test::failOnPaintWarnings();
        // Held from before the window exists until after it is gone, so the tests can compare
        // geometry and opacity right after a change instead of waiting for a transition to end.
        m_motion = std::make_unique<test::ScopedAppReducedMotion>(true);
        test::holdStudent();
    }
    void cleanup()
    {
        // The window goes first, while the state its widgets were built on still stands. Only then
        // is the shell's world reset, and the motion override is dropped last.
        m_window.reset();
        test::resetShellWorld();
        m_motion.reset();
    }

    void formFollowsTheWindowWidth_data();
    void formFollowsTheWindowWidth();
    void bottomBarHeightFollowsTheWindowHeight_data();
    void bottomBarHeightFollowsTheWindowHeight();
    void titleBarBesideTheCompactRail_data();
    void titleBarBesideTheCompactRail();
    void profileTabGetsItsAppBarOnPhonesOnly_data();
    void profileTabGetsItsAppBarOnPhonesOnly();
    void unlockingDebugAddsTheDestinationAtOnce_data();
    void unlockingDebugAddsTheDestinationAtOnce();
    void indicatorFollowsTheItemCarryingTheIndex_data();
    void indicatorFollowsTheItemCarryingTheIndex();

private:
    // Builds the real shell for one tab in a window of the given size. The shell is a child of
    // m_window and dies with it, so the returned pointer is good until cleanup or the next call.
    // Window and shell are sized separately here, and the tests that resize later do the same for
    // both.
    MainNavigationScreen *showShell(int tab, QSize size)
    {
        m_window = test::windowOf(size);
        auto *shell = new MainNavigationScreen(tab, m_window.get());
        shell->resize(size);
        test::showAndWait(m_window.get());
        return shell;
    }

    std::unique_ptr<test::ScopedAppReducedMotion> m_motion;
    std::unique_ptr<QWidget> m_window;
};

void TestAdaptiveNavigation::formFollowsTheWindowWidth_data()
{
    QTest::addColumn<int>("startWidth");
    QTest::addColumn<int>("width");
    QTest::addColumn<Form>("form");
    QTest::addColumn<int>("railWidth"); // 0: no rail
    // The rows sit on both sides of the two limits: 699 and 700, then 1099 and 1100. In these
    // first four rows both widths are equal, so the later resize changes nothing and the form is
    // the one the shell started with.
    QTest::newRow("699 bottom bar") << 699 << 699 << Form::Phone << 0;
    QTest::newRow("700 compact rail") << 700 << 700 << Form::CompactRail << CustomNavigationRail::kCompactWidth;
    QTest::newRow("1099 compact rail") << 1099 << 1099 << Form::CompactRail << CustomNavigationRail::kCompactWidth;
    QTest::newRow("1100 expanded rail") << 1100 << 1100 << Form::ExpandedRail << CustomNavigationRail::kExpandedWidth;
    // The last three rows cross a limit with the shell already built, once growing and twice
    // shrinking. The first of them passes over the compact range in a single step.
    QTest::newRow("phone grown to 1100") << 390 << 1100 << Form::ExpandedRail << CustomNavigationRail::kExpandedWidth;
    QTest::newRow("expanded shrunk to 700") << 1440 << 700 << Form::CompactRail << CustomNavigationRail::kCompactWidth;
    QTest::newRow("compact shrunk to 699") << 1024 << 699 << Form::Phone << 0;
}

void TestAdaptiveNavigation::formFollowsTheWindowWidth()
{
    QFETCH(int, startWidth);
    QFETCH(int, width);
    QFETCH(Form, form);
    QFETCH(int, railWidth);
    MainNavigationScreen *shell = showShell(1, {startWidth, 800});
    // Kept from before the resize, to compare with the page held afterwards: a page built anew
    // would lose whatever the student had on it.
    QWidget *page = shell->tabPage(1);
    m_window->resize(width, 800);
    shell->resize(width, 800);
    AdaptiveNavigation *nav = shell->navigation();
    // A plain compare with no waiting: the new form has to be in place by the time resize()
    // returns.
    QCOMPARE(nav->form(), form);
    // The tab page lives on through every change of form.
    QCOMPARE(shell->tabPage(1), page);
    const QRect area = shell->tabArea()->geometry();
    if (form == Form::Phone) {
        QVERIFY(nav->bottomBar());
        QVERIFY(!nav->desktopLayout());
        // QRect::bottom() is the last row inside the rectangle, so one is added to get the edge.
        // The tab area has to end exactly where the bar begins, with neither gap nor overlap.
        QCOMPARE(area.bottom() + 1, nav->bottomBar()->geometry().top());
        QCOMPARE(area.width(), width);
    } else {
        QVERIFY(!nav->bottomBar());
        QVERIFY(nav->desktopLayout());
        CustomNavigationRail *rail = nav->desktopLayout()->rail();
        QCOMPARE(rail->width(), railWidth);
        QCOMPARE(rail->isExpanded(), form == Form::ExpandedRail);
        QCOMPARE(area.left(), railWidth);
        // The rail and the tab area share the full width between them. At 700 px, for instance,
        // the area gets 700 less kCompactWidth and starts right where the rail stops.
        QCOMPARE(area.width(), width - railWidth);
    }
}

void TestAdaptiveNavigation::bottomBarHeightFollowsTheWindowHeight_data()
{
    QTest::addColumn<int>("windowHeight");
    QTest::addColumn<int>("barHeight");
    // The limit lies between 419 and 420: one pixel more of window height gives a bar 10 px
    // taller.
    QTest::newRow("419 short") << 419 << 52;
    QTest::newRow("420 full") << 420 << 62;
    QTest::newRow("844 full") << 844 << 62;
}

void TestAdaptiveNavigation::bottomBarHeightFollowsTheWindowHeight()
{
    QFETCH(int, windowHeight);
    QFETCH(int, barHeight);
    MainNavigationScreen *shell = showShell(0, {390, windowHeight});
    CustomBottomNavBar *bar = shell->navigation()->bottomBar();
    QVERIFY(bar);
    QCOMPARE(bar->height(), barHeight);
    QCOMPARE(bar->geometry().bottom() + 1, windowHeight);
    // What the bar takes, the tab area loses: 419 - 52 leaves 367, while 420 - 62 leaves 358. The
    // taller window has the smaller tab area at this limit.
    QCOMPARE(shell->tabArea()->height(), windowHeight - barHeight);
}

void TestAdaptiveNavigation::titleBarBesideTheCompactRail_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("debug");
    QTest::addColumn<QString>("title"); // empty: no title bar
    // Among the compact rows, tabs 3 and 4 carry a title and tabs 1 and 2 carry none. The expanded
    // row repeats tab 3 to show that the width matters as well as the tab.
    QTest::newRow("compact, Você") << 1024 << 3 << false << "Você";
    QTest::newRow("compact, Debug") << 800 << 4 << true << "Debug";
    QTest::newRow("compact, Praticar") << 1024 << 1 << false << "";
    QTest::newRow("compact, Liga") << 1024 << 2 << false << "";
    QTest::newRow("expanded, Você") << 1440 << 3 << false << "";
}

void TestAdaptiveNavigation::titleBarBesideTheCompactRail()
{
    QFETCH(int, width);
    QFETCH(int, tab);
    QFETCH(bool, debug);
    QFETCH(QString, title);
    // Has to come before showShell(): the row opens tab 4, a destination that is there only once
    // debug is unlocked.
    if (debug)
        test::unlockDebug();
    MainNavigationScreen *shell = showShell(tab, {width, 768});
    DesktopLayout *desktop = shell->navigation()->desktopLayout();
    QVERIFY(desktop);
    CompactRailHeader *header = desktop->header();
    // A missing header is read as an empty title. A null QString equals an empty one, so the rows
    // with "" pass when no header exists.
    QCOMPARE(header ? header->title() : QString(), title);
    const int top = title.isEmpty() ? 0 : CompactRailHeader::kHeight;
    QCOMPARE(shell->tabArea()->geometry().top(), top);
    // The title bar takes its height from the top of the tab area and from nothing else, so the
    // area still reaches the bottom of the 768 px window.
    QCOMPARE(shell->tabArea()->height(), 768 - top);
}

void TestAdaptiveNavigation::profileTabGetsItsAppBarOnPhonesOnly_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("appBar");
    QTest::newRow("phone, Você") << 699 << 3 << true;
    QTest::newRow("phone, Hoje") << 390 << 0 << false;
    QTest::newRow("700, Você") << 700 << 3 << false;
}

void TestAdaptiveNavigation::profileTabGetsItsAppBarOnPhonesOnly()
{
    QFETCH(int, width);
    QFETCH(int, tab);
    QFETCH(bool, appBar);
    MainNavigationScreen *shell = showShell(tab, {width, 844});
    CustomAppBar *bar = shell->profileAppBar();
    // The shell may hold no bar at all or keep a hidden one. Both count as not shown, so the test
    // does not depend on which it is.
    const bool shown = bar && bar->isVisible();
    QCOMPARE(shown, appBar);
    if (!appBar)
        return;
    QCOMPARE(shell->tabArea()->geometry().top(), bar->height());
    QCOMPARE(bar->backButton(), nullptr);
    QCOMPARE(bar->aiButton(), nullptr);
    // Settings, then the edit button, which stays off while no profile with a user name is held.
    QList<GlyphButton *> actions = bar->findChildren<GlyphButton *>();
    // findChildren() returns the buttons in the order of the widget tree, which need not be the
    // order on screen. Sorting by x within the bar makes index 0 the leftmost. mapTo() also covers
    // buttons nested in another widget.
    std::sort(actions.begin(), actions.end(),
              [bar](QWidget *a, QWidget *b) { return a->mapTo(bar, QPoint()).x() < b->mapTo(bar, QPoint()).x(); });
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions.at(0)->accessibleName(), QStringLiteral("Configurações"));
    QCOMPARE(actions.at(1)->accessibleName(), QStringLiteral("Editar perfil"));
    QVERIFY(actions.at(0)->isEnabled());
    QVERIFY(!actions.at(1)->isEnabled());
    QCOMPARE(actions.at(0)->size(), QSize(34, 34));
    // A gap of 4 after each button: the second sits 38 px after the first, 4 px before the bar's margin.
    QCOMPARE(actions.at(1)->mapTo(bar, QPoint()).x() - actions.at(0)->mapTo(bar, QPoint()).x(), 34 + 4 + 2);
    // Resizing past 700 px takes the bar away, coming back brings it again.
    m_window->resize(1024, 844);
    shell->resize(1024, 844);
    // The same pointer is read after both resizes, so the shell has to hide this bar and show it
    // again. Deleting it and building another would leave the pointer dangling.
    QVERIFY(!bar->isVisible());
    m_window->resize(width, 844);
    shell->resize(width, 844);
    QVERIFY(bar->isVisible());
}

void TestAdaptiveNavigation::unlockingDebugAddsTheDestinationAtOnce_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("bottom bar") << 390;
    QTest::newRow("compact rail") << 1024;
    QTest::newRow("expanded rail") << 1440;
}

void TestAdaptiveNavigation::unlockingDebugAddsTheDestinationAtOnce()
{
    QFETCH(int, width);
    MainNavigationScreen *shell = showShell(0, {width, 900});
    // Reads the names from whichever form is up, asking the shell for its navigation anew on each
    // call. Unlocking may replace the widgets, so no slot or tile is kept between the two
    // readings.
    const auto labels = [shell]() {
        QStringList out;
        AdaptiveNavigation *nav = shell->navigation();
        if (nav->bottomBar()) {
            for (BottomNavSlot *slot : nav->bottomBar()->slotWidgets())
                out << slot->accessibleName();
        } else if (nav->desktopLayout()->rail()->isExpanded()) {
            for (RailTile *tile : nav->desktopLayout()->rail()->destinationTiles())
                out << tile->accessibleName();
        } else {
            // This search takes in all descendants of the stack, so an extra child widget inside
            // it, even an unnamed one, would add an entry and fail the comparison.
            for (QWidget *b : nav->desktopLayout()->rail()->destinationStack()->findChildren<QWidget *>())
                out << b->accessibleName();
        }
        return out;
    };
    const QStringList four{"Hoje", "Praticar", "Liga", "Você"};
    QCOMPARE(labels(), four);
    test::unlockDebug();
    // Compared with no waiting: the shell already on screen has to gain the destination before
    // unlockDebug() returns, and at the end of the list.
    QCOMPARE(labels(), four + QStringList{"Debug"});
    AdaptiveNavigation *nav = shell->navigation();
    if (CustomBottomNavBar *bar = nav->bottomBar()) {
        // Five slots now share the width: 390 / 5 gives 78 px each. One pixel either way is
        // allowed for rounding.
        for (BottomNavSlot *slot : bar->slotWidgets())
            QVERIFY2(std::abs(slot->width() - width / 5) <= 1, qPrintable(QString::number(slot->width())));
    } else if (CompactDestinationStack *stack = nav->desktopLayout()->rail()->destinationStack()) {
        // Five slots of 52 px make 260. A stack that still reserved room for four would measure
        // 208. Where there is no compact stack, this check is skipped.
        QCOMPARE(stack->slotsRect().height(), 5 * 52);
    }
}

void TestAdaptiveNavigation::indicatorFollowsTheItemCarryingTheIndex_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("selectedSlot"); // -1: none
    QTest::newRow("first") << 0 << 0;
    QTest::newRow("third") << 2 << 2;
    // An index outside the items is a valid input: no slot is selected and the indicator is
    // hidden, rather than falling back to the first slot.
    QTest::newRow("index no item carries") << 7 << -1;
}

void TestAdaptiveNavigation::indicatorFollowsTheItemCarryingTheIndex()
{
    QFETCH(int, current);
    QFETCH(int, selectedSlot);
    QList<int> chosen;
    // With four items, 400 px makes slots of exactly 100 px, which keeps the expected indicator
    // positions free of rounding.
    m_window = test::windowOf({400, 62});
    auto *bar = new CustomBottomNavBar(AdaptiveNavigation::navigationItems(), current, [&](int i) { chosen << i; },
                                       m_window.get());
    bar->setGeometry(0, 0, 400, 62);
    test::showAndWait(m_window.get());
    const QList<BottomNavSlot *> slots = bar->slotWidgets();
    for (int i = 0; i < slots.size(); ++i)
        QCOMPARE(slots.at(i)->isSelected(), i == selectedSlot);
    if (selectedSlot < 0) {
        QCOMPARE(bar->indicatorOpacity(), 0.0);
        // Though invisible, the indicator still has a defined place: centred in the first slot, at
        // (100 - 36) / 2 = 32.
        QCOMPARE(bar->indicatorLeft(), (100 - 36) / 2.0);
    } else {
        QCOMPARE(bar->indicatorOpacity(), 1.0);
        // The indicator is 36 px wide and centred in its slot. For slot 2 that is 200 + 32 = 232.
        QCOMPARE(bar->indicatorLeft(), selectedSlot * 100 + (100 - 36) / 2.0);
    }
    // A tap hands over the item's index.
    test::clickWidget(slots.at(3));
    // The whole list is compared, so a second call for the same tap, or a call made while the bar
    // was being built, would fail here too.
    QCOMPARE(chosen, QList<int>{3});
}

#include "tst_adaptive_navigation.moc"
KELVRA_TEST_CLASS(TestAdaptiveNavigation)
