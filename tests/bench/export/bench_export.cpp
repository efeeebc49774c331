// The export page's budgets with the sample story card: render of the 1080 × 1920 capture
// on the interface thread (< 60 ms), PNG encoding and story composition (on workers), a
// click on "Salvar PNG" to the written file (< 400 ms, the 120 ms paint wait included),
// and the page resized across 700 px and repainted (< 16 ms).

#include "../../app/core/export/export_test_support.h"
#include "core/export/capture_boundary.h"
#include "core/export/image_export_screen.h"
#include "core/export/instagram_story_action.h"
#include "core/export/story_capture_service.h"
#include "platform/system/save_file_dialog.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {
// Five benchmarks follow a story card from widget to file: rendering it, encoding the PNG,
// composing the story, saving through the export screen, and resizing that screen. The encode and
// compose benchmarks call their functions directly on the benchmark's own thread, with the input
// prepared before the loop. The save benchmark instead runs the screen's own action and waits for
// its signal. main selects the offscreen platform and reduced motion before any of them runs.
constexpr double kRatio = 2.7;
// Logical size that becomes the capture's pixels when multiplied by kRatio: 400 × 2.7 = 1080 and
// about 711.1 × 2.7 = 1920. The width has to change along with the ratio.
const QSizeF kCard(400, 1920 / kRatio);

// The card is built once, so only its rendering is timed.
void BM_CaptureRenderOnInterfaceThread(benchmark::State &state)
{
    state.counters["budget_ms"] = 60;
    CaptureBoundary boundary(new test::SampleStoryCard, kCard);
    for (auto _ : state) {
        QImage image = StoryCaptureService::renderImage(&boundary, kRatio);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_CaptureRenderOnInterfaceThread)->Unit(benchmark::kMillisecond);

void BM_EncodePngOnWorker(benchmark::State &state)
{
    state.counters["budget_ms"] = 400;
    CaptureBoundary boundary(new test::SampleStoryCard, kCard);
    const QImage image = StoryCaptureService::renderImage(&boundary, kRatio);
    for (auto _ : state)
        benchmark::DoNotOptimize(StoryCaptureService::encodePng(image).size());
}
BENCHMARK(BM_EncodePngOnWorker)->Unit(benchmark::kMillisecond);

void BM_ComposeStoryOnWorker(benchmark::State &state)
{
    state.counters["budget_ms"] = 400;
    CaptureBoundary boundary(new test::SampleStoryCard, kCard);
    const QByteArray png = StoryCaptureService::encodePng(StoryCaptureService::renderImage(&boundary, kRatio));
    for (auto _ : state)
        benchmark::DoNotOptimize(InstagramStoryAction::composeStory(png).bits());
}
BENCHMARK(BM_ComposeStoryOnWorker)->Unit(benchmark::kMillisecond);

void BM_ClickToSavedFile(benchmark::State &state)
{
    state.counters["budget_ms"] = 400;
    QTemporaryDir dir;
    system::RecordingSaveFileDialog dialog;
    // Declared after the dialog, so it is destroyed first, while the dialog it was given still
    // exists.
    const system::ScopedSeam<system::SaveFileDialog> seam(dialog);
    QWidget window;
    window.resize(1440, 900);
    window.show();
    auto *screen = new ImageExportScreen(
        ImageExportScreen::storyOptions({new test::SampleStoryCard, QStringLiteral("bench"), QString(), QString(),
                                         QStringLiteral("Bench")}),
        &window);
    screen->setGeometry(window.rect());
    screen->show();
    QCoreApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        // Each pass gets a new name (bench_0.png, bench_1.png), so the existence check below
        // cannot be satisfied by an earlier pass's file.
        dialog.answer = dir.filePath(QStringLiteral("bench_%1.png").arg(n++));
        // The spy is connected before the action starts, so the signal cannot be missed. Its wait
        // runs the event loop, which lets the queued work proceed, and gives up after 5 seconds.
        QSignalSpy finished(screen, &ImageExportScreen::runFinished);
        QElapsedTimer clock;
        clock.start();
        screen->runAction(QStringLiteral("Salvar PNG"));
        finished.wait(5000);
        // Manual time is given in seconds, hence the division by 1e9. It leaves the spy's creation
        // and the file check out of the figure.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!QFile::exists(*dialog.answer))
            state.SkipWithError("file not written");
    }
}
BENCHMARK(BM_ClickToSavedFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kelvra::bench::iterations(10));

void BM_ResizeAcross700(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QWidget window;
    window.resize(1200, 800);
    window.show();
    auto *screen = new ImageExportScreen(
        ImageExportScreen::storyOptions({new test::SampleStoryCard, QStringLiteral("bench"), QString(), QString(),
                                         QStringLiteral("Bench")}),
        &window);
    screen->setGeometry(window.rect());
    screen->show();
    QCoreApplication::processEvents();
    bool wide = false;
    for (auto _ : state) {
        // The widths 680 and 720 lie on either side of 700, so every pass from the second on
        // crosses it. repaint() draws at once, where update() would leave the drawing to the event
        // loop, outside the timing.
        screen->resize(wide ? 720 : 680, 800);
        screen->repaint();
        wide = !wide;
    }
}
BENCHMARK(BM_ResizeAcross700)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is constructed, since that is when the platform is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    ui::Motion::setReduced(true);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
