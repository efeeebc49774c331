// The profile cover painters: one frame of each of the 23 covers (a fresh painter, its sketch
// and its pixels) at 1200×280 and 375×112, at intro progress 0.5 and 1, on a premultiplied
// image like the window's backing store, with the falloff centre of the wide hero (0.12).

#include "core/widgets/profile_cover/profile_covers.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <cstring>

using namespace kelvra;

namespace {
void coverFrame(benchmark::State &state, const QString &key, QSize size, double progress)
{
    state.counters["budget_ms"] = 16;
    const ProfileCover &cover = ProfileCovers::resolve(key);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        std::memset(image.bits(), 0, size_t(image.sizeInBytes())); // QImage::fill may hand large images to a thread pool
        QPainter p(&image);
        cover.builder(ProfileCoverSpec{QColor(0xFF8B45A3), progress, 0.12})->paint(p, QSizeF(size));
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const ProfileCover &cover : ProfileCovers::all())
        for (const QSize size : {QSize(1200, 280), QSize(375, 112)})
            for (const double progress : {0.5, 1.0})
                benchmark::RegisterBenchmark(
                    QStringLiteral("cover/%1/%2x%3/p%4").arg(cover.key).arg(size.width()).arg(size.height()).arg(progress).toStdString().c_str(),
                    [key = cover.key, size, progress](benchmark::State &s) { coverFrame(s, key, size, progress); })
                    ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
