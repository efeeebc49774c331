// The exam panels' rules without a backend: the live strip's chips and its empty form,
// the visible share of a card, and the submitted overlay's slow state on manual time.

#include "features/screens/simulations/screens/exam_screen_rules.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress_strip.h"
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/questions/question/alternative_item.h"
#include "core/widgets/questions/question/question_alternatives.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "features/screens/simulations/adapters/simulation_question_adapter.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/widgets/exam/exam_action_button.h"
#include "features/screens/simulations/widgets/exam/exam_clock_label.h"
#include "features/screens/simulations/widgets/exam/exam_flag_button.h"
#include "features/screens/simulations/widgets/exam/exam_info_sheet.h"
#include "features/screens/simulations/widgets/exam/exam_question_list.h"
#include "features/screens/simulations/widgets/exam/exam_side_panel.h"
#include "platform/async/clock.h"
#include "platform/async/clock_delay.h"
#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"
#include "platform/ui/virtual_list.h"
#include "support/coro_test.h"

#include <QLabel>
#include <QTest>

using namespace kelvra;

namespace {

// A running exam without a backend, on manual time: `remaining` seconds left of 600,
// `count` questions of five alternatives, the first `answered` of them answered. The
// hand-in ("finish") is held until release(), fails, or ends the room.
struct PanelExam {
    // Builds the whole exam in the body, after `clock` has fixed the time, so every `Clock::now()`
    // here gives the same instant. `finish` becomes `mode`, which picks how the hand-in ends:
    // "hold", "fail", or anything else for success. An `answered` above `count` simply answers
    // every question.
    PanelExam(int remaining, int count, std::optional<QString> code = std::nullopt, QString finish = {}, int answered = 0)
        : clock(QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC)), mode(std::move(finish))
    {
        SimulationExamSetup s;
        s.durationSeconds = 600;
        // The start lies in the past by the time already used: with `remaining` 301 the exam began
        // 299 s ago, and with 0 it began 600 s ago, so its time is already up.
        s.startedAt = Clock::now().addSecs(remaining - 600);
        s.roomId = QStringLiteral("sala");
        s.title = QStringLiteral("Treino");
        s.code = std::move(code);
        QList<ExamAnswerBook::Entry> states;
        // Orders and ids count from 1, while the list indexes used by the grid test count from 0,
        // so index 6 is the question with order 7 and id "q7".
        for (int i = 1; i <= count; ++i) {
            SimulationQuestion q;
            q.id = QStringLiteral("q%1").arg(i);
            q.order = i;
            q.statement = QStringLiteral("Questão número %1: quanto é %1 + %1?").arg(i);
            // The first alternative holds the right sum and the others the numbers after it:
            // question 3 offers 6, 7, 8, 9 and 10.
            for (int a = 0; a < 5; ++a)
                q.alternatives << SimulationAlternative{.id = QStringLiteral("q%1a%2").arg(i).arg(a), .text = QString::number(2 * i + a), .imageUrl = {}, .orderIndex = a};
            s.questions << q;
            // Only answered questions get an entry in the book, each with its first alternative
            // chosen and no flag; the others have no stored state at all.
            if (i <= answered)
                states << ExamAnswerBook::Entry{i, ExamAnswerState{.choice = q.alternatives.first().id, .eliminated = {}, .flagged = false, .seq = 1, .seconds = 0}};
        }
        s.book = std::make_shared<ExamAnswerBook>(states);
        SimulationExamParts parts;
        // The controller is handed a pointer to the member `timers`, so the exam's time moves only
        // when a test advances it.
        parts.timers = &timers;
        parts.followAppState = false;
        // Each save succeeds at once with empty data, so tapping an answer never puts the exam in
        // a failed state.
        parts.save = [](QString, QList<ExamAnswerChange>) -> QCoro::Task<SimulationResult<SaveAnswersData>> {
            co_return SimulationResult<SaveAnswersData>::success(SaveAnswersData{});
        };
        // The coroutine reads `mode` and `timers` through `this`, also after it has been
        // suspended, so the PanelExam must stay alive until a held hand-in has ended.
        parts.finish = [this](QString, QList<ExamAnswerChange>, bool) -> QCoro::Task<SimulationResult<SubmitResultData>> {
            // A held hand-in waits one hour of manual time. After it, `mode` is still "hold",
            // which is not "fail", so the call goes on to the success below.
            if (mode == QLatin1String("hold"))
                co_await delayFor(timers, std::chrono::hours(1));
            if (mode == QLatin1String("fail"))
                co_return SimulationResult<SubmitResultData>::failure(QStringLiteral("unknown"));
            // Reached by "done", by a released "hold" and by an empty `mode`. The data says that
            // everybody is done and that the room is finished, which is what takes the "done" case
            // to the completed phase.
            co_return SimulationResult<SubmitResultData>::success(SubmitResultData{.allDone = true, .roomStatus = QStringLiteral("finished")});
        };
        controller = std::make_unique<SimulationExamController>(std::move(s), parts);
    }
    // Runs before any member is destroyed, so a hand-in still held can resume while the
    // controller, `mode` and `timers` exist. A second release after the test's own only moves the
    // manual time on by another hour.
    ~PanelExam() { release(); }
    // Lets a held hand-in end.
    void release() { timers.advance(3'600'000); }

    // The order of these members matters. The clock comes first because the constructor reads the
    // time, and the controller comes last so that it is destroyed first, while the timers it
    // points to are still there.
    ScopedFixedClock clock;
    test::ManualTimers timers{true};
    QString mode;
    std::unique_ptr<SimulationExamController> controller;
};

} // namespace

// The table tests flatten a whole result into one line of text, so a single comparison covers all
// its fields and a failing row prints them together. The widget tests read the widgets' own
// accessors, and time moves only through manual timers.
class TestExamPanels : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void memberChips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answered");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("expected"); // first name, fraction, count, accessible name
        // Tabs and repeated blanks count as one separator and leading ones are dropped, so the
        // first name is "Maria"; 5 of 10 gives the fraction 0.50.
        QTest::newRow("blanks around and between") << "   Maria \t  Eduarda  Lima" << 5 << false << 10 << "Maria 0.50 5/10 Maria marcou 5 de 10";
        // The bar's fraction stops at 1.00, while the count and the accessible name keep the real
        // 12.
        QTest::newRow("more answered than asked") << "Rui" << 12 << false << 10 << "Rui 1.00 12/10 Rui marcou 12 de 10";
        // A total of zero must give an empty bar, not a division by zero.
        QTest::newRow("no questions") << "Rui" << 3 << false << 0 << "Rui 0.00 3/0 Rui marcou 3 de 0";
        // The hand-in wins over the 7 answers: the fraction is 0 and the count is an empty text,
        // which leaves two blanks in a row in the expected line.
        QTest::newRow("finished: no bar, no count") << "Lia Souza" << 7 << true << 10 << "Lia 0.00  Lia entregou a prova";
    }
    void memberChips()
    {
        QFETCH(QString, name);
        QFETCH(int, answered);
        QFETCH(bool, finished);
        QFETCH(int, total);
        QFETCH(QString, expected);
        LiveMemberProgress m;
        m.name = name;
        m.answered = answered;
        m.finished = finished;
        const ExamMemberChipFacts f = ExamMemberChipFacts::of(m, total);
        QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(f.firstName).arg(f.fraction, 0, 'f', 2).arg(f.count, f.accessibleName), expected);
    }

    void stripTakesNoSpaceAlone()
    {
        ExamLiveProgress progress;
        // The strip works on a borrowed `progress`, which is declared first and so outlives it.
        ExamLiveProgressStrip strip(&progress, 10);
        LiveMemberProgress me;
        me.isMe = true;
        // With only the student's own row there is nobody to show, so the strip must give its
        // space back to the layout.
        progress.set({me});
        QCOMPARE(strip.sizeHint().height(), 0);
        QVERIFY(strip.isHidden());
        LiveMemberProgress other;
        other.name = QStringLiteral("Ana");
        progress.set({me, other});
        QCOMPARE(strip.height(), ExamLiveProgressStrip::kHeight);
        // Two members give one chip, because the student's own row gets none.
        QCOMPARE(strip.chips().size(), 1);
    }

    void visibleShares_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("share");
        // Viewport at 100, 400 high: the focus line at 240.
        QTest::newRow("whole card centred on the line") << 190.0 << 100.0 << 1.0;
        // The visible part is measured against what could fit: 400 of a possible 400 is a full
        // share. The card's centre, 400, is 160 from the line, which divides it by 1.4 and leaves
        // about 0.714.
        QTest::newRow("card filling the viewport") << 0.0 << 800.0 << 1.0 / (1 + 160.0 / 400);
        // The card runs from 50 to 150 and 50 of its 100 are visible. The distance is taken from
        // the centre of the whole card, 100, not of its visible part, hence 140 and about 0.370.
        QTest::newRow("half of a card cut by the top") << 50.0 << 100.0 << 0.5 / (1 + 140.0 / 400);
        // The viewport ends at 100 + 400 = 500, so a card that starts exactly there shows nothing.
        QTest::newRow("below the viewport") << 500.0 << 100.0 << 0.0;
        // A card of height zero must give 0, not the undefined result of dividing by its height.
        QTest::newRow("touching the bottom edge") << 500.0 << 0.0 << 0.0;
    }
    void visibleShares()
    {
        QFETCH(double, y);
        QFETCH(double, h);
        QFETCH(double, share);
        QVERIFY(qAbs(ExamScreenRules::visibleShare(y, h, 100, 400) - share) < 1e-9);
    }

    void submittedOverlayTurnsSlowOnce()
    {
        test::ManualTimers timers;
        int continued = 0;
        QWidget host;
        host.resize(390, 844);
        // The overlay is on the stack and has a parent, so it must be declared after `host`: it is
        // then destroyed first and leaves the parent's child list. The other way round, the parent
        // would delete an object it did not allocate.
        ExamSubmittedOverlay overlay(false, [&continued] { ++continued; }, {}, timers, &host);
        overlay.resize(host.size());
        host.show();
        QCOMPARE(overlay.statusLine(), u"Aguardando outros participantes terminarem...");
        timers.advance(2999);
        // The slow state begins at exactly 3000 ms. One millisecond earlier there is no continue
        // button at all, so the accessor gives null.
        QVERIFY(!overlay.isSlow() && !overlay.continueButton());
        timers.advance(1);
        QVERIFY(overlay.isSlow());
        QCOMPARE(overlay.continueButton()->accessibleName(), u"Ir para a sala de espera");
        // Results arriving after the overlay turned slow change both the status line and the
        // button's name; the button stays available.
        overlay.setResultsReady(true);
        QCOMPARE(overlay.statusLine(), u"Carregando seus resultados...");
        QCOMPARE(overlay.continueButton()->accessibleName(), u"Ver resultados");
        overlay.continueButton()->onPressed();
        QCOMPARE(continued, 1);
        // The slow timer fires once and is not set again, so nothing is left waiting.
        QCOMPARE(timers.pendingCount(), 0);
    }

    // ---- the layout rule and the panels' looks -----------------------------------------

    void layoutRule_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("page");
        QTest::addColumn<bool>("oneColumn");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("expected"); // wide, layout, notice, content width
        // Below 1024 the window is not wide: the content takes the full width, and `page` alone
        // chooses between page and list.
        QTest::newRow("1023 page") << 1023 << true << false << true << "0 page 0 1023";
        QTest::newRow("1023 list") << 1023 << false << false << true << "0 list 0 1023";
        // An open side panel takes 282 px, so 1024 leaves 742. One column gives the list even
        // though `page` is set, and without the notice, since the grid was not asked for.
        QTest::newRow("1024 one column") << 1024 << true << true << true << "1 list 0 742";
        // 1101 - 282 = 819, one short of the 820 the grid needs: the list is shown instead, and
        // the notice says so. The next row has one pixel more and gets the grid.
        QTest::newRow("grid, 819 px left") << 1101 << false << false << true << "1 list 1 819";
        QTest::newRow("grid, 820 px left") << 1102 << false << false << true << "1 grid 0 820";
        // A folded panel leaves a handle of 22 px, so 1024 - 22 = 1002 and the grid fits at a
        // width where the open panel would leave 742.
        QTest::newRow("grid, folded: only the handle") << 1024 << false << false << false << "1 grid 0 1002";
        // At 842 the window is under the 1024 limit, so it counts as narrow and nothing is taken
        // off for the handle. The result is a plain list with no notice, although 842 - 22 would
        // be just 820.
        QTest::newRow("grid, folded below 820") << 841 + 1 << false << false << false << "0 list 0 842";
    }
    void layoutRule()
    {
        QFETCH(int, width);
        QFETCH(bool, page);
        QFETCH(bool, oneColumn);
        QFETCH(bool, expanded);
        QFETCH(QString, expected);
        const ExamLayoutChoice c = ExamScreenRules::chooseLayout(width, page, oneColumn, expanded);
        // Indexed by the enum's value, so these names must stay in the order of the layout enum.
        const char *names[] = {"page", "list", "grid"};
        QCOMPARE(QStringLiteral("%1 %2 %3 %4").arg(c.wide).arg(QLatin1String(names[int(c.questions)])).arg(c.narrowGridNotice).arg(c.contentWidth),
                 expected);
    }

    // The cells' looks: the first rule that applies.
    void cellLooks()
    {
        const QColor gold = ui::color::Gold.color(), green = ui::color::Success.color(), purple = ui::color::Accent.color();
        const auto sheet = [](bool current, bool answered, bool hovered) { return ExamSheetQuestionCell::lookOf(current, answered, hovered); };
        // The current question wins over answered and hovered when all three are true.
        QCOMPARE(sheet(true, true, true).border, gold);
        QCOMPARE(sheet(true, false, false).borderWidth, 2.0);
        QCOMPARE(sheet(false, true, true).number, green);
        // In the sheet an answered cell ignores the hover and keeps the 0.10 fill; in the side
        // panel, below, the hover raises the same fill to 0.18.
        QCOMPARE(sheet(false, true, true).fill, ui::withAlpha(green, 0.10));
        QCOMPARE(sheet(false, false, true).fill, ui::withAlpha(purple, 0.06));
        QCOMPARE(sheet(false, false, true).number, QColor(0xFFB0B0B0));
        QCOMPARE(sheet(false, false, false).border, QColor(0xFF3D3D3D));
        QCOMPARE(sheet(false, false, false).number, QColor(0xFF808080));
        const auto side = [](bool answered, bool hovered) { return ExamSideQuestionCell::lookOf(answered, hovered); };
        QCOMPARE(side(true, true).fill, ui::withAlpha(green, 0.18));
        QCOMPARE(side(true, false).fill, ui::withAlpha(green, 0.10));
        QCOMPARE(side(false, true).border, QColor(0xFF808080));
        QCOMPARE(side(false, false).fill, QColor(0xFF1A1A1A));
    }

    // Remaining seconds → the colours of the stats grid, the side panel and the time chip.
    void timeColours_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<QString>("expected"); // stats, panel, chip text
        // Above 300 s the stats grid has its own purple while the panel and the chip are white.
        // From 300 down all three agree, and both limits, 300 and 60, belong to the more urgent
        // colour.
        QTest::newRow("301") << 301 << "#8b45a3 #ffffff #ffffff";
        QTest::newRow("300") << 300 << "#ffa726 #ffa726 #ffa726";
        QTest::newRow("61") << 61 << "#ffa726 #ffa726 #ffa726";
        QTest::newRow("60") << 60 << "#ef5350 #ef5350 #ef5350";
    }
    void timeColours()
    {
        QFETCH(int, remaining);
        QFETCH(QString, expected);
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(ExamStatsGrid::timeColor(remaining).name(), ExamSidePanel::timeColor(remaining).name(),
                          ExamClockLabel::lookOf(remaining).text.name()),
                 expected);
    }

    // The stats grid over a running exam: figures by state, and the time's colour changing
    // on the tick that crosses 300 s, with no other notification.
    void statsGridFollowsTheClock()
    {
        // Starts one second above the 300 s limit, so a single tick is enough to cross it.
        PanelExam exam(301, 5, QStringLiteral("K7Q2ZD"));
        ExamStatsGrid grid(exam.controller.get());
        const auto labels = [&] {
            QStringList out;
            for (const ExamStatFigure &f : grid.shown())
                out << f.label + u'=' + f.value + u' ' + f.color.name();
            return out;
        };
        QCOMPARE(labels(), (QStringList{"Tempo Restante=05:01 #8b45a3", "Respondidas=0 / 5 #4caf50", "Em branco=5 #ffa726",
                                        "Código da Sala=K7Q2ZD #ecc855"}));
        // The grid is not refreshed by the test: the new text and colour must come from the tick
        // itself.
        exam.timers.advance(1000);
        QCOMPARE(labels().first(), u"Tempo Restante=05:00 #ffa726");
        SimulationExamController &c = *exam.controller;
        for (const SimulationQuestion &q : c.questions())
            c.tapAlternative(q.id, q.alternatives.first().id);
        c.toggleFlag(c.questions().first().id);
        // The time figure is skipped, as it was checked above. With no blanks left that figure
        // turns grey, and the first flag adds a fifth figure before the room code.
        QCOMPARE(labels().mid(1), (QStringList{"Respondidas=5 / 5 #4caf50", "Em branco=0 #808080", "Para revisar=1 #ffa726",
                                               "Código da Sala=K7Q2ZD #ecc855"}));
        // Five figures: the last alone in its row, half width.
        QCOMPARE(grid.heightForWidth(400), 3 * 76 + 2 * 12);
    }

    // The side panel by phase: the note, the button's label, colour, state and emphasis.
    void sidePanelByPhase_data()
    {
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("finish"); // "" none, "hold", "fail", "done"
        QTest::addColumn<QString>("expected");
        // A count of 1 takes the singular words; 0 and 2, in the rows below, take the plural.
        QTest::newRow("running, 1 of 2") << 600 << 1 << "" << "inProgress note=0 Finalizar simulado #8b45a3 on=1 strong=0 | 1/2 1 Respondida 1 Pendente";
        QTest::newRow("running, all answered") << 600 << 2 << "" << "inProgress note=1 Finalizar simulado #4caf50 on=1 strong=1 | 2/2 2 Respondidas 0 Pendentes";
        // The note needs a running exam as well as full answers, so it is gone here at 2/2. The
        // button stays enabled, so the student can still hand in.
        QTest::newRow("time up") << 0 << 2 << "" << "timeUp note=0 Tempo esgotado! #ffa726 on=1 strong=1 | 2/2 2 Respondidas 0 Pendentes";
        QTest::newRow("handing in") << 600 << 0 << "hold" << "submitting note=0 Finalizar simulado #8b45a3 on=0 strong=0 | 0/2 0 Respondidas 2 Pendentes";
        QTest::newRow("failed: may hand in again") << 600 << 0 << "fail" << "error note=0 Finalizar simulado #8b45a3 on=1 strong=0 | 0/2 0 Respondidas 2 Pendentes";
        // Green and emphasis follow the answers, not the phase, so a finished hand-in keeps both
        // while the button is disabled.
        QTest::newRow("handed in") << 600 << 2 << "done" << "completed note=0 Finalizar simulado #4caf50 on=0 strong=1 | 2/2 2 Respondidas 0 Pendentes";
    }
    void sidePanelByPhase()
    {
        QFETCH(int, remaining);
        QFETCH(int, answered);
        QFETCH(QString, finish);
        QFETCH(QString, expected);
        PanelExam exam(remaining, 2, std::nullopt, finish, answered);
        SimulationExamController &c = *exam.controller;
        ExamSidePanel panel(&c, [] {}, [](int) {});
        // Stays empty in the rows that do not hand in, so the end of the test knows whether there
        // is a task to wait for.
        std::optional<test::TaskResult<std::optional<SubmitResultData>>> run;
        if (!finish.isEmpty()) {
            run.emplace(test::startTask(c.submit()));
            // Lets the hand-in go as far as it can: to its end for "fail" and "done", to the
            // one-hour wait for "hold".
            QCoreApplication::processEvents();
        }
        panel.refresh();
        // Indexed by the phase's value, so the order must match the phase enum.
        const char *phases[] = {"inProgress", "timeUp", "submitting", "waitingRoom", "completed", "error"};
        const ExamActionButton::Look &look = panel.submitButton()->look();
        // The panel is never shown, so `isVisible()` would be false for the note in every row;
        // `isVisibleTo` tells whether it would appear if the panel were shown.
        QCOMPARE(QStringLiteral("%1 note=%2 %3 %4 on=%5 strong=%6 | %7 %8")
                     .arg(QLatin1String(phases[int(c.phase())]))
                     .arg(panel.allAnsweredNote()->isVisibleTo(&panel) ? 1 : 0)
                     .arg(look.label, look.fill.name())
                     .arg(look.enabled ? 1 : 0)
                     .arg(look.emphasised ? 1 : 0)
                     .arg(panel.progressText(), panel.counts().join(u' ')),
                 expected);
        // Ends a held hand-in and then waits for the task, so no coroutine is still suspended when
        // the panel, the task and the exam are destroyed.
        exam.release();
        if (run)
            QVERIFY(test::waitUntil([&] { return run->finished(); }));
    }

    // The grid holds question 2k and 2k + 1 in row k; an odd count leaves the last right
    // half empty. The shortcuts' key texts carry the exact characters.
    void gridRowsAndShortcuts()
    {
        PanelExam exam(600, 7);
        QWidget window;
        window.resize(1280, 900);
        QuestionsDisplayNotifier display;
        auto *scope = new QuestionsThemeScope(&display, &window);
        scope->setGeometry(window.rect());
        QHash<QString, QuestionModel> models;
        for (const SimulationQuestion &q : exam.controller->questions())
            models.insert(q.id, SimulationQuestionAdapter::toQuestionModel(q));
        auto *list = new ExamQuestionList(exam.controller.get(), &models);
        scope->setChild(list);
        list->setArrangement(ExamQuestionsLayout::grid, 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Seven questions need four rows: indexes 0 and 1, 2 and 3, 4 and 5, then 6 alone.
        QCOMPARE(list->list()->source()->rowCount(), 4);
        // The scroll is animated and rows are built as they come into view. The animations are
        // ended by hand, again after the events in case these started another, and the card is
        // then awaited because it may not exist yet.
        list->scrollToQuestion(6);
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
        QVERIFY(test::waitUntil([&] { return list->cardAt(6) != nullptr; }));
        QCOMPARE(list->rowOf(6), 3);
        QWidget *row = list->list()->rowWidget(3);
        QVERIFY(row);
        const QList<ExamCardFrame *> frames = row->findChildren<ExamCardFrame *>();
        // The search also returns hidden frames, so only those visible within the row are counted:
        // one, for the question at index 6. Its left edge must lie in the left half.
        QCOMPARE(std::count_if(frames.begin(), frames.end(), [row](ExamCardFrame *f) { return f->isVisibleTo(row); }), 1);
        QVERIFY(list->cardAt(6)->mapTo(row, QPoint()).x() < row->width() / 2);
        // A tap on the flag chip changes it in place: the same card.
        ExamCardFrame *card = list->cardAt(6);
        // The card's address is compared after the refresh: a rebuilt card would show the same
        // label but lose its place as the same widget.
        card->flagButton()->onPressed();
        list->refresh();
        QCOMPARE(list->cardAt(6), card);
        QCOMPARE(card->flagButton()->label(), u"Revisar");
        QCOMPARE(card->flagButton()->toolTip(), u"Tirar da revisão");
        // So does an answer while the exam runs: the same card shows the choice.
        const SimulationQuestion &seventh = exam.controller->questions().at(6);
        // The second alternative of the seventh question, "q7a1".
        const QString chosen = seventh.alternatives.at(1).id;
        exam.controller->tapAlternative(seventh.id, chosen);
        list->refresh();
        QCOMPARE(list->cardAt(6), card);
        // Collects every selected alternative, so a second one left selected would fail the
        // comparison as well.
        QStringList selected;
        for (AlternativeItem *item : card->findChild<QuestionAlternatives *>()->items())
            if (item->state().selected)
                selected << item->state().id;
        QCOMPARE(selected, QStringList{chosen});

        ExamSidePanel panel(exam.controller.get(), [] {}, [](int) {});
        QStringList keys;
        // Takes every widget below the shortcuts box, in child order, so an extra widget or a
        // changed order fails too.
        for (QWidget *w : panel.findChild<QWidget *>(QStringLiteral("examSideShortcuts"))->findChildren<QWidget *>())
            keys << w->accessibleName();
        QCOMPARE(keys, (QStringList{QStringLiteral("A\u2013E marcar"), QStringLiteral("\u232B desmarcar"),
                                    QStringLiteral("\u2190 \u2192 navegar"), QStringLiteral("R revisar"), QStringLiteral("X + letra riscar")}));
    }
};

KELVRA_TEST_CLASS(TestExamPanels)
#include "tst_exam_panels.moc"
