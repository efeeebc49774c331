// The showcase hero and the avatar frames: the desktop hero built, laid out and painted at
// 1440×900 (own profile, cover at rest); one frame of a spin (the kept frame image drawn
// turned, what the view repaints per tick); and each of the eight painted frames painted
// afresh at 144 px on a premultiplied image at pixel ratio 1 and 2. Portraits come from
// memory (the local avatar drawing), so no request is timed.

#include "core/app/app_fonts.h"
#include "core/motion/app_motion.h"
#include "core/user/avatar/avatar_request.h"
#include "core/user/widgets/avatar_view_source.h"
#include "features/user/profile/models/avatar_frame.h"
#include "features/user/profile/widgets/header/avatar_frame_painters.h"
#include "features/user/profile/widgets/header/avatar_frame_ring.h"
#include "features/user/profile/widgets/header/showcase_hero.h"
#include "features/user/profile/widgets/header/showcase_hero_samples.h"
#include "local_backend/services/avatar_image_service.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QUrlQuery>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <cstring>

using namespace kelvra;

namespace {
// Answers portrait requests inside the process: the address is built as the app builds it, and
// peek draws its SVG on the spot instead of fetching it.
AvatarViewSource localPortraits()
{
    AvatarViewSource source;
    source.requestFor = [](const Json &config, const QString &userId) { return avatar::buildAvatarUri(config, userId); };
    // Drawn once per request and then kept, as the avatar service keeps documents in memory.
    source.peek = [](const QUrl &request) -> std::optional<QString> {
        static QHash<QString, QString> kept;
        // The query is part of the key, so a changed avatar configuration gets its own drawing.
        const QString key = request.toString();
        if (const auto it = kept.constFind(key); it != kept.constEnd())
            return *it;
        // The generator takes the last path segment and the query's options, and returns either
        // bytes or some other outcome, told apart by get_if.
        const auto svg = backend::AvatarImageService::generate(request.path().section(QLatin1Char('/'), -1), QUrlQuery(request));
        if (const auto *bytes = std::get_if<QByteArray>(&svg))
            return kept.insert(key, QString::fromUtf8(*bytes)).value();
        // Any other outcome gives no portrait and is not kept, so it is tried again at the next
        // peek.
        return std::nullopt;
    };
    return source;
}

// Construction, layout, painting and destruction all fall inside the timed loop, since each pass
// makes its own hero.
void heroDesktopFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    // The first sample only; front() needs the list to hold at least one.
    const ShowcaseHeroSample sample = showcaseHeroSamples().front();
    QImage image(QSize(1440, 900), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ShowcaseHeroParams params{sample.showcase, QColor(0xFF29B6F6), true, false, {}};
        // Handlers that do nothing: the hero is given both actions, and no click is sent here.
        params.actions.edit = [] {};
        params.actions.avatar = [] {};
        ShowcaseHero hero(params);
        hero.setAttribute(Qt::WA_DontShowOnScreen);
        // The hero takes the height it asks for at this width, capped at the image's 900: 620
        // stays 620, while 1100 becomes 900.
        hero.resize(1440, std::min(900, hero.heightForWidth(1440)));
        hero.show();
        std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
        hero.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Draws one ring at a new angle each pass. The ring is made once outside the loop, so what is
// timed is clearing the image and drawing the kept layer turned.
void spinFrame(benchmark::State &state, AvatarFrame frame)
{
    state.counters["budget_ms"] = 16;
    AvatarFrameRingParams p;
    p.userId = QStringLiteral("bench");
    p.name = QStringLiteral("Ana");
    p.avatarConfig = Json::object();
    p.size = 144;
    p.frame = frame;
    p.tone = FrameTone::gelo;
    AvatarFrameRing ring(p);
    QImage image(QSize(154, 154), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter warm(&image);
        ring.drawLayer(warm, -0.5, 1); // the kept image is made once, before the spin
    }
    // Turns run from -1 up to 0 in steps of 0.013: -0.987, -0.974 and so on to -0.012. The next
    // step would be 0.001, so it goes back to -0.987 and 0 is never drawn.
    double turns = -1;
    for (auto _ : state) {
        turns += 0.013;
        if (turns >= 0)
            turns = -1 + 0.013;
        QPainter painter(&image);
        // Source mode replaces the pixels. Under SourceOver a transparent fill changes nothing,
        // and the turned frames would pile up on each other.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(image.rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        ring.drawLayer(painter, turns, 1);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    // The one paint allowed is the warm-up's; a higher count means the layer was painted again
    // while turning, and zero that it was never painted.
    if (ring.layerPaints() != 1)
        state.SkipWithError("a painter ran during the spin");
}

void framePaint(benchmark::State &state, AvatarFrame frame, qreal dpr)
{
    state.counters["budget_ms"] = 16;
    // Sized in device pixels: 144 at ratio 1, 288 at ratio 2.
    const QSize pixels(int(144 * dpr), int(144 * dpr));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Makes the painter work in logical units, so the same 144 fills the image at either ratio.
    image.setDevicePixelRatio(dpr);
    for (auto _ : state) {
        std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
        QPainter p(&image);
        // A new painter object each pass, so nothing it might hold carries over to the next.
        AvatarFramePainter{frame, QColor(0xFF29B6F6), LeagueTier::ouro, 0.4}.paint(p, 144, dpr);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
} // namespace

// Sets up fonts, motion and portraits before the runs, as the benchmarks build real widgets, then
// registers a fixed set of spins and one painting benchmark for each frame and ratio.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    AppMotion::setReduced(true); // the cover and the frames at rest, as after their intros
    // Must outlive runBenchmarks, hence a local of main.
    ScopedAvatarViewSource portraits(localPortraits());
    benchmark::RegisterBenchmark("hero/desktop/1440x900", heroDesktopFrame)->Unit(benchmark::kMillisecond);
    // The lambda copies the frame, because it runs long after this loop has ended.
    for (const AvatarFrame frame : {AvatarFrame::holo, AvatarFrame::aurora, AvatarFrame::orbita})
        benchmark::RegisterBenchmark(QString(QStringLiteral("spin/") + QString::fromLatin1(avatarFrameInfo(frame).key)).toStdString().c_str(),
                                     [frame](benchmark::State &s) { spinFrame(s, frame); })
            ->Unit(benchmark::kMicrosecond);
    // Follows the app's own list, so a frame added there is timed without a change here.
    for (const AvatarFrameInfo &info : avatarFrames()) {
        if (info.frame == AvatarFrame::nivel)
            continue;
        for (const qreal dpr : {1.0, 2.0})
            benchmark::RegisterBenchmark(QStringLiteral("frame/%1/144@%2x").arg(QLatin1String(info.key)).arg(dpr).toStdString().c_str(),
                                         [frame = info.frame, dpr](benchmark::State &s) { framePaint(s, frame, dpr); })
                ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    // The registered functions run here, not when they are registered, so the fonts, motion
    // setting and portraits above must already be in place.
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
