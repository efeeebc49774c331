// The "Praticar" tab over its controller: the layout on each side of 980, the tool grid's
// empty cells, the event strip and the events card with and without events, and inside
// the real shell and router: a tool's return reported by route, one revalidation per
// return to the tab (none at its first showing), a sealed card that still navigates and
// ends on the maintenance page.

#include "app/features/shell_test_support.h"
#include "core/router/app_router.h"
#include "core/services/cloudflare_service.h"
#include "core/services/maintenance_service.h"
#include "core/user/age/age_notifier.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/practice/practice_controller.h"
#include "features/pages/practice/screens/practice_layouts.h"
#include "features/pages/practice/screens/practice_screen.h"
#include "features/pages/practice/widgets/practice_tiles.h"
#include "features/pages/practice/widgets/practice_tool_card.h"
#include "core/widgets/today_events_card.h"
#include "core/widgets/today_pressable.h"
#include "features/screens/maintenance/maintenance_screen.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/text_block_view.h"
#include "practice_fixture.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// A practice tab in a bare window, with no shell or router around it. Its calendar load waits on
// the gate, so a test sees the screen before its events and then chooses when they arrive.
struct PracticePage {
    PracticeGate gate; // outlives the window, whose controller waits on it
    QWidget window;
    PracticeScreen *screen;
    explicit PracticePage(QSize size)
    {
        window.resize(size);
        // The loader keeps a plain pointer to the gate, so the gate has to be declared before the
        // window: members are destroyed in reverse order, and the window takes the screen, its
        // child, with it first.
        screen = new PracticeScreen(new PracticeController(gate.loader(), nullptr), &window);
        screen->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    void resize(QSize size)
    {
        // The window has no layout to stretch its child, so the screen is given the same size by
        // hand. Resizing the window alone would never cross the layout's threshold.
        window.resize(size);
        screen->resize(size);
    }
};

// Events e0 to e5, each starting a day after the one before and none begun yet: on 11 March e0
// runs from the 12th to the 14th and e5 from the 17th to the 19th.
QList<CalendarEvent> sixEvents()
{
    const QDate t = practiceToday();
    QList<CalendarEvent> out;
    for (int i = 0; i < 6; ++i)
        out << practiceEvent(QStringLiteral("e%1").arg(i), t.addDays(i + 1), t.addDays(i + 3), QStringLiteral("Prova %1").arg(i));
    return out;
}

// A maintenance window relative to the test clock. A negative startIn puts its start in the past:
// at 15:00 UTC, -1min and 30min give 14:59 to 15:29, so the window is open now. Call it only once
// init() has fixed the clock.
Json practiceWindow(const char *id, std::chrono::seconds startIn, std::chrono::seconds length)
{
    const QDateTime start = Clock::now().addSecs(startIn.count());
    return Json{{"id", id}, {"starts_at", start.toString(Qt::ISODate)}, {"ends_at", start.addSecs(length.count()).toString(Qt::ISODate)}};
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and around each row of those with
// data, so what a test leaves in the process-wide services must be undone there.
class TestPracticeScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadShellAssets(); }
    void init();
    void cleanup();

    void layoutSwitchesAt980();
    void toolGridKeepsEmptyCells_data();
    void toolGridKeepsEmptyCells();
    void cardTextStaysAbovePill_data();
    void cardTextStaysAbovePill();
    void gridTakesNewLinesInPlace();
    void eventsStripAndCard();
    void shellReturnsAndRevalidation();
    void sealedToolStillNavigates();

private:
    MainNavigationScreen *openShell(QSize size);

    // Held by pointer so that init() can make a new one for each test and cleanup() can end it at
    // a chosen point of the teardown.
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<ScopedAppReducedMotion> m_motion;
    // Set only by openShell(). Tests that build a PracticePage leave it null, and resetting it in
    // cleanup() then does nothing.
    std::unique_ptr<Navigator> m_nav;
    LocalSession m_session;
    // Filled by the tab factory when the shell asks for the tab. It turns null once that screen is
    // deleted, so openShell() cannot take a deleted screen for the new one.
    QPointer<PracticeScreen> m_practice;
};

void TestPracticeScreen::init()
{
    // The clock comes first because event labels and maintenance windows are reckoned from now:
    // "começa amanhã" holds only while today is 11 March.
    m_clock = std::make_unique<ScopedFixedClock>(practiceNow());
    m_motion = std::make_unique<ScopedAppReducedMotion>();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The edge address belongs to the backend that has just started, so this cannot move above
    // m_session.start().
    CloudflareService::instance().configure({.baseUrl = m_session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    MaintenanceService::instance().resetForTests();
    // The starting age for each test leaves the AI tool out, which makes five tools. A test that
    // wants the sixth has to raise the age before it builds its page.
    AgeNotifier::instance().update(AgeBracket::under14);
}

// Takes things down from the widgets inwards: the navigator goes while the backend still runs and
// the clock is still fixed, and the clock, made first, is released last.
void TestPracticeScreen::cleanup()
{
    ui::AnimationDriver::instance().finishAll();
    m_nav.reset();
    resetShellWorld();
    MaintenanceService::instance().resetForTests();
    m_session.stop();
    m_motion.reset();
    m_clock.reset();
}

// 979 is the widest phone layout and 980 the narrowest desktop one. Crossing the line replaces
// only the view: the gate has still been asked once, so the load under way is neither dropped nor
// repeated.
void TestPracticeScreen::layoutSwitchesAt980()
{
    PracticePage page(QSize(979, 800));
    QVERIFY(!page.screen->isDesktopLayout());
    QVERIFY(qobject_cast<PracticeMobileScreen *>(page.screen->layoutView()));
    // A QPointer, so a controller deleted by the switch would read as null and fail the
    // comparison, where a plain pointer would keep a stale address.
    QPointer<PracticeController> ctrl = page.screen->controller();
    page.resize(QSize(980, 800));
    QVERIFY(page.screen->isDesktopLayout());
    QVERIFY(qobject_cast<PracticeDesktopScreen *>(page.screen->layoutView()));
    QCOMPARE(page.screen->controller(), ctrl.data()); // the controller survives the switch
    QCOMPARE(page.gate.asked, 1);
    page.gate.answer({});
}

// The empty cells are columns times rows, less the tools. Five tools in 2 columns need 3 rows, 6
// cells with 1 empty; in 3 columns they need 2 rows, again 6 cells with 1 empty. Six tools fill
// both grids.
void TestPracticeScreen::toolGridKeepsEmptyCells_data()
{
    QTest::addColumn<bool>("ai");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("empty");
    QTest::newRow("five tools, phone: 2, 2 and 1") << false << 390 << 2 << 1;
    QTest::newRow("five tools, desktop: 3 and 2") << false << 1200 << 3 << 1;
    QTest::newRow("with AI, phone") << true << 390 << 2 << 0;
    QTest::newRow("with AI, desktop") << true << 1200 << 3 << 0;
}

void TestPracticeScreen::toolGridKeepsEmptyCells()
{
    QFETCH(bool, ai);
    QFETCH(int, width);
    QFETCH(int, columns);
    QFETCH(int, empty);
    // Set before the page is built, because the grid is read straight afterwards without waiting
    // for an update.
    AgeNotifier::instance().update(ai ? AgeBracket::adult : AgeBracket::under14);
    PracticePage page(QSize(width, 900));
    PracticeToolGrid *grid = page.screen->layoutView()->toolGrid();
    QVERIFY(grid);
    QCOMPARE(grid->columns(), columns);
    QCOMPARE(grid->emptyCells(), empty);
    const QList<PracticeToolCard *> cards = grid->cards();
    QCOMPARE(int(cards.size()), ai ? 6 : 5);
    // A short last row keeps the others' widths (the layout may give one column a pixel more).
    for (PracticeToolCard *c : cards)
        QVERIFY2(qAbs(c->width() - cards.first()->width()) <= 1, qPrintable(QString::number(c->width())));
    page.gate.answer({});
}

void TestPracticeScreen::cardTextStaysAbovePill_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("cut");
    QTest::newRow("phone cell: the description gives up lines") << 173 << true << true;
    QTest::newRow("wide cell: the whole description") << 360 << false << false;
}

// The card's height is fixed, so a long description above a statistic pill must end in an
// ellipsis instead of running under the pill.
void TestPracticeScreen::cardTextStaysAbovePill()
{
    QFETCH(int, width);
    QFETCH(bool, compact);
    QFETCH(bool, cut);
    // A tool written by hand, so the card needs no controller. The statistic line gives it a pill,
    // and the description is long enough to need cutting at 173 but not at 360.
    PracticeTool tool{.id = QStringLiteral("simulations"),
                      .title = QStringLiteral("Simulados"),
                      .description = QStringLiteral("Cronometrado, sozinho ou com a turma. Nota na hora."),
                      .icon = 0xE001,
                      .accent = 0xFFFFB74D,
                      .route = QStringLiteral("/simulations"),
                      .statLine = QStringLiteral("Nenhum simulado esta semana"),
                      .seal = std::nullopt};
    QWidget window;
    auto *card = new PracticeToolCard(tool, {}, compact, &window);
    // Only the width is the test's choice; the height is read back from the card, which sets its
    // own.
    card->setGeometry(0, 0, width, card->height());
    window.resize(width, card->height());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    ui::TextBlockView *description = nullptr;
    // The description is found by its text, which has to match in the cut case too, so text()
    // gives the whole string and not the shortened one. With no match the pointer stays null and
    // the check below stops the test.
    for (auto *view : card->findChildren<ui::TextBlockView *>())
        if (view->text() == tool.description)
            description = view;
    auto *pill = card->findChild<QWidget *>(QStringLiteral("practice-stat"));
    QVERIFY(description && pill);
    // Both rectangles are mapped to the card's coordinates, since positions relative to different
    // parents could not be compared.
    const QRect text(description->mapTo(card, QPoint(0, 0)), description->size());
    const QRect stat(pill->mapTo(card, QPoint(0, 0)), pill->size());
    // QRect::bottom() is the last row inside the rectangle, so a strict comparison means no shared
    // row: text ending at 99 with a pill starting at 100 passes, and both at 100 fails.
    QVERIFY2(text.bottom() < stat.top(), qPrintable(QStringLiteral("%1 / %2").arg(text.bottom()).arg(stat.top())));
    // The view must be as tall as it says it needs at this width, so that lines are given up by
    // the ellipsis and not clipped by the widget's edge.
    QVERIFY(description->height() >= description->heightForWidth(description->width()));
    QCOMPARE(description->elided(), cut);
}

// A notification that changes one statistic line or seal makes only that card again.
void TestPracticeScreen::gridTakesNewLinesInPlace()
{
    // No feature is down in either list, so no card carries a seal and the two lists can differ
    // only in the focus line.
    const auto noneDown = [](MaintenanceFeature) { return false; };
    const QList<PracticeTool> before = practiceTools({}, noneDown, false);
    QWidget window;
    auto *grid = new PracticeToolGrid(before, 2, {}, true, &window);
    grid->resize(360, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // These pointers serve as identities. After setTools() they are only compared, never followed,
    // because a replaced card may already be deleted.
    const QList<PracticeToolCard *> old = grid->cards();
    const QRect cell = old.last()->geometry();

    PracticeStatLines lines;
    lines.focus = QStringLiteral("25min de foco hoje");
    const QList<PracticeTool> after = practiceTools(lines, noneDown, false);
    // True means the new list was taken into this grid; the refusal is tried at the end of the
    // test.
    QVERIFY(grid->setTools(after));
    const QList<PracticeToolCard *> now = grid->cards();
    QCOMPARE(now.size(), old.size());
    int remade = 0;
    for (qsizetype i = 0; i < now.size(); ++i) {
        QCOMPARE(now.at(i)->tool(), after.at(i));
        // Adds 1 for each position whose card is another object. The line above checks that kept
        // and remade cards alike show their tool from the new list, in order.
        remade += now.at(i) != old.at(i);
    }
    QCOMPARE(remade, 1);
    auto *focus = grid->findChild<PracticeToolCard *>(QStringLiteral("practice-tool-") + after.last().id);
    QVERIFY(focus && focus->isVisible());
    QCOMPARE(focus->findChild<PracticePill *>(QStringLiteral("practice-stat"))->text(), QStringLiteral("25min de foco hoje"));
    // The same cell: the new card sits where the old one was.
    QTRY_COMPARE(focus->geometry(), cell);

    // Another number of tools (the AI tutor allowed) is a new grid, not this one.
    QVERIFY(!grid->setTools(practiceTools({}, noneDown, true)));
    // A refused list leaves the grid as it was, with the very same cards.
    QCOMPARE(grid->cards(), now);
}

void TestPracticeScreen::eventsStripAndCard()
{
    PracticePage page(QSize(390, 844));
    QVERIFY(!page.screen->layoutView()->findChild<QWidget *>(QStringLiteral("practice-event-strip")));
    page.gate.answer(sixEvents());
    QTRY_VERIFY(page.screen->layoutView()->findChild<QWidget *>(QStringLiteral("practice-event-strip")));
    QCOMPARE(page.screen->layoutView()->findChildren<PracticeEventChip *>().size(), 6);
    // The first chip is e0, which starts on 12 March, the day after the fixed today; hence its
    // label and its urgency.
    const PracticeEventChip *first = page.screen->layoutView()->findChildren<PracticeEventChip *>().first();
    QCOMPARE(first->event().whenLabel, QStringLiteral("começa amanhã"));
    QVERIFY(first->event().urgent);

    // One changed event makes only its chip again, in its place along the strip.
    {
        auto *strip = page.screen->layoutView()->findChild<ui::HorizontalScrollRow *>(QStringLiteral("practice-event-strip"));
        const QList<QWidget *> before = strip->items();
        QList<CalendarEvent> changed = sixEvents();
        const QDate t = practiceToday();
        // Same id and same dates as the e2 of sixEvents(), so the title is the only difference the
        // strip has to notice.
        changed[2] = practiceEvent(QStringLiteral("e2"), t.addDays(3), t.addDays(5), QStringLiteral("Prova remarcada"));
        // The revalidation starts before the answer because the gate keeps no release for later: a
        // load that begins after released() was emitted would wait for the next one.
        auto again = page.screen->controller()->revalidate();
        page.gate.answer(changed);
        // Item 3 is event e2: index 2 among the events, moved one along by the inset at index 0.
        QTRY_COMPARE(qobject_cast<PracticeEventChip *>(strip->items().at(3))->event().title, QStringLiteral("Prova remarcada"));
        QCOMPARE(page.screen->layoutView()->findChild<ui::HorizontalScrollRow *>(QStringLiteral("practice-event-strip")), strip);
        const QList<QWidget *> after = strip->items();
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < after.size(); ++i)
            QCOMPARE(after.at(i) == before.at(i), i != 3); // the strip's first item is its inset
    }

    // 1280 is past 980, so the desktop layout is built from the events already loaded. The card is
    // looked up at once, with no new answer from the gate.
    page.resize(QSize(1280, 800));
    auto *card = page.screen->layoutView()->findChild<TodayEventsCard *>();
    QVERIFY(card);
    // The card shows at most four of the six events, while the phone strip showed them all.
    QCOMPARE(card->events().size(), 4);
    QCOMPARE(TodayEventsCard::subtitleOf(card->events().first()), QStringLiteral("OBMEP · começa amanhã"));

    // Other events take the card's place in the same layout, which is not built again.
    const QWidget *layout = page.screen->layoutView();
    {
        auto again = page.screen->controller()->revalidate();
        // Leaves e3, e4 and e5, fewer than the card's four, so the count itself shows that the new
        // list has arrived.
        page.gate.answer(sixEvents().mid(3));
        QTRY_COMPARE(page.screen->layoutView()->findChild<TodayEventsCard *>()->events().size(), 3);
        QCOMPARE(page.screen->layoutView(), layout);
        // Exactly one card: the old one must be gone, not left beside its replacement.
        QCOMPARE(page.screen->layoutView()->findChildren<TodayEventsCard *>().size(), 1);
    }

    // Without events the desktop row has only the quick starts.
    auto revalidate = page.screen->controller()->revalidate();
    page.gate.answer({});
    QTRY_VERIFY(!page.screen->layoutView()->findChild<TodayEventsCard *>());
}

// Opens the real shell at the practice tab. It returns null if the tab isn't visible within 5
// seconds, so callers check the result before they use m_practice.
MainNavigationScreen *TestPracticeScreen::openShell(QSize size)
{
    // Installed before the navigator exists, so that the shell builds its tabs through it. Only
    // index 1 gets a real screen; the others are blank widgets and start no loads of their own.
    MainNavigationScreen::setTabFactoryForTests([this](int index) -> QWidget * {
        if (index != 1)
            return new QWidget;
        auto *screen = new PracticeScreen;
        m_practice = screen;
        return screen;
    });
    holdStudent();
    Router &router = appRouter();
    Router::setLocationFollowsPushes(true);
    m_nav = std::make_unique<Navigator>(&router);
    m_nav->resize(size);
    showAndWait(m_nav.get());
    router.go(QStringLiteral("/praticar"));
    if (!waitUntil([this] { return m_practice && m_practice->isVisible(); }, 5000))
        return nullptr;
    return m_nav->findChild<MainNavigationScreen *>();
}

void TestPracticeScreen::shellReturnsAndRevalidation()
{
    QVERIFY(openShell(QSize(390, 844)));
    PracticeController *ctrl = m_practice->controller();
    QCOMPARE(ctrl->eventLoadsStarted(), 1); // the first showing: only the start-up load
    // Records each report with its route as argument 0. The count is compared through the whole
    // test to show which pages report their return and which don't.
    QSignalSpy returns(ctrl, &PracticeController::returnedFrom);

    Router &router = appRouter();
    m_practice->actions().openRoute(QStringLiteral("/timer"));
    QTRY_COMPARE(router.location(), QStringLiteral("/timer"));
    router.pop();
    QTRY_COMPARE(returns.count(), 1);
    QCOMPARE(returns.at(0).at(0).toString(), QStringLiteral("/timer"));

    m_practice->actions().openRoute(QStringLiteral("/simulations/config?mode=duel"));
    QTRY_VERIFY(router.location().startsWith(QLatin1String("/simulations/config")));
    router.pop();
    QTRY_COMPARE(returns.count(), 2);
    // The report carries the route as it was opened, query included, so a duel can be told from a
    // plain simulation.
    QCOMPARE(returns.at(1).at(0).toString(), QStringLiteral("/simulations/config?mode=duel"));

    // The calendar and the olympiad list report nothing when they close.
    m_practice->actions().openCalendar();
    QTRY_COMPARE(router.location(), QStringLiteral("/calendario-olimpico"));
    router.pop();
    // Each opening and closing is waited for before the next step; otherwise the unchanged counts
    // below could be read before a late report had arrived.
    QTRY_COMPARE(router.location(), QStringLiteral("/praticar"));
    m_practice->actions().openOlympiads();
    QTRY_COMPARE(router.location(), QStringLiteral("/olimpiadas"));
    router.pop();
    QTRY_COMPARE(router.location(), QStringLiteral("/praticar"));
    QCOMPARE(returns.count(), 2);
    QCOMPARE(ctrl->eventLoadsStarted(), 1);

    // Away and back: one revalidation; the tab rebuilt with the same flag: none.
    router.go(QStringLiteral("/hoje"));
    QTRY_COMPARE(router.location(), QStringLiteral("/hoje"));
    router.go(QStringLiteral("/praticar"));
    QTRY_COMPARE(router.location(), QStringLiteral("/praticar"));
    // One load from the start and one from this return. The pages pushed and popped above added
    // none, since closing them is not a return to the tab.
    QCOMPARE(ctrl->eventLoadsStarted(), 2);
    m_practice->setCurrentTab(true);
    QCOMPARE(ctrl->eventLoadsStarted(), 2);

    // The seeded calendar reaches the strip; an event opens its olympiad.
    QTRY_VERIFY(!ctrl->snapshot().events.isEmpty());
    // A copy, so a later snapshot can't change the event while the test is using it.
    const TodayEvent event = ctrl->snapshot().events.first();
    QVERIFY(event.olympiadSlug);
    m_practice->actions().openEvent(event);
    QTRY_COMPARE(router.location(), QStringLiteral("/olimpiadas/") + *event.olympiadSlug);
    router.pop();
    TodayEvent loose = event;
    // Without a slug there is no olympiad page to open, so the same event leads to the calendar
    // instead.
    loose.olympiadSlug.reset();
    m_practice->actions().openEvent(loose);
    QTRY_COMPARE(router.location(), QStringLiteral("/calendario-olimpico"));
    QCOMPARE(returns.count(), 2);
}

void TestPracticeScreen::sealedToolStillNavigates()
{
    // The window opened a minute ago and lasts 30 minutes, so the "questions" feature is down now.
    // The backend answers 204 when it has taken the new status.
    QCOMPARE(m_session.control(QStringLiteral("edge/status"),
                               Json{{"features", Json{{"questions", practiceWindow("banco", -1min, 30min)}}}}),
             204);
    // The service learns of the window only by asking. It is awaited before the shell opens, so
    // the card is sealed from its first showing.
    KELVRA_AWAIT(refreshed, MaintenanceService::instance().refresh());
    QVERIFY(MaintenanceService::instance().isFeatureDown(MaintenanceFeature::questions));
    QVERIFY(openShell(QSize(1280, 800)));
    PracticeToolGrid *grid = m_practice->layoutView()->toolGrid();
    PracticeToolCard *bank = nullptr;
    for (PracticeToolCard *c : grid->cards())
        if (c->tool().id == QLatin1String("questions"))
            bank = c;
    QVERIFY(bank);
    QCOMPARE(bank->opacity(), 0.55);
    QVERIFY(bank->findChild<QWidget *>(QStringLiteral("practice-seal")));
    // Dimmed and sealed, the card must still take a tap, because the tap is what leads to the
    // maintenance page that explains the seal.
    QVERIFY(static_cast<TodayPressable *>(bank->surface())->isTappable());
    clickWidget(bank->surface());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/manutencao/questions"));
}

#include "tst_practice_screen.moc"
KELVRA_TEST_CLASS(TestPracticeScreen)
