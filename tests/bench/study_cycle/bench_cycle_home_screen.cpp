// A block controller's notification to the painted frame of the cycle home, at 1440 × 900
// on the large engine fixture (5 groups, 150 subjects, a 120-block round) served by a local
// backend on its own thread. Each round emits the block controller's changed(), lets the
// layouts' requests run and repaints the window synchronously; prints the median and the
// 90th percentile of 60 rounds. Not a CTest test.
// Run: taskset -c 2-7 bench_cycle_home_screen
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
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
#include <vector>

using namespace kelvra;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!ui::loadKitFonts(test::buildDataPath(u"fonts")))
        return 1;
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
    std::printf("round blocks: %lld\n", qlonglong(screen->blockController()->roundBlocks()->blocks.size()));

    std::vector<double> ms;
    for (int round = 0; round < 60; ++round) {
        QElapsedTimer t;
        t.start();
        Q_EMIT screen->blockController()->changed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        // Replaced cards go between rounds, as they do between frames.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    std::sort(ms.begin(), ms.end());
    std::printf("notification to painted frame: median %.2f ms, p90 %.2f ms (target: median under 16 ms)\n", ms[ms.size() / 2],
                ms[ms.size() * 9 / 10]);
    return 0;
}
