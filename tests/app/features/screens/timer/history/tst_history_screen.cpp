// The focus history page by accessible names over the local backend: the form and the
// filter bar at their width boundaries, the body states (first load, failure, the new
// account's message, the dashboard), the session details as sheet or dialog, and the
// running-timer pill. With KELVRA_SNAPSHOT_DIR set it also saves pictures of the page.

#include "core/widgets/custom_app_bar.h"
#include "core/widgets/dashboard/dash_error_state.h"
#include "core/widgets/dashboard/dash_stale_badge.h"
#include "platform/ui/tab_selection.h"
#include "support/event_wait.h"
#include "core/widgets/dashboard/dash_message.h"
#include "features/screens/timer/history/screens/history_screen.h"
#include "features/screens/timer/history/views/focus_dashboard_views.h"
#include "features/screens/timer/history/widgets/dashboard/focus_activity_split.h"
#include "features/screens/timer/history/widgets/dashboard/focus_filter_bar.h"
#include "features/screens/timer/history/widgets/dashboard/focus_ranking_history.h"
#include "features/screens/timer/history/widgets/dashboard/focus_rhythm_charts.h"
#include "features/screens/timer/history/widgets/dashboard/focus_time_chart.h"
#include "features/screens/timer/history/widgets/stats/focus_analytics_panel.h"
#include "features/screens/timer/widgets/focus_records_list.h"
#include "features/screens/timer/widgets/focus_week_hero.h"
#include "features/screens/timer/history/widgets/dashboard/focus_sessions_table.h"
#include "features/screens/timer/history/widgets/session_details_sheet.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "features/screens/timer/widgets/timer_running_pill.h"
#include "features/screens/timer/widgets/save_session_dialog.h"
#include "history_fixture.h"
#include "local_backend/services/seed_files.h"
#include "platform/ui/animation.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/virtual_list.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>

using namespace kelvra;
using kelvra::test::runTask;

namespace {
// The first visible descendant of the given type whose accessible name or object name matches, or
// null. An empty name accepts any widget of the type. The search goes through all levels below the
// root but does not consider the root itself. Since isVisible also depends on the ancestors,
// nothing is found under a window that has not been shown, so a test must show its window first.
template <typename T>
T *historyFind(QWidget *root, const QString &name = {})
{
    for (T *w : root->findChildren<T *>()) {
        if (w->isVisible() && (name.isEmpty() || w->accessibleName() == name || w->objectName() == name))
            return w;
    }
    return nullptr;
}
} // namespace

// Qt Test runs init and cleanup around each test function and each data row, so every case starts
// its own world. The dashboard service, the beacon and the animation driver are process-wide
// singletons that outlive a case, which is why the helpers and cleanup reset or settle them
// explicitly.
class TestHistoryScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void formsAtTheirBoundaries();
    void filterBarRows();
    void bodyStates();
    // A slot with the _data suffix is not a test: Qt Test calls it first to fill the table, then
    // runs the slot of the same name once per row.
    void detailsAsSheetOrDialog_data();
    void detailsAsSheetOrDialog();
    void pillFollowsTheBeacon();
    void demoAccountHasMonthsOfSessions();
    void demoCardsShowTheirData();
    void activityRowsFilterOnce_data();
    void activityRowsFilterOnce();

private:
    // Opens a shown screen and waits up to 8 seconds for its first load to end, either with a
    // dashboard or with an error. The result of the wait is dropped, so a timeout does not fail
    // here but in the checks the caller makes next.
    std::unique_ptr<HistoryScreen> openScreen(QSize size)
    {
        auto screen = std::make_unique<HistoryScreen>();
        screen->resize(size);
        screen->show();
        HistoryController *c = screen->controller();
        (void)test::waitUntil([c] { return (c->dashboard() || c->error()) && !c->loading(); }, 8000);
        // Running animations are ended so that checks and pictures see the final layout, not a
        // frame on the way to it.
        ui::AnimationDriver::instance().finishAll();
        return screen;
    }
    // The demo account's screen, settled, with the analytics in.
    std::unique_ptr<HistoryScreen> openDemo(QSize size)
    {
        // The demo account is the first entry of the seeded accounts; only its email is needed to
        // sign in.
        const QString demo = readString(readArray(backend::seed::json(QStringLiteral("google_accounts.json")), "accounts").front(), "email");
        // An empty result counts as a failed sign-up and gives a null screen, so callers must
        // check the pointer before using it.
        if (m_world.session.signUp(demo).isEmpty())
            return {};
        // The account has just changed under a shared service, so it is reset before the new
        // screen asks for its dashboard.
        FocusDashboardService::instance().reset();
        auto screen = openScreen(size);
        // openScreen waits only for the dashboard. The analytics have a pending flag of their own
        // and need this second wait.
        HistoryController *c = screen->controller();
        (void)test::waitUntil([c] { return !c->analyticsPending(); }, 8000);
        return screen;
    }
    // On the phone's «Painel» list, the first widget of a type, scrolling down to build it.
    template <typename T>
    T *painelFind(HistoryScreen *screen)
    {
        // The list exists only in the phone form, so a call on the desktop page returns null.
        auto *painel = historyFind<ui::VirtualList>(screen, QStringLiteral("painel"));
        if (!painel)
            return nullptr;
        // The height is read again on each pass, because it can change as rows are built. The
        // comparison includes the end: a height of 1000 gives six stops, 0 to 1000, and a height
        // of 0 still gets one look.
        for (double y = 0; y <= painel->contentHeight(); y += 200) {
            painel->jumpTo(y);
            // The list needs a turn of the event loop to build the rows at the new offset before
            // they can be found. On success it stays scrolled there, so the widget is on screen
            // for a click.
            QApplication::processEvents();
            if (T *w = historyFind<T>(painel))
                return w;
        }
        return nullptr;
    }
    // Pictures of the whole desktop page and of the phone's «Painel» screen by screen.
    void savePages(HistoryScreen *screen, const QString &name)
    {
        // Without snapshots wanted this does nothing, so no check may rely on its painting or
        // scrolling.
        if (!test::snapshotsWanted())
            return;
        (void)screen->grab();
        // The grab above serves only as a first paint, which starts the entrances; its picture is
        // thrown away and the entrances are ended here.
        ui::AnimationDriver::instance().finishAll();
        QApplication::processEvents(); // a picture only: let posted layout requests land
        if (auto *desktop = historyFind<FocusDashboardDesktopView>(screen)) {
            // Saving the widget inside the scroll area, not the area itself, puts the part below
            // the fold in the picture too.
            test::saveSnapshot(desktop->scrollArea()->widget(), name + QStringLiteral("_page"));
            return;
        }
        auto *painel = historyFind<ui::VirtualList>(screen, QStringLiteral("painel"));
        // One picture per 700 pixels of offset: a height of 1500 gives offsets 0, 700 and 1400,
        // saved with the suffixes _0, _1 and _2. The null check in the condition skips the loop
        // when the list is not there.
        for (int i = 0; painel && i * 700 < painel->contentHeight(); ++i) {
            painel->jumpTo(i * 700);
            QApplication::processEvents();
            (void)screen->grab();
            ui::AnimationDriver::instance().finishAll();
            test::saveSnapshot(screen, name + QStringLiteral("_%1").arg(i));
        }
        // Back to the top, so the next period's pictures do not start from this one's end.
        if (painel)
            painel->jumpTo(0);
    }
    // One object serves the whole class; init starts it and cleanup stops it, so its contents do
    // not carry a test's meaning into the next.
    test::HistoryWorld m_world;
};

void TestHistoryScreen::init()
{
    // A failure here makes Qt Test skip the test body, and the session's error tells why the start
    // failed.
    QVERIFY2(m_world.start(), qPrintable(m_world.session.error()));
}

void TestHistoryScreen::cleanup()
{
    // A test that fails between publish and its own clear would otherwise leave a running timer
    // for the next one.
    TimerBeacon::instance().clear();
    m_world.stop();
}

// Checks that 980 pixels is the narrowest wide page and 979 already the phone form, on one live
// screen that swaps its view as it is resized.
void TestHistoryScreen::formsAtTheirBoundaries()
{
    // The sessions are added before the screen opens, so the first load already contains them.
    m_world.addDays(m_world.uid, 12);
    auto screen = openScreen({980, 800});
    QVERIFY(screen->wide());
    QTRY_VERIFY(historyFind<FocusDashboardDesktopView>(screen.get()));
    auto *table = historyFind<FocusSessionsTable>(screen.get());
    QVERIFY(table);
    QCOMPARE(table->rows().size(), 12);
    // The first header being today shows that the newest day comes first.
    QCOMPARE(table->dayHeaders().front().first, QStringLiteral("Hoje"));
    test::saveSnapshot(screen.get(), QStringLiteral("history_980"));
    screen->resize(979, 800);
    QTRY_VERIFY(historyFind<FocusDashboardMobileView>(screen.get()));
    QVERIFY(!screen->wide());
    // The hover-only delete button: disabled until its row is hovered.
    screen->resize(1440, 900);
    QTRY_VERIFY(historyFind<FocusSessionsTable>(screen.get()));
    // The table is looked up again because the phone form came in between; the pointer taken at
    // 980 belongs to the earlier view and must not be reused.
    FocusSessionRow *row = historyFind<FocusSessionsTable>(screen.get())->rows().front();
    QVERIFY(!row->deleteButton()->isEnabled());
    // A made-up enter event replaces the real cursor. sendEvent delivers it before returning, so
    // the checks below need no wait.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(row, &enter);
    QVERIFY(row->hovered());
    QVERIFY(row->deleteButton()->isEnabled());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(row, &leave);
    QVERIFY(!row->deleteButton()->isEnabled());
    test::saveSnapshot(screen.get(), QStringLiteral("history_1440"));
}

void TestHistoryScreen::filterBarRows()
{
    // The bar is declared after the controller it points to, so it is destroyed first. No screen
    // is needed: the bar is driven by the controller alone.
    HistoryController c;
    FocusFilterBar bar(&c);
    bar.show();
    // There is no layout here to apply the height for the width, so the test passes it in with
    // each resize.
    bar.resize(640, bar.heightForWidth(640));
    QVERIFY(bar.oneRow());
    // Equal tops mean the menu shares the row with the periods; at 639 it must sit lower.
    QCOMPARE(bar.menu()->y(), bar.trackRow()->y());
    bar.resize(639, bar.heightForWidth(639));
    QVERIFY(!bar.oneRow());
    QVERIFY(bar.menu()->y() > bar.trackRow()->y());
    // On a phone the six segments do not fit: the track scrolls, and the chosen period is
    // brought into view.
    bar.resize(390, bar.heightForWidth(390));
    QVERIFY(bar.trackRow()->width() < bar.track()->width());
    c.setPeriod(HistoryPeriod::all);
    // The last segment has index size minus one, so six periods give 5. Its rectangle is in the
    // track's own coordinates.
    const QRectF last = bar.track()->segmentRect(int(historyPeriods().size()) - 1);
    // The scroll value is the track position at the visible left edge, so the visible span runs
    // from it to it plus the row's width. The segment must lie wholly inside that span.
    const int shown = bar.trackRow()->horizontalScrollBar()->value();
    QVERIFY2(last.left() >= shown && last.right() <= shown + bar.trackRow()->width(), qPrintable(QString::number(shown)));
    QCOMPARE(bar.menu()->label(), QStringLiteral("Todo o foco"));
    // An unknown key still filters; the button shows the fallback and nothing is checked.
    bar.menu()->choose(QStringLiteral("apagada"));
    QCOMPARE(c.activity(), std::optional<QString>(QStringLiteral("apagada")));
    QCOMPARE(bar.menu()->label(), QStringLiteral("Estudo"));
    for (const FocusActivityMenu::Entry &e : bar.menu()->entries())
        QVERIFY(!e.checked);
    // The entry for all activities is not stored as a key: choosing it clears the filter to
    // nullopt, and it is the first entry of the menu.
    bar.menu()->choose(FocusActivityMenu::kAll);
    QCOMPARE(c.activity(), std::nullopt);
    QVERIFY(bar.menu()->entries().front().checked);
    c.dispose();
}

void TestHistoryScreen::bodyStates()
{
    // A new account: the message, whose button only closes the page.
    {
        // This screen lives in its own block so that it is gone before failures are set up below
        // and cannot use one up with a request of its own.
        auto screen = openScreen({1024, 768});
        auto *message = historyFind<DashMessage>(screen.get());
        QVERIFY(message);
        QCOMPARE(message->title(), QStringLiteral("Seu painel começa na primeira sessão"));
        test::saveSnapshot(screen.get(), QStringLiteral("history_new_account"));
    }
    // No dashboard and a failure: the error block, whose retry loads again.
    QVERIFY(runTask(FocusDashboardService::instance().invalidate()).finished());
    // The failures must be set before the screen opens, since it is the first load that has to
    // meet them.
    QVERIFY(m_world.failNext(test::kDashboardPath, 2));
    auto screen = openScreen({390, 844});
    QVERIFY(historyFind<DashErrorState>(screen.get()));
    test::saveSnapshot(screen.get(), QStringLiteral("history_error_390"));
    // With sessions in place, the successful reload brings a dashboard and not the new account's
    // message again.
    m_world.addDays(m_world.uid, 5);
    // Failures not yet used up are removed, or the refresh below could meet one of them. The
    // control call answers 204 when done.
    QCOMPARE(test::callControl(m_world.session.backend().baseUrl(), "DELETE", QStringLiteral("/__test/failures")).status, 204);
    QVERIFY(runTask(screen->controller()->refresh()).finished());
    QTRY_VERIFY(historyFind<FocusDashboardMobileView>(screen.get()));
    // A failed reload keeps the dashboard and shows the stale badge.
    QVERIFY(m_world.failNext(test::kDashboardPath, 2));
    // The task finishes even though the request fails; the outcome is read from the controller's
    // stale flag, not from the task.
    QVERIFY(runTask(screen->controller()->refresh()).finished());
    auto *bar = historyFind<FocusFilterBar>(screen.get());
    QVERIFY(bar);
    QVERIFY(screen->controller()->stale());
    QVERIFY(bar->staleBadge()->isVisible());
    QVERIFY(!bar->spinner()->isVisible());
    test::saveSnapshot(screen.get(), QStringLiteral("history_stale_390"));
}

void TestHistoryScreen::detailsAsSheetOrDialog_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("form");
    QTest::newRow("699: sheet") << 699 << "detailsSheet";
    QTest::newRow("700: dialog") << 700 << "detailsDialog";
}

// Opens the details of one session just below and at the 700 pixel boundary, then presses edit,
// which must close them and call back exactly once.
void TestHistoryScreen::detailsAsSheetOrDialog()
{
    QFETCH(int, width);
    QFETCH(QString, form);
    QWidget window;
    window.resize(width, 800);
    window.show();
    TimerSessionEntry e;
    e.id = QStringLiteral("s1");
    e.startedAt = QDateTime(QDate(2025, 3, 14), QTime(9, 5));
    // 3900 seconds are 65 minutes, shown below as 1h 5min.
    e.durationSeconds = 3900;
    e.mode = TimerMode::pomodoro;
    e.activityType = QStringLiteral("estudo");
    e.notes = QStringLiteral("Revisar genética");
    int edits = 0;
    // The task stays open as long as the details do, so it is started and not run to its end; the
    // test then works on the open sheet.
    auto shown = test::startTask(SessionDetailsSheet::show(&window, e, [&] { ++edits; }, {}));
    QTRY_VERIFY(historyFind<SessionDetailsSheet>(window.window()));
    auto *sheet = historyFind<SessionDetailsSheet>(window.window());
    // Both forms are the same class and differ by object name, which is what the data rows hold.
    QCOMPARE(sheet->objectName(), form);
    QVERIFY(historyFind<QWidget>(window.window(), QStringLiteral("Duração: 1h 5min")));
    QVERIFY(historyFind<QWidget>(window.window(), QStringLiteral("Modo: Pomodoro")));
    QVERIFY(!historyFind<QWidget>(window.window(), QStringLiteral("Sessão Pomodoro: #1"))); // no number, no card
    auto *notes = sheet->findChild<QLabel *>(QStringLiteral("notes"));
    QVERIFY(notes && (notes->textInteractionFlags() & Qt::TextSelectableByMouse));
    test::saveSnapshot(window.window(), QStringLiteral("history_details_") + QString::number(width));
    // The two forms write the button's label differently, with a small s in the dialog and a
    // capital in the sheet, so the lookup has to follow the width.
    const QString editLabel = width >= 700 ? QStringLiteral("Editar sessão") : QStringLiteral("Editar Sessão");
    QWidget *edit = historyFind<QWidget>(window.window(), editLabel);
    QVERIFY(edit);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    QTRY_VERIFY(shown.finished());
    QCOMPARE(edits, 1);
}

// The pill follows the beacon without a wait: publish and clear must have changed it by the time
// they return.
void TestHistoryScreen::pillFollowsTheBeacon()
{
    TimerRunningPill pill;
    QVERIFY(pill.isHidden());
    TimerRunningInfo info;
    // 754 seconds ago is 12 minutes and 34 seconds, which the pill must show as 12:34.
    info.startedAt = Clock::now().addSecs(-754);
    info.label = QStringLiteral("Foco");
    TimerBeacon::instance().publish(info);
    QVERIFY(!pill.isHidden());
    QCOMPARE(pill.text(), QStringLiteral("Foco · 12:34"));
    TimerBeacon::instance().clear();
    QVERIFY(pill.isHidden());
}

void TestHistoryScreen::demoAccountHasMonthsOfSessions()
{
    const QString demo = readString(readArray(backend::seed::json(QStringLiteral("google_accounts.json")), "accounts").front(), "email");
    QVERIFY(!m_world.session.signUp(demo).isEmpty());
    FocusDashboardService::instance().reset();
    auto screen = openScreen({1440, 900});
    HistoryController *c = screen->controller();
    QVERIFY(c->dashboard());
    // An unknown total counts as 0 and so fails the check.
    QVERIFY(c->totalSessions().value_or(0) > 30);
    QCOMPARE(c->dashboard()->week.goalMinutes, 600);
    QVERIFY(c->dashboard()->kpi.pomodoroSessions > 0);
    QVERIFY(c->dashboard()->kpi.breakSessions > 0);
    QVERIFY(!c->dashboard()->tags.empty());
    QVERIFY(c->dashboard()->heatmap.size() > 60);
    QTRY_VERIFY(historyFind<FocusSessionsTable>(screen.get()));
    if (test::snapshotsWanted()) {
        // Entrances start at a card's first paint: paint once, end them, then take the picture.
        (void)screen->grab();
        ui::AnimationDriver::instance().finishAll();
        test::saveSnapshot(screen.get(), QStringLiteral("demo_1440x900"));
    }
    // The whole history is chosen so that paging can reach sessions older than the opening period.
    c->setPeriod(HistoryPeriod::all);
    QTRY_VERIFY(!c->loading());
    QSet<QString> sources;
    // The limit is tested before each page is loaded, so the last page may go past 150.
    while (c->hasMoreSessions() && c->sessions().size() < 150)
        QVERIFY(runTask(c->loadMoreSessions()).finished());
    // A session without a source counts as app, so the check below needs at least one that names
    // web or ext.
    for (const TimerSessionEntry &e : c->sessions())
        sources.insert(e.source.value_or(QStringLiteral("app")));
    QVERIFY(sources.contains(QStringLiteral("web")) || sources.contains(QStringLiteral("ext")));
    if (test::snapshotsWanted()) {
        // Everything from here on only makes pictures; the period goes back to 30 days for them.
        c->setPeriod(HistoryPeriod::month30);
        QTRY_VERIFY(!c->loading());
        screen->resize(1024, 768);
        QTRY_VERIFY(historyFind<FocusDashboardDesktopView>(screen.get()));
        ui::AnimationDriver::instance().finishAll();
        test::saveSnapshot(screen.get(), QStringLiteral("demo_1024x768"));
        if (auto *scroll = historyFind<FocusDashboardDesktopView>(screen.get())->scrollArea()) {
            // The grab after the scroll paints the cards at the end for the first time, so their
            // entrances can be ended before the picture.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            (void)screen->grab();
            ui::AnimationDriver::instance().finishAll();
            test::saveSnapshot(screen.get(), QStringLiteral("demo_1024x768_end"));
        }
        screen->resize(390, 844);
        QTRY_VERIFY(historyFind<FocusDashboardMobileView>(screen.get()));
        ui::AnimationDriver::instance().finishAll();
        QTest::qWait(50); // a picture only: let the lists lay out their rows
        test::saveSnapshot(screen.get(), QStringLiteral("demo_390_painel"));
        screen->tabs()->setIndex(1);
        ui::AnimationDriver::instance().finishAll();
        QTest::qWait(50);
        test::saveSnapshot(screen.get(), QStringLiteral("demo_390_sessoes"));
        const auto sessions = c->sessions();
        QWidget window;
        window.resize(1024, 768);
        window.show();
        // The dialog opens over a window of its own at desktop size, because the screen is in its
        // phone form by now.
        auto edit = test::startTask(SaveSessionDialog::showEdit(&window, sessions.front()));
        QTest::qWait(400);
        test::saveSnapshot(&window, QStringLiteral("demo_edit_dialog"));
        if (auto *cancel = historyFind<QWidget>(&window, QStringLiteral("Cancelar")))
            QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
        // The dialog's task must end before the local window it was opened on is destroyed.
        QTRY_VERIFY(edit.finished());
    }
}

void TestHistoryScreen::demoCardsShowTheirData()
{
    auto screen = openDemo({1440, 900});
    QVERIFY(screen);
    HistoryController *c = screen->controller();
    // This refers into the controller's current dashboard, so it is read only before the period
    // changes below.
    const FocusDashboard &d = *c->dashboard();
    // Every card of the page holds its data, not a placeholder.
    QTRY_VERIFY(historyFind<FocusTimeChart>(screen.get()));
    auto *chart = historyFind<FocusTimeChart>(screen.get());
    // The chart must have one point for each entry of the dense series.
    QCOMPARE(chart->model().series.size(), d.denseSeries().size());
    QVERIFY(chart->model().goal > 0);
    QVERIFY(historyFind<FocusWeekHero>(screen.get()));
    QVERIFY(historyFind<FocusRecordsList>(screen.get(), QString()));
    QVERIFY(historyFind<FocusHoursChart>(screen.get()));
    QVERIFY(historyFind<FocusWeekdayChart>(screen.get()));
    QVERIFY(historyFind<FocusActivitySplit>(screen.get()));
    QVERIFY(historyFind<FocusTagsList>(screen.get()));
    auto *ranking = historyFind<FocusRankingHistory>(screen.get());
    QVERIFY(ranking);
    QVERIFY(ranking->bars()); // the demo account has closed weeks
    QVERIFY(ranking->buttonBeside());
    auto *analysis = historyFind<FocusAnalyticsPanel>(screen.get());
    QVERIFY(analysis);
    // The panel gets its data apart from the dashboard, so its state is waited for.
    QTRY_COMPARE(analysis->state(), FocusAnalyticsPanel::State::analytics);
    QVERIFY(historyFind<QWidget>(screen.get(), QStringLiteral("Ranking desta semana")));
    savePages(screen.get(), QStringLiteral("demo_1440_30dias"));
    // «Hoje» puts today's hours in the chart's place and keeps the hour card beside the weekdays.
    c->setPeriod(HistoryPeriod::today);
    QTRY_VERIFY(!c->loading() && c->period() == HistoryPeriod::today);
    QTRY_VERIFY(!historyFind<FocusTimeChart>(screen.get()));
    // findChildren also counts hidden widgets, so exactly two means that no chart of an earlier
    // view is left over.
    QTRY_COMPARE(int(screen->findChildren<FocusHoursChart *>().size()), 2);
    savePages(screen.get(), QStringLiteral("demo_1440_hoje"));
    c->setPeriod(HistoryPeriod::quarter90);
    QTRY_VERIFY(!c->loading() && historyFind<FocusTimeChart>(screen.get()));
    // Over 90 days the chart groups its points by week.
    QCOMPARE(historyFind<FocusTimeChart>(screen.get())->model().grain, FocusGrain::week);
    savePages(screen.get(), QStringLiteral("demo_1440_90dias"));
    screen->resize(1024, 768);
    QTRY_VERIFY(historyFind<FocusDashboardDesktopView>(screen.get()));
    savePages(screen.get(), QStringLiteral("demo_1024_90dias"));
    // The phone's «Painel» has the same cards, built as they scroll in.
    for (HistoryPeriod period : {HistoryPeriod::today, HistoryPeriod::month30, HistoryPeriod::quarter90}) {
        c->setPeriod(period);
        screen->resize(390, 844);
        QTRY_VERIFY(!c->loading() && historyFind<FocusDashboardMobileView>(screen.get()));
        // The cards are checked for 30 days only, since today has no time chart. Each lookup
        // scrolls again from the top, so no pointer is kept across a scroll.
        if (period == HistoryPeriod::month30) {
            QVERIFY(painelFind<FocusTimeChart>(screen.get()));
            QVERIFY(painelFind<FocusRankingHistory>(screen.get()));
            QVERIFY(!painelFind<FocusRankingHistory>(screen.get())->buttonBeside());
            QVERIFY(painelFind<FocusAnalyticsPanel>(screen.get()));
        }
        // Spaces are taken out of the period's label so that it can be part of a file name.
        savePages(screen.get(), QStringLiteral("demo_390_%1").arg(historyPeriodLabel(period).replace(QLatin1Char(' '), QString())));
    }
}

void TestHistoryScreen::activityRowsFilterOnce_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("desktop") << QSize(1440, 900);
    QTest::newRow("phone") << QSize(390, 844);
}

void TestHistoryScreen::activityRowsFilterOnce()
{
    QFETCH(QSize, size);
    auto screen = openDemo(size);
    QVERIFY(screen);
    HistoryController *c = screen->controller();
    // Needs a demo account with at least one activity in the opening period; the first one is the
    // row to be tapped.
    const QString key = c->dashboard()->activities.front().key;
    const QString label = UserActivityService::instance().resolve(key).label;
    // The card is looked up again on each call, because the reload after a filter may rebuild it.
    // On the phone the call also scrolls the list to the card.
    auto split = [&]() -> FocusActivitySplit * {
        return screen->wide() ? historyFind<FocusActivitySplit>(screen.get()) : painelFind<FocusActivitySplit>(screen.get());
    };
    QVERIFY(split());
    FocusBarRow *row = historyFind<FocusBarRow>(split(), label);
    QVERIFY(row);
    // The click must set the filter at once; only the reload it starts is waited for.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QCOMPARE(c->activity(), std::optional<QString>(key));
    QTRY_VERIFY(!c->loading());
    // With the filter set the rows are inert: another tap changes nothing.
    QTRY_VERIFY(split());
    row = split()->rows().back();
    QVERIFY(row->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!row->data().onTap);
    // mouseClick hands the event straight to the row without a hit test, so the mouse attribute
    // alone would not stop it; the missing onTap is what keeps the filter as it was.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    QCOMPARE(c->activity(), std::optional<QString>(key));
}

// The class is declared in a .cpp file, so the moc output included below has to supply its
// meta-object, through which Qt Test finds the slots.
KELVRA_TEST_CLASS(TestHistoryScreen)

#include "tst_history_screen.moc"
