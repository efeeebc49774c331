// Figures of the group detail on the large engine fixture's first group (30 subjects,
// 600 topics) at 1440 × 900, served by a local backend:
//   - first frame: from the screen's construction (the state already held) to its first
//     painted frame with both columns (target: under 150 ms); the sections below the first
//     screenfuls build their tiles after it, and the time until the whole column is built
//     is printed with it;
//   - a topic-state change back on screen: from the service publishing the state of a real
//     "known"/"relearn" write to the repainted window (target: median under 16 ms);
//   - scrolling the structure column by 120 px steps: the application's work per frame
//     (scroll, layout, paint), p95 (target: under 10 ms).
//   bench_group_detail

#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/screens/group_detail_layouts.h"
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"
#include "features/screens/study_cycle/widgets/group/subject_section.h"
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
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace kelvra;

namespace {

void settle()
{
    for (int i = 0; i < 8; ++i) {
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The main thread's CPU time: the first frame's own work, apart from the backend's thread.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double pct(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * p))];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath()); // the app bar's pictures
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
    auto signedUp = test::runTask(auth.signUp(QStringLiteral("bench-group@kelvra.test"), QStringLiteral("senha-forte-42")));
    if (signedUp.failed() || !signedUp.value().user)
        return 1;
    const auto fixture = test::callControl(engine.baseUrl(), "PUT", QStringLiteral("/__test/study_cycle_fixture"),
                                           Json{{"user_id", signedUp.value().user->id}, {"preset", "large"}});
    if (fixture.status != 200)
        return 1;
    // The state and the round held, as after the cycle home.
    StudyCycleController held;
    StudyBlockController heldBlocks;
    if (!test::waitUntil([&] { return held.state() && !held.loading() && heldBlocks.roundBlocks() && !heldBlocks.loading(); }, 60000))
        return 1;
    const StudyCycleGroup group = held.state()->groups.first();
    std::printf("group: %lld subjects, %d topics\n", qlonglong(group.subjects().size()), group.topicsCount());

    QWidget window;
    window.resize(1440, 900);
    window.show();
    // Exposed before the clock starts, so the first frame's repaint paints.
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    QElapsedTimer change;
    bool timing = false;
    std::vector<double> changeMs;
    std::vector<double> changeCpuMs;
    double changeCpu = 0;
    // The screen's controller takes the state inside the service's stateChanged and notifies
    // the screen from there: the clock starts in a slot connected before the screen's
    // controller exists and stops at the repaint after the screen's own redraw, so the
    // figure is the publication to the painted frame, not the write's remaining round trip.
    QObject::connect(&StudyCycleService::instance(), &StudyCycleService::stateChanged, &window, [&] {
        changeCpu = threadCpuMs();
        change.start();
        timing = true;
    });
    QElapsedTimer first;
    const double firstCpu = threadCpuMs();
    first.start();
    auto *screen = new StudyGroupDetailScreen(group.id, &window);
    screen->setGeometry(0, 0, 1440, 900);
    screen->show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
    const double firstMs = double(first.nsecsElapsed()) / 1e6;
    const double firstCpuMs = threadCpuMs() - firstCpu;
    const bool twoColumns = screen->bodyContent() && screen->bodyContent()->findChild<GroupDetailDesktop *>();
    std::printf("first frame: %.1f ms (main thread CPU %.1f ms), two columns: %s (target: under 150 ms)\n", firstMs, firstCpuMs,
                twoColumns ? "yes" : "no");
    QElapsedTimer complete;
    const double completeCpu = threadCpuMs();
    complete.start();
    const auto deferred = [screen] {
        const QList<SubjectSection *> sections = screen->sections();
        return std::any_of(sections.begin(), sections.end(), [](SubjectSection *s) { return s->tilesDeferred(); });
    };
    while (deferred())
        QCoreApplication::processEvents();
    std::printf("whole column built %.1f ms after the first frame (main thread CPU %.1f ms)\n", double(complete.nsecsElapsed()) / 1e6,
                threadCpuMs() - completeCpu);
    settle();

    // A topic-state change: the service publishes, the screen redraws, the window repaints.
    QObject::connect(&StudyCycleService::instance(), &StudyCycleService::stateChanged, screen, [&] { timing = false; });
    timing = false;
    QObject::connect(screen->cycleController(), &StudyCycleController::changed, &window, [&] {
        if (!timing)
            return;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        changeMs.push_back(double(change.nsecsElapsed()) / 1e6);
        changeCpuMs.push_back(threadCpuMs() - changeCpu);
        timing = false;
    });
    const QList<StudyCycleTopic> topics = group.subjects().at(3).visibleTopics();
    for (int i = 0; i < 20; ++i) {
        const StudyCycleTopic &t = topics.at(i % topics.size());
        const QString action = (i / topics.size()) % 2 == 0 ? QStringLiteral("known") : QStringLiteral("relearn");
        if (!test::runTask(screen->cycleController()->setTopicState(t.id, action), 30000).value())
            return 1;
        settle();
    }
    if (changeMs.empty())
        return 1;
    std::printf("topic-state change back on screen: median %.2f ms (main thread CPU %.2f ms), p90 %.2f ms over %zu (target: median under 16 ms)\n",
                pct(changeMs, 0.5), pct(changeCpuMs, 0.5), pct(changeMs, 0.9), changeMs.size());

    // Scrolling the structure column.
    auto *desk = screen->bodyContent()->findChild<GroupDetailDesktop *>();
    if (!desk)
        return 1;
    QScrollBar *bar = desk->structureScroll()->verticalScrollBar();
    std::vector<double> frameMs;
    std::vector<double> frameCpuMs;
    for (int step = 0; step < 200 && bar->value() < bar->maximum(); ++step) {
        QElapsedTimer t;
        const double cpu = threadCpuMs();
        t.start();
        bar->setValue(bar->value() + 120);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        frameMs.push_back(double(t.nsecsElapsed()) / 1e6);
        frameCpuMs.push_back(threadCpuMs() - cpu);
    }
    std::printf("structure scroll: %zu frames over %d px, app work per frame p50 %.2f ms, p95 %.2f ms (main thread CPU p50 %.2f ms, p95 %.2f ms) (target: p95 under 10 ms)\n",
                frameMs.size(), bar->maximum(), pct(frameMs, 0.5), pct(frameMs, 0.95), pct(frameCpuMs, 0.5), pct(frameCpuMs, 0.95));
    delete screen;
    held.dispose();
    heldBlocks.dispose();
    return 0;
}
