// A new student's cycle in the whole application over the local backend: a group card on
// the cycle home opens the group's screen, where the student adds a subject and pastes its
// topics one per line, reorders them, runs a topic's menu, ticks a Lista item and turns
// the mock exam on; back on the home the round holds the mock exam. Then the library:
// the seeded cycles listed, a search and a category narrowing them, a scroll loading the
// next page, "Usar este ciclo" making a group the cycle shows; a student's cycle sent for
// review waits until the maker's publication, which lists at once and is taken off again.

#include "e2e_support.h"
#include "app/features/screens/study_cycle/widgets/cycle_card_reading.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "shell/my_app.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_reorder_list.h"
#include "core/widgets/planning/planning_text_field.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_library_controller.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/widgets/bulk_topic_sheet.h"
#include "features/screens/study_cycle/widgets/cycle_groups_section.h"
#include "features/screens/study_cycle/widgets/group/subject_section.h"
#include "features/screens/study_cycle/widgets/group/topic_tile.h"
#include "features/screens/study_cycle/widgets/library/library_install_flow.h"
#include "features/screens/study_cycle/widgets/library/library_publish_sheet.h"
#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"
#include "features/screens/study_cycle/widgets/node_form_sheet.h"
#include "features/screens/study_cycle/widgets/reorder_nodes_sheet.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/virtual_list.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/rpc_calls.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;
using kelvra::test::waitUntil;

namespace {


// The modal content of type T over the window once it is shown.
template<typename T>
T *modal(QWidget *window)
{
    // Each poll looks the widget up anew, since a sheet is built some time after the click that
    // asks for it. The wait's result is dropped and the pointer returned, so a caller checks for
    // null when no T was ever made.
    T *found = nullptr;
    (void)waitUntil([&] { return (found = window->findChild<T *>()) != nullptr && found->isVisible(); }, 8000);
    return found;
}

// Drags the row at from by its handle below the last row.
void dragToEnd(PlanningReorderList &list, int from)
{
    // The drag is played as three events on the handle itself: press, one move, release. The list
    // has to be laid out first, because the aim is worked out from the geometry of its rows.
    QWidget *handle = list.handle(from);
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
    QWidget *last = list.row(int(list.ids().size()) - 1);
    // The centre of the last row, then one whole row further down. With rows 40 high the aim lands
    // 60 below the last row's top, so 20 past its lower edge and clearly after it.
    QPoint aim = last->mapTo(&list, last->rect().center());
    aim.ry() += last->height();
    // Mouse events carry positions relative to the widget that receives them, so the aim is turned
    // from list coordinates into the handle's.
    const QPoint inHandle = handle->mapFrom(&list, aim);
    // The move is built by hand so that it names the left button as held; a move without a held
    // button is a hover, not a drag. sendEvent delivers it before returning, so the release comes
    // after it has been handled.
    QMouseEvent move(QEvent::MouseMove, inHandle, handle->mapToGlobal(inHandle), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, inHandle);
}

// Names come out in the order of visibleTopics(), so comparing the result with a list checks the
// order as well as the content.
QStringList topicNames(const StudyCycleSubject &s)
{
    QStringList out;
    for (const StudyCycleTopic &t : s.visibleTopics())
        out << t.name;
    return out;
}

// Turns a push, whose task yields a QVariant, into a task without a result that fireAndForget can
// take. The push is passed by value, so the coroutine's own frame keeps it alive after the caller
// has moved on.
QCoro::Task<> dropPush(QCoro::Task<QVariant> push)
{
    (void)co_await std::move(push);
}

// Runs the row of that label in a menu made for the test.
bool runMenuRow(QMenu *menu, const QString &label)
{
    // The menu is not popped up: the action whose text equals the label is triggered directly.
    // False means no row had that text, which the callers turn into a test failure.
    for (QAction *a : menu->actions())
        if (a->text() == label) {
            a->trigger();
            return true;
        }
    return false;
}

// Runs a controller's task to its end and folds a time-out and a failure into a default T: false
// for a bool, nullopt for an optional. One QVERIFY on the result therefore covers the refused call
// and the broken one.
template<typename T>
T valueOf(QCoro::Task<T> task)
{
    auto r = runTask(std::move(task));
    // T(...) gives both arms of the conditional the type T.
    return r.finished() && !r.failed() ? T(r.value()) : T{};
}

} // namespace

// Each test begins with startAs(), which brings up the backend, the application and m_cycle in
// that order; cleanup() takes them down in reverse. The tests prepare data through m_cycle and
// then act on the screens, which have controllers of their own.
class TestCycleGroupFlow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    // Runs after each test, also after one that stopped at a failed check, so m_cycle may still be
    // null here. The controller and the application go first, then the state held by the service,
    // and the backend they all talk to stops last.
    void cleanup()
    {
        if (m_cycle)
            m_cycle->dispose();
        m_cycle.reset();
        m_app.reset();
        StudyCycleService::instance().reset();
        m_session.stop();
    }
    void groupScreenBuildsTheCycle();
    void libraryInstallsReviewsAndPublishes();

private:
    // A new student past onboarding on the Today page of a window of that size.
    bool startAs(const QString &email, QSize size);
    StudyCycleScreen *openCycleHome();

    // Held for the life of the test object, so both tests run with reduced motion.
    ui::ScopedReducedMotion m_motion;
    // One directory for the whole class: startAs() names the same database file in it for both
    // tests, and each test signs up its own student.
    QTemporaryDir m_dataDir;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
    // The test's own controller, apart from the one a screen returns from cycleController(). It
    // creates groups, subjects and topics without the forms, and shows whether a change made on a
    // screen reaches a second controller.
    std::unique_ptr<StudyCycleController> m_cycle;
};

// Every step waits for the route the one before it leads to, and the first that fails ends the
// start with false. The data file is named before the backend starts, and the backend runs before
// the application is built on it.
bool TestCycleGroupFlow::startAs(const QString &email, QSize size)
{
    m_session.useDataFile(m_dataDir.filePath(QStringLiteral("backend.sqlite")));
    if (!m_session.start())
        return false;
    m_app = std::make_unique<MyApp>();
    m_app->resize(size);
    m_app->show();
    if (!waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 15000))
        return false;
    if (m_session.signUp(email).isEmpty())
        return false;
    if (!waitUntil([] { return appRouter().location() == QLatin1String("/onboarding"); }, 10000))
        return false;
    // The profile is written directly on the backend in place of walking through the onboarding
    // pages. The application learns of it only through the guard's refresh below, after which the
    // router is expected to leave /onboarding for /hoje.
    if (!m_session.setProfileColumns(Json{{"name", "Lia Campos"}, {"username", "lia_campos"}, {"onboarding_completed", true},
                                          {"birth_month", 4}, {"birth_year", 2008}}))
        return false;
    (void)runTask(authGuardProvider().refresh());
    if (!waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 10000))
        return false;
    // Made only now, with the student signed in and past onboarding, so that its first load reads
    // that student's cycle. The tests use its state at once, hence the wait for it.
    m_cycle = std::make_unique<StudyCycleController>();
    return waitUntil([this] { return m_cycle->state() && !m_cycle->loading(); }, 10000);
}

// Goes to the cycle home and waits until both of its controllers have stopped loading, so a caller
// can read cards and blocks straight away. The screen is looked up on each poll because the router
// may build it after go() returns.
StudyCycleScreen *TestCycleGroupFlow::openCycleHome()
{
    appRouter().go(QStringLiteral("/ciclo-de-estudos"));
    StudyCycleScreen *home = nullptr;
    (void)waitUntil([&] {
        home = m_app->findChild<StudyCycleScreen *>();
        return home && home->isVisible() && home->cycleController() && !home->cycleController()->loading() && home->blockController()
            && !home->blockController()->loading();
    }, 10000);
    return home;
}

void TestCycleGroupFlow::groupScreenBuildsTheCycle()
{
    QVERIFY2(startAs(LocalSession::email("lia"), QSize(1440, 900)), qPrintable(m_session.error()));
    // What the start sheet and the window editor leave: two groups and evening windows.
    QList<StudyWindow> evenings;
    // Days 0 to 6, each from minute 1140 to minute 1260: 120 minutes an evening, 14 hours over the
    // week.
    for (int day = 0; day < 7; ++day)
        evenings << StudyWindow{day, 19 * 60, 21 * 60, std::nullopt};
    QVERIFY(valueOf(m_cycle->saveWindows(false, evenings)));
    // createGroup yields the new group's id, or nullopt on failure. The id is the last part of the
    // group page's route, which is how the test later knows which page it is on.
    const std::optional<QString> planned = valueOf(m_cycle->createGroup(QStringLiteral("Vestibular"), QStringLiteral("custom"), std::nullopt,
                                                                         QStringLiteral("target"), QStringLiteral("#29B6F6"), 6, std::nullopt));
    // The same call with the lista mode: this group's topics appear as list tiles with a check box
    // and are counted by listDone().
    const std::optional<QString> list = valueOf(m_cycle->createGroup(QStringLiteral("Pendências"), QStringLiteral("custom"), std::nullopt,
                                                                      QStringLiteral("target"), QStringLiteral("#4CAF50"), 4, std::nullopt,
                                                                      StudyGroupMode::lista));
    QVERIFY(planned && list);

    // The group card on the cycle home opens the group's screen.
    StudyCycleScreen *home = openCycleHome();
    QVERIFY(home);
    // Two groups have cards on the home, so the card is picked by its accessible name and not by
    // its position.
    CycleGroupCard *card = nullptr;
    QVERIFY(waitUntil([&] {
        for (CycleGroupCard *c : home->findChildren<CycleGroupCard *>())
            if (c->isVisible() && c->accessibleName() == QLatin1String("Vestibular"))
                card = c;
        return card != nullptr;
    }));
    kelvra::test::clickMiddle(card);
    QTRY_COMPARE(appRouter().currentState().location, QStringLiteral("/ciclo-de-estudos/") + *planned);
    StudyGroupDetailScreen *screen = nullptr;
    // The screen can be visible before its data is there; the steps below need the group and an
    // idle block controller.
    QVERIFY(waitUntil([&] {
        screen = m_app->findChild<StudyGroupDetailScreen *>();
        return screen && screen->isVisible() && screen->group() && !screen->blockController()->loading();
    }, 10000));

    // A subject through its form, then its topics pasted one per line.
    QVERIFY(kelvra::test::tapControl(screen->structureColumn(), QStringLiteral("Matéria")));
    NodeFormSheet *form = modal<NodeFormSheet>(m_app.get());
    QVERIFY(form);
    form->nameField()->setText(QStringLiteral("Física"));
    kelvra::test::clickMiddle(form->saveButton());
    // The form's save goes through the backend, so the subject is waited for in the group the
    // screen holds, not assumed after the click.
    QTRY_VERIFY(screen->group() && screen->group()->subjects().size() == 1);
    const StudyCycleSubject physics = screen->group()->subjects().first();
    QCOMPARE(physics.name, QStringLiteral("Física"));
    // The form has to be gone before the section under it is tapped.
    QTRY_VERIFY(!m_app->findChild<NodeFormSheet *>());
    QVERIFY(waitUntil([&] { return !screen->sections().isEmpty(); }));
    QVERIFY(kelvra::test::tapControl(screen->sections().first(), QStringLiteral("Conteúdo")));
    BulkTopicSheet *bulk = modal<BulkTopicSheet>(m_app.get());
    QVERIFY(bulk);
    // One topic for each line: the three lines must already be counted as "3 conteúdos" before
    // anything is sent.
    bulk->listField()->setText(QStringLiteral("Cinemática\nDinâmica\nEnergia"));
    QCOMPARE(bulk->shownCount(), QStringLiteral("3 conteúdos"));
    kelvra::test::clickMiddle(bulk->addButton());
    // The expression is evaluated again on each try, so it reads the screen's current group and
    // not one held from before the save.
    QTRY_COMPARE(topicNames(screen->group()->subjects().first()),
                 (QStringList{QStringLiteral("Cinemática"), QStringLiteral("Dinâmica"), QStringLiteral("Energia")}));
    QTRY_VERIFY(!m_app->findChild<BulkTopicSheet *>());

    // Reordered from the subject's menu: "Cinemática" to the end.
    {
        // The menu belongs to this block and is destroyed at its closing brace, before the test
        // starts waiting for the sheet the row opens.
        std::unique_ptr<QMenu> subjectMenu(screen->sections().first()->makeMenu(screen));
        QVERIFY(runMenuRow(subjectMenu.get(), QStringLiteral("Ordenar conteúdos")));
    }
    ReorderNodesSheet *reorder = modal<ReorderNodesSheet>(m_app.get());
    QVERIFY(reorder);
    // A row without a height would spoil the drag: dragToEnd adds the last row's height to get
    // past it, and with 0 the aim would stay on that row.
    QVERIFY(waitUntil([&] { return reorder->list()->row(0)->height() > 0; }));
    // The sheet lists every topic the server has, the subject's implicit one included.
    const StudyCycleTopic kinematics = screen->group()->subjects().first().visibleTopics().first();
    QCOMPARE(kinematics.name, QStringLiteral("Cinemática"));
    // The row number comes from the sheet's own ids. Were the implicit topic listed first,
    // "Cinemática" would be row 1 here although it is the first visible topic.
    dragToEnd(*reorder->list(), int(reorder->ids().indexOf(kinematics.id)));
    // Checked before saving, so a drag that moved nothing fails here and not later as a wrong
    // order.
    QVERIFY(reorder->changed());
    kelvra::test::clickMiddle(reorder->saveButton());
    QTRY_VERIFY(!m_app->findChild<ReorderNodesSheet *>());
    QTRY_COMPARE(topicNames(screen->group()->subjects().first()),
                 (QStringList{QStringLiteral("Dinâmica"), QStringLiteral("Energia"), QStringLiteral("Cinemática")}));
    QTRY_VERIFY(!m_app->findChild<ReorderNodesSheet *>());

    // A topic's menu: "Energia" marked as mastered, shown so on its tile.
    TopicTile *energy = nullptr;
    // Sections and tiles are read afresh on each poll, as the reorder may have had them rebuilt.
    QVERIFY(waitUntil([&] {
        const QList<SubjectSection *> sections = screen->sections();
        if (sections.isEmpty())
            return false;
        for (TopicTile *t : sections.first()->topicTiles())
            if (t->input().topic.name == QLatin1String("Energia"))
                energy = t;
        return energy != nullptr;
    }));
    QMenu *menu = energy->makeMenu(screen);
    QAction *mastered = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Já sei esse"))
            mastered = a;
    // On failure the message lists the rows the menu did hold, which tells a renamed row from one
    // that was not offered.
    QVERIFY2(mastered, qPrintable(QStringLiteral("rows: ") + [&] {
                 QStringList t;
                 for (QAction *a : menu->actions())
                     t << a->text();
                 return t.join(QStringLiteral(", "));
             }()));
    mastered->trigger();
    QTRY_COMPARE(screen->group()->topicsMastered(), 1);
    delete menu;

    // The mock exam turned on from the exam card; its toast names the rhythm.
    QTRY_VERIFY(!screen->cycleController()->busy() && !screen->blockController()->busy() && !screen->blockController()->loading());
    // The round as it stood before the exam, kept for the comparison at the end. It is taken while
    // both controllers are idle, so no refresh under way can slip the change in; it may be null,
    // which the last checks allow for.
    const StudyCycleRoundBlocksPtr before = screen->blockController()->roundBlocks();
    QVERIFY(kelvra::test::tapControl(screen->summaryColumn(), QStringLiteral("Ligar · 3h")));
    // The exam was turned on through the screen, yet it is looked for in m_cycle: the change has
    // to reach the other controller too.
    QTRY_VERIFY(m_cycle->state() && m_cycle->state()->examEventOf(*planned));

    // A Lista item ticked on the other group's screen.
    QVERIFY(valueOf(m_cycle->saveSubject(*list, QStringLiteral("Escola"), std::nullopt, std::nullopt)).has_value());
    // Read right after the save has ended, so this relies on m_cycle's state already holding the
    // new subject. Its id is what bulkAddTopics needs.
    const StudyCycleSubject school = m_cycle->state()->groupById(*list)->subjects().first();
    QVERIFY(valueOf(m_cycle->bulkAddTopics(school.id, {QStringLiteral("Trabalho de história"), QStringLiteral("Ler o livro")}, std::nullopt,
                                           std::nullopt)));
    appRouter().pop();
    // The first group's screen must be gone before the next one is pushed, or findChild could
    // return the old one.
    QTRY_VERIFY(!m_app->findChild<StudyGroupDetailScreen *>());
    fireAndForget(dropPush(appRouter().push(QStringLiteral("/ciclo-de-estudos/") + *list)), "open the list");
    // The group id tells this page from the earlier one, and the two tiles show that both items
    // added above have arrived.
    QVERIFY(waitUntil([&] {
        screen = m_app->findChild<StudyGroupDetailScreen *>();
        return screen && screen->isVisible() && screen->group() && screen->groupId() == *list && !screen->sections().isEmpty()
            && screen->sections().first()->listTiles().size() == 2;
    }, 10000));
    // One of the two items is ticked, so listDone() goes from 0 to 1.
    kelvra::test::clickMiddle(screen->sections().first()->listTiles().first()->checkBox());
    QTRY_COMPARE(screen->group()->listDone(), 1);

    // Back on the home: the round now holds the mock exam.
    appRouter().pop();
    QTRY_VERIFY(!m_app->findChild<StudyGroupDetailScreen *>());
    home = openCycleHome();
    QVERIFY(home);
    (void)runTask(home->blockController()->refresh());
    QTRY_VERIFY(home->blockController()->roundBlocks());
    const StudyCycleRoundBlocksPtr after = home->blockController()->roundBlocks();
    // Without an earlier round there is nothing to compare, and only the presence of the exam
    // block is checked. With one, the blocks must differ and the earlier round must hold no exam,
    // which ties the block to the switch.
    QVERIFY(!before || after->blocks != before->blocks);
    const auto isExam = [](const StudyBlock &b) { return b.intent == BlockIntent::simulado; };
    QVERIFY(std::any_of(after->blocks.cbegin(), after->blocks.cend(), isExam));
    QVERIFY(!before || std::none_of(before->blocks.cbegin(), before->blocks.cend(), isExam));
}

void TestCycleGroupFlow::libraryInstallsReviewsAndPublishes()
{
    QVERIFY2(startAs(LocalSession::email("davi"), QSize(1440, 900)), qPrintable(m_session.error()));
    const std::optional<QString> own = valueOf(m_cycle->createGroup(QStringLiteral("Meu ITA"), QStringLiteral("custom"), std::nullopt,
                                                                     QStringLiteral("target"), QStringLiteral("#29B6F6"), 6, std::nullopt));
    QVERIFY(own);
    // The group gets a subject and two topics now because it is the one sent for review further
    // down.
    const std::optional<QString> subject = valueOf(m_cycle->saveSubject(*own, QStringLiteral("Física"), 8, 6));
    QVERIFY(subject);
    QVERIFY(valueOf(m_cycle->bulkAddTopics(*subject, {QStringLiteral("Cinemática"), QStringLiteral("Ondas")}, std::nullopt, std::nullopt)));

    // "Biblioteca de ciclos" from the cycle screen's menu lists the seeded cycles.
    StudyCycleScreen *home = openCycleHome();
    QVERIFY(home);
    std::unique_ptr<QMenu> homeMenu(home->makeMenu(true, home));
    QVERIFY(runMenuRow(homeMenu.get(), QStringLiteral("Biblioteca de ciclos")));
    homeMenu.reset();
    StudyCycleLibrary *browser = modal<StudyCycleLibrary>(m_app.get());
    QVERIFY(browser);
    StudyCycleLibraryController *lib = browser->library();
    // The first page is full when it holds kPageSize items; waiting for that count avoids reading
    // the list half way.
    QVERIFY(waitUntil([&] { return !lib->loading() && lib->items().size() == StudyCycleLibraryController::kPageSize; }, 10000));
    // The total counts every page, not just the loaded one: 26 cycles with 20 on the first page
    // leave 6 to load, so hasMore() must be true.
    QCOMPARE(lib->totalCount(), 26);
    QVERIFY(lib->hasMore());

    // A search narrows them, a category too; cleared, a scroll to the end loads the rest.
    QTest::keyClicks(browser->searchField(), QStringLiteral("obmep"));
    // A hit in the title, the description or a tag counts, in upper or lower case.
    const auto matches = [](const LibraryItem &i) {
        return QString(i.title + i.description + i.tags.join(QLatin1Char(' '))).contains(QStringLiteral("obmep"), Qt::CaseInsensitive);
    };
    // The controller may name the new query while the old items are still listed, so the wait also
    // asks that each item match.
    QVERIFY(waitUntil([&] { return !lib->loading() && lib->query() == QLatin1String("obmep") && !lib->items().isEmpty()
                                   && std::all_of(lib->items().cbegin(), lib->items().cend(), matches); }, 10000));
    // The same test item by item, so that a failure names the title that does not match.
    for (const LibraryItem &i : lib->items())
        QVERIFY2(QString(i.title + i.description + i.tags.join(QLatin1Char(' '))).contains(QStringLiteral("obmep"), Qt::CaseInsensitive),
                 qPrintable(i.title));
    kelvra::test::clickMiddle(browser->findChild<QWidget *>(QStringLiteral("LibraryClearSearch")));
    QVERIFY(kelvra::test::tapControl(browser, QStringLiteral("Olimpíada")));
    // The search was cleared and the category tapped without a pause between them, so the wait
    // asks for the outcome of both.
    QVERIFY(waitUntil([&] { return !lib->loading() && lib->query().isEmpty() && lib->category() == LibraryCategory::olimpiada
                                   && !lib->items().isEmpty(); }, 10000));
    // Holds while the whole category fits on one page, since items() has only what was loaded.
    QCOMPARE(lib->items().size(), lib->counts().value(LibraryCategory::olimpiada));
    for (const LibraryItem &i : lib->items())
        QCOMPARE(i.category, LibraryCategory::olimpiada);
    QVERIFY(kelvra::test::tapControl(browser, QStringLiteral("Todos")));
    QVERIFY(waitUntil([&] { return !lib->loading() && !lib->category() && lib->items().size() == 20; }, 10000));
    // Nothing asks for the next page directly: reaching the end of the list is what has to load
    // the remaining 6.
    browser->results()->jumpTo(browser->results()->maxExtent());
    QVERIFY(waitUntil([&] { return lib->items().size() == 26 && !lib->hasMore(); }, 10000));

    // "Usar este ciclo" on the most downloaded: its steps with their defaults, then the new group.
    const LibraryItem chosen = lib->items().first();
    browser->open(chosen);
    QVERIFY(waitUntil([&] { return browser->loadedDetail().has_value(); }, 10000));
    kelvra::test::clickMiddle(browser->findChild<QWidget *>(QStringLiteral("LibraryUse")));
    auto *flow = browser->findChild<LibraryInstallFlow *>(QStringLiteral("LibraryInstallFlow"));
    QVERIFY(flow);
    // Accepts the defaults of each step and stops at the confirmation; the extra next() after the
    // loop is the one that installs the cycle.
    while (flow && flow->step() != LibraryInstallFlow::Step::confirm)
        flow->next();
    flow->next();
    QTRY_VERIFY_WITH_TIMEOUT(!m_app->findChild<StudyCycleLibrary *>(), 10000);
    QVERIFY(waitUntil([&] {
        // The group's label is the title cut to 40 characters, so a title of 50 is compared by its
        // first 40 and a shorter one in full.
        const StudyCycleStatePtr s = m_cycle->state();
        return s && std::any_of(s->groups.cbegin(), s->groups.cend(), [&](const StudyCycleGroup &g) { return g.label == chosen.title.left(40); });
    }, 10000));
    // The new group's card on the home; a target-date question asked first is answered "Agora não".
    const auto cardShown = [&] {
        for (CycleGroupCard *c : home->findChildren<CycleGroupCard *>())
            if (c->isVisible() && c->accessibleName() == chosen.title.left(40))
                return true;
        return false;
    };
    const auto asked = [&] {
        CustomDialog *d = m_app->findChild<CustomDialog *>();
        return d && d->isVisible() ? d : nullptr;
    };
    // Either outcome ends this wait: the card is there, or the question is. When the question came
    // first, it is answered and the card is waited for after it.
    QVERIFY(waitUntil([&] { return cardShown() || asked(); }, 10000));
    if (CustomDialog *dialog = asked())
        kelvra::test::clickMiddle(dialog->secondaryButton());
    QVERIFY(waitUntil(cardShown, 10000));

    // The student's own group sent for review from its screen's menu: it waits, unlisted.
    fireAndForget(dropPush(appRouter().push(QStringLiteral("/ciclo-de-estudos/") + *own)), "open the group");
    StudyGroupDetailScreen *screen = nullptr;
    // Ready only when the menu offers the publish item, which runMenuItem is given next.
    QVERIFY(waitUntil([&] {
        screen = m_app->findChild<StudyGroupDetailScreen *>();
        return screen && screen->isVisible() && screen->group() && screen->menuItems().contains(StudyGroupDetailScreen::MenuItem::publish);
    }, 10000));
    screen->runMenuItem(StudyGroupDetailScreen::MenuItem::publish);
    LibraryPublishSheet *form = modal<LibraryPublishSheet>(m_app.get());
    QVERIFY(form);
    // The button's label shows which path the account is on: a student sends for review, while the
    // maker's account below sees "Publicar".
    QCOMPARE(form->actionLabel(), QStringLiteral("Enviar para revisão"));
    form->findChild<QLineEdit *>(QStringLiteral("LibraryPublishTitle"))->setText(QStringLiteral("Física para o ITA"));
    form->setCategory(LibraryCategory::vestibular);
    kelvra::test::clickMiddle(form->button());
    QTRY_VERIFY_WITH_TIMEOUT(!m_app->findChild<LibraryPublishSheet *>(), 10000);
    // Asked of the backend directly with the exact title and no narrowing filter, so an empty
    // answer is the server's and not a stale list in the application.
    const Json pending = test::callRpc(QStringLiteral("search_study_cycle_library"),
                                       Json{{"p_query", "Física para o ITA"}, {"p_category", nullptr}, {"p_tag", nullptr},
                                            {"p_verified_only", false}, {"p_sort", "recent"}, {"p_offset", 0}, {"p_limit", 20}});
    // The "items" key must be present as well as empty; otherwise an error reply could pass for an
    // empty result.
    QVERIFY2(pending.contains("items") && pending.at("items").empty(), qPrintable(toJsonText(pending)));

    // The maker's account: "Publicar" lists its cycle at once, and "Tirar do ar" takes it off.
    m_cycle->dispose();
    // The student's controller is dropped before the sign-out; the maker gets a new one once
    // signed in.
    m_cycle.reset();
    appRouter().go(QStringLiteral("/hoje"));
    QVERIFY(m_session.signOut());
    QVERIFY(waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 10000));
    // The service is a single instance that outlives the sign-out, so what it holds of the
    // student's cycle is cleared before the next account signs in.
    StudyCycleService::instance().reset();
    QVERIFY(!m_session.signUp(QStringLiteral("marina.costa@kelvra.test")).isEmpty());
    // The same steps as in startAs(), without starting another backend or window: the profile is
    // completed, then the guard refreshed.
    QVERIFY(m_session.setProfileColumns(Json{{"name", "Marina Costa"}, {"username", "marina_costa"}, {"onboarding_completed", true},
                                             {"birth_month", 2}, {"birth_year", 1990}}));
    (void)runTask(authGuardProvider().refresh());
    QVERIFY(waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 10000));
    m_cycle = std::make_unique<StudyCycleController>();
    QVERIFY(waitUntil([this] { return m_cycle->state() && !m_cycle->loading(); }, 10000));
    const std::optional<QString> makers = valueOf(m_cycle->createGroup(QStringLiteral("Química do zero"), QStringLiteral("custom"), std::nullopt,
                                                                        QStringLiteral("target"), QStringLiteral("#4CAF50"), 6, std::nullopt));
    QVERIFY(makers);
    const std::optional<QString> chemistry = valueOf(m_cycle->saveSubject(*makers, QStringLiteral("Química"), 7, 5));
    QVERIFY(chemistry);
    QVERIFY(valueOf(m_cycle->bulkAddTopics(*chemistry, {QStringLiteral("Estequiometria")}, std::nullopt, std::nullopt)));
    fireAndForget(dropPush(appRouter().push(QStringLiteral("/ciclo-de-estudos/") + *makers)), "open the maker's group");
    // The variable still points to the student's screen, so the page is looked up again and
    // matched by the maker's group id.
    QVERIFY(waitUntil([&] {
        screen = m_app->findChild<StudyGroupDetailScreen *>();
        return screen && screen->isVisible() && screen->group() && screen->groupId() == *makers
            && screen->menuItems().contains(StudyGroupDetailScreen::MenuItem::publish);
    }, 10000));
    screen->runMenuItem(StudyGroupDetailScreen::MenuItem::publish);
    form = modal<LibraryPublishSheet>(m_app.get());
    QVERIFY(form);
    QCOMPARE(form->actionLabel(), QStringLiteral("Publicar"));
    form->findChild<QLineEdit *>(QStringLiteral("LibraryPublishTitle"))->setText(QStringLiteral("Química do zero ao ENEM"));
    form->setCategory(LibraryCategory::enem);
    kelvra::test::clickMiddle(form->button());
    QTRY_VERIFY_WITH_TIMEOUT(!m_app->findChild<LibraryPublishSheet *>(), 10000);
    appRouter().pop();
    QTRY_VERIFY(!m_app->findChild<StudyGroupDetailScreen *>());
    home = openCycleHome();
    QVERIFY(home);
    homeMenu.reset(home->makeMenu(true, home));
    QVERIFY(runMenuRow(homeMenu.get(), QStringLiteral("Biblioteca de ciclos")));
    homeMenu.reset();
    browser = modal<StudyCycleLibrary>(m_app.get());
    QVERIFY(browser);
    lib = browser->library();
    QVERIFY(waitUntil([&] { return !lib->loading() && !lib->items().isEmpty(); }, 10000));
    // Set after the first load has ended. Sorted by most recent, the cycle just published has to
    // come first, whatever its downloads.
    lib->setSort(LibrarySort::recent);
    const bool listed = waitUntil([&] { return !lib->loading() && lib->sort() == LibrarySort::recent && !lib->items().isEmpty()
                                   && lib->items().first().title == QStringLiteral("Química do zero ao ENEM"); }, 10000);
    // On a miss the message gives the titles in their order and the total, which shows whether the
    // cycle is absent or only misplaced.
    QVERIFY2(listed, qPrintable([&] {
        QStringList t;
        for (const LibraryItem &i : lib->items())
            t << i.title;
        return QString(t.join(QStringLiteral(" | ")) + QStringLiteral(" total ") + QString::number(lib->totalCount()));
    }()));
    const LibraryItem published = lib->items().first();
    QVERIFY(published.verified && published.official);
    // The 26 seeded cycles and the maker's one. The student's cycle, still waiting for review, is
    // not counted.
    QCOMPARE(lib->totalCount(), 27);
    browser->open(published);
    QVERIFY(waitUntil([&] { return browser->loadedDetail().has_value(); }, 10000));
    // The remove button pressed next goes with the right to manage the cycle.
    QVERIFY(browser->loadedDetail()->canManage);
    kelvra::test::clickMiddle(browser->findChild<QWidget *>(QStringLiteral("LibraryRemove")));
    CustomDialog *confirm = modal<CustomDialog>(m_app.get());
    QVERIFY(confirm);
    kelvra::test::clickMiddle(confirm->primaryButton());
    QVERIFY(waitUntil([&] { return browser->page() == StudyCycleLibrary::Page::browse; }, 10000));
    // The cycle must already be gone from the list the browser returns to, before any refresh is
    // asked for.
    QVERIFY(std::none_of(lib->items().cbegin(), lib->items().cend(), [&](const LibraryItem &i) { return i.id == published.id; }));
    // Now the backend is asked again: a total back at 26 shows the removal happened there and not
    // only in the loaded list.
    lib->refresh();
    QVERIFY(waitUntil([&] { return !lib->loading() && lib->totalCount() == 26; }, 10000));
}

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included
// below, after its declaration.
KELVRA_TEST_CLASS(TestCycleGroupFlow)
#include "tst_cycle_group_flow.moc"
