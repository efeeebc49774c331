// What a click on a week, a day or a subject opens: the detail's rows per kind, the
// dialog's tiles, the sheet below 700 px and the dialog from it, the side panel (open,
// replaced, closed by its control and by the dimming, clicks passing through while it is
// hidden, instant under reduced motion), and the demo account's dashboard at both
// layouts read by accessible names.

#include "../cycle_service_session.h"
#include "core/motion/app_motion.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/models/dash_detail.h"
#include "features/screens/study_cycle/dashboard/screens/study_cycle_dashboard_screen.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_desktop_view.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/group_radial_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/subject_ranking.h"
#include "features/screens/study_cycle/dashboard/widgets/desktop/dash_detail_panel.h"
#include "features/screens/study_cycle/dashboard/widgets/sheets/dash_detail_sheet.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/dash_detail_body.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "platform/ui/radial_bar_chart.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"

#include <QTest>
#include <memory>

using namespace kelvra;

namespace {
// Each row becomes one string, "label: value", with " (verde)" added when it is highlighted. One
// list comparison thus checks the text, the order, the highlight and the absence of extra rows.
QStringList cddRows(const DashDetail &d)
{
    QStringList out;
    for (const DashDetailRow &r : d.rows)
        out << r.label + QStringLiteral(": ") + r.value + (r.highlight ? QStringLiteral(" (verde)") : QString());
    return out;
}

// The parameters are the values that decide which rows and notes appear. The rest is fixed, so
// week rows in the tables can repeat "Blocos: 3 de 8", "Sessões: 4" and "Metas de conteúdo: 1 de
// 5".
DashWeek cddWeek(bool current, qint64 target, qint64 invested, qint64 manual, qint64 skipped)
{
    DashWeek w;
    // A Monday, shown as "Semana de 02/03" in the titles checked below; changing it breaks those.
    w.weekStart = QDate(2026, 3, 2);
    w.isCurrent = current;
    w.targetSeconds = target;
    w.investedSeconds = invested;
    w.manualSeconds = manual;
    w.blocksSkipped = skipped;
    w.blocksDone = 3;
    w.blocksPlanned = 8;
    w.sessionsCount = 4;
    w.topicsCompleted = 1;
    w.topicsTotal = 5;
    return w;
}

// Searches all descendants but not the root itself. Visibility is judged relative to the root, so
// a widget scrolled out of view still counts, while one hidden explicitly or inside a hidden
// parent does not.
bool cddHasNamed(const QWidget *root, const QString &name)
{
    for (const QWidget *w : root->findChildren<QWidget *>())
        if (w->accessibleName() == name && w->isVisibleTo(root))
            return true;
    return false;
}
} // namespace

// These tests use hand-built values and need no session or backend. They cover the detail's
// content first, then the three places that show it: dialog, sheet and side panel.
class TestCycleDashDetails : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Reduced motion is a global setting, so it is put back after each test, including one that
    // failed halfway. Otherwise the panel test that checks half-open positions could start with
    // animations off.
    void cleanup() { AppMotion::setReduced(false); }
    void detailRows_data();
    void detailRows();
    void dialogTiles();
    void sheetOrDialogByWidth_data();
    void sheetOrDialogByWidth();
    void panelOpensReplacesAndCloses();
    void panelIsInstantUnderReducedMotion();
};

// The kind selects the input built in detailRows(). For subjects the digits after the dash are the
// target in seconds, so "subject-3000" means a 50 minute target.
void TestCycleDashDetails::detailRows_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("note");
    // A zero target drops both the target row and the adherence row, instead of showing a
    // percentage of nothing.
    QTest::newRow("subject without target") << "subject-0" << QStringList{"Tempo no período: 1h", "Conteúdos com meta batida: 2 de 6"}
                                            << "Exatas" << "";
    // 3600 s invested over a 3000 s target is 120%, which is past the goal and so highlighted.
    QTest::newRow("subject above target")
        << "subject-3000" << QStringList{"Tempo no período: 1h", "Meta somada: 50min", "Aderência: 120% (verde)", "Conteúdos com meta batida: 2 de 6"}
        << "Exatas" << "";
    // 3600 over 4000 is 90%, without highlight. The target of 4000 s is 66 min 40 s and reads
    // 1h07, so the minutes are rounded, not cut.
    QTest::newRow("subject below target")
        << "subject-4000" << QStringList{"Tempo no período: 1h", "Meta somada: 1h07", "Aderência: 90%", "Conteúdos com meta batida: 2 de 6"}
        << "Exatas" << "";
    QTest::newRow("closed week without target")
        << "week-closed" << QStringList{"Tempo total: 1h", "No cronômetro: 1h", "Blocos: 3 de 8", "Sessões: 4", "Metas de conteúdo: 1 de 5"}
        << "semana fechada" << "";
    // Invested equal to the target already counts as met: 3600 over 3600 is 100%, highlighted, and
    // brings the note for a met week. The discarded row appears because two blocks were skipped.
    QTest::newRow("closed week met")
        << "week-met" << QStringList{"Tempo total: 1h", "No cronômetro: 1h", "Meta da semana: 1h", "Aderência: 100% (verde)", "Blocos: 3 de 8",
                                     "Descartados: 2", "Sessões: 4", "Metas de conteúdo: 1 de 5"}
        << "semana fechada" << "Semana batida: o tempo investido alcançou a meta.";
    // Manual time (1800 s) exceeds the invested time (1200 s) here, so the timer row must stop at
    // 0min rather than go negative. At 200% the goal is met, yet the note for a week in progress
    // takes precedence over the one for a met week.
    QTest::newRow("current week already met")
        << "week-current" << QStringList{"Tempo total: 20min", "No cronômetro: 0min", "Registrado à mão: 30min", "Meta da semana: 10min",
                                         "Aderência: 200% (verde)", "Blocos: 3 de 8", "Sessões: 4", "Metas de conteúdo: 1 de 5"}
        << "em andamento" << "Esta semana ainda não fechou, os números continuam subindo até o domingo.";
    // With nothing registered by hand and nothing discarded, those two rows are left out.
    QTest::newRow("a Sunday") << "day-sunday" << QStringList{"Tempo no ciclo: 1h05", "Sessões: 2", "Blocos concluídos: 1"} << "Dom" << "";
    // Completed blocks are listed even at zero, unlike the manual and discarded rows, which show
    // here because their values are 600 s and 1.
    QTest::newRow("a Saturday")
        << "day-saturday" << QStringList{"Tempo no ciclo: 25min", "Registrado à mão: 10min", "Sessões: 1", "Blocos concluídos: 0", "Blocos descartados: 1"}
        << "Sáb" << "";
}

void TestCycleDashDetails::detailRows()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, rows);
    QFETCH(QString, subtitle);
    QFETCH(QString, note);
    DashDetail d;
    if (kind.startsWith(QStringLiteral("subject"))) {
        // The prefix "subject-" has eight characters, so mid(8) leaves the target. The last two
        // numbers are the topic total and then the topics with their goal met, which read as "2 de
        // 6".
        DashSubject s{QStringLiteral("s1"), QStringLiteral("Matemática"), QStringLiteral("Exatas"), 3600, kind.mid(8).toLongLong(), 6, 2};
        d = DashDetail::subject(s);
        QCOMPARE(d.title, QStringLiteral("Matemática"));
    } else if (kind == QStringLiteral("week-closed")) {
        d = DashDetail::week(cddWeek(false, 0, 3600, 0, 0));
    } else if (kind == QStringLiteral("week-met")) {
        d = DashDetail::week(cddWeek(false, 3600, 3600, 0, 2));
    } else if (kind == QStringLiteral("week-current")) {
        d = DashDetail::week(cddWeek(true, 600, 1200, 1800, 0));
        QCOMPARE(d.title, QStringLiteral("Semana de 02/03"));
    } else if (kind == QStringLiteral("day-sunday")) {
        d = DashDetail::day(DashDay{QDate(2026, 3, 8), 3900, 0, 2, 1, 0});
        QCOMPARE(d.title, QStringLiteral("8 de março"));
    } else {
        d = DashDetail::day(DashDay{QDate(2026, 3, 7), 1500, 600, 1, 0, 1});
    }
    QCOMPARE(cddRows(d), rows);
    QCOMPARE(d.subtitle, subtitle);
    // A missing note compares as an empty string, which is what the table holds for kinds without
    // one.
    QCOMPARE(d.note.value_or(QString()), note);
}

// Tiles sit two to a row, so an odd count leaves the last one alone and still takes a whole row: 6
// tiles need 3 rows, 7 need 4.
void TestCycleDashDetails::dialogTiles()
{
    // Time by hand adds a row and the missing target removes two: total, timer, by hand, blocks,
    // sessions and topics make six.
    const DashDetail six = DashDetail::week(cddWeek(false, 0, 3600, 600, 0));
    QCOMPARE(int(six.rows.size()), 6);
    QCOMPARE(DashDetailTiles(six).tileRows(), 3);
    // Seven rows: a closed week with a target and nothing by hand.
    const DashDetail seven = DashDetail::week(cddWeek(false, 3600, 1800, 0, 0));
    QCOMPARE(int(seven.rows.size()), 7);
    DashDetailTiles tiles7(seven);
    QCOMPARE(tiles7.tileRows(), 4);
    // At a width of 510 with a gap of 10, each tile is (510 - 10) / 2 = 250 wide. Index 6 falls in
    // row 3, left column, at y = 3 * 74 = 222; index 1 starts at 250 + 10 = 260.
    const QRectF last = tiles7.tileRect(6, 510);
    QCOMPARE(last, QRectF(0, 3 * (64 + 10), 250, 64)); // alone on the left of the fourth row
    QCOMPARE(tiles7.tileRect(1, 510).left(), 260.0);
}

// The two widths sit on either side of the limit: 700 itself already gets the dialog.
void TestCycleDashDetails::sheetOrDialogByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("700: dialog") << 700 << true;
    QTest::newRow("699: sheet") << 699 << false;
}

void TestCycleDashDetails::sheetOrDialogByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, dialog);
    AppMotion::setReduced(true);
    auto window = std::make_unique<QWidget>();
    window->resize(width, 800);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    bool closed = false;
    // The window and the flag go in as parameters, which are copied into the coroutine frame. The
    // flag is set once showDay() resumes its caller, so it tells that the detail was closed and
    // not merely hidden.
    auto task = [](QWidget *w, bool *done) -> QCoro::Task<> {
        co_await DashDetailSheet::showDay(w, DashDay{QDate(2026, 3, 8), 3900, 0, 2, 1, 0});
        *done = true;
    };
    fireAndForget(task(window.get(), &closed), "detail");
    // Waits for either form, so that a wrong choice fails in the two comparisons below and not as
    // a timeout.
    QVERIFY(test::waitUntil([&] { return window->findChild<DashDetailTiles *>() || window->findChild<DashDetailSheet *>(); }, 3000));
    QCOMPARE(window->findChild<DashDetailTiles *>() != nullptr, dialog);
    QCOMPARE(window->findChild<DashDetailSheet *>() != nullptr, !dialog);
    QVERIFY(cddHasNamed(window.get(), QStringLiteral("8 de março")));
    // Escape goes to whatever holds the focus, or to the window when nothing does.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window.get(), Qt::Key_Escape);
    if (dialog)
        DesktopDialog::close(window->findChild<DashDetailTiles *>());
    // The coroutine writes through a pointer to a local of this test, so the test waits for it to
    // finish before returning.
    QVERIFY(test::waitUntil([&] { return closed; }, 3000));
}

// Follows one panel through open, replace, close and reopen. The steps build on each other, since
// the counters keep running and each stage starts from the state the previous one left.
void TestCycleDashDetails::panelOpensReplacesAndCloses()
{
    // Animation time moves by the advance() calls, so the openness can be checked at chosen
    // moments without real waiting.
    test::ManualAnimationClock clock;
    QWidget layout;
    layout.resize(1200, 800);
    int below = 0;
    // Stands in for the dashboard. It is created before the panel, so as siblings the panel is
    // stacked above it.
    auto *under = new QWidget(&layout);
    under->setGeometry(layout.rect());
    // Counts presses that reach the lower widget. Returning false lets the event carry on to it as
    // usual.
    struct Counter : QObject {
        int *n;
        explicit Counter(int *c) : n(c) {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonPress)
                ++*n;
            return false;
        }
    } counter(&below);
    under->installEventFilter(&counter);
    int closes = 0;
    // Declared before the assignment because the callback captures it by reference and reads it
    // later, when a close is requested. The callback also clears the detail, as the panel's owner
    // would.
    DashDetailPanel *panel = nullptr;
    panel = new DashDetailPanel([&] { ++closes; panel->setDetail(std::nullopt); }, &layout);
    layout.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layout));
    QCOMPARE(panel->geometry(), layout.rect());

    // Hidden: a click reaches the dashboard below.
    QTest::mouseClick(layout.childAt(QPoint(100, 100)), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(below, 1);

    panel->setDetail(DashDetail::week(cddWeek(true, 0, 600, 0, 0)));
    QVERIFY(panel->isVisible());
    // The panel is visible from the first moment but still at the start of its slide.
    QCOMPARE(panel->openness(), 0.0);
    // 210 ms lands near the middle of the opening; the further 300 ms takes it past the end.
    clock.advance(210);
    QVERIFY(panel->openness() > 0.4 && panel->openness() < 0.6);
    clock.advance(300);
    QCOMPARE(panel->openness(), 1.0);
    QCOMPARE(panel->panelRect(), QRect(1200 - DashDetailPanel::kWidth, 0, DashDetailPanel::kWidth, 800));
    QCOMPARE(panel->body()->detail().title, QStringLiteral("Semana de 02/03"));

    // A newer detail replaces the content at once, without closing.
    panel->setDetail(DashDetail::day(DashDay{QDate(2026, 3, 8), 3900, 0, 2, 1, 0}));
    // Checked without advancing the clock: a replacement must not restart the slide.
    QCOMPARE(panel->openness(), 1.0);
    QCOMPARE(panel->body()->detail().title, QStringLiteral("8 de março"));

    // The close control.
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(closes, 1);
    // The content goes as soon as the detail is cleared, while the panel itself stays until its
    // closing animation ends.
    QVERIFY(!panel->body());
    clock.advance(500);
    QCOMPARE(panel->openness(), 0.0);
    QVERIFY(!panel->isVisible());

    // The dimming.
    panel->setDetail(DashDetail::day(DashDay{QDate(2026, 3, 8), 3900, 0, 2, 1, 0}));
    clock.advance(500);
    // The point lies outside panelRect(), which hugs the right edge, so the click hits the dimming
    // and not the content.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(closes, 2);
    QCOMPARE(below, 1); // the dimming took that click
    clock.advance(500);
    // Once the closing has run its course, the same spot belongs to the dashboard again and the
    // count moves from 1 to 2.
    QTest::mouseClick(layout.childAt(QPoint(100, 100)), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(below, 2);
}

// No manual clock here: the openness must jump between 0 and 1 within setDetail() itself, and
// clearing the detail must hide the panel at once.
void TestCycleDashDetails::panelIsInstantUnderReducedMotion()
{
    AppMotion::setReduced(true);
    QWidget layout;
    layout.resize(1000, 700);
    DashDetailPanel panel({}, &layout);
    layout.show();
    panel.setDetail(DashDetail::day(DashDay{QDate(2026, 3, 8), 3900, 0, 2, 1, 0}));
    QCOMPARE(panel.openness(), 1.0);
    panel.setDetail(std::nullopt);
    QCOMPARE(panel.openness(), 0.0);
    QVERIFY(!panel.isVisible());
}

// The demo account's dashboard over the local backend, at both layouts.
class TestCycleDashCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_world.start(false));
        QVERIFY(!m_world.session().signUp(QStringLiteral("ana.lima@kelvra.test")).isEmpty());
    }
    void cleanup()
    {
        // The screen goes first, while the service and the backend it loads from still exist.
        m_screen.reset();
        AppMotion::setReduced(false);
        (void)test::runTask(StudyCycleDashboardService::instance().reset());
        m_world.stop();
    }
    void everyCardAtBothLayouts_data();
    void everyCardAtBothLayouts();
    void wideOpensThePanelAndRingsFilter();
    void narrowOpensTheSheet();

private:
    // The size is set before showing, so the first layout is already the one under test. The
    // returned reference belongs to m_screen and lasts until the next open() or cleanup().
    StudyCycleDashboardScreen &open(QSize size)
    {
        AppMotion::setReduced(true);
        m_screen = std::make_unique<StudyCycleDashboardScreen>(DashboardRange::w12, std::nullopt);
        m_screen->resize(size);
        m_screen->show();
        settle();
        return *m_screen;
    }
    // Ends running animations, waits for a loaded dashboard, then lets pending events run so the
    // cards reflect it. QVERIFY needs a function returning void, and on failure it leaves this
    // helper, not the calling test.
    void settle() const
    {
        ui::AnimationDriver::instance().finishAll();
        QVERIFY(test::waitUntil([this] { return m_screen && !m_screen->controller()->loading() && m_screen->controller()->dashboard(); }, 15000));
        QCoreApplication::processEvents();
    }
    test::CycleServiceSession m_world;
    std::unique_ptr<StudyCycleDashboardScreen> m_screen;
};

void TestCycleDashCards::everyCardAtBothLayouts_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("phone") << 390;
    QTest::newRow("desktop") << 1440;
}

void TestCycleDashCards::everyCardAtBothLayouts()
{
    QFETCH(int, width);
    StudyCycleDashboardScreen &s = open({width, 900});
    // Both layouts must offer the same nine cards, found by the names a screen reader gets.
    for (const char *name : {"Consistência", "Meta x realizado", "Corrida contra o prazo", "Por grupo", "Ritmo da semana", "Por matéria",
                             "Como você estuda", "Onde você mais investiu", "Precisa de atenção"})
        QVERIFY2(cddHasNamed(&s, QString::fromUtf8(name)), name);
    // Real bodies, no placeholder left.
    QVERIFY(s.findChild<AdherenceChart *>());
    QVERIFY(!s.findChild<AdherenceChart *>()->model().weeks.empty());
    QVERIFY(!s.findChild<GroupRadialChart *>()->kept().empty());
    QVERIFY(!s.findChild<SubjectRanking *>()->kept().empty());
    // The ranking is shorter on wide screens: at most 7 subjects at 1440, at most 8 at 390.
    QCOMPARE(int(s.findChild<SubjectRanking *>()->kept().size()) <= (width > 1100 ? 7 : 8), true);
    // The button to the week's queue is required unless the dashboard has no neglected subjects.
    QVERIFY(cddHasNamed(&s, QStringLiteral("Abrir a fila da semana")) || s.controller()->dashboard()->neglected.empty());
}

void TestCycleDashCards::wideOpensThePanelAndRingsFilter()
{
    StudyCycleDashboardScreen &s = open({1440, 900});
    auto *view = s.findChild<DashboardDesktopView *>();
    QVERIFY(view);
    auto *chart = s.findChild<AdherenceChart *>();
    // Picks the first week whose timer column is taller than 2 px, so the click has something to
    // land on. It stays at -1 when no week qualifies, which the check below turns into a failure.
    int week = -1;
    for (int i = 0; i < int(chart->model().weeks.size()) && week < 0; ++i)
        if (chart->timerColumn(i).height() > 2)
            week = i;
    QVERIFY(week >= 0);
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->timerColumn(week).center().toPoint());
    QVERIFY(view->detailPanel()->detail());
    QCOMPARE(view->detailPanel()->detail()->title, DashDetail::week(chart->model().weeks[size_t(week)]).title);
    // Fully open right after the click, because open() turned reduced motion on.
    QCOMPARE(view->detailPanel()->openness(), 1.0);
    // A subject replaces it.
    auto *ranking = s.findChild<SubjectRanking *>();
    // Bars follow the order of kept(), so the first bar must open the first kept subject.
    QTest::mouseClick(ranking->bars()[0], Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(view->detailPanel()->detail()->title, ranking->kept()[0].name);

    // A ring filters by its group; the same ring again returns to all groups.
    auto *groups = s.findChild<GroupRadialChart *>();
    // Saved before the click, since filtering loads another dashboard and the chart's groups may
    // change with it.
    const QString id = groups->kept()[0].groupId;
    groups->rows()[0]->setVisible(true);
    QTest::mouseClick(groups->rows()[0], Qt::LeftButton, {}, QPoint(10, 5));
    // The choice changes before its data arrives, so the wait also covers the end of the load.
    QVERIFY(test::waitUntil([&] { return s.controller()->groupId() == std::optional<QString>(id) && !s.controller()->loading(); }, 10000));
    settle();
    // Looked up again instead of reusing the pointer, as the new dashboard may have brought new
    // widgets.
    groups = s.findChild<GroupRadialChart *>();
    QVERIFY(groups);
    QTest::mouseClick(groups->rows()[0], Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(test::waitUntil([&] { return !s.controller()->groupId(); }, 10000));
}

// At 390 px, below the 700 px limit, the same click on a subject opens the sheet instead of the
// side panel, with the same title.
void TestCycleDashCards::narrowOpensTheSheet()
{
    StudyCycleDashboardScreen &s = open({390, 844});
    auto *ranking = s.findChild<SubjectRanking *>();
    QVERIFY(ranking && !ranking->bars().isEmpty());
    QTest::mouseClick(ranking->bars()[0], Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(test::waitUntil([&] { return s.window()->findChild<DashDetailSheet *>() != nullptr; }, 3000));
    QCOMPARE(s.window()->findChild<DashDetailSheet *>()->body()->detail().title, ranking->kept()[0].name);
}

KELVRA_TEST_CLASS(TestCycleDashDetails)
KELVRA_TEST_CLASS(TestCycleDashCards)
#include "tst_dashboard_details.moc"
