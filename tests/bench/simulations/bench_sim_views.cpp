// Figures for the spreadsheet export and the score ring (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_sim_views --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// 6,000 answered-question rows turned into the sheet and written as xlsx bytes (the fetch
// excluded), and one 120-pixel score ring with its blurred glow painted into an image.
#include "features/screens/simulations/services/simulation_export_service.h"
#include "features/screens/simulations/widgets/shared/sim_ring_painter.h"
#include "platform/documents/xlsx_sheet.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

QList<Json> benchRows(int count)
{
    QList<Json> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(Json{{"completed_at", "2026-03-01T12:00:00.123456+00:00"},
                         {"title", QStringLiteral("Simulado OBMEP %1").arg(i / 30).toStdString()},
                         {"is_multiplayer", i % 3 == 0},
                         {"source", i % 2 ? "enem" : "olympiad"},
                         {"olympiad", "OBMEP"},
                         {"question_order", i % 30 + 1},
                         {"question_year", 2015 + i % 9},
                         {"level", i % 3},
                         {"stage", 1},
                         {"discipline", "matematica"},
                         {"subarea", "geometria-plana"},
                         {"tags", Json::array({"analise-combinatoria", "probabilidade", "mdc"})},
                         {"difficulty", i % 10},
                         {"is_correct", i % 4 != 0},
                         {"seconds", 30 + i % 200}});
    return rows;
}

void BM_XlsxSixThousandRows(benchmark::State &state)
{
    state.counters["budget_ms"] = 1000;
    const QList<Json> rows = benchRows(6000);
    for (auto _ : state) {
        const auto sheet = SimulationExportService::sheetRows(rows);
        const auto bytes = documents::xlsxSheetBytes(QString::fromLatin1(SimulationExportService::kSheetName), sheet);
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_XlsxSixThousandRows)->Unit(benchmark::kMillisecond);

// range(0): the pixel ratio; range(1): 1 while filling (a new progress, and so a new glow,
// every frame), 0 at rest (the glow from the cache).
void BM_ScoreRing120(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const qreal dpr = qreal(state.range(0));
    const bool filling = state.range(1) != 0;
    QImage image(QSize(120, 120) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    double progress = 0.72;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        SimRingPainter(progress, QColor(0xFF4CAF50), 10).paint(p, QSizeF(120, 120));
        if (filling)
            progress = progress > 0.9 ? 0.3 : progress + 0.0001;
    }
}
BENCHMARK(BM_ScoreRing120)->Args({1, 1})->Args({1, 0})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
