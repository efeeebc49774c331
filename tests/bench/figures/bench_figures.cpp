// Figures: FigureBytes::load answered from memory, FigureDiskCache reading a 300 KB
// figure, the trim of a 130 MiB folder of 1,040 files, and ZoomableImage's layout.

#include "core/services/figure_bytes.h"
#include "core/services/figure_disk_cache.h"
#include "core/widgets/zoomable_image.h"
#include "local_backend/local_backend.h"
#include "support/coro_test.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Four benchmarks time what it takes to have a figure ready: a repeated load, a read from disk, a
// trim of the cache folder and the layout of the image. The load benchmark needs a running local
// backend and one successful load before its loop, so that the timed loads ask for a figure
// already fetched. It resets the shared FigureBytes before and after, so nothing is carried over.
// The two disk benchmarks pass their own folder to each call instead.
void BM_LoadMemoryHit(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    backend::LocalBackend server;
    if (!server.start()) {
        state.SkipWithError("local backend did not start");
        return;
    }
    QTemporaryDir dir;
    FigureDiskCache::setFolderForTests(dir.path());
    FigureBytes::instance().resetForTests();
    const QString url = server.figuresUrl().toString() + QStringLiteral("/parabola.png");
    if (test::runTask(FigureBytes::instance().load(url)).failed()) {
        state.SkipWithError("figure did not load");
        return;
    }
    for (auto _ : state) {
        auto run = test::runTask(FigureBytes::instance().load(url), 0);
        benchmark::DoNotOptimize(run.value().size());
    }
    FigureBytes::instance().resetForTests();
}
BENCHMARK(BM_LoadMemoryHit)->Unit(benchmark::kMicrosecond);

void BM_DiskHit300KB(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QTemporaryDir dir;
    const QString url = QStringLiteral("https://cdn.example/figura.png");
    // Written once before the loop, so the passes read the same file again and may be served from
    // the system's file cache.
    FigureDiskCache::writeNow(dir.path(), url, QByteArray(300 * 1000, 'f'));
    for (auto _ : state) {
        auto bytes = FigureDiskCache::readNow(dir.path(), url);
        benchmark::DoNotOptimize(bytes->size());
    }
}
BENCHMARK(BM_DiskHit300KB)->Unit(benchmark::kMillisecond);

void BM_Trim130MiB(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    QTemporaryDir dir;
    // 1040 files of 128 KiB make 133120 KiB, which is 130 MiB.
    const QByteArray chunk(128 * 1024, 'x');
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 1040; ++i) {
            QFile f(QDir(dir.path()).filePath(QStringLiteral("f%1").arg(i)));
            // Only files that the last trim removed are written again, with the clock paused, so
            // each trim starts from the full folder. Each file is closed at the end of its turn,
            // before the trim runs.
            if (!f.exists() && f.open(QIODevice::WriteOnly))
                f.write(chunk);
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(FigureDiskCache::trimNow(dir.path()));
    }
}
BENCHMARK(BM_Trim130MiB)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(5));

void BM_ZoomableImageLayout(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    qreal width = 300;
    for (auto _ : state) {
        auto layout = ZoomableImage::layoutFor(width, 1440, 2, 1.5, std::nullopt);
        benchmark::DoNotOptimize(layout);
        // Sweeps the width from 300 to 901 and starts over, so the layout is not computed for one
        // constant input.
        width = width > 900 ? 300 : width + 1;
    }
}
BENCHMARK(BM_ZoomableImageLayout)->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
