// A block controller's notification to the painted frame of the cycle home, at 1440 × 900
// on the large engine fixture (5 groups, 150 subjects, a 120-block round) served by a local
// backend on its own thread. Two figures, 60 rounds each, median and 90th percentile, wall
// and interface-thread CPU:
// - a new round: each round edits the first pending block on the engine (its planned minutes
//   and note, alternately), and the time runs from the service publishing the new round
//   blocks, through the block controller's notification and the layouts' update, to the
//   window repainted synchronously; the write and the fetch before it are not counted;
// - the same round again: changed() emitted with the values held, which the cards compare
//   and mostly keep.
// Smoke-run by CTest. Run: taskset -c 2-7 bench_cycle_home_screen
#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "local_backend/threaded_local_backend.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace kelvra;

namespace {

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct Span {
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

double percentile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

void print(const char *what, const Span &span)
{
    std::printf("%s: wall median %.2f ms, p90 %.2f ms; CPU median %.2f ms, p90 %.2f ms (target: median under 16 ms)\n", what,
                percentile(span.wallMs, 0.5), percentile(span.wallMs, 0.9), percentile(span.cpuMs, 0.5),
                percentile(span.cpuMs, 0.9));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!ui::loadKitFonts(test::buildDataPath(u"fonts")))
        return 1;
    AppPaths::setDataFolder(test::buildDataPath()); // the app bar's artwork
    ui::ScopedReducedMotion still;
    backend::LocalBackendOptions options;
    options.passwordIterations = 2;
    options.testControls = true;
    backend::ThreadedLocalBackend engine(options);
    if (!engine.start())
        return 1;
    QTemporaryDir dir;
    AppStorage::configure(dir.path());
    AgeNotifier::instance().update(AgeBracket::adult);
    if (test::runTask(HiveDB::instance().init()).failed())
        return 1;
    backend_client::BackendClientOptions clientOptions;
    clientOptions.requestTimeout = std::chrono::seconds(30);
    if (test::runTask(SupabaseBackend::initialize({engine.baseUrl(), engine.publishableKey()}, clientOptions)).failed())
        return 1;
    AuthService auth;
    auto signedUp = test::runTask(auth.signUp(QStringLiteral("bench-home@kelvra.test"), QStringLiteral("senha-forte-42")));
    if (signedUp.failed() || !signedUp.value().user)
        return 1;
    if (test::callControl(engine.baseUrl(), "PUT", QStringLiteral("/__test/study_cycle_fixture"),
                          Json{{"user_id", signedUp.value().user->id}, {"preset", "large"}})
            .status
        != 200)
        return 1;

    // Connected before the screen's controllers exist, so it runs before they hear of a
    // new round: the start of the span.
    auto &service = StudyCycleService::instance();
    QElapsedTimer wall;
    qint64 cpuStart = 0;
    bool timing = false;
    QObject::connect(&service, &StudyCycleService::roundBlocksChanged, &app, [&] {
        wall.start();
        cpuStart = threadCpuNs();
        timing = true;
    });

    QWidget window;
    window.resize(1440, 900);
    auto *screen = new StudyCycleScreen(&window);
    screen->setGeometry(0, 0, 1440, 900);
    window.show();
    if (!test::waitUntil([&] {
            return screen->cycleController()->state() && screen->blockController()->roundBlocks() && screen->blockController()->today()
                && !screen->blockController()->loading();
        }, 60000))
        return 1;
    for (int i = 0; i < 8; ++i) {
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
    }
    StudyBlockController *blocks = screen->blockController();
    std::printf("round blocks: %lld\n", qlonglong(blocks->roundBlocks()->blocks.size()));

    // Connected after the screen's own listeners: the layouts have their new data when it
    // runs, and the frame is painted here, inside the notification.
    Span newRound;
    QObject::connect(blocks, &StudyBlockController::changed, &app, [&] {
        if (!timing)
            return;
        timing = false;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        newRound.wallMs.push_back(double(wall.nsecsElapsed()) / 1e6);
        newRound.cpuMs.push_back(double(threadCpuNs() - cpuStart) / 1e6);
    });
    const auto firstPending = [&]() -> std::optional<StudyBlock> {
        for (const StudyBlock &b : blocks->roundBlocks()->blocks)
            if (b.status == BlockStatus::pending && !b.isCommitment)
                return b;
        return std::nullopt;
    };
    const std::optional<StudyBlock> edited = firstPending();
    if (!edited)
        return 1;
    const int minutes = edited->plannedMinutes();
    for (int round = 0; round < 60; ++round) {
        const bool odd = round % 2 == 1;
        auto write = test::runTask(service.setBlock(edited->id, std::nullopt,
                                                    odd ? QStringLiteral("Revisar a lista de exercícios") : QStringLiteral("Resumo do capítulo"),
                                                    odd ? minutes : minutes - 5, false));
        if (write.failed())
            return 1;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    if (newRound.wallMs.size() < 50)
        return 1;

    Span sameRound;
    for (int round = 0; round < 60; ++round) {
        QElapsedTimer t;
        t.start();
        const qint64 cpu = threadCpuNs();
        Q_EMIT blocks->changed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        sameRound.wallMs.push_back(double(t.nsecsElapsed()) / 1e6);
        sameRound.cpuMs.push_back(double(threadCpuNs() - cpu) / 1e6);
        // Replaced cards go between rounds, as they do between frames.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    print("new round blocks published to painted frame", newRound);
    print("notification with the same round to painted frame", sameRound);
    return 0;
}
