// The exam screen over the real controller and the local backend, on manual timers: the
// load as a table of stored copy and server reply, the countdown before the start, the
// live poll, the hand-in by hand and at the end of the time through the overlays, the
// way on after it (also with a router that does not go; again from the info sheet after a
// failed hand-in), the first-time hand-in tour,
// and the screen closed while it waits. Then the sync indicator and the bottom bar on a
// running exam.

#include "core/services/app_tour_service.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/fullscreen_countdown_overlay.h"
#include "features/screens/simulations/controllers/exam_live_progress_feed.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/models/simulation_error_message.h"
#include "features/screens/simulations/screens/exam_screen_rules.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/widgets/exam/exam_bottom_bar.h"
#include "features/screens/simulations/widgets/exam/exam_error_view.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress.h"
#include "features/screens/simulations/widgets/exam/exam_live_progress_strip.h"
#include "features/screens/simulations/widgets/exam/exam_action_button.h"
#include "features/screens/simulations/widgets/exam/exam_info_sheet.h"
#include "features/screens/simulations/widgets/exam/exam_question_list.h"
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"
#include "features/screens/simulations/widgets/exam/exam_submitting_overlay.h"
#include "features/screens/simulations/widgets/exam/exam_sync_indicator.h"
#include "exam_screen_fixture.h"
#include "platform/ui/guided_tour.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "support/request_log.h"
#include "support/multi_test.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace kelvra;

namespace {

// Toasts shown on the window, as "title|message".
struct ToastRecord {
    // The presenter is the connection's context object, so the connection ends with the window's
    // presenter. The card is looked up by id at the moment of the signal, and a card that is
    // already gone adds no line.
    explicit ToastRecord(QWidget *window) : presenter(ui::ToastPresenter::of(window))
    {
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id))
                lines << card->toast().title + u'|' + card->toast().message;
            // Off at once, so that the next one shows without its wait.
            QTimer::singleShot(0, presenter, [p = presenter, id] {
                // The dismissal runs in a later turn of the event loop, so the toast is not taken
                // away inside its own shown signal. Turning the animation off lets the next toast
                // in the queue follow directly, which keeps the waits on the line count short.
                if (p)
                    p->dismiss(id, ui::Animated::No);
            });
        });
    }
    // Turns null by itself when the presenter is destroyed with its window.
    QPointer<ui::ToastPresenter> presenter;
    // One entry per toast in the order shown. A toast without a title gives a line that starts
    // with the bar, as in "|Tempo esgotado! Enviando suas respostas...".
    QStringList lines;
};

// Builds the JSON posted to /__test/failures: the RPC's path, how many replies it is for, the HTTP
// status and, if given, the reply body. A refusal by the server's rules is written as status 200
// with "success" false in the body; a broken server is a bare 503, where the "body" key is left
// out altogether.
Json failure(const char *procedure, int count, int status, std::optional<Json> body = std::nullopt)
{
    Json f{{"path", QString(QStringLiteral("/rest/v1/rpc/") + QLatin1String(procedure))}, {"count", count}, {"status", status}};
    if (body)
        f["body"] = *body;
    return f;
}

// Answers the hand-in dialog with the button of that label; the stat rows' texts.
QStringList answerDialog(QWidget *window, const QString &button)
{
    // The dialog's content is collected before a button is pressed, since the dialog is gone when
    // the function returns. If no dialog comes up, the single row "no dialog" is returned, so a
    // comparison in the caller fails with a readable value and no null pointer is followed.
    QStringList rows;
    if (!test::waitUntil([window] { return window->findChild<CustomDialog *>() != nullptr; }))
        return {QStringLiteral("no dialog")};
    auto *dialog = window->findChild<CustomDialog *>();
    // The accessible name holds label and value in one text, such as "Respondidas: 3 de 10", so
    // one string per row is enough for the comparison.
    for (QWidget *row : dialog->findChildren<QWidget *>(QStringLiteral("examDialogStat")))
        rows << row->accessibleName();
    if (dialog->findChild<QLabel *>(QStringLiteral("examDialogWarning")))
        rows << QStringLiteral("aviso");
    (void)test::waitUntil([dialog] { return dialog->primaryButton()->isVisible(); });
    // Only the primary button's label is compared; any other label means the secondary button.
    // "Voltar" gets there that way, and so would a misspelt label, so callers have to pass the
    // primary's text exactly.
    CustomDialogButton *target = dialog->primaryButton()->accessibleName() == button ? dialog->primaryButton() : dialog->secondaryButton();
    // The handler is called directly, so neither the button's position nor anything lying over it
    // plays a part here.
    target->onPressed();
    (void)test::waitUntil([window] { return window->findChild<CustomDialog *>() == nullptr; });
    return rows;
}

} // namespace

// Two kinds of time run through these tests. The exam's own timers are manual and move only with
// timers.advance(), so a deadline can be hit to the millisecond; replies of the local backend and
// the realtime channel take real time and are awaited with waitUntil. A test that advances while a
// request is under way must first let the reply in, or manual time runs ahead of the network.
class TestSimulationExamScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The order matters: the account can only be made on a running backend, and the room
        // fixture further down is built on the signed-in session.
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QVERIFY(!m_session.signUp(test::LocalSession::email("bia")).isEmpty());
        // Going through whole seconds drops the milliseconds, so that times worked out from the
        // fixed clock carry no random fraction of a second.
        m_clock = std::make_unique<ScopedFixedClock>(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC));
        // The clock, the answer queue and the question cache outlive a single test. Without these
        // resets a skew or an answer left by one data row would show up in the next one's figures.
        SimulationClock::reset();
        SimulationAnswerQueue::instance().clearMemory();
        SimulationQuestionCache::instance().clearMemory();
        m_room = std::make_unique<test::ExamRoomFixture>(m_session);
    }
    void cleanup()
    {
        AppMessage::dismissAll();
        // The screen fixture is built on the room and uses its timers, so it has to go first. The
        // server clock is set back after that, while the backend still runs, and the session stops
        // last.
        m_screen.reset();
        m_room.reset();
        (void)m_session.setServerClock(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
        m_clock.reset();
        SimulationClock::reset();
        m_session.stop();
    }

    // cache: "none", "whole", "no limit", "no start", "damaged", "bare" (a question
    // without alternatives); server: "ok", "down" (503), "closed", "empty", "handed in".
    void load_data()
    {
        // The cache and server columns are words that load() turns into a stored copy and a
        // prepared reply. The expected column is one line for the three ways a load can end: "exam
        // ..." with a controller, "error ..." with the message shown, or "at ..." with the route
        // asked for.
        QTest::addColumn<QString>("cache");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("expected");
        // The two answers come from two places: question 1 from the server and question 2 from the
        // device, so answered=2 proves that both were merged. The rows that open the stored copy
        // with the server down reach only answered=1, the device's own.
        QTest::newRow("nothing stored: the server's exam, with its answer and the device's") << "none" << "ok" << "exam ENEM · 10 questões · 10min solo=1 answered=2 skew=0";
        // solo=0 and skew=7000 can only come from the stored facts, which say three members and
        // 7000 ms, while the real room is solo and its load gives skew 0. The figures therefore
        // tell which source was used.
        QTest::newRow("a whole copy opens without the server") << "whole" << "down" << "exam Cópia solo=0 answered=1 skew=7000";
        QTest::newRow("a copy without member limit is not used") << "no limit" << "down"
                                                                << "error Sem conexão. Confere sua internet e tenta de novo.";
        QTest::newRow("a copy without start is loaded again") << "no start" << "ok" << "exam ENEM · 10 questões · 10min solo=1 answered=2 skew=0";
        QTest::newRow("a damaged copy is evicted and loaded again") << "damaged" << "ok" << "exam ENEM · 10 questões · 10min solo=1 answered=2 skew=0";
        QTest::newRow("a question without alternatives is no damage") << "bare" << "down" << "exam Cópia solo=0 answered=1 skew=7000";
        // The room id differs from run to run, so the test replaces it with ROOM before comparing.
        QTest::newRow("a closed room goes to its results") << "none" << "closed" << "at /simulations/results/ROOM";
        QTest::newRow("no questions and no error") << "none" << "empty"
                                                   << "error Não achamos questões com esses filtros. Muda a configuração da sala.";
        QTest::newRow("handed in already: the waiting room, no controller") << "none" << "handed in" << "at /simulations/waiting-results/ROOM";
    }
    void load()
    {
        QFETCH(QString, cache);
        QFETCH(QString, server);
        QFETCH(QString, expected);
        QVERIFY(m_room->openSoloRoom(600));
        const QString room = m_room->roomId;
        auto &s = SimulationService::instance();
        // The server holds an answer to question 1; the device a newer one to question 2.
        ExamAnswerChange saved{.order = 1, .choice = m_room->alternative(1, u'A'), .elim = {}, .flag = false, .seq = 1, .secs = 3};
        KELVRA_AWAIT(save, s.saveSimulationAnswers({saved}, room));
        QVERIFY(save.value().isSuccess());
        // Confirmed already, so that nothing is sent while the load is read.
        const ExamAnswerState device{.choice = m_room->alternative(2, u'B'), .eliminated = {}, .flagged = false, .seq = 1, .seconds = 0};
        // The second map says that sequence number 1 of question 2 is confirmed. It equals the
        // answer's own seq of 1, so nothing is pending; a lower number there would leave the
        // answer waiting to be sent.
        auto book = std::make_shared<ExamAnswerBook>(QList<ExamAnswerBook::Entry>{{2, device}}, QHash<qint64, qint64>{{2, 1}});
        // Saving and then clearing the memory leaves only what was written to storage, so the
        // screen has to read the answers back as it would after a restart. The question cache is
        // treated the same way below.
        SimulationAnswerQueue::instance().save(room, book, std::chrono::minutes(20));
        SimulationAnswerQueue::instance().clearMemory();

        if (cache != QLatin1String("none")) {
            QList<SimulationQuestion> questions = m_room->exam.questions;
            if (cache == QLatin1String("damaged")) {
                // An alternative with neither text nor image is what counts as damage. One
                // question of the ten, the fourth, is enough to make the whole copy unusable.
                for (SimulationAlternative &a : questions[3].alternatives)
                    a.text.reset(), a.imageUrl.reset();
            } else if (cache == QLatin1String("bare")) {
                questions[3].alternatives.clear();
            }
            // Title, member limit and skew deliberately differ from what the server says about
            // this room. With equal values the test could not tell a load from the copy from a
            // load from the server.
            SimulationQuestionCache::Facts facts;
            facts.clockSkew = std::chrono::milliseconds(7000);
            facts.durationSeconds = 600;
            facts.title = QStringLiteral("Cópia");
            // An absent limit is not the same as a limit of one: without it the copy cannot say
            // whether the room is solo, and the row expects the copy to be passed over.
            facts.maxMembers = cache == QLatin1String("no limit") ? std::nullopt : std::optional<qint64>(3);
            facts.showProgress = false;
            facts.startedAt = cache == QLatin1String("no start") ? std::nullopt : m_room->exam.startedAt;
            SimulationQuestionCache::instance().set(room, questions, facts);
            SimulationQuestionCache::instance().clearMemory();
        }
        const QString questionsPath = QStringLiteral("/rest/v1/rpc/get_room_questions");
        const auto control = [&](const Json &f) {
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), f).status, 204);
        };
        // The failure is registered only now, after the room was opened and the answer saved, so
        // that it meets the screen's load and not the preparation.
        if (server == QLatin1String("down"))
            control(failure("get_room_questions", 2, 503));
        else if (server == QLatin1String("closed"))
            control(failure("get_room_questions", 1, 200, Json{{"success", false}, {"error", "room_closed"}}));
        else if (server == QLatin1String("empty"))
            control(failure("get_room_questions", 1, 200, Json{{"success", true}, {"questions", Json::array()}}));
        else if (server == QLatin1String("handed in"))
            control(failure("get_room_questions", 1, 200,
                            Json{{"success", true},
                                 {"my_status", "submitted"},
                                 {"questions", Json::array({Json{{"id", "q1"}, {"order", 1}, {"statement", "Quanto é 1+1?"},
                                                                 {"alternatives", Json::array({Json{{"id", "a"}, {"text", "2"}}})}}})}}));
        // Opening the room and saving may already have set a skew. The reset makes the value read
        // at the end the work of this load alone, either 0 from the server or 7000 from the copy.
        SimulationClock::reset();
        test::RequestLog requests(m_session.backend());
        m_screen = std::make_unique<test::ExamScreenFixture>(*m_room);
        m_screen->open();
        QVERIFY(m_screen->loaded());
        QString got;
        SimulationExamScreen *screen = m_screen->screen();
        // The route is looked at first because after a redirect the screen may already be gone. If
        // it still exists it must not have made a controller, since that would start an exam that
        // is over.
        if (!m_screen->asked.isEmpty()) {
            got = QStringLiteral("at ") + m_screen->asked.last().replace(room, QStringLiteral("ROOM"));
            QVERIFY(!screen || !screen->controller());
        } else if (screen && screen->errorView()) {
            got = QStringLiteral("error ") + screen->errorView()->message();
        } else if (screen && screen->controller()) {
            const SimulationExamController *c = screen->controller();
            got = QStringLiteral("exam %1 solo=%2 answered=%3 skew=%4")
                      .arg(c->title())
                      .arg(c->isSolo() ? 1 : 0)
                      .arg(c->answered())
                      .arg(qint64(std::chrono::duration_cast<std::chrono::milliseconds>(SimulationClock::skew()).count()));
        }
        QCOMPARE(got, expected);
        // One request each way: the load, or the look at the server after a stored copy.
        QVERIFY(test::waitUntil([&] { return requests.to(QStringLiteral("rpc/get_room_questions")).size() >= 1; }));
        // The wait above passes at one request or more, and this line then demands exactly one.
        // The wait is needed because a stored copy opens the exam before the server has been
        // asked.
        QCOMPARE(requests.to(QStringLiteral("rpc/get_room_questions")).size(), size_t(1));
        // Eviction alone would leave nothing stored. The check asks for a copy that is present and
        // sound, so the fresh load must have been written back.
        if (cache == QLatin1String("damaged")) {
            const auto stored = SimulationQuestionCache::instance().get(room);
            QVERIFY(stored && !ExamScreenRules::isDamagedCache(*stored));
        }
        // The figures are compared as one list in question order, so a missing, doubled or
        // reordered prefetch fails too. For an exam without images both lists are empty.
        if (expected.startsWith(QLatin1String("exam"))) {
            QStringList figures;
            for (const SimulationQuestion &q : screen->controller()->questions())
                figures << q.imageUrls();
            QCOMPARE(m_screen->prefetched, figures);
        }
        Q_UNUSED(questionsPath)
    }

    void errorViewRetriesTheLoad()
    {
        // Nothing is stored for this room, so the one 503 is enough to reach the error view. It is
        // used up by the first load, and the retry gets the real reply.
        QVERIFY(m_room->openSoloRoom(600));
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   failure("get_room_questions", 1, 503)).status, 204);
        m_screen = std::make_unique<test::ExamScreenFixture>(*m_room);
        SimulationExamScreen *screen = m_screen->open();
        QVERIFY(m_screen->loaded());
        QVERIFY(screen->errorView());
        screen->errorView()->retryButton()->onPressed();
        QVERIFY(test::waitUntil([screen] { return screen->controller() != nullptr; }, 10000));
        // The view may be either deleted or merely hidden after the retry; both count as gone.
        QVERIFY(!screen->errorView() || !screen->errorView()->isVisible());
    }

    // The countdown shows the ceiling of the seconds left and goes at 0, when the clock
    // is synchronised once.
    void countdownBeforeTheStart()
    {
        // The server's clock is lined up before the room is created and once more after the manual
        // time has moved. Otherwise the load would bring a skew that shifts the start, and the
        // countdown figures below would no longer hold.
        QVERIFY(m_room->syncServerClock());
        auto &s = SimulationService::instance();
        const auto config = SimulationRoomConfig(SimulationType::enem, true).copyWith({.questionCount = 10, .durationSeconds = 600});
        KELVRA_AWAIT(created, s.createRoom(config));
        QVERIFY(created.value().isSuccess());
        m_room->roomId = created.value().data->roomId;
        KELVRA_AWAIT(started, s.startRoom(m_room->roomId));
        QVERIFY(started.value().isSuccess());
        const QDateTime start = *started.value().data;
        // The exam opens 1.2 s before its start.
        const qint64 lead = SimulationClock::now().msecsTo(start) - 1200;
        // Manual time is only moved forward here, so a start less than 1.2 s away has to stop the
        // test at this point.
        QVERIFY(lead >= 0);
        m_room->timers.advance(lead);
        QVERIFY(m_room->syncServerClock());
        m_screen = std::make_unique<test::ExamScreenFixture>(*m_room);
        SimulationExamScreen *screen = m_screen->open();
        QVERIFY(m_screen->loaded());
        QVERIFY(screen->controller());
        QVERIFY(screen->countdown());
        // 1200 ms to go are rounded up to 2. After 250 ms there are 950 left, shown as 1, and
        // after another 750 there are 200 left, still 1; rounding down would already show 0 there.
        QCOMPARE(screen->countdown()->seconds(), 2);
        // The exam's own time stays at the full 600 s as long as the countdown runs.
        QCOMPARE(screen->controller()->remaining(), 600);
        m_room->timers.advance(250);
        QCOMPARE(screen->countdown()->seconds(), 1);
        m_room->timers.advance(750);
        QCOMPARE(screen->countdown()->seconds(), 1); // 200 ms to go
        m_room->timers.advance(250);
        // 200 ms less 250 is 50 ms past the start: the overlay is gone, and the seconds until the
        // start read 0.
        QVERIFY(!screen->countdown());
        QCOMPARE(screen->secondsUntilStart(), 0);
        m_room->timers.advance(2000);
        QCOMPARE(screen->controller()->remaining(), 599);
    }

    // A room of three: the live progress read when the exam opens and when the room's
    // channel joins, and no read while the channel is up; once it drops, a read every 20 s
    // stands in; a hidden or failed read keeps the last list; the strip shows only the
    // others.
    void liveProgressFollowsTheChannel()
    {
        QVERIFY(m_room->openSoloRoom(600));
        // The room on the server is solo. The stored copy with three members and progress switched
        // on is what makes the screen treat it as a shared room and set up the live feed.
        SimulationQuestionCache::Facts facts;
        facts.durationSeconds = 600;
        facts.maxMembers = 3;
        facts.showProgress = true;
        facts.startedAt = m_room->exam.startedAt;
        SimulationQuestionCache::instance().set(m_room->roomId, m_room->exam.questions, facts);
        // The entries are uneven on purpose. The first name has surplus spaces and a surname, and
        // must come out as "Ana"; Bia has no "finished" and Caio no "is_me", so a missing flag
        // must read as false. Three members less the one marked as me give the two chips checked
        // below.
        const Json members = Json::array({Json{{"user_id", "u1"}, {"name", "  Ana   Clara "}, {"answered", 3}, {"finished", false}, {"is_me", false}},
                                          Json{{"user_id", "me"}, {"name", "Bia"}, {"answered", 1}, {"is_me", true}},
                                          Json{{"user_id", "u2"}, {"name", "Caio"}, {"answered", 10}, {"finished", true}}});
        const auto base = m_session.backend().baseUrl();
        // The count of 2 covers the read at opening and the one at the channel's join, so both
        // return the same list.
        QCOMPARE(test::callControl(base, "POST", QStringLiteral("/__test/failures"),
                                   failure("get_room_live_progress", 2, 200, Json{{"success", true}, {"members", members}})).status, 204);
        test::RequestLog requests(m_session.backend());
        m_screen = std::make_unique<test::ExamScreenFixture>(*m_room);
        SimulationExamScreen *screen = m_screen->open();
        QVERIFY(m_screen->loaded());
        const auto reads = [&] { return requests.to(QStringLiteral("rpc/get_room_live_progress")).size(); };
        // The open's read and the join's catch-up.
        QVERIFY(test::waitUntil([&] { return screen->liveFeed() && screen->liveFeed()->isLive() && reads() == 2; }));
        QVERIFY(test::waitUntil([screen] { return screen->liveProgress()->members().size() == 3; }));
        auto *strip = screen->findChild<ExamLiveProgressStrip *>();
        QCOMPARE(strip->chips().size(), 2);
        QCOMPARE(strip->chips().at(0).accessibleName, u"Ana marcou 3 de 10");
        QCOMPARE(strip->chips().at(1).accessibleName, u"Caio entregou a prova");
        // 60 s are three polling periods of 20 s. A poll still running beside the live channel
        // would raise the count from 2 to 5.
        m_room->timers.advance(60000);
        QCoreApplication::processEvents();
        QCOMPARE(reads(), size_t(2));

        // The channel drops: hidden, then failing reads every 20 s; the list stays.
        QCOMPARE(test::callControl(base, "POST", QStringLiteral("/__test/failures"),
                                   failure("get_room_live_progress", 1, 200, Json{{"success", true}, {"hidden", true}})).status, 204);
        QCOMPARE(test::callControl(base, "POST", QStringLiteral("/__test/failures"), failure("get_room_live_progress", 20, 503)).status, 204);
        QCOMPARE(test::callControl(base, "POST", QStringLiteral("/__test/realtime/drop")).status, 200);
        QVERIFY(test::waitUntil([screen] { return !screen->liveFeed()->isLive(); }));
        // The client rejoins on its own after a second: each 20 s while it is down, a read.
        size_t expected = reads();
        // Rejoining happens in real time while the polls follow manual time, so nobody can say how
        // many 20 s steps fit in between. The loop takes two at most, stops early if the channel
        // is back, and counts the expected reads along with its steps.
        for (int i = 0; i < 2 && !screen->liveFeed()->isLive(); ++i) {
            m_room->timers.advance(20000);
            ++expected;
            // Each poll must have reached the server before time moves on, or two steps could fall
            // into a single read.
            QVERIFY(test::waitUntil([&] { return reads() >= expected; }));
        }
        // Back: one read more, and no poll.
        QTRY_VERIFY_WITH_TIMEOUT(screen->liveFeed()->isLive(), 15000);
        ++expected;
        QVERIFY(test::waitUntil([&] { return reads() >= expected; }));
        QCoreApplication::processEvents();
        QCOMPARE(screen->liveProgress()->members().size(), 3);
        // The count is taken afresh after the rejoin, and 40 s, two polling periods, must not
        // change it.
        const size_t back = reads();
        m_room->timers.advance(40000);
        QCoreApplication::processEvents();
        QCOMPARE(reads(), back);
    }

    // dialog: the button pressed ("Voltar" or "Enviar respostas"); answered: questions
    // answered first; fail: the hand-in's failure ("" none, "503", or a code).
    void handIn_data()
    {
        // The rows column is what the dialog must list. With three of ten answered that is
        // "Respondidas: 3 de 10", "Em branco: 7" and "aviso" for the warning; with all ten the
        // last two are absent.
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("fail");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("expected");
        // The ready flag is read as soon as the overlay stands, the route only 1.5 s later. The
        // two are separate facts, as the room_closed row shows, which has ready=0 and still goes
        // to the results.
        QTest::newRow("all answered: one row, handed in, results after 1.5 s")
            << 10 << "Enviar respostas" << "" << QStringList{"Respondidas: 10 de 10"}
            << "submitted ready=1 toasts=[] at /simulations/results/ROOM";
        QTest::newRow("three of ten: the blank row and the warning; Voltar keeps the exam")
            << 3 << "Voltar" << "" << QStringList{"Respondidas: 3 de 10", "Em branco: 7", "aviso"} << "exam inProgress toasts=[]";
        QTest::newRow("a refusal: the mapped message, and the exam back in phase error")
            << 3 << "Enviar respostas" << "mode_invalid" << QStringList{"Respondidas: 3 de 10", "Em branco: 7", "aviso"}
            << "exam error toasts=[Falha ao enviar|O Relâmpago vai de 5 a 10 questões, em 10 ou 15 minutos.]";
        QTest::newRow("closed by the server while handing in: counts as handed in")
            << 10 << "Enviar respostas" << "room_closed" << QStringList{"Respondidas: 10 de 10"}
            << "submitted ready=0 toasts=[Prova entregue|A prova foi encerrada. Valem as respostas que já estavam salvas.] at /simulations/results/ROOM";
    }
    void handIn()
    {
        QFETCH(int, answered);
        QFETCH(QString, dialog);
        QFETCH(QString, fail);
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        // Four of the checks depend on a free screen: with all ten questions answered the
        // first-time tour would otherwise open over the exam.
        AppTourService::markFeatureTourSeen(QString::fromLatin1(AppTourService::kSimSubmit));
        SimulationExamScreen *screen = openExam(600, true);
        QVERIFY(screen);
        SimulationExamController *c = screen->controller();
        // Questions are counted from 1 here, as in the fixture's questionId() and alternative(),
        // while the controller's goTo() counts from 0.
        for (int i = 1; i <= answered; ++i)
            c->tapAlternative(m_room->questionId(i), m_room->alternative(i, u'C'));
        // The record needs the window, so it comes after the screen is open, and it must be in
        // place before the hand-in to catch the first toast.
        ToastRecord toasts(screen->window());
        if (!fail.isEmpty()) {
            const Json f = fail == QLatin1String("503") ? failure("finish_simulation", 1, 503)
                                                        : failure("finish_simulation", 1, 200, Json{{"success", false}, {"error", fail}});
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), f).status, 204);
        }
        screen->handleSubmitRequest();
        QCOMPARE(answerDialog(screen->window(), dialog), rows);
        // The hand-in may not have begun when the dialog closes. Waiting only for the end of
        // "submitting" would then pass at once while the phase is still inProgress, so the test
        // first waits for that phase to be left; with "Voltar" it never is.
        if (dialog != QLatin1String("Voltar"))
            QVERIFY(test::waitUntil([c] { return c->phase() != SimulationExamPhase::inProgress; }, 10000));
        QVERIFY(test::waitUntil([c] { return c->phase() != SimulationExamPhase::submitting; }, 10000));
        QString got;
        const auto toastText = [&] {
            QCoreApplication::processEvents();
            return QStringLiteral("toasts=[%1]").arg(toasts.lines.join(u','));
        };
        if (screen->submittedOverlay()) {
            // The overlay takes the place of the exam: the bar and the body behind it are hidden,
            // so they can no longer be used.
            QVERIFY(!screen->appBar()->isVisible() && !screen->body()->isVisible());
            got = QStringLiteral("submitted ready=%1 ").arg(screen->submittedOverlay()->resultsReady() ? 1 : 0);
            (void)test::waitUntil([&] { return !toasts.lines.isEmpty() || fail.isEmpty(); });
            got += toastText();
            // One millisecond short of the 1.5 s nothing may have been asked; the next millisecond
            // makes it due. Together the two steps fix the delay exactly.
            m_room->timers.advance(1499);
            QVERIFY(m_screen->asked.isEmpty());
            m_room->timers.advance(1);
            got += QStringLiteral(" at ") + m_screen->asked.value(0).replace(m_room->roomId, QStringLiteral("ROOM"));
        } else {
            // After a refusal or "Voltar" the exam must be usable again, which means no overlay
            // left over and both the bar and the body back in view.
            QVERIFY(!screen->submittingOverlay());
            QVERIFY(screen->appBar()->isVisible() && screen->body()->isVisible());
            (void)test::waitUntil([&] { return !toasts.lines.isEmpty() || fail.isEmpty(); });
            got = QStringLiteral("exam %1 ").arg(c->phase() == SimulationExamPhase::error ? "error" : "inProgress") + toastText();
        }
        QCOMPARE(got, expected);
    }

    // The time runs out: one toast and one hand-in, also when the end falls during a
    // pause; a failed automatic hand-in tells the student, who hands in again by hand.
    void timeUpHandsInOnce_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("failFirst");
        QTest::newRow("running") << false << false;
        QTest::newRow("ending during a pause") << true << false;
        QTest::newRow("the automatic hand-in fails, then by hand") << false << true;
    }
    void timeUpHandsInOnce()
    {
        QFETCH(bool, paused);
        QFETCH(bool, failFirst);
        AppTourService::markFeatureTourSeen(QString::fromLatin1(AppTourService::kSimSubmit));
        SimulationExamScreen *screen = openExam(600, true);
        QVERIFY(screen);
        SimulationExamController *c = screen->controller();
        c->tapAlternative(m_room->questionId(1), m_room->alternative(1, u'A'));
        ToastRecord toasts(screen->window());
        // A timer may start a save whose reply comes in real time. Waiting after each timer call
        // until the flush is done keeps the 600 s of manual time from racing past replies still on
        // their way.
        m_room->timers.afterEachCall = [c] { (void)test::waitUntil([c] { return !c->isFlushing(); }); };
        if (failFirst)
            QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                       failure("finish_simulation", 1, 200, Json{{"success", false}, {"error", "unknown"}})).status, 204);
        if (paused) {
            // 300 s pass, the app is paused, and 400 s more make 700, so the end at 600 s falls in
            // the middle of the pause. The hand-in must then come after resuming.
            m_room->timers.advance(300000);
            c->onAppPaused();
            m_room->timers.advance(400000);
            c->onAppResumed();
            c->resyncClock();
        } else {
            // One second beyond the 600 s, so that the last tick of the timer is included.
            m_room->timers.advance(601000);
        }
        QVERIFY(test::waitUntil([c] { return c->phase() != SimulationExamPhase::timeUp && c->phase() != SimulationExamPhase::submitting; }, 10000));
        QVERIFY(test::waitUntil([&] { return toasts.lines.size() >= (failFirst ? 2 : 1); }, 10000));
        QCOMPARE(toasts.lines.first(), u"|Tempo esgotado! Enviando suas respostas...");
        const auto finishes = [&] { return m_room->log.filter(QStringLiteral(" finish ")).size(); };
        QCOMPARE(finishes(), 1);
        // The fixture's log keeps whether a hand-in came from the clock; here it must be marked as
        // timed out.
        QVERIFY(m_room->log.filter(QStringLiteral(" finish ")).first().endsWith(QLatin1String("timedOut=1")));
        if (failFirst) {
            QCOMPARE(c->phase(), SimulationExamPhase::error);
            QCOMPARE(toasts.lines.at(1), u"Falha ao enviar|" + toSimulationErrorMessage(QStringLiteral("unknown")));
            // Handing in again from the exam: the info sheet keeps its hand-in in phase error.
            QWidget *info = screen->infoButton();
            // The click goes to the native window at the centre of the button, so Qt itself finds
            // the widget under the point. Anything still lying over the button after the failed
            // hand-in would take the click, and the sheet would not open.
            QTest::mouseClick(info->window()->windowHandle(), Qt::LeftButton, {}, info->mapTo(info->window(), info->rect().center()));
            ExamInfoSheet *sheet = nullptr;
            QVERIFY(test::waitUntil([&] {
                sheet = screen->window()->findChild<ExamInfoSheet *>();
                return sheet && sheet->isVisible();
            }));
            QVERIFY(sheet->submitButton());
            sheet->submitButton()->onPressed();
            (void)answerDialog(screen->window(), QStringLiteral("Enviar respostas"));
            // The first call was taken before its reply failed: the second gets its success,
            // and the room of one has finished with it.
            QVERIFY(test::waitUntil([c] { return c->phase() == SimulationExamPhase::completed; }, 10000));
            QVERIFY(!c->closedByServer());
            QVERIFY(screen->submittedOverlay());
            QCOMPARE(finishes(), 2);
        }
        // Another 10 s of manual time would bring out a timer that was left running and hands in
        // again or repeats the toast.
        m_room->timers.advance(10000);
        QCOMPARE(finishes(), failFirst ? 2 : 1);
        QCOMPARE(toasts.lines.filter(QStringLiteral("Tempo esgotado")).size(), 1);
    }

    // A save refused as the room closed: the overlay, one toast, the way on.
    void saveRefusedAsClosed()
    {
        SimulationExamScreen *screen = openExam(600, true);
        QVERIFY(screen);
        SimulationExamController *c = screen->controller();
        ToastRecord toasts(screen->window());
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   failure("save_simulation_answers", 2, 200, Json{{"success", false}, {"error", "deadline_passed"}})).status, 204);
        m_room->timers.afterEachCall = [c] { (void)test::waitUntil([c] { return !c->isFlushing(); }); };
        // The tap only marks the answer as changed; the save goes out within the 1.5 s that follow
        // and is answered with deadline_passed. The student has not handed in anything at this
        // point.
        c->tapAlternative(m_room->questionId(1), m_room->alternative(1, u'A'));
        m_room->timers.advance(1500);
        QCOMPARE(c->phase(), SimulationExamPhase::waitingRoom);
        QVERIFY(screen->submittedOverlay() && !screen->submittedOverlay()->resultsReady());
        QVERIFY(!screen->appBar()->isVisible());
        // A tap after the close must have no visible effect. Since the toasts are compared as a
        // whole list below, a second message would fail the test.
        c->tapAlternative(m_room->questionId(2), m_room->alternative(2, u'A'));
        QVERIFY(test::waitUntil([&] { return !toasts.lines.isEmpty(); }));
        QCoreApplication::processEvents();
        QCOMPARE(toasts.lines, QStringList{"Prova entregue|A prova foi encerrada. Valem as respostas que já estavam salvas."});
        m_room->timers.advance(1500);
        QCOMPARE(m_screen->asked.value(0), QStringLiteral("/simulations/waiting-results/") + m_room->roomId);
    }

    // With a router that never goes, the attempts fall at 1.5, 4, 8, 12, 16 and 20 s:
    // three to the waiting room, two to the hub, then home; the overlay turns slow at
    // 3 s and its continue action adds an attempt of its own.
    void navigationTimelineWhenTheRouterDoesNotGo()
    {
        // The second argument makes a router that records what it is asked but does not go there,
        // so the screen stays and has to try again.
        SimulationExamScreen *screen = openExam(600, false);
        QVERIFY(screen);
        SimulationExamController *c = screen->controller();
        // The reply accepts the hand-in but says the room is still "started", so the others are
        // not done and the way on leads to the waiting room, not to the results.
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   failure("finish_simulation", 1, 200, Json{{"success", true}, {"room_status", "started"}})).status, 204);
        screen->handleSubmitRequest();
        (void)answerDialog(screen->window(), QStringLiteral("Enviar respostas"));
        QVERIFY(test::waitUntil([c] { return c->phase() == SimulationExamPhase::waitingRoom; }, 10000));
        ExamSubmittedOverlay *overlay = screen->submittedOverlay();
        QStringList timeline;
        // The steps add up to 1500, 4000, 8000, 12000, 16000, 20000 and 24000 ms, the times at
        // which attempts are due plus one more period. Each entry holds the latest route asked
        // for, so the final "/hoje" at 24000 shows that home stays the last resort.
        for (const int ms : {1500, 2500, 4000, 4000, 4000, 4000, 4000}) {
            m_room->timers.advance(ms);
            timeline << QStringLiteral("%1 %2").arg(m_room->timers.nowMs()).arg(m_screen->asked.value(m_screen->asked.size() - 1).replace(m_room->roomId, "ROOM"));
            // At 4000 ms the 3 s limit has passed, so the overlay must have turned slow and offer
            // its continue button, which is pressed further down.
            if (m_room->timers.nowMs() == 4000)
                QVERIFY(overlay->isSlow() && overlay->continueButton());
        }
        QCOMPARE(timeline, (QStringList{"1500 /simulations/waiting-results/ROOM", "4000 /simulations/waiting-results/ROOM",
                                        "8000 /simulations/waiting-results/ROOM", "12000 /simulations", "16000 /simulations",
                                        "20000 /hoje", "24000 /hoje"}));
        const int before = screen->navigationAttempts();
        overlay->continueButton()->onPressed();
        QCOMPARE(screen->navigationAttempts(), before + 1);
        // Leaving stops every timer of the screen (another exam, which fails to load, takes its place).
        const QPointer<SimulationExamScreen> left = screen;
        m_screen->router->go(QStringLiteral("/simulations/exam/outra"));
        QVERIFY(test::waitUntil([&] { return !left; }));
        QCOMPARE(m_room->timers.pendingCount(), 0);
    }

    // The tour once every question is answered: on the narrow bar's info button, seen
    // after "Entendi"; never in the wide layout, where it stays unseen.
    void submitTour_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        QTest::newRow("narrow") << 390 << true;
        QTest::newRow("wide") << 1440 << false;
    }
    void submitTour()
    {
        QFETCH(int, width);
        QFETCH(bool, shown);
        // Removing the stored mark makes the tour count as unseen, whatever earlier tests left
        // there. The next line makes sure of it, since the rest proves nothing otherwise.
        AppStorage::settings().remove(QString::fromLatin1(AppTourService::kSimSubmit));
        QVERIFY(AppTourService::shouldShowFeatureTour(QString::fromLatin1(AppTourService::kSimSubmit)));
        SimulationExamScreen *screen = openExam(600, true, QSize(width, width == 390 ? 844 : 900));
        QVERIFY(screen);
        SimulationExamController *c = screen->controller();
        // Nine of ten answers must not start the tour; the tenth tap below is the one that
        // completes the set.
        for (int i = 1; i <= 9; ++i)
            c->tapAlternative(m_room->questionId(i), m_room->alternative(i, u'B'));
        QCoreApplication::processEvents();
        QVERIFY(!screen->tour());
        c->tapAlternative(m_room->questionId(10), m_room->alternative(10, u'B'));
        if (!shown) {
            // The tour may open from a queued call, so two rounds of events are given before its
            // absence counts.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            QVERIFY(!screen->tour());
            QVERIFY(AppTourService::shouldShowFeatureTour(QString::fromLatin1(AppTourService::kSimSubmit)));
            return;
        }
        QVERIFY(test::waitUntil([screen] { return screen->tour() != nullptr; }));
        ui::GuidedTour *tour = screen->tour();
        QVERIFY(!tour->highlight().isEmpty());
        // The highlight is in the tour's own coordinates. The centre of the button is therefore
        // mapped to the window first and from there into the tour, as the two widgets share only
        // the window.
        const QPoint centre = screen->infoButton()->mapTo(screen->window(), screen->infoButton()->rect().center());
        QVERIFY(tour->highlight().contains(tour->mapFrom(screen->window(), centre)));
        // A tour of a single step has a button to finish and none to go on.
        QVERIFY(tour->doneButton()->isVisible() && !tour->nextButton()->isVisible());
        tour->doneButton()->click();
        QVERIFY(!AppTourService::shouldShowFeatureTour(QString::fromLatin1(AppTourService::kSimSubmit)));
        // Once per screen: clearing and answering again shows nothing more.
        QVERIFY(test::waitUntil([screen] { return !screen->tour(); }));
        c->clearChoice(m_room->questionId(10));
        c->tapAlternative(m_room->questionId(10), m_room->alternative(10, u'B'));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(!screen->tour());
    }

    // Closing while the load waits, and while the hand-in waits: nothing runs after.
    void closedWhileWaiting()
    {
        QVERIFY(m_room->openSoloRoom(600));
        test::RequestLog requests(m_session.backend());
        m_screen = std::make_unique<test::ExamScreenFixture>(*m_room);
        m_screen->open();
        // Away in the turn the server answers, before the reply is read.
        QVERIFY(test::waitUntil([&] {
            // The condition itself leaves the screen. Doing so in the same check that first sees
            // the request keeps the gap small; leaving after the wait could be too late, with the
            // reply already handled.
            if (requests.to(QStringLiteral("rpc/get_room_questions")).empty())
                return false;
            m_screen->router->go(QStringLiteral("/hoje"));
            return true;
        }));
        QVERIFY(test::waitUntil([&] { return !m_screen->screen(); }));
        QCoreApplication::processEvents();
        QCOMPARE(m_room->timers.pendingCount(), 0);
        // Only the route the test asked for may be recorded. A late reply that still acted on the
        // closed screen would add one of its own.
        QCOMPARE(m_screen->asked, QStringList{"/hoje"});

        m_screen->router->go(QStringLiteral("/simulations/exam/") + m_room->roomId);
        QVERIFY(m_screen->loaded());
        SimulationExamScreen *screen = m_screen->screen();
        // The guarded pointer lets the test see the controller being deleted with the screen,
        // which the waits below rely on.
        QPointer<SimulationExamController> c = screen->controller();
        c->tapAlternative(m_room->questionId(1), m_room->alternative(1, u'A'));
        screen->handleSubmitRequest();
        QVERIFY(test::waitUntil([&] { return screen->window()->findChild<CustomDialog *>() != nullptr; }));
        auto *dialog = screen->window()->findChild<CustomDialog *>();
        (void)test::waitUntil([dialog] { return dialog->primaryButton()->isVisible(); });
        // The dialog is handled here and not through answerDialog(), which waits for the dialog to
        // vanish; the screen has to be left while the hand-in is still under way.
        dialog->primaryButton()->onPressed();
        QVERIFY(test::waitUntil([&] { return !c || c->phase() == SimulationExamPhase::submitting; }));
        m_screen->router->go(QStringLiteral("/hoje"));
        QVERIFY(test::waitUntil([&] { return !c; }, 10000));
        // Leaving does not call the hand-in back: the request must still have reached the server,
        // although nobody is left to read its reply.
        QVERIFY(test::waitUntil([&] { return !requests.to(QStringLiteral("rpc/finish_simulation")).empty(); }));
        m_room->timers.advance(10000);
        QCOMPARE(m_screen->asked, QStringList({"/hoje", "/hoje"}));
    }

    // ---- the panels over a running exam ---------------------------------------------

    void syncIndicatorFollowsTheController()
    {
        QVERIFY(m_room->openSoloRoom(600));
        auto book = std::make_shared<ExamAnswerBook>();
        // No screen is involved here: the controller is built from the fixture's parts, and both
        // forms of the indicator watch the same one. It is declared before them and so outlives
        // them.
        SimulationExamController c(m_room->setup(book), m_room->parts());
        ExamSyncIndicator compact(&c, true);
        ExamSyncIndicator wide(&c, false);
        const QStringList tips = {ExamSyncLook::of(ExamSyncState::saved).longText, ExamSyncLook::of(ExamSyncState::offline).longText};
        QCOMPARE(compact.toolTip(), tips.at(0));
        // Exactly one save fails. The first goes out within 1.5 s and turns the state to offline;
        // the retry, within the next 5 s, succeeds and brings it back to saved without any further
        // tap.
        QCOMPARE(test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                   failure("save_simulation_answers", 1, 503)).status, 204);
        m_room->timers.afterEachCall = [&c] { (void)test::waitUntil([&c] { return !c.isFlushing(); }); };
        c.tapAlternative(m_room->questionId(1), m_room->alternative(1, u'A'));
        m_room->timers.advance(1500);
        QCOMPARE(compact.state(), ExamSyncState::offline);
        QCOMPARE(compact.accessibleName(), tips.at(1));
        QVERIFY(wide.sizeHint().width() > compact.sizeHint().width());
        m_room->timers.advance(5000);
        QCOMPARE(wide.state(), ExamSyncState::saved);
        QCOMPARE(wide.toolTip(), tips.at(0));
    }

    // The bar's buttons follow the current question: the first has no "Anterior", the
    // last no "Próxima"; a disabled button takes no tap.
    void bottomBarFollowsTheCurrentQuestion()
    {
        QVERIFY(m_room->openSoloRoom(600));
        SimulationExamController c(m_room->setup(std::make_shared<ExamAnswerBook>()), m_room->parts());
        ExamBottomBar bar(&c);
        // Gives previous button, position and next button in one text. "0 1 / 10 1" reads as: no
        // way back, question 1 of 10, a way on.
        const auto state = [&] {
            bar.refresh();
            return QStringLiteral("%1 %2 %3").arg(bar.previousButton()->isActive() ? 1 : 0).arg(bar.position()).arg(bar.nextButton()->isActive() ? 1 : 0);
        };
        QCOMPARE(state(), u"0 1 / 10 1");
        // At the first question the call on the previous button must do nothing. The next one then
        // leads to question 2; had the first call moved or wrapped round, the position would be
        // another.
        bar.previousButton()->onPressed();
        bar.nextButton()->onPressed();
        QCOMPARE(state(), u"1 2 / 10 1");
        // The index counts from 0, so 9 is the tenth and last question.
        c.goTo(9);
        QCOMPARE(state(), u"1 10 / 10 0");
        // This time a real click is sent, as a handler that checks for itself would hide a button
        // that is wrongly enabled. The index must stay at 9.
        QTest::mouseClick(bar.nextButton(), Qt::LeftButton);
        QCOMPARE(c.currentIndex(), 9);
    }

private:
    // A started solo room's exam, opened on the screen and loaded; null when a step failed.
    SimulationExamScreen *openExam(qint64 durationSeconds, bool takes, QSize size = {390, 844})
    {
        // Failures come back as null and not as a failed check, because the test macros leave only
        // the function they stand in. Each caller therefore tests the pointer before using it.
        if (!m_room->openSoloRoom(durationSeconds))
            return nullptr;
        m_screen = std::make_unique<test::ExamScreenFixture>(*m_room, takes);
        m_screen->open(size);
        return m_screen->loaded() ? m_screen->screen() : nullptr;
    }

    // The session object is kept for the whole class and started and stopped around each test; the
    // three below are made anew each time.
    test::LocalSession m_session;
    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::ExamRoomFixture> m_room;
    // Stays null in the tests that build a controller without a screen.
    std::unique_ptr<test::ExamScreenFixture> m_screen;
};

// The .moc file is included after the class because Q_OBJECT stands in a source file: the
// generated code needs the full class definition above it.
KELVRA_TEST_CLASS(TestSimulationExamScreen)
#include "tst_simulation_exam_screen.moc"
