// From the hand-in of a 90-question solo exam to its whole results page, on a local
// backend on a thread of its own (as the host runs it), motion on, at 390 × 844 and
// 1440 × 900. Each round takes a new room, answers every question and hands it in
// through the simulation service, as the exam's hand-in does. As the exam does once the
// reply is in, the router then builds the results page out of sight (Router::prebuild: it
// loads its result behind "Respostas enviadas!") while the overlay's 1.5 s pause runs on
// the event loop, and the go at the pause's end shows that page. Printed per width,
// medians of the rounds:
//   hand-in     the finish procedure's reply;
//   first frame the pause's end to the first frame that shows the results page with its
//               result (the wait the student sees after the pause; the page transition
//               draws the snapshot it takes at the go);
//   open        the pause's end to the first frame painted with every block in place at
//               full strength: hero, question strip with its reference bars, facts and
//               "E agora?";
//   beyond      open less the staged reveal's own length (550 ms + 3 × 750 ms), which is
//               animation, not waiting: what follows the pause besides the reveal
//               (budget 500 ms);
//   reply       the result's request alone, asked again right after;
//   built       the page's body built for that result and painted once, on its own;
// and the floor beside them: one frame of the same window painted with nothing changed.
// Exits non-zero above the budget.
//   QT_QPA_PLATFORM=offscreen taskset -c 7 bench_results_handin [rounds]

#include "bench/bench_smoke.h"
#include "bench/frame_samples.h"
#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/motion/app_motion.h"
#include "core/router/app_router.h"
#include "core/router/default_transition.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/simulations/controllers/simulation_results_controller.h"
#include "features/screens/simulations/screens/simulation_exam_screen.h"
#include "features/screens/simulations/screens/simulation_result_layouts.h"
#include "features/screens/simulations/screens/simulation_results_screen.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/results/result_next_steps.h"
#include "features/screens/simulations/widgets/results/result_question_strip.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_step.h"
#include "local_backend/threaded_local_backend.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/fonts.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <cstdio>

using namespace kelvra;

namespace {

constexpr int kQuestions = 90;
// Work and waiting allowed between the pause's end and the whole page, beside the reveal.
constexpr double kBudgetMs = 500;
// The pause's end to the results page's first frame with its result.
constexpr double kFirstFrameBudgetMs = 100;

struct HandInWorld {
    HandInWorld()
    {
        backend::LocalBackendOptions options;
        options.passwordIterations = 2;
        options.testControls = true;
        engine = std::make_unique<backend::ThreadedLocalBackend>(options);
        if (!engine->start())
            return;
        AppStorage::configure(dir.path());
        if (test::runTask(HiveDB::instance().init()).failed())
            return;
        AppStorage::settings().setBool(QStringLiteral("presentation_seen"), true);
        backend_client::BackendClientOptions clientOptions;
        clientOptions.requestTimeout = std::chrono::seconds(30);
        if (test::runTask(SupabaseBackend::initialize({engine->baseUrl(), engine->publishableKey()}, clientOptions)).failed())
            return;
        (void)authGuardProvider();
        AuthService auth;
        auto signedUp = test::runTask(auth.signUp(QStringLiteral("bench-entrega@kelvra.test"), QStringLiteral("senha-forte-42")));
        if (signedUp.failed() || !signedUp.value().user)
            return;
        ok = test::waitUntil([] { return !authGuardProvider().isHandlingAuthEvent(); }, 30000);
    }
    QTemporaryDir dir;
    std::unique_ptr<backend::ThreadedLocalBackend> engine;
    bool ok = false;
};

// A started solo room of 90 questions with every question answered on the server, the
// server's clock a minute past the start; empty when a step failed. The last round's
// clock is let go first, so each room starts on the clock of its own day.
QString answeredRoom(const HandInWorld &world, QList<ExamAnswerChange> &batch)
{
    SimulationService &s = SimulationService::instance();
    (void)test::callControl(world.engine->baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"reset", true}});
    const auto config = SimulationRoomConfig(SimulationType::enem, true).copyWith({.questionCount = kQuestions, .durationSeconds = 4 * 3600});
    auto created = test::runTask(s.createRoom(config), 30000);
    if (!created.finished() || created.failed() || !created.value().isSuccess())
        return {};
    const QString roomId = created.value().data->roomId;
    auto started = test::runTask(s.startRoom(roomId), 30000);
    if (!started.finished() || started.failed() || !started.value().isSuccess())
        return {};
    const QDateTime answering = started.value().data->addSecs(60);
    if (test::callControl(world.engine->baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"now", answering.toString(Qt::ISODateWithMs)}}).status != 200)
        return {};
    auto questions = test::runTask(s.getRoomQuestions(roomId), 30000);
    if (!questions.finished() || questions.failed() || !questions.value().isSuccess())
        return {};
    batch.clear();
    const QList<SimulationQuestion> &list = questions.value().data->questions;
    for (int i = 0; i < list.size(); ++i) {
        const SimulationQuestion &q = list.at(i);
        ExamAnswerChange c;
        c.order = i + 1;
        c.choice = q.alternatives.at(i % q.alternatives.size()).id;
        c.seq = 1;
        c.secs = 40 + i % 30;
        batch << c;
    }
    auto saved = test::runTask(s.saveSimulationAnswers(batch, roomId), 30000);
    if (!saved.finished() || saved.failed() || !saved.value().isSuccess())
        return {};
    return list.size() == kQuestions ? roomId : QString();
}

// What the page shows, looked up once per body (the lookups are no part of the figure).
struct PageWatch {
    QPointer<QWidget> body;
    QPointer<ResultQuestionStrip> strip;
    QList<QPointer<SimRevealStep>> steps;
    bool nextSteps = false;
    bool referenceIn = false;

    void follow(SimulationResultsScreen *screen)
    {
        QWidget *now = screen->bodyView();
        if (now == body)
            return;
        body = now;
        strip = now ? now->findChild<ResultQuestionStrip *>() : nullptr;
        nextSteps = now && now->findChild<ResultNextSteps *>();
        steps.clear();
        if (now)
            for (SimRevealStep *step : now->findChildren<SimRevealStep *>())
                steps << step;
        referenceIn = strip && strip->reference().any();
        if (strip)
            QObject::connect(strip, &ResultQuestionStrip::referenceChanged, strip, [this] { referenceIn = true; });
    }
    // Every block in place at full strength, the strip's bars in.
    [[nodiscard]] bool whole() const
    {
        if (!strip || !nextSteps || !referenceIn || steps.isEmpty())
            return false;
        for (const QPointer<SimRevealStep> &step : steps)
            if (!step || step->shown() < 1)
                return false;
        return true;
    }
};

struct RoundFigures {
    double handIn = 0;
    double firstFrame = 0;
    double open = 0;
    double reply = 0;
    double built = 0;
};

// The body of the page for that result, built, laid out and painted once.
double bodyBuiltMs(const SimulationResultModel &result, const QString &roomId, QSize size, QImage &frame)
{
    SimRevealController reveal;
    reveal.revealAll();
    ResultBlocks blocks;
    blocks.result = result;
    blocks.roomId = roomId;
    blocks.reveal = &reveal;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<QWidget> body(size.width() >= SimulationResultsScreen::kDesktopFrom
                                      ? static_cast<QWidget *>(new SimulationResultDesktopScreen(blocks))
                                      : static_cast<QWidget *>(new SimulationResultMobileScreen(blocks)));
    body->setAttribute(Qt::WA_DontShowOnScreen);
    body->resize(size);
    body->show();
    body->render(&frame);
    return double(clock.nsecsElapsed()) / 1e6;
}

std::optional<RoundFigures> runRound(HandInWorld &world, QSize size, QImage &frame)
{
    QList<ExamAnswerChange> batch;
    const QString roomId = answeredRoom(world, batch);
    if (roomId.isEmpty())
        return std::nullopt;
    RoundFigures out;
    QElapsedTimer clock;
    clock.start();
    auto handedIn = test::runTask(SimulationService::instance().finishSimulation(batch, roomId, false), 30000);
    if (!handedIn.finished() || handedIn.failed() || !handedIn.value().isSuccess())
        return std::nullopt;
    out.handIn = double(clock.nsecsElapsed()) / 1e6;

    const auto label = [](const RouteState &s) -> QWidget * { return new QLabel(s.uri.path()); };
    std::vector<Route> routes{Route{.path = QStringLiteral("/simulations"), .builder = label},
                              Route{.path = QStringLiteral("/simulations/results/:roomId"), .builder = [](const RouteState &s) -> QWidget * {
                                        return new SimulationResultsScreen(s.pathParameter(QStringLiteral("roomId")));
                                    }}};
    // The application's page transition: the go's first frame is its snapshot of the page.
    Router router(RouterConfig{.routes = routes, .initialLocation = QStringLiteral("/simulations"), .defaultTransition = defaultTransition()});
    Navigator nav(&router);
    nav.resize(size);
    nav.show();
    QCoreApplication::processEvents();

    // The overlay's pause, with the results page built behind it as the exam builds it.
    const QString at = QStringLiteral("/simulations/results/") + roomId;
    clock.restart();
    router.prebuild(at);
    while (clock.elapsed() < SimulationExamScreen::kNavigateAfter.count())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);

    clock.restart();
    router.go(at);
    auto *screen = qobject_cast<SimulationResultsScreen *>(router.currentPage());
    if (!screen)
        return std::nullopt;
    // The transition draws the snapshot it took at the go: a page that had its result then
    // shows it from the first frame, one that had not shows it once the transition is over.
    const bool inAtGo = screen->controller()->result() && screen->bodyView();
    PageWatch watch;
    bool painted = false;
    while (clock.elapsed() < 30000) {
        if (!painted && screen->controller()->result() && screen->bodyView() && (inAtGo || !nav.isTransitioning())) {
            nav.render(&frame);
            painted = true;
            out.firstFrame = double(clock.nsecsElapsed()) / 1e6;
        }
        watch.follow(screen);
        if (watch.whole()) {
            nav.render(&frame);
            break;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    out.open = double(clock.nsecsElapsed()) / 1e6;
    if (!watch.whole() || !screen->controller()->result())
        return std::nullopt;
    const SimulationResultModel result = *screen->controller()->result();

    clock.restart();
    auto again = test::runTask(SimulationService::instance().getSimulationResults(roomId), 30000);
    if (!again.finished() || again.failed() || !again.value().isSuccess())
        return std::nullopt;
    out.reply = double(clock.nsecsElapsed()) / 1e6;
    out.built = bodyBuiltMs(result, roomId, size, frame);
    return out;
}

double emptyFrameMs(QSize size, QImage &frame)
{
    QWidget window;
    window.resize(size);
    window.show();
    QCoreApplication::processEvents();
    bench::FrameSamples samples;
    for (int i = 0; i < 30; ++i) {
        samples.start();
        window.render(&frame);
        samples.stop();
    }
    return bench::percentile(samples.wall, 0.5);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    AppMotion::setReduced(false);
    const int rounds = bench::iterations(argc > 1 ? std::max(1, std::atoi(argv[1])) : 5);

    HandInWorld world;
    if (!world.ok) {
        std::fprintf(stderr, "the backend or the session did not start\n");
        return 2;
    }
    bool over = false;
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        QImage frame(size, QImage::Format_ARGB32_Premultiplied);
        std::vector<double> handIn, firstFrame, open, reply, beyond, built;
        const double reveal = double(SimRevealController(SimulationResultsScreen::kRevealCadence).length().count());
        for (int r = 0; r < rounds; ++r) {
            const std::optional<RoundFigures> f = runRound(world, size, frame);
            if (!f) {
                std::fprintf(stderr, "round %d at %d × %d did not reach the whole page\n", r + 1, size.width(), size.height());
                return 2;
            }
            handIn.push_back(f->handIn);
            firstFrame.push_back(f->firstFrame);
            open.push_back(f->open);
            reply.push_back(f->reply);
            beyond.push_back(f->open - reveal);
            built.push_back(f->built);
        }
        const double floor = emptyFrameMs(size, frame);
        const double beyondMedian = bench::percentile(beyond, 0.5);
        const double handInMedian = bench::percentile(handIn, 0.5);
        const double openMedian = bench::percentile(open, 0.5);
        const double firstMedian = bench::percentile(firstFrame, 0.5);
        std::printf("%4d × %-3d  hand-in %6.1f   pause's end → first frame %6.1f (worst %6.1f, budget %.0f)   open %6.1f"
                    "   beyond the reveal %6.1f ms (worst %6.1f, budget %.0f)   reply %5.1f   built %5.1f   floor: empty frame %5.2f ms\n",
                    size.width(), size.height(), handInMedian, firstMedian, bench::percentile(firstFrame, 1.0), kFirstFrameBudgetMs,
                    openMedian, beyondMedian, bench::percentile(beyond, 1.0), kBudgetMs, bench::percentile(reply, 0.5),
                    bench::percentile(built, 0.5), floor);
        std::printf("            hand-in → full page %6.1f ms with the overlay's pause (reveal %.0f ms of it)\n",
                    handInMedian + double(SimulationExamScreen::kNavigateAfter.count()) + openMedian, reveal);
        const QByteArray wh = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        const QByteArray fullName = "results.hand_in_full_page." + wh;
        const QByteArray firstName = "results.after_pause_first_frame." + wh;
        bench::figure(fullName.constData(), beyondMedian + reveal, kBudgetMs + reveal, floor);
        bench::figure(firstName.constData(), firstMedian, kFirstFrameBudgetMs, floor);
        over = over || beyondMedian > kBudgetMs || firstMedian > kFirstFrameBudgetMs;
    }
    return over && !bench::smokeRun() ? 1 : 0; // a smoke run asserts no figure
}
