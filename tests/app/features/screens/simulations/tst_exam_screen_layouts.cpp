// The exam screen's layouts, keyboard, back and info sheet over a started solo room of the
// local backend, on manual timers: the layout chosen by window width and display settings
// (read from the app bar's actions by name), the key table as event sequences, the arrows
// on both sides of the wide layout, the leave dialog's answers, and the info sheet in its
// two forms.

#include "core/services/app_tour_service.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "core/app/app_paths.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/services/pdf/services/pdf_print_facility.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/widgets/exam/exam_action_button.h"
#include "features/screens/simulations/widgets/exam/exam_bottom_bar.h"
#include "features/screens/simulations/widgets/exam/exam_collapsible_panel.h"
#include "features/screens/simulations/widgets/exam/exam_info_sheet.h"
#include "features/screens/simulations/widgets/exam/exam_question_list.h"
#include "features/screens/simulations/widgets/exam/exam_side_panel.h"
#include "exam_screen_fixture.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/transition_effect.h"
#include "platform/ui/virtual_list.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QKeyEvent>
#include <QTest>

using namespace kelvra;

namespace {

const char *layoutName(ExamQuestionsLayout l)
{
    switch (l) {
    case ExamQuestionsLayout::page: return "page";
    case ExamQuestionsLayout::grid: return "grid";
    case ExamQuestionsLayout::list: break;
    }
    return "list";
}

// Answers the open CustomDialog with the button of that label, or dismisses it ("").
bool answerLeave(QWidget *window, const QString &button, QString *title)
{
    if (!test::waitUntil([window] { return window->findChild<CustomDialog *>() != nullptr; }))
        return false;
    auto *dialog = window->findChild<CustomDialog *>();
    *title = QStringLiteral("1");
    (void)test::waitUntil([dialog] { return dialog->primaryButton()->isVisible(); });
    if (button.isEmpty()) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else {
        CustomDialogButton *target = dialog->primaryButton()->accessibleName() == button ? dialog->primaryButton() : dialog->secondaryButton();
        target->onPressed();
    }
    return test::waitUntil([window] { return window->findChild<CustomDialog *>() == nullptr; });
}

} // namespace

class TestExamScreenLayouts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One backend for the class; every test signs up a student of its own, who has no
    // simulation running yet.
    void initTestCase() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    void cleanupTestCase() { m_session.stop(); }
    void init()
    {
        QVERIFY(!m_session.signUp(QStringLiteral("lia%1@kelvra.test").arg(++m_students)).isEmpty());
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC));
        SimulationClock::reset();
        SimulationAnswerQueue::instance().clearMemory();
        SimulationQuestionCache::instance().clearMemory();
        AppTourService::markFeatureTourSeen(QString::fromLatin1(AppTourService::kSimSubmit));
        m_room = std::make_unique<test::ExamRoomFixture>(m_session);
    }
    void cleanup()
    {
        AppMessage::dismissAll();
        m_screen.reset();
        m_room.reset();
        (void)m_session.setServerClock(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        m_clock.reset();
        SimulationClock::reset();
    }

    // (window width, page mode, one column, panel folded) → layout, notice, panel and the
    // app bar's actions by name.
    void layouts_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("page");
        QTest::addColumn<bool>("oneColumn");
        QTest::addColumn<bool>("folded");
        QTest::addColumn<QString>("expected");
        const QString narrow = QStringLiteral("Sincronização,Tempo restante,Imprimir a prova (PDF),Configurações de exibição,Detalhes da prova");
        const QString wideNav = QStringLiteral("Sincronização,Retornar,Avançar,Imprimir a prova (PDF),Configurações de exibição");
        const QString wide = QStringLiteral("Sincronização,Imprimir a prova (PDF),Configurações de exibição");
        QTest::newRow("phone, one at a time") << 390 << true << true << false << "narrow page notice=0 panel=0 bottom=1 " + narrow;
        QTest::newRow("phone, list") << 390 << false << true << false << "narrow list notice=0 panel=0 bottom=0 " + narrow;
        QTest::newRow("1023 px is still narrow") << 1023 << false << false << false << "narrow list notice=0 panel=0 bottom=0 " + narrow;
        QTest::newRow("1024 px, one column: the nav buttons") << 1024 << true << true << false << "wide list notice=0 panel=1 bottom=0 " + wideNav;
        QTest::newRow("1024 px, grid beside the panel: 742 px, the notice") << 1024 << false << false << false
                                                                           << "wide list notice=1 panel=1 bottom=0 " + wide;
        QTest::newRow("1024 px, grid with the panel folded: 1002 px") << 1024 << false << false << true << "wide grid notice=0 panel=1 bottom=0 " + wide;
        QTest::newRow("819 px beside the panel") << 1101 << false << false << false << "wide list notice=1 panel=1 bottom=0 " + wide;
        QTest::newRow("820 px beside the panel") << 1102 << false << false << false << "wide grid notice=0 panel=1 bottom=0 " + wide;
        QTest::newRow("1440 px grid") << 1440 << false << false << false << "wide grid notice=0 panel=1 bottom=0 " + wide;
    }
    void layouts()
    {
        QFETCH(int, width);
        QFETCH(bool, page);
        QFETCH(bool, oneColumn);
        QFETCH(bool, folded);
        QFETCH(QString, expected);
        SimulationExamScreen *screen = openExam(QSize(width, 900));
        QVERIFY(screen);
        screen->display()->setMobileViewMode(page ? QuestionsViewMode::page : QuestionsViewMode::list);
        screen->display()->setExamSingleColumn(oneColumn);
        if (folded)
            screen->togglePanel();
        QCoreApplication::processEvents();
        QCOMPARE(describe(screen), expected);
        // The probe follows the layout: one question at a time has none.
        QCOMPARE(screen->probeVisibility().isEmpty(), page && width < 1024);
    }

    // The layout follows the settings and the panel while the exam runs; the grid holds
    // two questions a row.
    void layoutFollowsWhileRunning()
    {
        SimulationExamScreen *screen = openExam(QSize(1102, 900));
        QVERIFY(screen);
        screen->display()->setExamSingleColumn(false);
        QCoreApplication::processEvents();
        QCOMPARE(describe(screen).section(u' ', 0, 2), u"wide grid notice=0");
        QVERIFY(test::waitUntil([screen] { return !screen->body()->liveCards().isEmpty(); }));
        QCOMPARE(screen->body()->list()->source()->rowCount(), 5);
        ExamCardFrame *first = screen->body()->cardAt(0);
        ExamCardFrame *second = screen->body()->cardAt(1);
        QVERIFY(first && second);
        QCOMPARE(first->mapTo(screen, QPoint()).y(), second->mapTo(screen, QPoint()).y());
        QVERIFY(second->mapTo(screen, QPoint()).x() > first->mapTo(screen, QPoint()).x() + first->width());
        // Folding the panel widens the content; unfolding below 820 px brings the notice.
        screen->resize(1101, 900);
        QCoreApplication::processEvents();
        QCOMPARE(describe(screen).section(u' ', 0, 2), u"wide list notice=1");
        screen->collapsiblePanel()->handle()->onPressed();
        QCOMPARE(describe(screen).section(u' ', 0, 2), u"wide grid notice=0");
        ui::AnimationDriver::instance().finishAll();
        QCOMPARE(screen->collapsiblePanel()->openWidth(), 0);
        QCOMPARE(screen->collapsiblePanel()->handle()->toolTip(), u"Expandir painel");
        // Narrower than the wide layout: the phone's list, no panel.
        screen->resize(800, 900);
        QCoreApplication::processEvents();
        QCOMPARE(describe(screen).section(u' ', 0, 3), u"narrow page notice=0 panel=0");
    }

    // One question at a time, another one cross-fades in over 200 ms on the animation clock:
    // "next" moves on, "list" switches to the list, a number moves the clock. Each step
    // reads "in=<new card's opacity> out=<old picture's opacity> @<current index>", or "rest"
    // once nothing fades.
    void pageCrossFade_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("over 200 ms, evenly")
            << false << "next 100 99 1" << "in=0.00 out=1.00 @1|in=0.50 out=0.50 @1|in=0.99 out=0.01 @1|rest @1";
        QTest::newRow("reduced motion: at once") << true << "next 100" << "rest @1|rest @1";
        QTest::newRow("another change midway fades from the screen as it stood")
            << false << "next 100 next 100 100" << "in=0.00 out=1.00 @1|in=0.50 out=0.50 @1|in=0.00 out=1.00 @2|in=0.50 out=0.50 @2|rest @2";
        QTest::newRow("back to the first") << false << "next 200 prev 50" << "in=0.00 out=1.00 @1|rest @1|in=0.00 out=1.00 @0|in=0.25 out=0.75 @0";
        QTest::newRow("the list midway ends it") << false << "next 100 list" << "in=0.00 out=1.00 @1|in=0.50 out=0.50 @1|rest @1";
    }
    void pageCrossFade()
    {
        QFETCH(bool, reduced);
        QFETCH(QString, steps);
        QFETCH(QString, expected);
        SimulationExamScreen *screen = openExam(QSize(390, 844));
        QVERIFY(screen);
        ExamQuestionList *body = screen->body();
        QVERIFY(test::waitUntil([body] { return body->cardAt(0) != nullptr; }));
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        ui::ScopedReducedMotion motion(reduced);
        test::ManualAnimationClock clock;
        SimulationExamController *c = screen->controller();
        const auto state = [&]() -> QString {
            QWidget *row = body->list()->rowWidget(0);
            auto *effect = row ? qobject_cast<ui::TransitionEffect *>(row->graphicsEffect()) : nullptr;
            const bool leaving = body->leavingPage()->isVisible();
            if (!effect && !leaving)
                return QStringLiteral("rest @%1").arg(c->currentIndex());
            return QStringLiteral("in=%1 out=%2 @%3")
                .arg(effect ? effect->opacity() : 1.0, 0, 'f', 2)
                .arg(leaving ? 1 - body->pageFadeProgress() : 0.0, 0, 'f', 2)
                .arg(c->currentIndex());
        };
        QStringList log;
        for (const QString &step : steps.split(u' ')) {
            if (step == u"next" || step == u"prev") {
                // What the student sees is what fades out.
                const QWidget *viewport = body->list()->viewport();
                const QImage before = body->grab(QRect(viewport->mapTo(body, QPoint()), viewport->size())).toImage();
                if (step == u"next")
                    screen->navigateNext();
                else
                    screen->navigatePrev();
                QCoreApplication::processEvents();
                // The card on the page is the new current question's.
                QVERIFY(body->cardAt(c->currentIndex()));
                if (body->leavingPage()->isVisible() && body->pageFadeProgress() == 0)
                    QCOMPARE(body->leavingPage()->grab().toImage(), before);
            } else if (step == u"list") {
                screen->display()->setMobileViewMode(QuestionsViewMode::list);
                QCoreApplication::processEvents();
            } else {
                clock.advance(step.toInt());
            }
            log << state();
        }
        // What still moves ends on the clock it started on, before that clock goes.
        ui::AnimationDriver::instance().finishAll();
        QCOMPARE(log.join(u'|'), expected);
        QCOMPARE(state(), QStringLiteral("rest @%1").arg(c->currentIndex()));
    }

    // Folding and unfolding the panel lays the grid out at the new width without building
    // again any card still in view, nor one that left and came back.
    void foldingRebuildsNoCardInView()
    {
        // Two columns beside the panel just fit (820 px): folded, the cards grow a third wider,
        // and cards of text alone get shorter.
        SimulationExamScreen *screen = openExam(QSize(1102, 900), true);
        QVERIFY(screen);
        screen->display()->setExamSingleColumn(false);
        QCoreApplication::processEvents();
        ExamQuestionList *body = screen->body();
        QVERIFY(test::waitUntil([body] { return body->cardAt(1) != nullptr; }));
        QHash<QString, QPointer<ExamCardFrame>> seen;
        const auto check = [&](const char *when) {
            for (ExamCardFrame *card : body->liveCards()) {
                const auto it = seen.constFind(card->questionId());
                if (it != seen.constEnd())
                    QVERIFY2(it->data() == card, qPrintable(QStringLiteral("%1: card %2 built again").arg(when, card->questionId())));
                seen.insert(card->questionId(), card);
            }
        };
        check("open");
        const int halfOpen = body->cardAt(0)->width();
        const auto fold = [screen] {
            screen->togglePanel();
            ui::AnimationDriver::instance().finishAll();
            QCoreApplication::processEvents();
        };
        fold();
        check("folded");
        // The third row's top just inside the band kept alive below the viewport: unfolded,
        // the taller rows above push it out; folded again, it comes back.
        ui::VirtualList *list = body->list();
        for (int i = 0; i < 3; ++i)
            list->jumpTo(list->rowTop(2) - list->viewportExtent() - ui::VirtualList::kOverscan + 4);
        QCoreApplication::processEvents();
        QVERIFY(list->rowWidget(2));
        check("scrolled");
        fold();
        QVERIFY2(!list->rowWidget(2), "the third row stays in the band: the case is not made");
        check("unfolded");
        fold();
        QVERIFY(list->rowWidget(2));
        check("folded again");
        // Laid out at the wider width, in two columns.
        QVERIFY(body->cardAt(4)->width() > halfOpen);
        QCOMPARE(body->cardAt(4)->y(), body->cardAt(5)->y());
    }

    // The display settings opened from the app bar while the exam runs: a tap there switches
    // the layout or the theme at once; the list and the cards' review chips take the theme's
    // colours.
    void settingsWhileRunning_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QString>("expected");
        QTest::newRow("phone: a list instead of one at a time") << 390 << "Lista" << "narrow list dark";
        QTest::newRow("phone: the light theme") << 390 << "Claro" << "narrow page light";
        QTest::newRow("desktop: two columns") << 1440 << "Grade" << "wide grid dark";
        QTest::newRow("desktop: the light theme") << 1440 << "Claro" << "wide list light";
    }
    void settingsWhileRunning()
    {
        QFETCH(int, width);
        QFETCH(QString, tap);
        QFETCH(QString, expected);
        SimulationExamScreen *screen = openExam(QSize(width, 900));
        QVERIFY(screen);
        ExamQuestionList *body = screen->body();
        QVERIFY(test::waitUntil([body] { return body->cardAt(0) != nullptr; }));
        QWidget *window = screen->window();
        const auto named = [window](const QString &name) -> ui::Pressable * {
            for (ui::Pressable *p : window->findChildren<ui::Pressable *>())
                if (p->accessibleName() == name && p->isVisibleTo(window))
                    return p;
            return nullptr;
        };
        AppBarIconButton *settings = nullptr;
        for (AppBarIconButton *b : window->findChildren<AppBarIconButton *>())
            if (b->accessibleName() == u"Configurações de exibição")
                settings = b;
        QVERIFY(settings);
        settings->onPressed();
        ui::Pressable *option = nullptr;
        QVERIFY(test::waitUntil([&] { return (option = named(tap)) != nullptr; }));
        QTest::mouseClick(option, Qt::LeftButton, {}, option->rect().center());
        QCoreApplication::processEvents();
        for (ui::ModalRoute *route : window->findChildren<ui::ModalRoute *>())
            route->close({}, ui::Animated::No);
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        QVERIFY(test::waitUntil([body] { return !body->liveCards().isEmpty(); }));
        QCOMPARE(describe(screen).section(u' ', 0, 1) + (screen->display()->isDark() ? " dark" : " light"), expected);
        QCOMPARE(body->list()->backgroundColor(), screen->display()->scaffoldBackground());
        for (ExamCardFrame *card : body->liveCards())
            QCOMPARE(card->flagButton()->idleTextColor(), screen->display()->textTertiary());
    }

    // Key sequences on the phone's page (the current question is the target):
    // "A" a press, "A*" a repeat, "^A" with Control, "%A" with Alt, "+A" with Shift,
    // "1500" the app's clock moving on.
    void keys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected"); // q1 choice/struck/flag, q2 choice, current, armed
        QTest::newRow("A chooses the first by order") << "A" << "A/-/0 - @0 x0";
        QTest::newRow("A again clears it") << "A A" << "-/-/0 - @0 x0";
        QTest::newRow("a repeat is ignored") << "A A*" << "A/-/0 - @0 x0";
        QTest::newRow("Control and Alt do nothing") << "^A %B" << "-/-/0 - @0 x0";
        QTest::newRow("Shift plays no part") << "+C" << "C/-/0 - @0 x0";
        QTest::newRow("X then B strikes B out") << "X B" << "-/B/0 - @0 x0";
        QTest::newRow("X then B on the chosen B clears it") << "B X B" << "-/B/0 - @0 x0";
        QTest::newRow("the chord's window ends at 1.5 s") << "X 1499 B" << "-/B/0 - @0 x0";
        QTest::newRow("after 1.5 s B chooses") << "X 1500 B" << "B/-/0 - @0 x0";
        QTest::newRow("X stays armed over a letter without alternative") << "X F" << "-/-/0 - @0 x1";
        QTest::newRow("Backspace clears, Delete too") << "A Backspace" << "-/-/0 - @0 x0";
        QTest::newRow("R flags, an arrow disarms") << "R X Right" << "-/-/1 - @1 x0";
        QTest::newRow("Right, then the letter acts on question 2") << "Right D" << "-/-/0 D @1 x0";
        QTest::newRow("Left on the first does nothing") << "Left" << "-/-/0 - @0 x0";
    }
    void keys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        SimulationExamScreen *screen = openExam(QSize(390, 844));
        QVERIFY(screen);
        screen->display()->setMobileViewMode(QuestionsViewMode::page);
        QCoreApplication::processEvents();
        QVERIFY(test::waitUntil([screen] { return screen->keyScope()->hasFocus(); }));
        for (const QString &k : keys.split(u' '))
            press(screen, k);
        QCOMPARE(keyState(screen), expected);
    }

    // The key target in the lists is the card the tracker holds active.
    void keyTargetFollowsTheActiveCard()
    {
        SimulationExamScreen *screen = openExam(QSize(390, 844));
        QVERIFY(screen);
        screen->display()->setMobileViewMode(QuestionsViewMode::list);
        QCoreApplication::processEvents();
        SimulationExamController *c = screen->controller();
        // The third card brought to the reading line: the tracker's next look makes it active.
        QVERIFY(test::waitUntil([screen] { return !screen->body()->liveCards().isEmpty(); }));
        screen->scrollToQuestion(2);
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
        m_room->timers.advance(1000);
        QCOMPARE(c->activeQuestionId().value_or(QString()), m_room->questionId(3));
        QCOMPARE(screen->keyTarget()->id, m_room->questionId(3));
        press(screen, QStringLiteral("A"));
        QVERIFY(c->draft(m_room->questionId(3)).has_value());
        // One at a time: the current question, whatever the tracker says.
        screen->display()->setMobileViewMode(QuestionsViewMode::page);
        QCOMPARE(screen->keyTarget()->id, m_room->questionId(1));
    }

    // Wide, a letter pressed while the list still scrolls to the question just navigated
    // to answers that question, even when the tracker's look falls in the scroll (which
    // still sees the question left behind on top).
    void aLetterDuringTheScrollAnswersTheNewQuestion()
    {
        SimulationExamScreen *screen = openExam(QSize(1024, 800));
        QVERIFY(screen);
        screen->display()->setMobileViewMode(QuestionsViewMode::list);
        screen->display()->setExamSingleColumn(true);
        QCoreApplication::processEvents();
        QVERIFY(test::waitUntil([screen] { return !screen->body()->liveCards().isEmpty(); }));
        SimulationExamController *c = screen->controller();
        test::ManualAnimationClock clock;
        press(screen, QStringLiteral("Right"));
        QCOMPARE(c->currentIndex(), 1);
        clock.advance(16); // one frame: the scroll has only begun, however far the rows' estimates put the next card
        QVERIFY(screen->body()->list()->offset() < 0.5 * screen->body()->list()->viewport()->height());
        m_room->timers.advance(1000); // the tracker looks now
        QCOMPARE(screen->keyTarget()->id, m_room->questionId(2));
        press(screen, QStringLiteral("B"));
        QVERIFY(c->draft(m_room->questionId(2)).has_value());
        QVERIFY(!c->draft(m_room->questionId(1)).has_value());
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        m_room->timers.advance(1000);
        QCOMPARE(c->activeQuestionId().value_or(QString()), m_room->questionId(2));
    }

    // At 1023 px the arrows move the current question only; at 1024 px they also scroll the
    // list, with the card's top 5 % down the viewport; the nav buttons dim at the ends.
    void arrowsScrollOnlyWide_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1023") << 1023 << false;
        QTest::newRow("1024") << 1024 << true;
    }
    void arrowsScrollOnlyWide()
    {
        QFETCH(int, width);
        QFETCH(bool, scrolls);
        SimulationExamScreen *screen = openExam(QSize(width, 800));
        QVERIFY(screen);
        screen->display()->setMobileViewMode(QuestionsViewMode::list);
        screen->display()->setExamSingleColumn(true);
        QCoreApplication::processEvents();
        QVERIFY(test::waitUntil([screen] { return !screen->body()->liveCards().isEmpty(); }));
        ui::VirtualList *list = screen->body()->list();
        press(screen, QStringLiteral("Right"));
        press(screen, QStringLiteral("Right"));
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
        QCOMPARE(screen->controller()->currentIndex(), 2);
        if (!scrolls) {
            QCOMPARE(list->offset(), 0.0);
            return;
        }
        QVERIFY(list->offset() > 0);
        ExamCardFrame *card = screen->body()->cardAt(2);
        QVERIFY(card);
        const int top = card->mapTo(list->viewport(), QPoint()).y();
        QVERIFY2(std::abs(top - 0.05 * list->viewport()->height()) <= 4, qPrintable(QString::number(top)));
        QVERIFY(screen->previousButton()->isActive());
        screen->controller()->goTo(9);
        QCoreApplication::processEvents();
        QVERIFY(!screen->nextButton()->isActive());
        // The side panel's jump reaches a question far below, never built before.
        screen->scrollToQuestion(8);
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
        QVERIFY(screen->body()->cardAt(8));
    }

    // The keyboard alone, from a letter to the handed-in exam: Tab reaches the hand-in (the
    // side panel's on a desktop, the info sheet's on a phone), the clock ticking and the
    // exam's own keys meanwhile leave the focus where Tab put it, Enter acts, and Tab and
    // Enter confirm the dialog.
    void handInWithTheKeyboardAlone_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("path"); // the controls reached by Tab and pressed, in turn
        QTest::newRow("desktop: the side panel") << 1440 << QStringList{"examSideSubmit", "Enviar respostas"};
        QTest::newRow("phone: the info sheet") << 390 << QStringList{"Detalhes da prova", "examInfoSubmit", "Enviar respostas"};
    }
    void handInWithTheKeyboardAlone()
    {
        QFETCH(int, width);
        QFETCH(QStringList, path);
        SimulationExamScreen *screen = openExam(QSize(width, 844));
        QVERIFY(screen);
        SimulationExamController *c = screen->controller();
        QVERIFY(test::waitUntil([screen] { return screen->keyScope()->hasFocus(); }));
        const auto key = [](int k) {
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key(k));
            QCoreApplication::processEvents();
        };
        key(Qt::Key_B);
        QVERIFY(c->draft(c->questions().at(0).id).has_value());
        const auto named = [](const QWidget *w, const QString &name) {
            return w && (w->objectName() == name || w->accessibleName() == name);
        };
        for (const QString &target : path) {
            for (int i = 0; i < 80 && !named(QApplication::focusWidget(), target); ++i) {
                key(Qt::Key_Tab);
                if (QTest::currentTestFailed())
                    return;
            }
            QVERIFY2(named(QApplication::focusWidget(), target), qPrintable(target));
            if (target == path.first()) {
                // A letter still answers, and the answer's redraw leaves the focus.
                key(Qt::Key_C);
                const SimulationQuestion &first = c->questions().at(0);
                QCOMPARE(c->draft(first.id).value_or(QString()), first.alternatives.at(2).id);
            }
            m_room->timers.advance(3000); // the clock's and the answer's redraws
            QVERIFY2(named(QApplication::focusWidget(), target), qPrintable(target + QStringLiteral(" lost the focus")));
            key(Qt::Key_Return);
            (void)test::waitUntil([target] { return !QApplication::focusWidget() || QApplication::focusWidget()->objectName() != target; });
        }
        QVERIFY(test::waitUntil([c] { return c->phase() == SimulationExamPhase::completed; }, 10000));
        QVERIFY(test::waitUntil([screen] { return screen->submittedOverlay() != nullptr; }));
    }

    // The print button: a solo exam hands its PDF to the print facility; a room exam has none.
    void printOnlySolo_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qint64>("members");
        QTest::newRow("phone, solo") << 390 << qint64(1);
        QTest::newRow("desktop, solo") << 1440 << qint64(1);
        QTest::newRow("phone, a room of four") << 390 << qint64(4);
        QTest::newRow("desktop, a room of two") << 1440 << qint64(2);
    }
    void printOnlySolo()
    {
        QFETCH(int, width);
        QFETCH(qint64, members);
        // The PDF reads its fonts and brand from the data folder the build lays out.
        AppPaths::setDataFolder(test::buildDataPath());
        CapturingPdfPrintFacility facility;
        system::ScopedSeam<PdfPrintFacility> seam(facility);
        SimulationExamScreen *screen = openExam(QSize(width, 900), false, members);
        QVERIFY(screen);
        QCOMPARE(screen->controller()->isSolo(), members == 1);
        AppBarIconButton *print = nullptr;
        for (AppBarIconButton *b : screen->window()->findChildren<AppBarIconButton *>())
            if (b->accessibleName() == u"Imprimir a prova (PDF)" && b->isVisibleTo(screen))
                print = b;
        QCOMPARE(print != nullptr, members == 1);
        if (!print)
            return;
        print->onPressed();
        QTRY_COMPARE_WITH_TIMEOUT(facility.handed.size(), 1, 20000);
        QVERIFY(facility.handed.first().pdf.startsWith("%PDF"));
        // The exam runs on.
        QVERIFY(screen->controller()->isActive());
    }

    // Back: asks in the exam and does what the answer says; after the hand-in it goes on
    // at once.
    void back_data()
    {
        QTest::addColumn<QString>("answer"); // "Continuar prova", "Sair", "" (dismissed), "handed in"
        QTest::addColumn<QString>("expected");
        QTest::newRow("Continuar prova keeps the exam") << "Continuar prova" << "dialog=1 at=";
        QTest::newRow("Sair leaves for the hub") << "Sair" << "dialog=1 at=/simulations";
        QTest::newRow("dismissed counts as no") << "" << "dialog=1 at=";
        QTest::newRow("handed in: on at once") << "handed in" << "dialog= at=/simulations/results/ROOM";
    }
    void back()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        SimulationExamScreen *screen = openExam(QSize(390, 844));
        QVERIFY(screen);
        SimulationExamController *c = screen->controller();
        if (answer == u"handed in") {
            for (int i = 1; i <= 10; ++i)
                c->tapAlternative(m_room->questionId(i), m_room->alternative(i, u'A'));
            auto run = test::runTask(c->submit(), 10000);
            QVERIFY(run.finished() && run.value().has_value());
            QVERIFY(c->phase() == SimulationExamPhase::completed);
        }
        screen->handleBack();
        QString title;
        if (answer != u"handed in")
            QVERIFY(answerLeave(screen->window(), answer, &title));
        QCoreApplication::processEvents();
        const QString at = m_screen->asked.isEmpty() ? QString() : m_screen->asked.last().replace(m_room->roomId, QStringLiteral("ROOM"));
        QCOMPARE(QStringLiteral("dialog=%1 at=%2").arg(title, at), expected);
    }

    // Leaving for the hub, as the route table nests it: the exam was opened by a go from
    // another page, so the hub was built beneath it, never shown, and took its first size
    // while the exam's entrance drew its picture. Once the exam has gone, every part of the
    // hub shown takes updates: a part that took its size then kept its updates off, and the
    // window went on showing the exam's last frames under the hub's header.
    void leavingLandsOnALiveHub_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440") << QSize(1440, 900);
        QTest::newRow("420") << QSize(420, 844);
    }
    void leavingLandsOnALiveHub()
    {
        QFETCH(QSize, size);
        QVERIFY(m_room->openSoloRoom(600));
        m_screen = std::make_unique<test::ExamScreenFixture>(*m_room, true, test::ExamScreenFixture::Hub::real);
        Navigator *nav = m_screen->nav.get();
        nav->resize(size);
        nav->show();
        QVERIFY(QTest::qWaitForWindowExposed(nav));
        m_screen->router->go(QStringLiteral("/hoje"));
        m_screen->router->go(QStringLiteral("/simulations/exam/") + m_room->roomId);
        QVERIFY(m_screen->loaded());
        QTRY_VERIFY(!nav->isTransitioning());
        SimulationExamScreen *screen = m_screen->screen();
        QVERIFY(screen && screen->controller());

        screen->handleBack();
        QString title;
        QVERIFY(answerLeave(nav, QStringLiteral("Sair"), &title));
        QTRY_VERIFY(m_screen->router->location() == QLatin1String("/simulations") && !nav->isTransitioning());
        auto *hub = nav->findChild<SimulationsScreen *>();
        QVERIFY(hub && hub->isVisible());
        QStringList frozen;
        for (QWidget *w : hub->findChildren<QWidget *>())
            if (w->isVisible() && !w->updatesEnabled())
                frozen << QString::fromLatin1(w->metaObject()->className());
        frozen.removeDuplicates();
        QCOMPARE(frozen, QStringList());
    }

    // The info sheet: a bottom sheet below 700 px, a dialog from 700 px; a cell jumps and
    // closes, the sheet's × and the dialog's "Voltar à prova" close without jumping.
    void infoSheet_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("jump");
        QTest::newRow("sheet, a cell") << 390 << true;
        QTest::newRow("sheet, ×") << 390 << false;
        QTest::newRow("dialog, a cell") << 800 << true;
        QTest::newRow("dialog, Voltar à prova") << 800 << false;
    }
    void infoSheet()
    {
        QFETCH(int, width);
        QFETCH(bool, jump);
        SimulationExamScreen *screen = openExam(QSize(width, 844));
        QVERIFY(screen);
        screen->showInfoSheet();
        QWidget *window = screen->window();
        QWidget *form = nullptr;
        QVERIFY(test::waitUntil([&] {
            form = width < 700 ? static_cast<QWidget *>(window->findChild<ExamInfoSheet *>())
                               : static_cast<QWidget *>(window->findChild<DesktopDialog *>(QStringLiteral("examInfoDialog")));
            return form && form->isVisible();
        }));
        auto *grid = form->findChild<ExamQuestionGrid *>();
        QVERIFY(grid);
        QCOMPARE(grid->cells().size(), 10);
        QVERIFY(grid->cells().at(0)->isCurrent());
        QVERIFY(form->findChild<ExamActionButton *>(QStringLiteral("examInfoSubmit")));
        const QPointer<QWidget> guard(form);
        if (jump) {
            grid->cells().at(4)->onPressed();
        } else if (width < 700) {
            qobject_cast<ui::Pressable *>(static_cast<ExamInfoSheet *>(form)->closeButton())->onPressed();
        } else {
            form->findChild<ExamActionButton *>(QStringLiteral("examInfoBack"))->onPressed();
        }
        QVERIFY(test::waitUntil([&] { return !guard || !guard->isVisible(); }, 5000));
        QCOMPARE(screen->controller()->currentIndex(), jump ? 4 : 0);
    }

private:
    // Cards of text alone, alike but for the statements' lengths: the room's questions are
    // drawn at random, and the rows' heights must be the same in every run.
    static void makeTextOnly(QList<SimulationQuestion> &questions)
    {
        for (SimulationQuestion &q : questions) {
            q.statement = QStringLiteral("Questão %1. ").arg(q.id);
            while (q.statement.size() < 500 + 90 * (q.order % 4))
                q.statement += QStringLiteral("O texto descreve a rotina de uma cidade do interior ao longo das décadas; ");
            q.files.clear();
            q.assets.clear();
            q.year = 2024;
            q.level = 1;
            q.stage = 1;
            q.discipline = QStringLiteral("Física");
            q.alternatives.resize(5);
            for (qsizetype a = 0; a < q.alternatives.size(); ++a) {
                SimulationAlternative &alt = q.alternatives[a];
                if (alt.id.isEmpty())
                    alt.id = QStringLiteral("%1-alt-%2").arg(q.id).arg(a);
                alt.text = QStringLiteral("Alternativa de texto curto");
                alt.imageUrl.reset();
                alt.orderIndex = a;
            }
        }
    }

    // textOnly: the room's questions stored on the device as long statements without
    // figures (the screen opens the stored copy), so a card's height only grows as it narrows.
    // members: above 1, the stored copy tells of a room exam of that many.
    SimulationExamScreen *openExam(QSize size, bool textOnly = false, qint64 members = 1)
    {
        if (!m_room->openSoloRoom(600))
            return nullptr;
        if (textOnly || members > 1) {
            QList<SimulationQuestion> questions = m_room->exam.questions;
            if (textOnly)
                makeTextOnly(questions);
            SimulationQuestionCache::Facts facts;
            facts.durationSeconds = m_room->exam.durationSeconds;
            facts.maxMembers = members;
            facts.startedAt = m_room->exam.startedAt;
            SimulationQuestionCache::instance().set(m_room->roomId, questions, facts);
        }
        m_screen = std::make_unique<test::ExamScreenFixture>(*m_room, true);
        m_screen->open(size);
        if (!m_screen->loaded())
            return nullptr;
        m_screen->nav->activateWindow();
        (void)QTest::qWaitForWindowActive(m_screen->nav.get());
        SimulationExamScreen *s = m_screen->screen();
        if (s && s->controller()) {
            // Every test starts from the defaults, whatever an earlier one stored.
            s->display()->setMobileViewMode(QuestionsViewMode::page);
            s->display()->setExamSingleColumn(true);
            s->display()->setThemeMode(QuestionsThemeMode::dark);
        }
        return s;
    }

    static QString describe(SimulationExamScreen *s)
    {
        const ExamLayoutChoice &l = s->layoutChoice();
        return QStringLiteral("%1 %2 notice=%3 panel=%4 bottom=%5 %6")
            .arg(l.wide ? "wide" : "narrow", layoutName(s->body()->arrangement()))
            .arg(s->narrowGridNotice()->isVisibleTo(s) ? 1 : 0)
            .arg(s->collapsiblePanel()->isVisibleTo(s) ? 1 : 0)
            .arg(s->bottomBar()->isVisibleTo(s) ? 1 : 0)
            .arg(s->appBarActions().join(u','));
    }

    void press(SimulationExamScreen *screen, const QString &k)
    {
        bool ok = false;
        const int ms = k.toInt(&ok);
        if (ok) {
            m_room->timers.advance(ms);
            return;
        }
        QString name = k;
        Qt::KeyboardModifiers mods;
        bool repeat = false;
        if (name.startsWith(u'^'))
            mods = Qt::ControlModifier, name.remove(0, 1);
        else if (name.startsWith(u'%'))
            mods = Qt::AltModifier, name.remove(0, 1);
        else if (name.startsWith(u'+'))
            mods = Qt::ShiftModifier, name.remove(0, 1);
        if (name.endsWith(u'*'))
            repeat = true, name.chop(1);
        int key = 0;
        if (name == u"Right")
            key = Qt::Key_Right;
        else if (name == u"Left")
            key = Qt::Key_Left;
        else if (name == u"Backspace")
            key = Qt::Key_Backspace;
        else if (name == u"Delete")
            key = Qt::Key_Delete;
        else
            key = Qt::Key_A + (name.at(0).toLatin1() - 'A');
        QWidget *focus = QApplication::focusWidget();
        QWidget *target = focus && screen->isAncestorOf(focus) ? focus : screen->keyScope();
        QKeyEvent press(QEvent::KeyPress, key, mods, name.size() == 1 ? name.toLower() : QString(), repeat);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, mods, QString(), repeat);
        QCoreApplication::sendEvent(target, &release);
        QCoreApplication::processEvents();
    }

    // q1: chosen/struck/flagged by order letter; q2's choice; the current index; the chord.
    QString keyState(SimulationExamScreen *screen) const
    {
        SimulationExamController *c = screen->controller();
        const auto letterOf = [](const SimulationQuestion &q, const std::optional<QString> &id) -> QString {
            if (!id)
                return QStringLiteral("-");
            for (const SimulationAlternative &a : q.alternatives)
                if (a.id == *id)
                    return QString(QChar(u'A' + int(a.orderIndex)));
            return QStringLiteral("?");
        };
        const SimulationQuestion &q1 = c->questions().at(0);
        const SimulationQuestion &q2 = c->questions().at(1);
        QStringList struck;
        for (const QString &id : c->eliminated(q1.id))
            struck << letterOf(q1, id);
        return QStringLiteral("%1/%2/%3 %4 @%5 x%6")
            .arg(letterOf(q1, c->draft(q1.id)), struck.isEmpty() ? QStringLiteral("-") : struck.join(u','))
            .arg(c->isFlagged(q1.id) ? 1 : 0)
            .arg(letterOf(q2, c->draft(q2.id)))
            .arg(c->currentIndex())
            .arg(screen->strikeArmed() ? 1 : 0);
    }

    test::LocalSession m_session;
    int m_students = 0;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::ExamRoomFixture> m_room;
    std::unique_ptr<test::ExamScreenFixture> m_screen;
};

KELVRA_TEST_CLASS(TestExamScreenLayouts)
#include "tst_exam_screen_layouts.moc"
