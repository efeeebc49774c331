// Renders the exam screen's states at 390 × 844 and 1440 × 900 into PNG files, over a
// local backend:   render_exam_screen [output folder]   (default: /tmp)
// Files: exam-<state>-<w>x<h>.png for loading, error, countdown, live, dialog, submitting,
// waiting (slow) and results (slow); with "layouts" as the second argument the layouts
// instead, at 390 × 844, 1024 × 768 and 1440 × 900, dark and light: exam-<layout>-<theme>-
// <w>x<h>.png for list, page, grid, collapsed, notice, sheet (the info sheet or dialog) and
// fade (one at a time, halfway through the cross-fade to the next question) and focus (the
// hand-in reached by Tab: the side panel's, or the info sheet's on a phone).
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "app/features/screens/simulations/exam_screen_fixture.h"
#include "core/app/app_paths.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/simulations/widgets/exam/exam_collapsible_panel.h"
#include "features/screens/simulations/widgets/exam/exam_question_list.h"
#include "platform/ui/animation.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/manual_animation_clock.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <optional>

using namespace kelvra;

namespace {

QString g_out;

// Grabs the whole top-level window rather than the widget passed in, so overlays and dialogs
// placed over the screen are in the picture. Pending events run first, so the last state change is
// laid out.
bool shot(QWidget *w, const QString &state, QSize size)
{
    QCoreApplication::processEvents();
    const QString path = QStringLiteral("%1/exam-%2-%3x%4.png").arg(g_out, state).arg(size.width()).arg(size.height());
    const bool ok = w->window()->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

void control(test::LocalSession &session, const char *what, const Json &body)
{
    (void)test::callControl(session.backend().baseUrl(), "POST", QStringLiteral("/__test/") + QLatin1String(what), body);
}

// The path of a procedure as the backend's controls expect it, for example
// /rest/v1/rpc/finish_simulation.
Json rpc(const char *name) { return QString(QStringLiteral("/rest/v1/rpc/") + QLatin1String(name)).toStdString(); }

// One state at one size, in a world of its own.
bool render(const QString &state, QSize size)
{
    test::LocalSession session;
    if (!session.start() || session.signUp(test::LocalSession::email("render")).isEmpty())
        return false;
    // Fixes the clock at the current second with the milliseconds dropped, so the times on the
    // screen don't run on while the picture is prepared.
    ScopedFixedClock clock(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC));
    // The clock offset, the answer queue and the question cache are shared by the whole process;
    // without this, the previous state's values would reach this one.
    SimulationClock::reset();
    SimulationAnswerQueue::instance().clearMemory();
    SimulationQuestionCache::instance().clearMemory();
    test::ExamRoomFixture room(session);
    bool ok = room.openSoloRoom(state == QLatin1String("countdown") ? 1800 : 3600);
    if (state == QLatin1String("countdown")) {
        // The server 12 s behind: its start lies 12 s ahead.
        ok = ok && session.setServerClock(Clock::now().addSecs(-12).toString(Qt::ISODateWithMs));
    }
    if (state == QLatin1String("live")) {
        // The room was opened as a solo one; these facts present it as a room of four with shared
        // progress. They are cached under the room's id before the screen opens.
        SimulationQuestionCache::Facts facts;
        facts.durationSeconds = 3600;
        facts.maxMembers = 4;
        facts.showProgress = true;
        facts.title = QStringLiteral("Sala do 3º B");
        facts.startedAt = room.exam.startedAt;
        SimulationQuestionCache::instance().set(room.roomId, room.exam.questions, facts);
        const Json members = Json::array({Json{{"user_id", "u1"}, {"name", "Ana Clara"}, {"answered", 4}, {"is_me", false}},
                                          Json{{"user_id", "me"}, {"name", "Render"}, {"answered", 2}, {"is_me", true}},
                                          Json{{"user_id", "u2"}, {"name", "Caio Lima"}, {"answered", 10}, {"finished", true}},
                                          Json{{"user_id", "u3"}, {"name", "Duda"}, {"answered", 7}, {"is_me", false}}});
        // The control that makes calls fail also takes a status of 200 with a body, which here
        // puts the made-up member list in place of the real reply for five calls.
        control(session, "failures", Json{{"path", rpc("get_room_live_progress")}, {"count", 5}, {"status", 200},
                                          {"body", Json{{"success", true}, {"members", members}}}});
    }
    // This and the controls below are set before the screen opens, so they are in place when it
    // makes its calls.
    if (state == QLatin1String("error"))
        control(session, "failures", Json{{"path", rpc("get_room_questions")}, {"count", 1}, {"status", 503}});
    // The reply is held for 3 s, well past the 300 ms waited before the picture, so the submitting
    // overlay is still up when it is taken.
    if (state == QLatin1String("submitting"))
        control(session, "latency", Json{{"path", rpc("finish_simulation")}, {"ms", 3000}});
    // The hand-in succeeds but the room is still "started", as when other members haven't
    // finished, which leads to the waiting view instead of the results.
    if (state == QLatin1String("waiting"))
        control(session, "failures", Json{{"path", rpc("finish_simulation")}, {"count", 1}, {"status", 200},
                                          {"body", Json{{"success", true}, {"room_status", "started"}}}});
    test::ExamScreenFixture fixture(room, false);
    SimulationExamScreen *screen = fixture.open(size);
    // Taken right after opening, without waiting for the questions as the other states do.
    if (state == QLatin1String("loading"))
        return ok && shot(screen, state, size);
    ok = ok && fixture.loaded();
    if (!ok || !screen)
        return false;
    // The controller may be null, so the answers are given only where there is one: B chosen and D
    // crossed out in question 1, A chosen in question 2.
    if (SimulationExamController *c = screen->controller()) {
        c->tapAlternative(room.questionId(1), room.alternative(1, u'B'));
        c->toggleEliminated(room.questionId(1), room.alternative(1, u'D'));
        c->tapAlternative(room.questionId(2), room.alternative(2, u'A'));
        // The timers are manual but the backend's replies take real time. Waiting for the flush to
        // end after each timer call keeps the moved time from running ahead of the saving it has
        // started.
        room.timers.afterEachCall = [c] { (void)test::waitUntil([c] { return !c->isFlushing(); }); };
        room.timers.advance(100);
    }
    if (state == QLatin1String("live"))
        (void)test::waitUntil([screen] { return !screen->liveProgress()->members().isEmpty(); });
    // These four states follow one path and leave it at different points: the hand-in request, its
    // dialog, the confirmed hand-in with its overlay, and the submitted overlay. Each stage is
    // waited for before the next action.
    if (state == QLatin1String("dialog") || state == QLatin1String("submitting") || state == QLatin1String("waiting")
        || state == QLatin1String("results")) {
        screen->handleSubmitRequest();
        (void)test::waitUntil([screen] { return screen->window()->findChild<CustomDialog *>() != nullptr; });
        auto *dialog = screen->window()->findChild<CustomDialog *>();
        QTest::qWait(400); // the dialog's entrance, for the picture only
        if (state == QLatin1String("dialog"))
            return shot(screen, state, size);
        // Confirms through the dialog's own button, so the hand-in runs as it would for a user.
        dialog->primaryButton()->onPressed();
        (void)test::waitUntil([screen] { return screen->submittingOverlay() != nullptr; });
        if (state == QLatin1String("submitting")) {
            QTest::qWait(300);
            return shot(screen, state, size);
        }
        (void)test::waitUntil([screen] { return screen->submittedOverlay() != nullptr; }, 10000);
        // Together 3,100 ms of manual time, which passes without any real waiting; the entrance
        // further down runs on real time and so needs a real wait.
        room.timers.advance(1400);
        room.timers.advance(1700); // slow: the buttons show
        QTest::qWait(700);        // the entrance, for the picture only
    }
    return shot(screen, state, size);
}

// One layout of a running exam, some questions answered, one flagged.
bool renderLayout(const QString &layout, bool dark, QSize size)
{
    test::LocalSession session;
    if (!session.start() || session.signUp(test::LocalSession::email("render")).isEmpty())
        return false;
    ScopedFixedClock clock(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC));
    SimulationClock::reset();
    SimulationAnswerQueue::instance().clearMemory();
    SimulationQuestionCache::instance().clearMemory();
    test::ExamRoomFixture room(session);
    if (!room.openSoloRoom(3600))
        return false;
    test::ExamScreenFixture fixture(room, false);
    SimulationExamScreen *screen = fixture.open(size);
    if (!fixture.loaded() || !screen || !screen->controller())
        return false;
    // The display settings are set explicitly for each picture, so the layout doesn't depend on an
    // earlier choice. "fade" is a page layout caught between two questions, hence it shares the
    // settings of "page". The single column is on for list, page, fade and sheet, and off for
    // grid, collapsed, notice and focus.
    QuestionsDisplayNotifier *display = screen->display();
    display->setThemeMode(dark ? QuestionsThemeMode::dark : QuestionsThemeMode::light);
    const bool page = layout == QLatin1String("page") || layout == QLatin1String("fade");
    display->setMobileViewMode(page ? QuestionsViewMode::page : QuestionsViewMode::list);
    display->setExamSingleColumn(layout == QLatin1String("list") || page || layout == QLatin1String("sheet"));
    // Gives the question markers a mix to show: 1, 2 and 4 answered, 3 left blank and 2 flagged as
    // well.
    SimulationExamController *c = screen->controller();
    c->tapAlternative(room.questionId(1), room.alternative(1, u'B'));
    c->toggleEliminated(room.questionId(1), room.alternative(1, u'D'));
    c->tapAlternative(room.questionId(2), room.alternative(2, u'A'));
    c->toggleFlag(room.questionId(2));
    c->tapAlternative(room.questionId(4), room.alternative(4, u'C'));
    room.timers.afterEachCall = [c] { (void)test::waitUntil([c] { return !c->isFlushing(); }); };
    room.timers.advance(100);
    if (layout == QLatin1String("collapsed"))
        screen->togglePanel();
    // Below the wide layout's width the hand-in button is reached through the info sheet, so
    // "focus" has to open the sheet there before it can look for the button.
    if (layout == QLatin1String("sheet") || (layout == QLatin1String("focus") && size.width() < SimulationExamScreen::kWideLayout))
        screen->showInfoSheet();
    QTest::qWait(600); // entrances and the card layout, for the picture only
    // Ends whatever animation is still running, so the picture shows final positions and not a
    // moment that depends on the machine's speed.
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
    if (layout == QLatin1String("focus")) {
        // A widget gets keyboard focus only in an active window, so the window is activated first.
        // Both buttons are looked up by name and only a visible one takes the focus. The Tab
        // reason matters, as widgets can draw focus from the keyboard differently from focus by
        // mouse.
        screen->window()->activateWindow();
        for (const char *name : {"examSideSubmit", "examInfoSubmit"})
            if (auto *submit = screen->window()->findChild<QWidget *>(QLatin1String(name)); submit && submit->isVisible())
                submit->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }
    // Filled only for "fade", and only after the entrances have ended on the normal clock. It is
    // declared outside the block so that it still exists when the picture is taken.
    std::optional<test::ManualAnimationClock> fadeClock;
    if (layout == QLatin1String("fade")) {
        // The manual clock has to be in place before the move to the next question, so that the
        // fade starts on it. Advancing by half of kPageFade then stops at the same midpoint in
        // every run.
        fadeClock.emplace();
        screen->navigateNext();
        QCoreApplication::processEvents();
        fadeClock->advance(ExamQuestionList::kPageFade.count() / 2);
        QCoreApplication::processEvents();
    }
    const QString path = QStringLiteral("%1/exam-%2-%3-%4x%5.png").arg(g_out, layout, dark ? "dark" : "light").arg(size.width()).arg(size.height());
    const bool ok = screen->window()->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    // What still moves ends on the clock it started on, before that clock goes.
    ui::AnimationDriver::instance().finishAll();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when the application object is built, so the default has to be set
    // before it; a value given by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    // Creates the folder if needed, since saving a picture doesn't create missing folders.
    QDir().mkpath(g_out);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    AppPaths::setDataFolder(test::buildDataPath());
    bool ok = true;
    // The layouts run makes 3 sizes × 8 layouts × 2 themes = 48 pictures. An optional third
    // argument names a single layout, which leaves 6; a name that matches none renders nothing and
    // still exits with 0.
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("layouts")) {
        const QString only = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
        for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
            for (const char *layout : {"list", "page", "grid", "collapsed", "notice", "sheet", "fade", "focus"})
                for (const bool dark : {true, false})
                    if (only.isEmpty() || only == QLatin1String(layout))
                        ok &= renderLayout(QString::fromLatin1(layout), dark, size);
        return ok ? 0 : 1;
    }
    // Two sizes of eight states, 16 pictures. The &= keeps going after a failure, so one bad state
    // doesn't hold back the others, yet the exit code is still 1.
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)})
        for (const char *state : {"loading", "error", "countdown", "live", "dialog", "submitting", "waiting", "results"})
            ok &= render(QString::fromLatin1(state), size);
    return ok ? 0 : 1;
}
