// Figures for the results screen (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_results_screen --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// BM_FirstFrame: the body built from a loaded room result (podium, 20 questions) and
// painted once, at 390 × 844 and 1440 × 900 (the reply's parsing excluded; the strip's
// reference comes at once). BM_RevealFrame: one frame of a block sliding in (the
// animation driver's tick and the repaint it causes). BM_CardCapture: the story card
// rendered at ratio 3 on the interface thread, and its PNG encoding (a worker's share);
// BM_CardCaptureAwaited: both, as the share sheet awaits them.
#include "core/app/app_paths.h"
#include "core/export/story_capture_service.h"
#include "core/motion/app_motion.h"
#include "features/screens/simulations/widgets/results/result_share_card.h"
#include "features/screens/simulations/widgets/shared/sim_reveal_controller.h"
#include "core/export/capture_boundary.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "result_samples.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QCoroTask>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <memory>

using namespace kelvra;

namespace {
ResultBlocks benchBlocks(SimRevealController *reveal)
{
    ResultBlocks b;
    b.result = bench::resultSamples().at(1).second;
    b.roomId = QStringLiteral("bench");
    b.reveal = reveal;
    b.stripLoader = [](QString, bool) -> QCoro::Task<result_strip::Reference> { co_return result_strip::Reference{}; };
    return b;
}

void BM_FirstFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    const QSize size(int(state.range(0)), int(state.range(1)));
    SimRevealController reveal;
    reveal.revealAll();
    const ResultBlocks blocks = benchBlocks(&reveal);
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::unique_ptr<QWidget> body(size.width() >= 980 ? static_cast<QWidget *>(new SimulationResultDesktopScreen(blocks))
                                                          : static_cast<QWidget *>(new SimulationResultMobileScreen(blocks)));
        body->setAttribute(Qt::WA_DontShowOnScreen);
        body->resize(size);
        body->show();
        body->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
}
BENCHMARK(BM_FirstFrame)->Args({390, 844})->Args({1440, 900})->Unit(benchmark::kMillisecond);

void BM_RevealFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    AppMotion::setReduced(false);
    QImage frame(QSize(390, 844), QImage::Format_ARGB32_Premultiplied);
    qint64 now = 0;
    ui::AnimationDriver::instance().setTimeSource([&now] { return now; });
    std::unique_ptr<SimulationResultMobileScreen> body;
    std::unique_ptr<SimRevealController> reveal;
    for (auto _ : state) {
        state.PauseTiming();
        // The last round's screen goes here, untimed: its teardown is no part of a frame.
        body.reset();
        // The hero shown, the other blocks hidden; then every step at once, so three blocks
        // start sliding in, and the first frame after that.
        reveal = std::make_unique<SimRevealController>();
        const ResultBlocks blocks = benchBlocks(reveal.get());
        body = std::make_unique<SimulationResultMobileScreen>(blocks);
        body->setAttribute(Qt::WA_DontShowOnScreen);
        body->resize(390, 844);
        body->show();
        body->render(&frame);
        state.ResumeTiming();
        reveal->revealAll();
        now += 16;
        ui::AnimationDriver::instance().tick();
        body->render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
    body.reset();
    ui::AnimationDriver::instance().setTimeSource({});
}
BENCHMARK(BM_RevealFrame)->Unit(benchmark::kMillisecond);

void BM_CardCapture(benchmark::State &state)
{
    state.counters["budget_ms"] = state.range(0) == 0 ? 60 : 400;
    const bool encode = state.range(0) != 0;
    CaptureBoundary boundary(new ResultShareCard(bench::resultSamples().at(1).second, QUrl(QStringLiteral("https://kelvra.app"))),
                             QSizeF(ResultShareCard::kWidth, ResultShareCard::kHeight));
    const QImage rendered = StoryCaptureService::renderImage(&boundary, 3);
    for (auto _ : state) {
        if (encode) {
            benchmark::DoNotOptimize(StoryCaptureService::encodePng(rendered));
        } else {
            const QImage image = StoryCaptureService::renderImage(&boundary, 3);
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.SetLabel(encode ? "PNG encoding (worker)" : "render at ratio 3 (interface thread)");
}
BENCHMARK(BM_CardCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The whole capture as the share sheet awaits it: the render, the hop to the worker, the
// encoding and the return to the interface thread (wall time is the figure; the CPU
// column counts the interface thread only).
void BM_CardCaptureAwaited(benchmark::State &state)
{
    state.counters["budget_ms"] = 400;
    CaptureBoundary boundary(new ResultShareCard(bench::resultSamples().at(1).second, QUrl(QStringLiteral("https://kelvra.app"))),
                             QSizeF(ResultShareCard::kWidth, ResultShareCard::kHeight));
    qint64 bytes = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> png = QCoro::waitFor(StoryCaptureService::captureBytes(&boundary, 3));
        bytes = png ? png->size() : -1;
    }
    state.counters["png_kB"] = double(bytes) / 1024;
}
BENCHMARK(BM_CardCaptureAwaited)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    AppMotion::setReduced(true);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
