// The player card's budgets: capturing the 400 × 640 card at ratio 3 and encoding the
// 1200 × 1920 PNG (< 400 ms together), and one backdrop painted at 395 × 635 for each of
// the six skins (< 8 ms each), beside the floor of that frame cleared with nothing painted.

#include "core/app/app_paths.h"
#include "core/export/capture_boundary.h"
#include "core/export/story_capture_service.h"
#include "core/widgets/player_card/card_backdrop_painter.h"
#include "core/widgets/player_card/player_card_widget.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

PlayerCardData benchCard()
{
    PlayerCardData d;
    d.userId = QStringLiteral("bench");
    d.name = QStringLiteral("Helena Duarte");
    d.username = QStringLiteral("helena.d");
    d.level = 34;
    d.xp = 27500;
    d.tier = LeagueTier::diamante;
    d.accuracy = 84.2;
    d.questionsAnswered = 2310;
    d.currentStreak = 27;
    d.nationalXpRank = 18;
    d.stateName = QStringLiteral("Minas Gerais");
    d.stateXpRank = 3;
    d.achievementsTotal = 48;
    d.achievementsUnlocked = 30;
    return d;
}

void BM_CaptureAndEncodeCard(benchmark::State &state)
{
    state.counters["budget_ms"] = 400;
    CaptureBoundary boundary(new PlayerCardWidget(benchCard(), QStringLiteral("https://kelvra.com.br")), QSizeF(400, 640));
    for (auto _ : state) {
        const QImage image = StoryCaptureService::renderImage(&boundary, 3);
        const QByteArray png = StoryCaptureService::encodePng(image);
        if (image.size() != QSize(1200, 1920) || png.isEmpty()) {
            state.SkipWithError("the capture failed");
            return;
        }
        benchmark::DoNotOptimize(png.size());
    }
}
BENCHMARK(BM_CaptureAndEncodeCard)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Backdrop(benchmark::State &state)
{
    state.counters["budget_ms"] = 8;
    const LeagueSkin &skin = LeagueSkin::of(LeagueTier(state.range(0)));
    QImage image(QSize(395, 635), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        CardBackdropPainter{&skin}.paint(p, QSizeF(395, 635));
        p.end();
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetLabel(skin.name.toStdString());
}
BENCHMARK(BM_Backdrop)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of the backdrop figures: the same frame cleared and a painter opened on it,
// with nothing painted.
void BM_BackdropFloor(benchmark::State &state)
{
    QImage image(QSize(395, 635), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.end();
        benchmark::DoNotOptimize(image.bits());
    }
    state.SetLabel("empty frame");
}
BENCHMARK(BM_BackdropFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The card's emblems and league art are SVG files of the data folder.
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    ui::Motion::setReduced(true);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
