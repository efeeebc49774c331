// The cycle library's desktop grid scrolled over 200 cards at 1440 × 900: the browser opened
// over the cycle engine on loopback with 200 published cycles, every page loaded, then the
// grid scrolled from top to bottom in 40 px steps; each step's wall and processor time from
// the move to the painted window. Printed percentiles.   bench_library_grid

#include "bench/bench_smoke.h"
#include "bench/frame_samples.h"
#include "app/features/screens/study_cycle/sheets/sheet_harness.h"
#include "features/screens/study_cycle/controllers/study_cycle_library_controller.h"
#include "features/screens/study_cycle/widgets/library/study_cycle_library.h"
#include "platform/ui/animation.h"
#include "platform/ui/virtual_list.h"
#include "support/backend_controls.h"

#include <QApplication>
#include <cstdio>

using namespace kelvra;
using namespace kelvra::test;
using kelvra::bench::FrameSamples;
using kelvra::bench::percentile;

namespace {

constexpr int kLibraryCards = 200;
constexpr int kLibraryStepPx = 40;

void settle()
{
    QCoreApplication::processEvents();
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SheetWorld world;
    if (!world.start(true, false)) {
        std::printf("the cycle engine did not start\n");
        return 1;
    }
    // The seed's 26 cycles and enough more to make 200 cards.
    const Json filled = callControl(world.cycle().session().backend().baseUrl(), "PUT", QStringLiteral("/__test/study_cycle_library_bulk"),
                                    Json{{"count", kLibraryCards - 26}})
                            .json;
    if (filled.value("inserted", 0) != kLibraryCards - 26) {
        std::printf("the library did not fill\n");
        return 1;
    }
    QWidget *host = world.window(1440);
    auto answer = startSheet(StudyCycleLibrary::show(host, &world.controller()));
    StudyCycleLibrary *browser = nullptr;
    if (!waitUntil([&] { return (browser = host->findChild<StudyCycleLibrary *>()) && !browser->library()->items().isEmpty(); }, 10000)) {
        std::printf("the browser did not open\n");
        return 1;
    }
    ui::VirtualList *grid = browser->results();
    // Every page: the grid asks for the next one near its end.
    while (browser->library()->items().size() < kLibraryCards) {
        const auto had = browser->library()->items().size();
        grid->jumpTo(grid->maxExtent());
        settle();
        if (!waitUntil([&] { return browser->library()->items().size() > had; }, 10000)) {
            std::printf("the next page did not come (%d cards)\n", int(had));
            return 1;
        }
    }
    settle();
    grid->jumpTo(0);
    settle();

    FrameSamples frames;
    while (grid->offset() < grid->maxExtent()) {
        frames.start();
        grid->jumpTo(grid->offset() + kLibraryStepPx);
        QCoreApplication::sendPostedEvents(); // layout requests, then the window's paint
        frames.stop();
    }
    std::printf("library grid 1440x900, %d cards in %d columns, %d px a frame (%zu frames): wall p50 %.2f ms, p95 %.2f ms; "
                "cpu p50 %.2f ms, p95 %.2f ms (target p95 8 ms)\n",
                int(browser->library()->items().size()), browser->columns(), kLibraryStepPx, frames.wall.size(),
                percentile(frames.wall, 0.5), percentile(frames.wall, 0.95), percentile(frames.cpu, 0.5),
                percentile(frames.cpu, 0.95));
    bench::figure("library_grid.scroll.1440x900.p95", percentile(frames.wall, 0.95), 8);
    world.stop();
    return 0;
}
