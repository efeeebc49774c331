// The one-at-a-time views as scenarios with a fixed clock: the first page clamped, the
// counter, the bar and the buttons, the next page asked for from the last three (olympiad)
// or two (ENEM) loaded, the seconds sent, the clocks through a refresh, the letter of the
// verdict, the verdict in the ENEM bar, a refused answer kept for another try, one
// submission at a time, the hook once, and the attach strip's wrapping.

#include "app/features/screens/questions/bank_controller_harness.h"
#include "core/widgets/app_message.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "core/services/questions/question_completion_service.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/card/question_confirm_button.h"
#include "core/widgets/questions/card/question_result_banner.h"
#include "core/widgets/questions/card/xp_badge.h"
#include "features/screens/questions/widgets/enem/enem_question_card.h"
#include "features/screens/questions/widgets/page/enem_page_view_mode.h"
#include "features/screens/questions/widgets/page/page_bottom_bar.h"
#include "features/screens/questions/widgets/page/page_nav_button.h"
#include "features/screens/questions/widgets/page/page_progress_bar.h"
#include "features/screens/questions/widgets/page/page_question_area.h"
#include "features/screens/questions/widgets/page/question_page_view_mode.h"
#include "core/widgets/questions/question/alternative_item.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/toast_card.h"
#include "question_views_support.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "local_backend/services/question_bank_seed.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

using namespace kelvra;
using test::Held;

namespace {

QuestionModel pageQuestion(int n)
{
    QuestionModel q;
    q.id = QStringLiteral("q%1").arg(n);
    q.year = 2022;
    q.questionNumber = n;
    q.olympiadShortName = QStringLiteral("ORM");
    q.statement = QStringLiteral("Questão %1: quanto vale %1 + 1?").arg(n);
    for (int i = 0; i < 4; ++i) {
        AlternativeModel a;
        a.id = QStringLiteral("q%1a%2").arg(n).arg(i);
        a.orderIndex = i == 1 ? 9 : i;  // the second alternative is lettered by 9 mod 8
        a.text = QString::number(n + i);
        q.alternatives << a;
    }
    return q;
}

// Ids start above 9000, so question 1 is 9001 in the selections and in the log. The text of an
// alternative is its own letter.
EnemQuestionModel pageEnem(int n)
{
    EnemQuestionModel q;
    q.id = 9000 + n;
    q.year = 2021;
    q.index = n;
    q.discipline = QStringLiteral("matematica");
    q.context = QStringLiteral("Contexto %1").arg(n);
    for (const char *l : {"A", "B", "C", "D", "E"})
        q.alternatives << EnemAlternativeModel{QString::fromLatin1(l), QString::fromLatin1(l)};
    return q;
}

// Pages served from a list, one per request; submissions held until the test answers.
class PagedQuestions final : public QuestionsRepository {
public:
    // Holds the log by reference, so the list of lines has to outlive the repository.
    explicit PagedQuestions(QStringList &log, QList<QList<QuestionModel>> pages) : m_log(log), m_pages(std::move(pages)) {}
    // One entry for each submission, in the order sent: at(0) is the first answer. The suspended
    // coroutine shares ownership of its entry.
    std::vector<std::shared_ptr<Held<AnswerResult>>> submits;

    // Ignores the filter and the page request: the nth call gets the nth list, and calls past the
    // end get an empty one. The log line lets a test count how many pages were asked for.
    QCoro::Task<QList<QuestionModel>> getQuestions(QuestionFilterState, QuestionsPageRequest) override
    {
        const int n = m_asked++;
        m_log << QStringLiteral("page %1").arg(n);
        QList<QuestionModel> page = n < m_pages.size() ? m_pages.at(n) : QList<QuestionModel>{};
        co_return page;
    }
    // The line is logged and the entry stored before the coroutine suspends, so a test can check
    // what was sent while the answer is still open.
    QCoro::Task<AnswerResult> submitAnswer(QString alternativeId, QString questionId, int seconds, QString) override
    {
        m_log << QStringLiteral("submit %1 %2 %3").arg(questionId, alternativeId).arg(seconds);
        auto held = std::make_shared<Held<AnswerResult>>();
        submits.push_back(held);
        co_return co_await test::awaitHeld(held);
    }
    QCoro::Task<QList<SubjectOption>> getSubjects() override { co_return QList<SubjectOption>{}; }
    QCoro::Task<QList<OlympiadOption>> getOlympiads() override { co_return QList<OlympiadOption>{}; }
    QCoro::Task<> clearUserCache() override { co_return; }

private:
    QStringList &m_log;
    QList<QList<QuestionModel>> m_pages;
    int m_asked = 0;
};

// The ENEM counterpart, with the same paging and held submissions. Answers are sent as a numeric
// id and a letter instead of two string ids.
class PagedEnem final : public EnemRepository {
public:
    explicit PagedEnem(QStringList &log, QList<QList<EnemQuestionModel>> pages) : m_log(log), m_pages(std::move(pages)) {}
    std::vector<std::shared_ptr<Held<EnemAnswerResult>>> submits;

    QCoro::Task<QList<EnemQuestionModel>> getQuestions(EnemFilterState, int, QString) override
    {
        const int n = m_asked++;
        m_log << QStringLiteral("page %1").arg(n);
        QList<EnemQuestionModel> page = n < m_pages.size() ? m_pages.at(n) : QList<EnemQuestionModel>{};
        co_return page;
    }
    QCoro::Task<QList<qint64>> getAvailableYears() override { co_return QList<qint64>{2021}; }
    QCoro::Task<EnemAnswerResult> submitAnswer(qint64 questionId, QString letter, int seconds, QString) override
    {
        m_log << QStringLiteral("submit %1 %2 %3").arg(questionId).arg(letter).arg(seconds);
        auto held = std::make_shared<Held<EnemAnswerResult>>();
        submits.push_back(held);
        co_return co_await test::awaitHeld(held);
    }
    QCoro::Task<> clearUserCache() override { co_return; }

private:
    QStringList &m_log;
    QList<QList<EnemQuestionModel>> m_pages;
    int m_asked = 0;
};

// The hook's neighbours, counting the runs.
class CountingSteps final : public AnswerCompletionSteps {
public:
    // Counts calls of activateStreak and nothing else; the other steps do nothing or return empty
    // results. A count of 1 after an answer therefore means the hook ran once.
    int runs = 0;
    QCoro::Task<std::optional<StreakResult>> adoptServerStreak(Json) override { co_return std::nullopt; }
    QCoro::Task<StreakResult> activateStreak() override
    {
        ++runs;
        co_return StreakResult{};
    }
    void suppressStreakReminder(int) override {}
    QCoro::Task<> showStreakSheet(QWidget *, StreakResult) override { co_return; }
    std::optional<qint64> totalQuestionsAnswered() override { return std::nullopt; }
    void triggerAnswerChecks(int, qint64) override {}
};

// Numbers run from the first value upwards, so (1, 10) and (11, 10) give two pages with no id in
// common.
QList<QuestionModel> olympiadRange(int from, int count)
{
    QList<QuestionModel> out;
    for (int i = from; i < from + count; ++i)
        out << pageQuestion(i);
    return out;
}

QList<EnemQuestionModel> enemRange(int from, int count)
{
    QList<EnemQuestionModel> out;
    for (int i = from; i < from + count; ++i)
        out << pageEnem(i);
    return out;
}

// What the bar shows: counter, buttons that react, the top part.
struct BarReading {
    QString counter;
    bool previous = false;
    bool next = false;
    // The two cases share this field because the top of the bar holds one widget or the other.
    QString top;  // the confirm button's label or the verdict's title
    // Empty when the banner has no XP badge, or when there is no banner.
    QString xp;
    bool nextPill = false;
};

// Copies the state of the bar at this moment, so it has to be called again after a change. With no
// bar, as for an empty list, the defaults come back: empty texts and buttons that do not react.
// The casts decide which of the two top widgets is present.
BarReading readBar(PageViewFrame *view)
{
    BarReading r;
    PageBottomBar *bar = view->bottomBar();
    if (!bar)
        return r;
    r.counter = bar->counter();
    r.previous = bar->previousButton()->reacts();
    r.next = bar->nextButton()->reacts();
    if (auto *b = qobject_cast<QuestionConfirmButton *>(bar->top()))
        r.top = b->label();
    if (auto *b = qobject_cast<QuestionResultBanner *>(bar->top())) {
        r.top = b->accessibleName();
        r.nextPill = b->nextButton() != nullptr;
        if (auto *x = b->findChild<XpBadge *>())
            r.xp = x->text();
    }
    return r;
}

// One olympiad view with what it depends on, built for a single test. Members are destroyed in
// reverse order, so the host declared late goes before the steps, the controller and the log that
// the view and the repository refer to. Reordering the members would break that.
struct OlympiadWorld {
    QStringList log;
    test::ManualBankTimers timers;
    // Shares the log with the repository, which is why the tests filter the lines by their first
    // word before counting.
    test::RecordingFeedback feedback{log};
    // Points into the repository that the controller owns, and is valid as long as the controller
    // is.
    PagedQuestions *repo = nullptr;
    std::unique_ptr<QuestionsController> controller;
    CountingSteps steps;
    std::unique_ptr<test::BankHost> host;
    QuestionPageViewMode *view = nullptr;
    int refreshes = 0;
    // The page numbers the view reported, in order. Building the view must not add one, even when
    // the first index had to be clamped.
    QList<int> moves;

    // The caller's inputs are taken first and the fields set below overwrite them, so an extra
    // such as attach survives while a callback for refresh or page change would be replaced.
    OlympiadWorld(QList<QList<QuestionModel>> pages, int initialIndex, QuestionPageViewMode::Inputs extra = {})
    {
        auto r = std::make_unique<PagedQuestions>(log, std::move(pages));
        repo = r.get();
        controller = std::make_unique<QuestionsController>(QuestionsRouteParams{}, std::move(r),
                                                           BankControllerParts{&timers, &feedback});
        // Lets the first page arrive before the view is built, so the initial index is clamped
        // against a filled list.
        test::settle();
        host = std::make_unique<test::BankHost>(1024, 768);
        QuestionPageViewMode::Inputs in = std::move(extra);
        in.controller = controller.get();
        in.displayNotifier = host->notifier.get();
        in.initialIndex = initialIndex;
        in.onPageChanged = [this](int p) { moves << p; };
        in.onRefresh = [this]() -> QCoro::Task<> {
            ++refreshes;
            co_return;
        };
        in.completionSteps = &steps;
        view = new QuestionPageViewMode(std::move(in));
        view->setMinimumHeight(700);
        host->place(view);
    }
    // Picks by position in the question now on screen. It goes through the controller, not a
    // click, so it does not depend on the card's layout.
    void select(int alternative)
    {
        const QuestionModel q = controller->questions().at(view->safePage());
        controller->selectAlternative(q.alternatives.at(alternative).id, q.id);
        test::settle();
    }
};

} // namespace

class TestQuestionPageViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::loadQuestionFonts();
        // Without animations a page change or a new verdict takes effect at once, so tests need
        // not wait for a transition. The setting is global, hence the reset after the last test.
        ui::Motion::setReduced(true);
    }
    void cleanupTestCase() { ui::Motion::setReduced(false); }
    // The repositories reach the backend client even when their calls are stood in for.
    void init() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    // Runs after every data row, as init does before it, so each row has a session of its own.
    // Messages are dismissed so that one raised by a test, such as the refused answer, does not
    // stay up into the next.
    void cleanup()
    {
        AppMessage::dismissAll();
        m_session.stop();
    }
    void firstPageAndBar_data();
    void firstPageAndBar();
    void loadAhead_data();
    void loadAhead();
    void timesSentAndClocks();
    void verdictLetterAndHookOnce();
    void refusedAnswerStaysForAnotherTry();
    void enemBarAndClock();
    void attachWrapsTheCard();
    void emptyListShowsTheSpinner();
    void pullToRefreshByWheel();
    void pictures_data();
    void pictures();

private:
    test::LocalSession m_session;
};

// Pages count from 0 and the counter from 1. Index 10 in a list of 3 becomes 2, shown as 3/3; -2
// becomes 0, shown as 1/3. The bar's value is the shown number over the total, so the first of
// three stands at one third and not at zero.
void TestQuestionPageViews::firstPageAndBar_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("initial");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("next");
    QTest::addColumn<double>("progress");
    QTest::newRow("beyond the list opens the last") << 3 << 10 << "3/3" << true << false << 1.0;
    QTest::newRow("negative opens the first") << 3 << -2 << "1/3" << false << true << 1.0 / 3;
    QTest::newRow("the middle") << 3 << 1 << "2/3" << true << true << 2.0 / 3;
    QTest::newRow("one question") << 1 << 0 << "1/1" << false << false << 1.0;
}

void TestQuestionPageViews::firstPageAndBar()
{
    QFETCH(int, count);
    QFETCH(int, initial);
    QFETCH(double, progress);
    OlympiadWorld w({olympiadRange(1, count)}, initial);
    const BarReading bar = readBar(w.view);
    QTEST(bar.counter, "counter");
    QTEST(bar.previous, "previous");
    QTEST(bar.next, "next");
    QCOMPARE(bar.top, QString::fromUtf8(QuestionConfirmButton::kChoose));
    QCOMPARE(w.view->progressBar()->value(), progress);
    // A disabled button does nothing.
    const int before = w.view->safePage();
    // On the last question the button is clicked anyway, to prove that it ignores the click and
    // does not just look disabled.
    if (!bar.next)
        QTest::mouseClick(w.view->bottomBar()->nextButton(), Qt::LeftButton);
    test::settle();
    QCOMPARE(w.view->safePage(), before);
    // Neither the clamping of the first index nor the ignored click may be reported as a page
    // change.
    QVERIFY(w.moves.isEmpty());
}

// Targets are zero-based: of ten olympiad questions the last three are 7, 8 and 9, so 6 must not
// trigger a request and 7 must. For ENEM the limit is one later, at 8. The expected number
// includes the initial load, so 1 means nothing further was asked for.
void TestQuestionPageViews::loadAhead_data()
{
    QTest::addColumn<bool>("enem");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("pagesAsked");
    QTest::newRow("olympiad 6 of 10: not yet") << false << 6 << 1;
    QTest::newRow("olympiad 7 of 10 (n − 3): the next page") << false << 7 << 2;
    QTest::newRow("ENEM 7 of 10: not yet") << true << 7 << 1;
    QTest::newRow("ENEM 8 of 10 (n − 2): the next page") << true << 8 << 2;
}

void TestQuestionPageViews::loadAhead()
{
    QFETCH(bool, enem);
    QFETCH(int, target);
    QFETCH(int, pagesAsked);
    if (!enem) {
        OlympiadWorld w({olympiadRange(1, 10), olympiadRange(11, 10)}, 0);
        w.view->goTo(target);
        test::settle();
        QCOMPARE(w.log.filter(QStringLiteral("page ")).size(), pagesAsked);
        QCOMPARE(w.moves, QList<int>{target});
        // Once the next page is in, the last question of the old one can move on.
        if (pagesAsked == 2) {
            // Index 9 was the end of the list before the second page came in. The counter 10/20
            // and the live button show that the view took up the longer list.
            w.view->goTo(9);
            QVERIFY(readBar(w.view).next);
            QCOMPARE(readBar(w.view).counter, QStringLiteral("10/20"));
        }
        return;
    }
    QStringList log;
    test::ManualBankTimers timers;
    test::RecordingFeedback feedback{log};
    auto r = std::make_unique<PagedEnem>(log, QList<QList<EnemQuestionModel>>{enemRange(1, 10), enemRange(11, 10)});
    EnemController controller(std::move(r), BankControllerParts{&timers, &feedback});
    // The ENEM controller is told to load here, whereas the olympiad one above has its first page
    // after merely being built and settled.
    fireAndForget(controller.ensureLoaded(), "test");
    test::settle();
    test::BankHost host(1024, 768);
    EnemPageViewMode::Inputs in;
    in.controller = &controller;
    in.displayNotifier = host.notifier.get();
    auto *view = host.place(new EnemPageViewMode(in));
    view->goTo(target);
    test::settle();
    QCOMPARE(log.filter(QStringLiteral("page ")).size(), pagesAsked);
}

void TestQuestionPageViews::timesSentAndClocks()
{
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(15, 0), Qt::UTC));
    OlympiadWorld w({olympiadRange(1, 3)}, 0);
    clock.advance(std::chrono::milliseconds(12'700));
    w.select(0);
    QCOMPARE(readBar(w.view).top, QString::fromUtf8(QuestionConfirmButton::kConfirm));
    // The task is started and not awaited, because it cannot finish before the test resolves the
    // held answer a few lines below.
    fireAndForget(w.view->confirmAnswer(), "test");
    test::settle();
    QCOMPARE(w.log.filter(QStringLiteral("submit")), QStringList{QStringLiteral("submit q1 q1a0 12")});
    // A second confirm while the first is sent does nothing.
    fireAndForget(w.view->confirmAnswer(), "test");
    test::settle();
    QCOMPARE(w.log.filter(QStringLiteral("submit")).size(), 1);
    // The held answer keeps the view in its sending state, so the label can be read in between.
    QCOMPARE(readBar(w.view).top, QString::fromUtf8(QuestionConfirmButton::kSending));
    AnswerResult right;
    right.success = true;
    right.isCorrect = true;
    right.correctAlternativeId = QStringLiteral("q1a0");
    right.xpEarned = 10;
    w.repo->submits.at(0)->resolve(right);
    test::settle();

    // A move starts the count over; a refresh does too.
    w.view->goTo(1);
    clock.advance(std::chrono::milliseconds(5'000));
    w.view->area()->pull()->refresh();
    test::settle();
    QCOMPARE(w.refreshes, 1);
    // After the restart at the refresh 3.4 s have passed, sent as 3. Had the refresh kept the
    // earlier 5 s, the total of 8.4 would have been sent as 8.
    clock.advance(std::chrono::milliseconds(3'400));
    w.select(2);
    fireAndForget(w.view->confirmAnswer(), "test");
    test::settle();
    QCOMPARE(w.log.filter(QStringLiteral("submit")).last(), QStringLiteral("submit q2 q2a2 3"));

    // Back to the first: its verdict is shown again.
    w.view->goTo(0);
    QCOMPARE(readBar(w.view).top, QStringLiteral("Parabéns, você acertou!"));
    // The XP comes from the stored result of the first question, so it must survive moving away
    // and back.
    QCOMPARE(readBar(w.view).xp, QStringLiteral("+10 XP"));
}

// Answers wrongly with the third alternative while the right one is the second. Its order index is
// 9, and 9 mod 8 = 1 gives B: the letter follows the order index, not the position in the list.
void TestQuestionPageViews::verdictLetterAndHookOnce()
{
    OlympiadWorld w({olympiadRange(1, 2)}, 0);
    w.select(2);
    fireAndForget(w.view->confirmAnswer(), "test");
    test::settle();
    AnswerResult wrong;
    wrong.success = true;
    wrong.isCorrect = false;
    wrong.correctAlternativeId = QStringLiteral("q1a1");  // order index 9
    w.repo->submits.at(0)->resolve(wrong);
    QTRY_COMPARE(readBar(w.view).top, QStringLiteral("Ops! A correta era a alternativa B."));
    // The completion steps may still be running when the verdict shows, so the count is waited
    // for.
    QTRY_COMPARE(w.steps.runs, 1);
    // The view does not move on by itself.
    QCOMPARE(w.view->safePage(), 0);
    QCOMPARE(QuestionPageViewMode::correctLetter(pageQuestion(1), wrong), std::optional<QString>(QStringLiteral("B")));
    // An id that matches none of the alternatives gives no letter at all, and not a wrong one.
    AnswerResult unknown = wrong;
    unknown.correctAlternativeId = QStringLiteral("elsewhere");
    QCOMPARE(QuestionPageViewMode::correctLetter(pageQuestion(1), unknown), std::nullopt);
}

// A refusal must leave the question open: the label goes back from sending to confirm and the same
// alternative can be sent again without a new selection.
void TestQuestionPageViews::refusedAnswerStaysForAnotherTry()
{
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(15, 0), Qt::UTC));
    OlympiadWorld w({olympiadRange(1, 2)}, 0);
    clock.advance(std::chrono::milliseconds(4'000));
    w.select(1);
    fireAndForget(w.view->confirmAnswer(), "test");
    test::settle();
    w.repo->submits.at(0)->resolve(AnswerResult::error(QStringLiteral("Sem conexão. Verifique a internet e tente de novo.")));
    test::settle();
    // Still unconfirmed, the choice kept, the message shown; no hook.
    QCOMPARE(readBar(w.view).top, QString::fromUtf8(QuestionConfirmButton::kConfirm));
    QTRY_VERIFY(!w.host->scope->window()->findChildren<ui::ToastCard *>().isEmpty());
    QCOMPARE(w.host->scope->window()->findChildren<ui::ToastCard *>().first()->toast().message,
             QStringLiteral("Sem conexão. Verifique a internet e tente de novo."));
    QCOMPARE(w.steps.runs, 0);
    // The clock goes on from where it stopped.
    clock.advance(std::chrono::milliseconds(2'000));
    // The first attempt has ended, so this confirm is not held back as a duplicate. It sends 4 + 2
    // = 6 seconds: time counts from when the question was opened, not from the refusal.
    fireAndForget(w.view->confirmAnswer(), "test");
    test::settle();
    QCOMPARE(w.log.filter(QStringLiteral("submit")),
             (QStringList{QStringLiteral("submit q1 q1a1 4"), QStringLiteral("submit q1 q1a1 6")}));
}

void TestQuestionPageViews::enemBarAndClock()
{
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 2), QTime(15, 0), Qt::UTC));
    QStringList log;
    test::ManualBankTimers timers;
    test::RecordingFeedback feedback{log};
    // The second request serves the same two questions as the first, so a refresh brings back the
    // ids 9001 and 9002 that the rest of the test uses.
    auto r = std::make_unique<PagedEnem>(log, QList<QList<EnemQuestionModel>>{enemRange(1, 2), enemRange(1, 2)});
    PagedEnem *repo = r.get();
    EnemController controller(std::move(r), BankControllerParts{&timers, &feedback});
    fireAndForget(controller.ensureLoaded(), "test");
    test::settle();
    test::BankHost host(1024, 768);
    CountingSteps steps;
    EnemPageViewMode::Inputs in;
    in.controller = &controller;
    in.displayNotifier = host.notifier.get();
    in.initialIndex = 5;  // the tab always passes 0; the view clamps what it gets
    in.onRefresh = [&controller]() -> QCoro::Task<> { co_await controller.refresh(); };
    in.completionSteps = &steps;
    auto *view = host.place(new EnemPageViewMode(in));
    view->setMinimumHeight(700);
    // Index 5 is clamped to 1, the last of two.
    QCOMPARE(readBar(view).counter, QStringLiteral("2/2"));
    view->goTo(0);
    // Both forms are accepted because findChild searches below a widget and does not consider the
    // widget itself.
    QVERIFY(view->area()->current()->findChild<EnemQuestionCard *>() || qobject_cast<EnemQuestionCard *>(view->area()->current()));

    // A refresh keeps the clock running.
    clock.advance(std::chrono::milliseconds(6'000));
    view->area()->pull()->refresh();
    test::settle();
    // 6 s before the refresh and 1.5 s after it make 7.5, sent as 7. The olympiad view starts over
    // here and would have sent 1.
    clock.advance(std::chrono::milliseconds(1'500));
    controller.selectLetter(QStringLiteral("B"), 9001);
    test::settle();
    fireAndForget(view->confirmAnswer(), "test");
    test::settle();
    QCOMPARE(log.filter(QStringLiteral("submit")), QStringList{QStringLiteral("submit 9001 B 7")});
    EnemAnswerResult wrong;
    wrong.success = true;
    wrong.correctLetter = QStringLiteral("C");
    wrong.xpEarned = 2;
    repo->submits.at(0)->resolve(wrong);
    test::settle();
    const BarReading bar = readBar(view);
    QCOMPARE(bar.top, QStringLiteral("Ops! A correta era a alternativa C."));
    // The result does carry 2 XP, so an empty reading means the ENEM banner leaves the badge out
    // and not that there was nothing to show.
    QCOMPARE(bar.xp, QString());  // no XP in the bar
    QVERIFY(bar.nextPill);
    QTRY_COMPARE(steps.runs, 1);
    // The pill moves on; on the last question there is none.
    QWidget *pill = qobject_cast<QuestionResultBanner *>(view->bottomBar()->top())->nextButton();
    // The pill needs to be visible and to have a size before the click, which is aimed at its
    // centre.
    QTRY_VERIFY(pill->isVisible() && !pill->rect().isEmpty());
    QTest::mouseClick(pill, Qt::LeftButton);
    QTRY_COMPARE(readBar(view).counter, QStringLiteral("2/2"));
    controller.selectLetter(QStringLiteral("A"), 9002);
    test::settle();
    fireAndForget(view->confirmAnswer(), "test");
    test::settle();
    // A result with no correct letter: the verdict must fall back to a text that names none,
    // instead of leaving a hole in the sentence.
    EnemAnswerResult bare;
    bare.success = true;
    repo->submits.at(1)->resolve(bare);
    test::settle();
    QCOMPARE(readBar(view).top, QStringLiteral("Ops! Resposta errada."));
    QVERIFY(!readBar(view).nextPill);
    // On the last question both ways forward are gone, the pill in the banner and the button in
    // the bar.
    QVERIFY(!readBar(view).next);
}

void TestQuestionPageViews::attachWrapsTheCard()
{
    QList<AiQuestionAttachment> wrapped;
    QuestionPageViewMode::Inputs extra;
    // Stands in for the strip a host can put round a card. Adding the card to the layout moves it
    // under the strip, and the returned strip is what the view shows in the card's place. The
    // attachment is recorded to check what the view passes.
    extra.attach = [&wrapped](QWidget *card, const AiQuestionAttachment &a) {
        wrapped << a;
        auto *strip = new QWidget;
        strip->setObjectName(QStringLiteral("attachStrip"));
        auto *column = new QVBoxLayout(strip);
        column->addWidget(new QLabel(QStringLiteral("Anexar esta questão"), strip));
        column->addWidget(card);
        return strip;
    };
    OlympiadWorld w({olympiadRange(1, 2)}, 0, extra);
    QCOMPARE(w.view->area()->current()->objectName(), QStringLiteral("attachStrip"));
    QVERIFY(w.view->area()->current()->findChild<QuestionCard *>());
    // A move builds the next card and wraps it as well, so the last record must belong to the
    // second question. Its label is made of the question number and the olympiad's short name.
    w.view->goTo(1);
    QCOMPARE(wrapped.last().id, QStringLiteral("q2"));
    QCOMPARE(wrapped.last().label, QStringLiteral("Q2 • ORM"));
}

// The load is over but brought nothing, so there is no page to clamp to. The view has no bottom
// bar in this state, which is the null case readBar allows for.
void TestQuestionPageViews::emptyListShowsTheSpinner()
{
    OlympiadWorld w({{}}, 0);
    QVERIFY(w.view->showsSpinner());
    QVERIFY(!w.view->bottomBar());
}

void TestQuestionPageViews::pullToRefreshByWheel()
{
    OlympiadWorld w({olympiadRange(1, 2)}, 0);
    QWidget *viewport = w.view->area()->scrollArea()->viewport();
    // Upward turns at the top edge pull the indicator; past the threshold they refresh.
    const QPointF at(viewport->width() / 2.0, 40);
    // An angle delta of 120 is one notch of an ordinary wheel, and a positive y turns it away from
    // the user. Four notches are enough to pass the threshold, yet they must add up to a single
    // refresh.
    for (int i = 0; i < 4; ++i) {
        QWheelEvent e(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // The event goes to the viewport, where a scroll area receives its wheel input, and
        // sendEvent delivers it before returning.
        QCoreApplication::sendEvent(viewport, &e);
    }
    QTRY_COMPARE(w.refreshes, 1);
    // The indicator must go away once the refresh task has ended; otherwise the next pull would
    // start from a busy state.
    QTRY_VERIFY(!w.view->area()->pull()->isRefreshing());
}

void TestQuestionPageViews::pictures_data()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("390x844") << QSize(390, 844);
    QTest::newRow("1024x768") << QSize(1024, 768);
    QTest::newRow("1440x900") << QSize(1440, 900);
}

// Both views in their states, for a person to look at (KELVRA_SNAPSHOT_DIR); each
// picture must at least show the bar with its counter.
void TestQuestionPageViews::pictures()
{
    QFETCH(QSize, window);
    const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
    QNetworkAccessManager net;
    // The first question is read from the session's local backend, so the pictures include one
    // with seeded content. The two after it are the plain ones made above.
    const QuestionModel figured = test::fetchSeededQuestion(
        m_session.backend(), net, backend::QuestionBankSeed::uuidFor(QStringLiteral("showcase/altura-hipotenusa")));
    // Two alternatives are needed below: the second is chosen and the first is named as correct,
    // which makes the verdict a wrong one.
    QVERIFY(figured.alternatives.size() >= 2);
    OlympiadWorld w({{figured, pageQuestion(2), pageQuestion(3)}}, 0);
    // The host is built at 1024 by 768 and takes the row's size here.
    w.host->scope->resize(window);
    w.view->setMinimumHeight(window.height());
    // Settles before it looks, so callers can take a picture straight after an action. A failed
    // QVERIFY in here leaves the lambda and not the test: the failure is recorded and the
    // remaining steps still run.
    const auto shot = [&](PageViewFrame *view, const QString &name) {
        test::settle();
        QVERIFY(view->bottomBar() && view->bottomBar()->isVisible());
        test::saveSnapshot(view, QStringLiteral("page-%1-%2").arg(name, size));
    };
    shot(w.view, QStringLiteral("olympiad-unanswered"));
    w.select(1);
    shot(w.view, QStringLiteral("olympiad-selected"));
    fireAndForget(w.view->confirmAnswer(), "test");
    // The answer is still held at this point, which is what keeps the sending state on screen for
    // the picture.
    shot(w.view, QStringLiteral("olympiad-loading"));
    AnswerResult wrong;
    wrong.success = true;
    wrong.correctAlternativeId = figured.alternatives.at(0).id;
    wrong.xpEarned = 2;
    w.repo->submits.at(0)->resolve(wrong);
    shot(w.view, QStringLiteral("olympiad-verdict"));
    w.view->goTo(2);
    shot(w.view, QStringLiteral("olympiad-last"));

    QStringList log;
    test::ManualBankTimers timers;
    test::RecordingFeedback feedback{log};
    // Three questions, so that index 2 at the end is the last one, as in the olympiad half above.
    auto r = std::make_unique<PagedEnem>(log, QList<QList<EnemQuestionModel>>{enemRange(1, 3)});
    PagedEnem *repo = r.get();
    EnemController controller(std::move(r), BankControllerParts{&timers, &feedback});
    fireAndForget(controller.ensureLoaded(), "test");
    test::settle();
    test::BankHost host(window.width(), window.height());
    EnemPageViewMode::Inputs in;
    in.controller = &controller;
    in.displayNotifier = host.notifier.get();
    auto *view = host.place(new EnemPageViewMode(in));
    view->setMinimumHeight(window.height());
    shot(view, QStringLiteral("enem-unanswered"));
    controller.selectLetter(QStringLiteral("B"), 9001);
    shot(view, QStringLiteral("enem-selected"));
    fireAndForget(view->confirmAnswer(), "test");
    shot(view, QStringLiteral("enem-loading"));
    EnemAnswerResult wrongEnem;
    wrongEnem.success = true;
    wrongEnem.correctLetter = QStringLiteral("C");
    // Resolved after the loading picture and before the verdict one; the order of these steps is
    // what gives each picture its state.
    repo->submits.at(0)->resolve(wrongEnem);
    shot(view, QStringLiteral("enem-verdict"));
    view->goTo(2);
    shot(view, QStringLiteral("enem-last"));
}

KELVRA_TEST_CLASS(TestQuestionPageViews)
#include "tst_question_page_views.moc"
