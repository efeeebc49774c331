// PDF figures (Google Benchmark, smoke-run by CTest):
//   bench_pdf --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
#include "core/services/pdf/services/pdf_math_rasterizer_service.h"
#include "pdf_bench_fixture.h"

#include <QApplication>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// A seeded statement group drawn afresh each time (the image cache emptied; the
// typesetter's own layout cache stays warm, as it is after the first question on screen).
void rasterizeStatementCold(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    auto &service = PdfMathRasterizerService::instance();
    const auto group = bench::seededStatementGroup();
    if (!service.rasterize(group, 14, 676)) {
        state.SkipWithError("the statement drew no image");
        return;
    }
    for (auto _ : state) {
        service.clearCache();
        benchmark::DoNotOptimize(service.rasterize(group, 14, 676));
    }
}
BENCHMARK(rasterizeStatementCold)->Unit(benchmark::kMillisecond);

void rasterizeStatementCached(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    auto &service = PdfMathRasterizerService::instance();
    const auto group = bench::seededStatementGroup();
    (void)service.rasterize(group, 14, 676);
    for (auto _ : state)
        benchmark::DoNotOptimize(service.rasterize(group, 14, 676));
}
BENCHMARK(rasterizeStatementCached)->Unit(benchmark::kMicrosecond);

// Layout and writing of a document of about 20 pages with a header and footer per page.
void writeTwentyPageDocument(benchmark::State &state)
{
    const PdfFonts fonts = PdfFonts::fromBytes(bench::packedFontBytes());
    int pages = 0;
    qsizetype bytes = 0;
    for (auto _ : state) {
        const documents::PdfDocument document = bench::paragraphDocument(fonts, 102);
        const QByteArray pdf = document.save();
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf);
    }
    pages = int(bench::paragraphDocument(fonts, 102).layout().size());
    state.counters["pages"] = pages;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(writeTwentyPageDocument)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::prepareApplication();
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
