// The two bank tabs over their real controllers and the local backend's seeded bank, in
// a themed window of their own: the layout each width, display setting and view mode
// gives (read through the containers' accessible names), the list states and footers,
// the confirm flow with a submit that fails and a tab destroyed while one is in flight,
// the next-question targets, filter removal by group, attach wrapping in every layout,
// and the card keys the screen reads.

#include "bank_controller_harness.h"
#include "core/widgets/app_bar_icon_button.h"
#include "question_test_support.h"

#include "features/screens/questions/controllers/bank_session.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "core/widgets/questions/card/bank_card_slot.h"
#include "features/screens/questions/screens/tabs/bank_focused_not_found.h"
#include "features/screens/questions/screens/tabs/bank_grid_row.h"
#include "features/screens/questions/screens/tabs/bank_list_footer_view.h"
#include "features/screens/questions/screens/tabs/bank_load_more_error.h"
#include "features/screens/questions/screens/tabs/bank_question_list.h"
#include "features/screens/questions/screens/tabs/bank_tab_column.h"
#include "features/screens/questions/screens/tabs/enem_tab.h"
#include "features/screens/questions/screens/tabs/olimpiadas_tab.h"
#include "core/services/questions/question_completion_service.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/desktop/bank_workspace.h"
#include "features/screens/questions/widgets/filter/active_filter_chip.h"
#include "features/screens/questions/widgets/page/enem_page_view_mode.h"
#include "features/screens/questions/widgets/question/animated_questions_search_bar.h"
#include "features/screens/questions/widgets/page/question_page_view_mode.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/ui/animation.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/virtual_list.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QSet>
#include <cmath>
#include <map>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The hook's steps, recorded instead of reaching the streak and achievement services.
class TabHookSteps final : public AnswerCompletionSteps {
public:
    // Holds the steps in the order they ran. The answer tests compare the whole list, so a
    // missing, repeated or reordered step fails them, and an empty log means the after-answer work
    // never began.
    QStringList log;
    // Returning no result makes the flow go on to activateStreak, which is why a confirmed answer
    // is expected to log "adopt", then "activate", then "checks". Returning a streak here could
    // change that sequence.
    QCoro::Task<std::optional<StreakResult>> adoptServerStreak(Json) override
    {
        log << QStringLiteral("adopt");
        co_return std::nullopt;
    }
    QCoro::Task<StreakResult> activateStreak() override
    {
        log << QStringLiteral("activate");
        co_return StreakResult{};
    }
    // The reminder and the sheet do nothing and leave no mark in the log, so these tests cannot
    // tell whether they were called.
    void suppressStreakReminder(int) override {}
    QCoro::Task<> showStreakSheet(QWidget *, StreakResult) override { co_return; }
    std::optional<qint64> totalQuestionsAnswered() override { return 0; }
    void triggerAnswerChecks(int, qint64) override { log << QStringLiteral("checks"); }
};

// Built once from the enum, so the names compared are the ones the containers get from
// BankTabRules. A layout left out of this loop would be read by shownTabLayout as no layout at
// all.
const QStringList &tabLayoutNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (BankTabLayout l : {BankTabLayout::phoneList, BankTabLayout::page, BankTabLayout::desktopList, BankTabLayout::grid,
                                BankTabLayout::workspaceList, BankTabLayout::workspaceGrid})
            out << BankTabRules::accessibleName(l);
        return out;
    }();
    return names;
}

// The accessible name of the layout container on screen; empty when none is.
QString shownTabLayout(QWidget *tab)
{
    // The search covers all descendants and stops at the first match. isVisible also needs every
    // ancestor to be shown, so a container kept alive inside a hidden parent does not count.
    for (QWidget *w : tab->findChildren<QWidget *>()) {
        if (w->isVisible() && tabLayoutNames().contains(w->accessibleName()))
            return w->accessibleName();
    }
    return {};
}

// Looks the answer up in a freshly built seed rather than in the loaded question. An id the seed
// does not hold gives an empty string, which matches no alternative. The whole bank is built on
// each call, so keep it out of tight polling loops.
QString seededRightAlternative(const QString &questionId)
{
    for (const backend::SeedQuestion &q : backend::QuestionBankSeed::build().questions)
        if (q.id == questionId)
            return q.correctAlternativeId;
    return {};
}

// The ENEM counterpart of seededRightAlternative: ids are numbers here and the answer is a letter
// instead of an alternative's id.
QString seededRightLetter(qint64 enemId)
{
    for (const backend::SeedEnemQuestion &q : backend::QuestionBankSeed::build().enem)
        if (q.id == enemId)
            return q.correctLetter;
    return {};
}

// Scrolled to the end (again while the rows on the way are measured), the footer is alive.
bool footerInView(BankQuestionList *list)
{
    // The call moves the list, so it is more than a query. maxExtent can change as rows get their
    // measured heights, so one jump may fall short; callers poll it with QTRY_VERIFY, and each try
    // jumps to the end as it then stands.
    list->list()->jumpTo(list->list()->maxExtent());
    return list->footerView() != nullptr;
}

// Finds the card whether it is the slot's view itself or sits inside a wrapper. It returns null
// for a missing slot, an unbuilt view or a card of the other type, so callers that dereference the
// result directly must first have waited for the card.
template<typename Card>
Card *cardIn(BankCardSlot *slot)
{
    if (!slot || !slot->view())
        return nullptr;
    if (auto *card = qobject_cast<Card *>(slot->view()))
        return card;
    return slot->view()->findChild<Card *>();
}

// One tab in a themed window of its own, over its real controller.
struct TabWorld {
    // Member order matters. The controllers keep pointers to the timers and the feedback, the
    // feedback writes to feedbackLog, and the window is built on the display, so each of these is
    // declared before its user and is destroyed after it.
    ManualBankTimers timers;
    QStringList feedbackLog;
    RecordingFeedback feedback{feedbackLog};
    QuestionsDisplayNotifier display;
    std::unique_ptr<QuestionsController> olympiad;
    std::unique_ptr<EnemController> enem;
    QLineEdit field;
    BankSession session;
    TabHookSteps steps;
    // A std::map keeps its elements in place when others are added, so the addresses handed out by
    // keyFor stay valid as more cards ask for theirs. A container that moves its elements would
    // leave the tab with dangling pointers.
    std::map<QString, QuestionCardKey> keys;
    std::unique_ptr<QuestionsThemeScope> window;
    // The window's widget tree owns the tab. This pointer turns null when the window is reset,
    // which tabDestroyedDuringSubmit checks.
    QPointer<BankTabView> tab;

    // Fills what both tabs share with pointers into this world, so the world must outlive the tab.
    // The const_casts are there because the method is const while the inputs take mutable
    // pointers.
    BankTabCommonInputs common(int width, QuestionsViewMode mode) const
    {
        BankTabCommonInputs in;
        in.display = const_cast<QuestionsDisplayNotifier *>(&display);
        // 699 gives false and 700 gives true. This flag is all the inputs say about width; the
        // finer steps, such as 1099 against 1100, follow from the size of the window, so changing
        // the layout in mid-test needs both new inputs and a resize.
        in.desktop = width >= 700;
        in.viewMode = mode;
        in.searchField = const_cast<QLineEdit *>(&field);
        in.searchBarVisible = true;
        in.session = const_cast<BankSession *>(&session);
        in.completionSteps = const_cast<TabHookSteps *>(&steps);
        return in;
    }
    // The cast assigns only the base part of the inputs and leaves the olympiad fields to the
    // lines below. The controller must already exist, since its raw pointer is stored and also
    // captured by refresh.
    OlympiadTabInputs olympiadInputs(int width, QuestionsViewMode mode)
    {
        OlympiadTabInputs in;
        static_cast<BankTabCommonInputs &>(in) = common(width, mode);
        in.controller = olympiad.get();
        QuestionsController *c = olympiad.get();
        in.refresh = [c]() -> QCoro::Task<> { return c->refresh(); };
        // operator[] creates the key the first time a question is asked for, so the tab gets an
        // address for any id, and a test can look the same entry up later.
        in.keyFor = [this](const QString &id) { return &keys[id]; };
        return in;
    }
    EnemTabInputs enemInputs(int width, QuestionsViewMode mode)
    {
        EnemTabInputs in;
        static_cast<BankTabCommonInputs &>(in) = common(width, mode);
        in.controller = enem.get();
        EnemController *c = enem.get();
        in.refresh = [c]() -> QCoro::Task<> { return c->refresh(); };
        return in;
    }
    // The child is set and the window sized before it is shown, so the first visible layout is
    // already the one for the requested width. The scope takes over the widget: resetting the
    // window destroys the tab.
    void openWindow(QWidget *tabWidget, int width, int height)
    {
        window = std::make_unique<QuestionsThemeScope>(&display);
        window->setChild(tabWidget);
        window->resize(width, height);
        window->show();
    }
    // Nothing here asks for the first page: for the olympiad bank the load starts without a call
    // from the test. The result is false on a timeout and also when loading ended with no
    // questions, so a failed first page cannot pass for a started tab.
    bool startOlympiad(int width, QuestionsViewMode mode = QuestionsViewMode::list,
                       QuestionsRouteParams params = QuestionsRouteParams::defaults())
    {
        olympiad = std::make_unique<QuestionsController>(params, nullptr, BankControllerParts{&timers, &feedback});
        auto *t = new OlimpiadasTab(olympiadInputs(width, mode));
        tab = t;
        openWindow(t, width, 900);
        return kelvra::test::waitUntil([&] { return !olympiad->isLoading(); }, 10000) && !olympiad->questions().isEmpty();
    }
    // Unlike the olympiad bank, this one needs ensureLoaded to fetch its first page. The call is
    // made after the window is up, and the wait asks for questions as well as for loading to be
    // over, because isLoading alone may be false before the load begins.
    bool startEnem(int width, QuestionsViewMode mode = QuestionsViewMode::list)
    {
        enem = std::make_unique<EnemController>(nullptr, BankControllerParts{&timers, &feedback});
        auto *t = new EnemTab(enemInputs(width, mode));
        tab = t;
        openWindow(t, width, 900);
        fireAndForget(enem->ensureLoaded(), "test ENEM load");
        return kelvra::test::waitUntil([&] { return enem->questions().size() > 0 && !enem->isLoading(); }, 10000);
    }
    // Null when the world runs the other bank or when the tab is already destroyed, so use each
    // accessor only after the matching start method.
    OlimpiadasTab *olympiadTab() const { return qobject_cast<OlimpiadasTab *>(tab.data()); }
    EnemTab *enemTab() const { return qobject_cast<EnemTab *>(tab.data()); }
    BankQuestionList *list() const { return tab ? tab->questionList() : nullptr; }
    // The widgets go first, while the controllers, session, field and display they point to are
    // still alive. Only then are the controllers disposed of, and the members are destroyed after
    // that. Disposing of a controller under a live tab would turn this order round.
    ~TabWorld()
    {
        window.reset();
        if (olympiad)
            olympiad->dispose();
        if (enem)
            enem->dispose();
    }
};

} // namespace

// Each test builds its own TabWorld and drives it mostly through the controller, then reads the
// result from the cards and the list. Timers move only when a test advances them, while the
// backend's replies arrive through the event loop, so results of a request are polled with the
// QTRY macros.
class TestBankTabs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        // Reduced motion is a static setting that outlives this object, so cleanupTestCase turns
        // it off again.
        ui::Motion::setReduced(true);
    }
    void cleanupTestCase() { ui::Motion::setReduced(false); }
    // Qt runs this before every test function and every data row. A backend session and student of
    // its own keep one row's answers from altering the question states, counts and order that the
    // next row sees.
    void init()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(!newStudent(m_session, "tabs").isEmpty());
    }
    // Also runs after a failed check, so the session is stopped whichever way the test ended.
    void cleanup() { m_session.stop(); }

    void layouts_data();
    void layouts();
    void statesAndFooters();
    void reloadKeepsTheOldList();
    void answerRedrawsOnlyItsCard();
    void confirmFlow_data();
    void confirmFlow();
    void tabDestroyedDuringSubmit();
    void olympiadNextTargets();
    void enemNextOnEveryCardButTheLast();
    void appendedPageAdaptsTheLastCard_data();
    void appendedPageAdaptsTheLastCard();
    void gridCellChangeRepaintsNoOtherCard();
    void focusedNotice();
    void pageModeInitialIndex();
    void pageModeAnswersCountForTheVisit_data();
    void pageModeAnswersCountForTheVisit();
    void olympiadFilterRemoval_data();
    void olympiadFilterRemoval();
    void enemFilterRemoval_data();
    void enemFilterRemoval();
    void chipCrossRemovesItsValue();
    void attachWrapsEveryLayout_data();
    void attachWrapsEveryLayout();
    void pictures_data();
    void pictures();
    void figurePictures_data();
    void figurePictures();

private:
    LocalSession m_session;
    // Set by the matching _data function and read by the test. Qt calls the _data function on the
    // same object before the rows run, so the removal starts from the very filter the expected
    // results were derived from.
    QuestionFilterState m_olympiadBase;
    EnemFilterState m_enemBase;
};

void TestBankTabs::layouts_data()
{
    QTest::addColumn<bool>("enem");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("singleColumn");
    QTest::addColumn<bool>("railOpen");
    QTest::addColumn<bool>("pageMode");
    QTest::addColumn<BankTabLayout>("expected");
    struct Row {
        const char *name;
        int width;
        bool single;
        bool rail;
        bool page;
        BankTabLayout expected;
    };
    // The widths sit on both sides of each limit: 699 and 1024 around the desktop flag, 1099 and
    // 1100 around the workspace. The 1100 and 1440 rows differ only in width, so they show that an
    // open rail leaves room for one column at the first and two at the second.
    const Row rows[] = {
        {"phone list", 390, false, true, false, BankTabLayout::phoneList},
        {"phone one at a time", 390, false, true, true, BankTabLayout::page},
        {"just under large", 699, false, true, false, BankTabLayout::phoneList},
        {"desktop grid", 1024, false, true, false, BankTabLayout::grid},
        {"desktop ignores page mode", 1024, false, true, true, BankTabLayout::grid},
        {"desktop single column", 1024, true, true, false, BankTabLayout::desktopList},
        {"1099 stays outside the workspace", 1099, false, true, false, BankTabLayout::grid},
        {"1100 opens the workspace, one column beside the open rail", 1100, false, true, false, BankTabLayout::workspaceList},
        {"wide workspace, two columns", 1440, false, true, false, BankTabLayout::workspaceGrid},
        {"wide workspace, single column", 1440, true, true, false, BankTabLayout::workspaceList},
        {"wide workspace, rail closed", 1440, false, false, false, BankTabLayout::workspaceGrid},
    };
    // Both banks must follow the same table, so its 11 rows become 22 cases, named like "ENEM:
    // phone list".
    for (bool enem : {false, true}) {
        for (const Row &r : rows)
            QTest::addRow("%s: %s", enem ? "ENEM" : "olympiad", r.name) << enem << r.width << r.single << r.rail << r.page << r.expected;
    }
}

// Checks the layout by the name on screen, and then that the workspace, the capped column and the
// number of rows agree with it.
void TestBankTabs::layouts()
{
    QFETCH(bool, enem);
    QFETCH(int, width);
    QFETCH(bool, singleColumn);
    QFETCH(bool, railOpen);
    QFETCH(bool, pageMode);
    QFETCH(BankTabLayout, expected);
    TabWorld w;
    // Set before the tab is created, so the first layout already follows these settings and the
    // test does not depend on a later switch.
    w.display.setDesktopSingleColumn(singleColumn);
    w.display.setDesktopFilterRailOpen(railOpen);
    const QuestionsViewMode mode = pageMode ? QuestionsViewMode::page : QuestionsViewMode::list;
    QVERIFY(enem ? w.startEnem(width, mode) : w.startOlympiad(width, mode));
    QTRY_COMPARE(shownTabLayout(w.tab), BankTabRules::accessibleName(expected));
    const bool workspace = expected == BankTabLayout::workspaceList || expected == BankTabLayout::workspaceGrid;
    QCOMPARE(w.tab->workspace() != nullptr, workspace);
    // Outside the workspace on wide windows the search bar is centred within 1280.
    QCOMPARE(w.tab->column()->capped(), width >= 700 && !workspace);
    QCOMPARE(w.tab->column()->searchSlot()->isVisible(), true);
    // There is no question list to count in the one-at-a-time view, so a null list skips the
    // check.
    if (BankQuestionList *list = w.list()) {
        const int loaded = enem ? int(w.enem->questions().size()) : int(w.olympiad->questions().size());
        // The footer is a row of its own, and a grid row holds two cards with an odd last one
        // alone. With 21 questions a grid has (21 + 1) / 2 + 1 = 12 rows and a list has 22; with
        // 20 the grid has 11.
        QCOMPARE(list->rowCount(), BankTabRules::isGrid(expected) ? (loaded + 1) / 2 + 1 : loaded + 1);
    }
}

// One journey through a single tab, where each stage starts from the state the last one left, so
// the stages cannot be reordered or taken out on their own.
void TestBankTabs::statesAndFooters()
{
    TabWorld w;
    // The first page fails: the error state, whose retry loads the list.
    QVERIFY(failNext(m_session, QStringLiteral("/rest/v1/rpc/get_personalized_feed_v2"), 500, pgError("XX000", "boom")));
    // The world is built by hand because startOlympiad waits for questions and would report this
    // failing load as an error. The failure is queued before the controller exists, since the
    // first request may leave as soon as it is created.
    w.olympiad = std::make_unique<QuestionsController>(QuestionsRouteParams::defaults(), nullptr,
                                                       BankControllerParts{&w.timers, &w.feedback});
    auto *tab = new OlimpiadasTab(w.olympiadInputs(390, QuestionsViewMode::list));
    w.tab = tab;
    w.openWindow(tab, 390, 844);
    // Compared at once, without polling: the reply needs the event loop, which has not run since
    // the request. A wait placed above this line could let the skeleton pass unseen.
    QCOMPARE(tab->currentContent(), BankTabContent::skeleton);
    QTRY_COMPARE(tab->currentContent(), BankTabContent::error);
    // The negation and the comparison with false cancel out: this passes when the name is empty,
    // that is, when no layout container is visible in the error state.
    QVERIFY(!shownTabLayout(tab).isEmpty() == false);
    // Takes the first push button anywhere in the tab, so the error state must have no other
    // button ahead of its retry.
    auto *retry = tab->findChild<QPushButton *>();
    QVERIFY(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    // The queued failure was used up by the first request, so the retry gets a real page.
    QTRY_COMPARE(tab->currentContent(), BankTabContent::questions);
    BankQuestionList *list = w.list();
    QVERIFY(list);
    QCOMPARE(list->footerState(), BankListFooter::blank);

    // The next page fails: the retry pill, then the next page on a tap.
    QVERIFY(failNext(m_session, QStringLiteral("/rest/v1/rpc/get_personalized_feed_v2"), 500, pgError("XX000", "boom")));
    // The task is left to run by itself, because the test follows it through the footer instead of
    // its result.
    fireAndForget(w.olympiad->loadMore(), "test load more");
    QTRY_COMPARE(list->footerState(), BankListFooter::loadMoreError);
    QTRY_VERIFY(footerInView(list));
    // Only the ending is checked, so the message in front of the tap hint can vary.
    QVERIFY(list->footerView()->text().endsWith(QLatin1String(BankLoadMoreError::kTapSuffix)));
    const int before = int(w.olympiad->questions().size());
    auto *pill = list->footerView()->findChild<BankLoadMoreError *>();
    QVERIFY(pill);
    // QTest::mouseClick aims at the centre of the widget, so the pill must be shown and have a
    // size before the click. The same wait stands before the other clicks on freshly built
    // widgets.
    QTRY_VERIFY(pill->isVisible() && !pill->rect().isEmpty());
    QTest::mouseClick(pill, Qt::LeftButton);
    QTRY_VERIFY(w.olympiad->questions().size() > before);
    QTRY_COMPARE(list->footerState(), BankListFooter::blank);

    // Paged to the end: the end marker.
    while (w.olympiad->hasMore()) {
        const int n = int(w.olympiad->questions().size());
        fireAndForget(w.olympiad->loadMore(), "test load more");
        // Waits for more questions or for the end to be known. A last page may bring nothing new,
        // and waiting for growth alone would then run into the timeout.
        QTRY_VERIFY(!w.olympiad->isLoadingMore() && (w.olympiad->questions().size() > n || !w.olympiad->hasMore()));
    }
    QTRY_COMPARE(list->footerState(), BankListFooter::end);
    QTRY_VERIFY(footerInView(list));
    QCOMPARE(list->footerView()->text(), QStringLiteral("Fim das questões disponíveis"));

    // A search that finds nothing: the empty state with its clear button, which empties
    // the field and brings the list back.
    w.field.setText(QStringLiteral("zzqxwv inexistente"));
    // The search waits for a debounce on the manual timers. Without this step no request would be
    // sent, however long the test waited.
    w.timers.advance(QuestionsController::kSearchDebounce.count());
    QTRY_COMPARE(tab->currentContent(), BankTabContent::empty);
    QPushButton *clear = nullptr;
    // The button is looked up again on every try, because the empty state replaces the earlier
    // content and its widgets may not be ready on the first one.
    QTRY_VERIFY((clear = tab->findChild<QPushButton *>()) != nullptr && clear->isVisible());
    QCOMPARE(clear->text(), QStringLiteral("Limpar busca"));
    QTest::mouseClick(clear, Qt::LeftButton);
    QCOMPARE(w.field.text(), QString());
    // Emptying the field is a search change like any other and waits for the same debounce before
    // the list returns.
    w.timers.advance(QuestionsController::kSearchDebounce.count());
    QTRY_COMPARE(tab->currentContent(), BankTabContent::questions);
}

void TestBankTabs::reloadKeepsTheOldList()
{
    TabWorld w;
    QVERIFY(w.startOlympiad(390));
    BankQuestionList *list = w.list();
    QVERIFY(list);
    // Taken before the filter changes, so it can later show that the first card is still the old
    // one.
    const QString firstShown = list->slotOf(0)->question();
    // A filter change reloads; while it runs, the old list and its cards stay on screen.
    QVERIFY(callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"),
                        Json{{"ms", 400}, {"path", "/rest/v1/rpc/get_filtered_questions_by_status"}}).status < 300);
    QuestionFilterState filter;
    filter.selectedYears.insert(2026);
    w.olympiad->updateFilter(filter);
    w.timers.advance(QuestionsController::kFilterDebounce.count());
    // The checks that follow must run inside the delay set above. Once isLoading is seen, they use
    // no waits, so the reply cannot arrive between them.
    QTRY_VERIFY(w.olympiad->isLoading());
    QCOMPARE(w.tab->currentContent(), BankTabContent::questions);
    // The same list object, not just an equal one: a reload that rebuilt the list would also lose
    // its scroll position and cards.
    QCOMPARE(w.list(), list);
    QCOMPARE(list->slotOf(0)->question(), firstShown);
    // Once the reply is in, the old card gives way to the first question of the new result, and
    // every question loaded has the selected year.
    QTRY_VERIFY(!w.olympiad->isLoading());
    QTRY_COMPARE(list->slotOf(0)->question(), w.olympiad->questions().first().id);
    for (const QuestionModel &q : w.olympiad->questions())
        QCOMPARE(q.year, 2026);
}

// A card is rebuilt by giving its slot a new view, so comparing view pointers tells a redrawn card
// from an untouched one. The grid is used because there the neighbour shares the row with the
// answered card.
void TestBankTabs::answerRedrawsOnlyItsCard()
{
    TabWorld w;
    QVERIFY(w.startOlympiad(1024));
    BankQuestionList *list = w.list();
    QVERIFY(list && list->slotOf(0) && list->slotOf(1));  // the grid's first row
    QPointer<QWidget> left = list->slotOf(0)->view();
    QPointer<QWidget> right = list->slotOf(1)->view();
    // Slots are indexed by question, not by row, so question 1 is the right-hand card of the first
    // grid row.
    const QuestionModel q = w.olympiad->questions().at(1);
    w.olympiad->selectAlternative(q.alternatives.first().id, q.id);
    // Choosing an alternative replaces the view in slot 1 and must leave slot 0 alone.
    QTRY_VERIFY(list->slotOf(1)->view() != right);
    QCOMPARE(cardIn<QuestionCard>(list->slotOf(1))->inputs().selectedAlternativeId, q.alternatives.first().id);
    QCOMPARE(list->slotOf(0)->view(), left.data());
    // A list notification that changes no card rebuilds none.
    right = list->slotOf(1)->view();
    w.olympiad->setFocusedQuestion(w.olympiad->questions().at(2).id);
    // Lets a queued rebuild happen before the comparison; without it the views could look
    // unchanged simply because the update had not run yet.
    QCoreApplication::processEvents();
    QCOMPARE(list->slotOf(0)->view(), left.data());
    QCOMPARE(list->slotOf(1)->view(), right.data());
}

void TestBankTabs::confirmFlow_data()
{
    QTest::addColumn<bool>("enem");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("submitFails");
    QTest::addColumn<QStringList>("hook");
    QTest::addColumn<QString>("session");  // one mark per entry: r right, w wrong
    // Three outcomes for each bank. A wrong answer runs the same hook steps as a right one and
    // differs only in its mark, while a failed submit expects neither steps nor a mark.
    for (bool enem : {false, true}) {
        const char *tab = enem ? "ENEM" : "olympiad";
        QTest::addRow("%s right answer", tab) << enem << true << false << QStringList{"adopt", "activate", "checks"} << "r";
        QTest::addRow("%s wrong answer", tab) << enem << false << false << QStringList{"adopt", "activate", "checks"} << "w";
        QTest::addRow("%s submit fails", tab) << enem << true << true << QStringList{} << "";
    }
}

// The choice goes through the controller, but the confirmation goes through the card's own
// onConfirm. That callback is where the tab adds the hook steps and the session entry; calling the
// controller's confirmAnswer would skip them both.
void TestBankTabs::confirmFlow()
{
    QFETCH(bool, enem);
    QFETCH(bool, right);
    QFETCH(bool, submitFails);
    QFETCH(QStringList, hook);
    QFETCH(QString, session);
    TabWorld w;
    QVERIFY(enem ? w.startEnem(390) : w.startOlympiad(390));
    BankQuestionList *list = w.list();
    QVERIFY(list && list->slotOf(0));
    if (submitFails)
        QVERIFY(failNext(m_session, enem ? QStringLiteral("/rest/v1/rpc/submit_enem_answer") : QStringLiteral("/rest/v1/rpc/submit_question_answer"),
                         500, pgError("XX000", "boom")));
    // Held as a copy, because confirming changes the answer state and can replace the card that
    // supplied the callback while it is still running.
    std::function<QCoro::Task<>()> confirm;
    if (enem) {
        const EnemQuestionModel q = w.enem->questions().first();
        const QString rightLetter = seededRightLetter(q.id);
        QString letter = rightLetter;
        if (!right)
            letter = rightLetter == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A");
        w.enem->selectLetter(letter, q.id);
        // The card must show the choice before its onConfirm is taken, so that the callback comes
        // from the card built for the current state.
        QTRY_VERIFY(cardIn<EnemQuestionCard>(list->slotOf(0))->inputs().answerState.selectedLetter == letter);
        confirm = cardIn<EnemQuestionCard>(list->slotOf(0))->inputs().onConfirm;
    } else {
        const QuestionModel q = w.olympiad->questions().first();
        const QString rightId = seededRightAlternative(q.id);
        QString choice = rightId;
        if (!right) {
            // There is no break, so the last wrong alternative wins: with a, b, c and b right, the
            // choice ends as c. Any wrong one would do.
            for (const AlternativeModel &a : q.alternatives)
                if (a.id != rightId)
                    choice = a.id;
        }
        w.olympiad->selectAlternative(choice, q.id);
        QTRY_VERIFY(cardIn<QuestionCard>(list->slotOf(0))->inputs().selectedAlternativeId == choice);
        confirm = cardIn<QuestionCard>(list->slotOf(0))->inputs().onConfirm;
    }
    QVERIFY(confirm);
    KELVRA_AWAIT(done, confirm());
    QCOMPARE(w.steps.log, hook);
    // Turns the visit's entries into a string, so one comparison checks their number, order and
    // verdicts: a single right answer gives "r" and no entry gives an empty string.
    QString marks;
    for (const BankSessionEntry &e : w.session.entries())
        marks += e.isCorrect ? QLatin1Char('r') : QLatin1Char('w');
    QCOMPARE(marks, session);
    // A failed submit leaves the card unconfirmed with its choice, ready for another try.
    if (submitFails) {
        const bool confirmed = enem ? w.enem->getAnswerState(w.enem->questions().first().id).isConfirmed
                                    : w.olympiad->getAnswerState(w.olympiad->questions().first().id).isConfirmed;
        QVERIFY(!confirmed);
    }
}

// The controller must survive the tab: the answer is still confirmed there, while the tab's part
// of the flow stops without touching widgets that are gone.
void TestBankTabs::tabDestroyedDuringSubmit()
{
    TabWorld w;
    QVERIFY(w.startOlympiad(390));
    const QuestionModel q = w.olympiad->questions().first();
    w.olympiad->selectAlternative(seededRightAlternative(q.id), q.id);
    QTRY_VERIFY(cardIn<QuestionCard>(w.list()->slotOf(0))->inputs().selectedAlternativeId.has_value());
    QVERIFY(callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"),
                        Json{{"ms", 300}, {"path", "/rest/v1/rpc/submit_question_answer"}}).status < 300);
    // A copy, since the card that owns the original is destroyed a few lines further down.
    const std::function<QCoro::Task<>()> confirm = cardIn<QuestionCard>(w.list()->slotOf(0))->inputs().onConfirm;
    // Keeps the running task alive past the window, so it can be awaited at the end to show that
    // it finishes after its tab has gone.
    auto flow = std::make_shared<QCoro::Task<>>(confirm());
    // Proves the submission is under way before the window goes. Destroying the tab earlier would
    // test a flow that never started.
    QTRY_VERIFY(w.olympiad->getAnswerState(q.id).isLoading);
    w.window.reset();  // the tab and its cards go while the answer is on its way
    QVERIFY(!w.tab);
    // A spy counts only signals sent after it is made. The delay on the submit route keeps the
    // confirmation from arriving before this line.
    QSignalSpy confirmed(w.olympiad.get(), &QuestionsController::answerConfirmed);
    QVERIFY(confirmed.wait(5000));
    KELVRA_AWAIT(done, std::move(*flow));
    QVERIFY(w.olympiad->getAnswerState(q.id).isConfirmed);
    // The answer counts in the controller, but with the tab gone there are no hook steps and no
    // session entry.
    QCOMPARE(w.steps.log, QStringList());
    QVERIFY(w.session.isEmpty());
}

// Covers the choice of target first, then whether each card offers the action, and last the two
// ways a press moves the list.
void TestBankTabs::olympiadNextTargets()
{
    TabWorld w;
    QVERIFY(w.startOlympiad(390));
    OlimpiadasTab *tab = w.olympiadTab();
    const QList<QuestionModel> qs = w.olympiad->questions();
    QVERIFY(qs.size() >= 6);
    // Questions 1 and 2 answered: question 0's next skips them.
    for (int i : {1, 2}) {
        // Confirmed straight on the controller, because only the stored answer state matters for
        // the targets here, not the hook.
        w.olympiad->selectAlternative(seededRightAlternative(qs.at(i).id), qs.at(i).id);
        KELVRA_AWAIT(done, w.olympiad->confirmAnswer(qs.at(i).id));
        QVERIFY(w.olympiad->getAnswerState(qs.at(i).id).isConfirmed);
    }
    // With 1 and 2 answered, both 0 and 1 skip ahead to 3, whereas 3 goes to its open neighbour 4.
    // The last loaded question has nothing after it, so it gets no target.
    QCOMPARE(tab->nextTarget(0), std::optional<int>(3));
    QCOMPARE(tab->nextTarget(1), std::optional<int>(3));
    QCOMPARE(tab->nextTarget(3), std::optional<int>(4));
    const int last = int(qs.size()) - 1;
    QCOMPARE(tab->nextTarget(last), std::optional<int>());
    // The last loaded card has no next action; the others have one.
    BankQuestionList *list = w.list();
    QVERIFY(bool(cardIn<QuestionCard>(list->slotOf(0))->inputs().onNext));
    list->list()->jumpTo(list->list()->maxExtent());
    // Slots exist only for rows that are built, so the last one has to be scrolled to and waited
    // for before it can be read.
    QTRY_VERIFY(list->slotOf(last) && cardIn<QuestionCard>(list->slotOf(last)));
    QVERIFY(!cardIn<QuestionCard>(list->slotOf(last))->inputs().onNext);

    // Pressed: a target whose card is built is brought 5 % down the viewport; one that is
    // not built moves the list 600 px.
    ui::VirtualList *view = list->list();
    view->jumpTo(0);
    // The press below tests the fallback only while card 3 is not built, so its missing slot is a
    // precondition. With a much taller window this wait would fail.
    QTRY_VERIFY(list->slotOf(0) && list->slotOf(3) == nullptr);
    QTRY_VERIFY(w.keys[qs.at(0).id].card);
    QCOMPARE(w.keys[qs.at(0).id].row, 0);
    cardIn<QuestionCard>(list->slotOf(0))->inputs().onNext();  // aims at 3, not built
    // Ends the scroll animation at once, so the offset read next is the final one.
    ui::AnimationDriver::instance().finishAll();
    QTRY_COMPARE(view->offset(), double(BankTabRules::kNextScrollPx));
    view->jumpTo(view->rowTop(3));
    QTRY_VERIFY(cardIn<QuestionCard>(list->slotOf(3)) && list->slotOf(4) && w.keys[qs.at(4).id].card);
    cardIn<QuestionCard>(list->slotOf(3))->inputs().onNext();  // aims at 4, built
    ui::AnimationDriver::instance().finishAll();
    // The spare height is shared out by the alignment. With a row top of 2400, a viewport of 800,
    // a card of 500 and 5 %, the offset is 2400 - 0.05 * 300 = 2385. For a card taller than the
    // viewport the spare height is negative and the offset lands just past the row's top.
    const double expected = view->rowTop(4) - BankTabRules::kNextAlignment * (view->viewportExtent() - view->rowHeight(4));
    // The expected offset is clamped to the scroll range, since a target near the end cannot be
    // brought that far up, and the tolerance of one pixel absorbs rounding.
    QTRY_VERIFY(std::abs(view->offset() - std::clamp(expected, 0.0, view->maxExtent())) < 1.0);

    // Desktop layouts give olympiad cards no next action.
    tab->setInputs(w.olympiadInputs(1024, QuestionsViewMode::list));
    // The new inputs carry only the desktop flag, so the window has to take the matching width
    // too. The list is then asked for again through w.list(), because the earlier pointer belongs
    // to the phone layout.
    w.window->resize(1024, 900);
    QTRY_COMPARE(tab->currentLayout(), BankTabLayout::grid);
    w.list()->list()->jumpTo(0);
    QTRY_VERIFY(w.list()->slotOf(0) && cardIn<QuestionCard>(w.list()->slotOf(0)));
    QVERIFY(!cardIn<QuestionCard>(w.list()->slotOf(0))->inputs().onNext);
}

// Rows are built only near the viewport, so the test walks the whole list to see each card's
// action once.
void TestBankTabs::enemNextOnEveryCardButTheLast()
{
    TabWorld w;
    QVERIFY(w.startEnem(1440));
    QTRY_COMPARE(w.tab->currentLayout(), BankTabLayout::workspaceGrid);
    BankQuestionList *list = w.list();
    QVERIFY(list);
    const int n = int(w.enem->questions().size());
    ui::VirtualList *view = list->list();
    QSet<int> seen;
    // Steps one viewport at a time. maxExtent is read again after each jump, as it can change
    // while rows are measured, and the loop ends only after a jump at or beyond the end has been
    // examined.
    for (double offset = 0;; offset += view->viewportExtent()) {
        view->jumpTo(offset);
        QCoreApplication::processEvents();
        for (int i = 0; i < n; ++i) {
            if (auto *card = cardIn<EnemQuestionCard>(list->slotOf(i))) {
                // With 20 questions, card 18 must offer the action and card 19 must not. Slots
                // that are not built at this offset are skipped by the null check.
                QCOMPARE(bool(card->inputs().onNext), i + 1 < n);
                seen.insert(i);
            }
        }
        if (offset >= view->maxExtent())
            break;
    }
    // Without this count, a card that was never built during the walk would go unchecked and the
    // test would still pass.
    QCOMPARE(seen.size(), n);
    // Even in the grid, "Próxima" moves the list 600 px and aims at no card.
    view->jumpTo(0);
    QTRY_VERIFY(cardIn<EnemQuestionCard>(list->slotOf(0)));
    cardIn<EnemQuestionCard>(list->slotOf(0))->inputs().onNext();
    ui::AnimationDriver::instance().finishAll();
    // The expected offset is capped by the scroll range, so the check also holds for a list too
    // short to move the full distance.
    QTRY_COMPARE(view->offset(), std::min(view->maxExtent(), double(BankTabRules::kNextScrollPx)));
}

void TestBankTabs::appendedPageAdaptsTheLastCard_data()
{
    QTest::addColumn<bool>("enem");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("answered");
    // Open and answered cards are separate cases, because the next action shows in different
    // places: on the card's inputs in both, and also as a button in the verdict once the question
    // is answered.
    for (bool answered : {false, true}) {
        const char *state = answered ? "answered" : "open";
        QTest::addRow("ENEM grid, %s", state) << true << 1440 << answered;
        QTest::addRow("olympiad phone list, %s", state) << false << 390 << answered;
    }
}

void TestBankTabs::appendedPageAdaptsTheLastCard()
{
    QFETCH(bool, enem);
    QFETCH(int, width);
    QFETCH(bool, answered);
    TabWorld w;
    QVERIFY(enem ? w.startEnem(width) : w.startOlympiad(width));
    BankQuestionList *list = w.list();
    QVERIFY(list);
    // Fixed before the next page loads. The same index later names a card that is no longer last,
    // which is what should give it a next action.
    const int last = enem ? int(w.enem->questions().size()) - 1 : int(w.olympiad->questions().size()) - 1;
    if (answered) {
        if (enem) {
            const qint64 id = w.enem->questions().at(last).id;
            w.enem->selectLetter(seededRightLetter(id), id);
            KELVRA_AWAIT(done, w.enem->confirmAnswer(id));
            QVERIFY(w.enem->getAnswerState(id).isConfirmed);
        } else {
            const QString id = w.olympiad->questions().at(last).id;
            w.olympiad->selectAlternative(seededRightAlternative(id), id);
            KELVRA_AWAIT(done, w.olympiad->confirmAnswer(id));
            QVERIFY(w.olympiad->getAnswerState(id).isConfirmed);
        }
    }
    // Neither this helper nor the banner one below checks for a missing card, so call them only
    // after the slot and its view have been waited for.
    const auto onNext = [enem](BankCardSlot *slot) {
        return enem ? bool(cardIn<EnemQuestionCard>(slot)->inputs().onNext) : bool(cardIn<QuestionCard>(slot)->inputs().onNext);
    };
    const auto banner = [](BankCardSlot *slot) { return slot->view()->findChild<QuestionResultBanner *>(); };
    list->list()->jumpTo(list->list()->maxExtent());
    QTRY_VERIFY(list->slotOf(last) && list->slotOf(last)->view());
    if (answered)
        QTRY_VERIFY(banner(list->slotOf(last)));
    QVERIFY(!onNext(list->slotOf(last)));
    // Compared again after the page arrives, to show that the card was changed in place and not
    // built anew.
    const QPointer<QWidget> view = list->slotOf(last)->view();

    // The next page arrives: the card stays and gains its next action (the verdict its pill).
    const qsizetype before = last + 1;
    fireAndForget(enem ? w.enem->loadMore() : w.olympiad->loadMore(), "test load more");
    QTRY_VERIFY((enem ? w.enem->questions().size() : w.olympiad->questions().size()) > before);
    // The questions grow before the list has necessarily handled the change, so pending events run
    // before the card is read.
    QCoreApplication::processEvents();
    QVERIFY(list->slotOf(last));
    QCOMPARE(list->slotOf(last)->view(), view.data());
    QVERIFY(onNext(list->slotOf(last)));
    // An open card has no verdict, so there is no button left to press.
    if (!answered)
        return;
    QuestionResultBanner *verdict = banner(list->slotOf(last));
    QVERIFY(verdict && verdict->nextButton());
    QTRY_VERIFY(verdict->nextButton()->isVisible());
    const double offset = list->list()->offset();
    QTest::mouseClick(verdict->nextButton(), Qt::LeftButton);
    // Either sign is enough: the scroll may still be running or may already be over by the first
    // look.
    QTRY_VERIFY(list->list()->isAnimating() || list->list()->offset() != offset);
}

void TestBankTabs::gridCellChangeRepaintsNoOtherCard()
{
    TabWorld w;
    QVERIFY(w.startEnem(1440));
    QTRY_COMPARE(w.tab->currentLayout(), BankTabLayout::workspaceGrid);
    BankQuestionList *list = w.list();
    QTRY_VERIFY(list && list->slotOf(0) && list->slotOf(0)->view() && list->slotOf(1) && list->slotOf(1)->view());
    // A card with no visible region gets no paint events, and the count of zero below would then
    // prove nothing.
    QTRY_VERIFY(!list->slotOf(1)->view()->visibleRegion().isEmpty());
    // Flushes the paints left over from loading, so the counter starts from a quiet card.
    QCoreApplication::processEvents();
    // The left card asks to be measured again (a picture arrived, say) and keeps its size.
    struct PaintCount : QObject {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            // The comparison adds 1 for a paint and 0 for any other event; returning false passes
            // every event on, so the card behaves as usual.
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } right;
    // The counter is a local declared after the world, so it is destroyed before the card it
    // watches. Qt drops a destroyed filter by itself, so it needs no explicit removal.
    list->slotOf(1)->view()->installEventFilter(&right);
    list->slotOf(0)->view()->updateGeometry();
    // Two rounds, because handling the geometry request can post further layout or paint events
    // that only the second one would deliver.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(right.paints, 0);
    // A change that repaints it still reaches it.
    list->slotOf(1)->view()->update();
    // The counterpart of the zero above: it shows that the counter does see paints on this card.
    QTRY_VERIFY(right.paints > 0);
}

void TestBankTabs::focusedNotice()
{
    TabWorld w;
    QuestionsRouteParams params = QuestionsRouteParams::defaults();
    // An id in the seed's own format for a name the bank does not hold, so the list loads normally
    // and only the focused question is missing.
    params.focusedQuestionId = backend::QuestionBankSeed::uuidFor(QStringLiteral("not-in-the-bank"));
    QVERIFY(w.startOlympiad(390, QuestionsViewMode::list, params));
    auto *notice = w.tab->findChild<BankFocusedNotFound *>();
    QTRY_VERIFY((notice = w.tab->findChild<BankFocusedNotFound *>()) != nullptr && notice->isVisible());
    // Only direct children are searched and the first is taken, so the close control must stay the
    // notice's first child widget.
    auto *close = notice->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(close);
    QTRY_VERIFY(close->isVisible() && !close->rect().isEmpty());
    QTest::mouseClick(close, Qt::LeftButton);
    // Closing does more than hide the notice: the focused id leaves the controller's parameters,
    // and the notice goes because of that.
    QTRY_VERIFY(!w.olympiad->params().focusedQuestionId.has_value());
    QTRY_VERIFY(!w.tab->column()->notice());
}

void TestBankTabs::pageModeInitialIndex()
{
    // Linked to the eighth question: the one-at-a-time view opens on it.
    QString focusId;
    {
        // A first world only reads which question stands at index 7. Its inner scope closes that
        // window and controller before the real one opens. The test relies on both loads giving
        // the same order, which the index check below confirms.
        TabWorld probe;
        QVERIFY(probe.startOlympiad(390));
        QVERIFY(probe.olympiad->questions().size() >= 8);
        focusId = probe.olympiad->questions().at(7).id;
    }
    TabWorld w;
    QuestionsRouteParams params = QuestionsRouteParams::defaults();
    params.focusedQuestionId = focusId;
    QVERIFY(w.startOlympiad(390, QuestionsViewMode::page, params));
    QTRY_VERIFY(qobject_cast<QuestionPageViewMode *>(w.tab->pageView()));
    auto *page = qobject_cast<QuestionPageViewMode *>(w.tab->pageView());
    QCOMPARE(w.olympiad->focusedQuestionIndex(), 7);
    QCOMPARE(page->currentPage(), 7);
    // Moving on moves the focus with it, and the view stays.
    page->goTo(8);
    // Needs at least nine loaded questions. The page view writes its position back to the route
    // parameters.
    QTRY_COMPARE(w.olympiad->params().focusedQuestionId, std::optional<QString>(w.olympiad->questions().at(8).id));
    // The focus change came from the view itself, so it must not cause the view to be rebuilt at a
    // new initial index.
    QCOMPARE(w.tab->pageView(), page);

    // ENEM always opens at the first question.
    TabWorld e;
    QVERIFY(e.startEnem(390, QuestionsViewMode::page));
    QTRY_VERIFY(qobject_cast<EnemPageViewMode *>(e.tab->pageView()));
    QCOMPARE(qobject_cast<EnemPageViewMode *>(e.tab->pageView())->currentPage(), 0);
}

void TestBankTabs::pageModeAnswersCountForTheVisit_data()
{
    QTest::addColumn<bool>("enem");
    QTest::addColumn<bool>("right");
    QTest::addColumn<bool>("submitFails");
    QTest::addColumn<QStringList>("hook");
    QTest::addColumn<QString>("session");  // one mark per entry: r right, w wrong
    // The same outcomes as in confirmFlow_data, since the one-at-a-time view must count answers
    // just as the lists do.
    for (bool enem : {false, true}) {
        const char *tab = enem ? "ENEM" : "olympiad";
        QTest::addRow("%s right answer", tab) << enem << true << false << QStringList{"adopt", "activate", "checks"} << "r";
        QTest::addRow("%s wrong answer", tab) << enem << false << false << QStringList{"adopt", "activate", "checks"} << "w";
        QTest::addRow("%s submit fails", tab) << enem << true << true << QStringList{} << "";
    }
}

// Answered one at a time, a question counts for the visit's run as in the lists, after the
// common after-answer work; a refused submission counts nothing.
void TestBankTabs::pageModeAnswersCountForTheVisit()
{
    QFETCH(bool, enem);
    QFETCH(bool, right);
    QFETCH(bool, submitFails);
    QFETCH(QStringList, hook);
    QFETCH(QString, session);
    TabWorld w;
    QVERIFY(enem ? w.startEnem(390, QuestionsViewMode::page) : w.startOlympiad(390, QuestionsViewMode::page));
    if (submitFails)
        QVERIFY(failNext(m_session, enem ? QStringLiteral("/rest/v1/rpc/submit_enem_answer") : QStringLiteral("/rest/v1/rpc/submit_question_answer"),
                         500, pgError("XX000", "boom")));
    if (enem) {
        QTRY_VERIFY(qobject_cast<EnemPageViewMode *>(w.tab->pageView()));
        auto *page = qobject_cast<EnemPageViewMode *>(w.tab->pageView());
        // Reads the question from the page actually shown, because the view's confirmAnswer takes
        // no id and acts on its current page.
        const EnemQuestionModel q = w.enem->questions().at(page->currentPage());
        const QString rightLetter = seededRightLetter(q.id);
        const QString letter = right ? rightLetter : (rightLetter == QLatin1String("A") ? QStringLiteral("B") : QStringLiteral("A"));
        w.enem->selectLetter(letter, q.id);
        // Goes through the view and not the controller, as the hook steps and the session entry
        // belong to the view's flow.
        KELVRA_AWAIT(done, page->confirmAnswer());
    } else {
        QTRY_VERIFY(qobject_cast<QuestionPageViewMode *>(w.tab->pageView()));
        auto *page = qobject_cast<QuestionPageViewMode *>(w.tab->pageView());
        const QuestionModel q = w.olympiad->questions().at(page->currentPage());
        const QString rightId = seededRightAlternative(q.id);
        QString choice = rightId;
        if (!right) {
            // As in confirmFlow, the last alternative that is not the right one is chosen.
            for (const AlternativeModel &a : q.alternatives)
                if (a.id != rightId)
                    choice = a.id;
        }
        w.olympiad->selectAlternative(choice, q.id);
        KELVRA_AWAIT(done, page->confirmAnswer());
    }
    QCOMPARE(w.steps.log, hook);
    QString marks;
    for (const BankSessionEntry &e : w.session.entries())
        marks += e.isCorrect ? QLatin1Char('r') : QLatin1Char('w');
    QCOMPARE(marks, session);
}

void TestBankTabs::olympiadFilterRemoval_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expectedKey");  // the cache key of the filter after; "-" nothing done
    QuestionFilterState f;
    // Every group holds something, and several hold two values, so a removal that emptied the
    // whole group or touched another one would give a different key.
    f.selectedOlympiadIds = {QStringLiteral("obmep"), QStringLiteral("obf")};
    f.selectedSubjectIds = {QStringLiteral("geo")};
    f.selectedLevels = {OlympiadLevel::nivel1, OlympiadLevel::nivel2};
    f.selectedDifficulties = {OlympiadDifficulty::facil};
    f.selectedYears = {2023, 2021};
    f.selectedQuestionTypes = {QuestionType::objetiva};
    f.selectedStages = {OlympiadStage::fase2};
    f.selectedStatuses = {QuestionStatus::correct, QuestionStatus::unanswered};
    m_olympiadBase = f;
    // Each expected key comes from the base with one group replaced. Removing "obmep" from {obmep,
    // obf}, for example, must give the key of the base with only {obf}.
    const auto keyWith = [&](QuestionFilterState::Changes c) { return f.copyWith(c).cacheKey(); };
    QTest::newRow("olympiad") << "olympiad" << QVariant(QStringLiteral("obmep"))
                              << keyWith({.selectedOlympiadIds = OrderedSet<QString>{QStringLiteral("obf")}});
    QTest::newRow("subject") << "subject" << QVariant(QStringLiteral("geo")) << keyWith({.selectedSubjectIds = OrderedSet<QString>{}});
    QTest::newRow("level") << "level" << QVariant::fromValue(OlympiadLevel::nivel2)
                           << keyWith({.selectedLevels = OrderedSet<OlympiadLevel>{OlympiadLevel::nivel1}});
    QTest::newRow("difficulty") << "difficulty" << QVariant::fromValue(OlympiadDifficulty::facil)
                                << keyWith({.selectedDifficulties = OrderedSet<OlympiadDifficulty>{}});
    // Years travel as qint64 in the QVariant, the type the filter stores.
    QTest::newRow("year") << "year" << QVariant::fromValue(qint64(2023)) << keyWith({.selectedYears = OrderedSet<qint64>{2021}});
    QTest::newRow("question type") << "question_type" << QVariant::fromValue(QuestionType::objetiva)
                                   << keyWith({.selectedQuestionTypes = OrderedSet<QuestionType>{}});
    QTest::newRow("stage") << "stage" << QVariant::fromValue(OlympiadStage::fase2)
                           << keyWith({.selectedStages = OrderedSet<OlympiadStage>{}});
    QTest::newRow("status") << "status" << QVariant::fromValue(QuestionStatus::correct)
                            << keyWith({.selectedStatuses = OrderedSet<QuestionStatus>{QuestionStatus::unanswered}});
    // A known group without that value returns the filter unchanged, whereas an unknown group
    // returns no filter at all, written as "-". The two must stay distinct.
    QTest::newRow("a value the group does not hold") << "year" << QVariant::fromValue(qint64(1999)) << f.cacheKey();
    QTest::newRow("unknown group") << "tags" << QVariant(QStringLiteral("x")) << "-";
}

void TestBankTabs::olympiadFilterRemoval()
{
    QFETCH(QString, group);
    QFETCH(QVariant, value);
    QFETCH(QString, expectedKey);
    const std::optional<QuestionFilterState> out = OlimpiadasTab::withoutValue(m_olympiadBase, group, value);
    QCOMPARE(out ? out->cacheKey() : QStringLiteral("-"), expectedKey);
}

// Compares whole filter states where the olympiad test compares cache keys, and keeps whether the
// group is known in a column of its own.
void TestBankTabs::enemFilterRemoval_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("known");
    QTest::addColumn<EnemFilterState>("expected");
    EnemFilterState f;
    f.selectedYears = {2022, 2019};
    f.selectedDisciplines = {EnemDiscipline::matematica, EnemDiscipline::linguagens};
    f.language = EnemLanguage::ingles;
    f.selectedStatuses = {EnemQuestionStatus::incorrect};
    f.selectedTags = {QStringLiteral("funcoes")};
    m_enemBase = f;
    QTest::newRow("year") << "year" << QVariant::fromValue(qint64(2019)) << true
                          << f.copyWith({.selectedYears = OrderedSet<qint64>{2022}});
    QTest::newRow("discipline") << "discipline" << QVariant::fromValue(EnemDiscipline::matematica) << true
                                << f.copyWith({.selectedDisciplines = OrderedSet<EnemDiscipline>{EnemDiscipline::linguagens}});
    // A field left out of copyWith keeps its value, so clearing the single language needs a flag
    // of its own instead of an empty set.
    QTest::newRow("language clears the language") << "language" << QVariant::fromValue(EnemLanguage::ingles) << true
                                                  << f.copyWith({.clearLanguage = true});
    QTest::newRow("status") << "status" << QVariant::fromValue(EnemQuestionStatus::incorrect) << true
                            << f.copyWith({.selectedStatuses = OrderedSet<EnemQuestionStatus>{}});
    // Here no filter comes back, so the expected state in this row is only a filler and is not
    // compared.
    QTest::newRow("tags have no chip and no removal") << "tags" << QVariant(QStringLiteral("funcoes")) << false << f;
}

void TestBankTabs::enemFilterRemoval()
{
    QFETCH(QString, group);
    QFETCH(QVariant, value);
    QFETCH(bool, known);
    QFETCH(EnemFilterState, expected);
    const std::optional<EnemFilterState> out = EnemTab::withoutValue(m_enemBase, group, value);
    QCOMPARE(out.has_value(), known);
    if (out) {
        QVERIFY(*out == expected);
        QCOMPARE(out->selectedTags, m_enemBase.selectedTags);  // the groups without chips stay
    }
}

// Follows one chip from the click to the controller's filter, where the removal tests call
// withoutValue directly.
void TestBankTabs::chipCrossRemovesItsValue()
{
    TabWorld w;
    QVERIFY(w.startOlympiad(1024));
    QuestionFilterState filter;
    filter.selectedYears = {2022, 2021};
    filter.selectedLevels = {OlympiadLevel::nivel1};
    w.olympiad->updateFilter(filter);
    // The chips appear with no timer advanced, so they follow the filter itself and do not wait
    // for the debounced reload.
    QTRY_VERIFY(w.tab->column()->chipsBox()->isVisible());
    ActiveFilterChip *chip = nullptr;
    // Matches on both group and value, because two year chips are on show and the level chip
    // carries a value of another type.
    for (ActiveFilterChip *c : w.tab->findChildren<ActiveFilterChip *>())
        if (c->data().group == QLatin1String("year") && c->data().value.value<qint64>() == 2022)
            chip = c;
    QVERIFY(chip);
    QTRY_VERIFY(chip->removeButton()->isVisible() && !chip->removeButton()->rect().isEmpty());
    QTest::mouseClick(chip->removeButton(), Qt::LeftButton);
    // Only 2022 goes: 2021 stays in the same group, and the level filter is untouched.
    QTRY_COMPARE(w.olympiad->params().filter.selectedYears, OrderedSet<qint64>{2021});
    QCOMPARE(w.olympiad->params().filter.selectedLevels, OrderedSet<OlympiadLevel>{OlympiadLevel::nivel1});
    // The last chips gone, the bar goes too.
    w.olympiad->clearFilter();
    QTRY_VERIFY(!w.tab->column()->chipsBox()->isVisible());
}

void TestBankTabs::attachWrapsEveryLayout_data()
{
    QTest::addColumn<bool>("enem");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("pageMode");
    // Four layouts for each bank, eight cases in all, including the one-at-a-time view, which has
    // no list slots to check.
    for (bool enem : {false, true}) {
        const char *tab = enem ? "ENEM" : "olympiad";
        QTest::addRow("%s phone list", tab) << enem << 390 << false;
        QTest::addRow("%s one at a time", tab) << enem << 390 << true;
        QTest::addRow("%s desktop grid", tab) << enem << 1024 << false;
        QTest::addRow("%s workspace", tab) << enem << 1440 << false;
    }
}

void TestBankTabs::attachWrapsEveryLayout()
{
    QFETCH(bool, enem);
    QFETCH(int, width);
    QFETCH(bool, pageMode);
    TabWorld w;
    const QuestionsViewMode mode = pageMode ? QuestionsViewMode::page : QuestionsViewMode::list;
    QVERIFY(enem ? w.startEnem(width, mode) : w.startOlympiad(width, mode));
    QStringList toggled;
    QuestionAttachMode attach;
    attach.limit = 2;
    attach.onToggle = [&](const AiQuestionAttachment &a) { toggled << QuestionAttachMode::keyOf(a.source, a.id); };
    // Builds complete inputs from scratch and reads attach by reference at the time of the call,
    // so a test changes attach and calls this again to bring the tab up to date.
    const auto apply = [&] {
        if (enem) {
            EnemTabInputs in = w.enemInputs(width, mode);
            in.attach = attach;
            w.enemTab()->setInputs(in);
        } else {
            OlympiadTabInputs in = w.olympiadInputs(width, mode);
            in.attach = attach;
            w.olympiadTab()->setInputs(in);
        }
    };
    apply();
    // One question is shown at a time here, so finding its wrapper is enough and the slot checks
    // below do not apply.
    if (pageMode) {
        QTRY_VERIFY(w.tab->pageView() && w.tab->pageView()->findChild<QuestionAttachSelectable *>());
        return;
    }
    BankQuestionList *list = w.list();
    QVERIFY(list);
    // The loop below would pass without checking anything if no slot were live, so this comes
    // first.
    QTRY_VERIFY(!list->liveSlots().isEmpty());
    for (BankCardSlot *slot : list->liveSlots())
        QVERIFY2(qobject_cast<QuestionAttachSelectable *>(slot->view()), qPrintable(slot->question()));
    // Attaching the first question redraws its strip only.
    const QString source = enem ? QStringLiteral("enem") : QStringLiteral("olympiad");
    // Remembers the view of every other live slot, so the selection can be shown to leave them all
    // in place.
    std::map<BankCardSlot *, QPointer<QWidget>> others;
    for (BankCardSlot *slot : list->liveSlots())
        if (slot != list->slotOf(0))
            others[slot] = slot->view();
    // The key joins the source and the question's id, so the source string must be the one the tab
    // itself uses for this bank.
    attach.selectedKeys = {QuestionAttachMode::keyOf(source, list->slotOf(0)->question())};
    apply();
    QTRY_VERIFY(qobject_cast<QuestionAttachSelectable *>(list->slotOf(0)->view())->selected());
    for (const auto &[slot, view] : others)
        QCOMPARE(slot->view(), view.data());
    // Leaving attach mode unwraps every card.
    if (enem) {
        // Inputs straight from the world carry no attach mode, so setting them is how the mode is
        // left.
        w.enemTab()->setInputs(w.enemInputs(width, mode));
    } else {
        w.olympiadTab()->setInputs(w.olympiadInputs(width, mode));
    }
    for (BankCardSlot *slot : list->liveSlots())
        QVERIFY(!qobject_cast<QuestionAttachSelectable *>(slot->view()));
}

void TestBankTabs::pictures_data()
{
    QTest::addColumn<bool>("enem");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("light");
    QTest::addColumn<bool>("simple");
    // Two banks, three sizes and two themes make 12 pictures. The simple card style is used only
    // for the light 1024 ones, so it appears once for each bank without doubling the set.
    for (bool enem : {false, true})
        for (QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
            for (bool light : {false, true})
                QTest::addRow("%s-%dx%d-%s", enem ? "enem" : "olympiad", size.width(), size.height(), light ? "light" : "dark")
                    << enem << size.width() << size.height() << light << (light && size.width() == 1024);
}

void TestBankTabs::pictures()
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SNAPSHOT_DIR"))
        QSKIP("pictures only with KELVRA_SNAPSHOT_DIR");
    QFETCH(bool, enem);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, light);
    QFETCH(bool, simple);
    TabWorld w;
    // Theme and card style are set before the tab is built, so the cards are drawn in them from
    // the start.
    w.display.setThemeMode(light ? QuestionsThemeMode::light : QuestionsThemeMode::dark);
    w.display.setCardStyle(simple ? QuestionsCardStyle::simple : QuestionsCardStyle::kelvra);
    QVERIFY(enem ? w.startEnem(width) : w.startOlympiad(width));
    // The start methods open every window 900 high; this gives it the height named in the row.
    w.window->resize(width, height);
    if (test::snapshotsWanted())
        QTest::qWait(300); // the entrance settles, for the picture only
    // The row's name identifies the picture, so renaming a row renames its snapshot.
    saveSnapshot(w.window.get(), QString::fromLatin1(QTest::currentDataTag()));
}

// Pictures of the cards whose statements point at their figures (a search for "figura"),
// each figure drawn for its problem, at the four widths the bank lays out for.
void TestBankTabs::figurePictures_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (QSize size : {QSize(420, 900), QSize(1024, 768), QSize(1280, 800), QSize(1440, 900)})
        QTest::addRow("figures-%dx%d", size.width(), size.height()) << size.width() << size.height();
}

void TestBankTabs::figurePictures()
{
    if (qEnvironmentVariableIsEmpty("KELVRA_SNAPSHOT_DIR"))
        QSKIP("pictures only with KELVRA_SNAPSHOT_DIR");
    QFETCH(int, width);
    QFETCH(int, height);
    TabWorld w;
    QVERIFY(w.startOlympiad(width));
    w.window->resize(width, height);
    w.field.setText(QStringLiteral("da figura"));
    // Sends the search for the figure questions at once; the picture is taken only after that load
    // has ended with something to show.
    w.timers.advance(QuestionsController::kSearchDebounce.count());
    QTRY_VERIFY(!w.olympiad->isLoading() && !w.olympiad->questions().isEmpty());
    QTest::qWait(600); // the figures arrive and the entrance settles, for the picture only
    saveSnapshot(w.window.get(), QString::fromLatin1(QTest::currentDataTag()));
}

// The test class is declared in this source file, so its moc output has to be included here as
// well; without it the Q_OBJECT code would not link.
KELVRA_TEST_CLASS(TestBankTabs)
#include "tst_bank_tabs.moc"
