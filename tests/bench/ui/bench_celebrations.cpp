// Celebrations: opening the streak dialog and the level-up dialog up to their first
// painted frame, one frame of a full confetti burst, and one frame of the trophy at 86 px
// (its frames rendered ahead), all interface-thread work on a 1024×768 window.

#include "core/app/app_paths.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/level_up_dialog.h"
#include "core/widgets/streak_sheet.h"
#include "platform/async/async.h"
#include "platform/system/audio_player.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/fonts.h"
#include "platform/ui/lottie_view.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/zip_archive.h"
#include "tests/support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

using namespace kelvra;

namespace {

// Times celebration widgets through Google Benchmark, with main setting up the application, fonts
// and data folder before any case runs. The two dialog cases share openToFirstFrame, which
// measures its own span and hands it to the library. The confetti and trophy cases let the library
// time the loop and move the animation by hand, one through a replaced AnimationDriver clock, the
// other through setProgress. SilentPlayers stands in as the audio factory: its players report a
// successful load and ignore every playback call.
class SilentPlayers final : public system::AudioPlayers {
    class Player final : public system::AudioPlayer {
    public:
        void setVolume(double) override {}
        QCoro::Task<bool> load(QString) override { co_return true; }
        [[nodiscard]] bool isPlaying() const override { return false; }
        void pause() override {}
        void rewind() override {}
        void play() override {}
    };

public:
    std::unique_ptr<system::AudioPlayer> create() override { return std::make_unique<Player>(); }
};

// From the call that opens the card to the window's first frame drawn with it.
void openToFirstFrame(benchmark::State &state, const std::function<QCoro::Task<>(QWidget *)> &open)
{
    QWidget window;
    window.resize(1024, 768);
    window.show();
    // Sized in device pixels, so a ratio of 2 gives 2048×1536, and allocated once so that the loop
    // does not time it.
    QImage frame(window.size() * window.devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The task is not awaited, so the loop goes straight on to lay out and draw. The route is
        // looked up at once; if none exists yet, the close below is skipped.
        fireAndForget(open(&window), "bench open");
        auto *route = window.findChild<ui::ModalRoute *>();
        // The layouts the opening asked for, then the frame.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QPainter painter(&frame);
        window.render(&painter);
        painter.end();
        // The library wants seconds: 25,000,000 ns is reported as 0.025. Closing and cleaning up
        // come after this point and stay out of the figure.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (route)
            route->close({}, ui::Animated::No);
        // processEvents() does not deliver deferred deletes posted at this loop level, so they are
        // sent by hand. A closed route awaiting deletion could otherwise be found by the next
        // iteration's findChild.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

void BM_OpenStreakDialog(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    openToFirstFrame(state, [](QWidget *w) {
        return StreakSheet::show(w, {.status = StreakUpdateStatus::updated, .newStreak = 5, .xpGained = 15,
                                     .hasBonus = true, .bonusValue = 5});
    });
}

void BM_OpenLevelUpDialog(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    openToFirstFrame(state, [](QWidget *w) { return LevelUpDialog::show(w, {.oldLevel = 4, .newLevel = 5, .newXp = 400}); });
}

void BM_ConfettiBurstFrame(benchmark::State &state)
{
    // In milliseconds, while this case is reported in microseconds: the budget of 16 stands for
    // 16000 there.
    state.counters["budget_ms"] = 16;
    qint64 now = 0;
    // The lambda holds a reference to the local now, so the time source has to be reset before
    // this function returns.
    ui::AnimationDriver::instance().setTimeSource([&now] { return now; });
    ui::ConfettiEmitter emitter({.burstDuration = std::chrono::milliseconds(900),
                                 .emissionFrequency = 0.04,
                                 .particlesPerEmission = 16,
                                 .minBlastForce = 6,
                                 .maxBlastForce = 16,
                                 .gravity = 0.3,
                                 .colors = {Qt::yellow, Qt::magenta, QColor(0xFF9600), Qt::white}});
    emitter.resize(440, 700);
    emitter.setSeed(7);
    // A full burst in the air: the first throw and three more.
    emitter.play();
    for (int i = 0; i < 3; ++i)
        emitter.play();
    QImage frame(emitter.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        now += 16;
        ui::AnimationDriver::instance().tick();
        frame.fill(Qt::transparent);
        emitter.render(&frame);
        // Below 32 pieces, two emissions of 16, the burst is restarted with the same four plays as
        // at the start. Pausing keeps the refill out of the frame time.
        if (emitter.particleCount() < 32) {
            state.PauseTiming();
            emitter.stop();
            for (int i = 0; i < 4; ++i)
                emitter.play();
            state.ResumeTiming();
        }
    }
    // The count after the last iteration, not an average over the run.
    state.counters["pieces"] = emitter.particleCount();
    ui::AnimationDriver::instance().setTimeSource({});
}

void BM_TrophyFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QFile file(AppPaths::asset(QStringLiteral("lottie/trophy.lottie")));
    file.open(QIODevice::ReadOnly);
    const ui::ZipArchive archive(file.readAll());
    auto composition = ui::LottieComposition::fromJson(archive.read(QStringLiteral("animations/trophy.json")).value_or(QByteArray()));
    if (!composition) {
        state.SkipWithError("the trophy did not load");
        return;
    }
    ui::LottieView view;
    view.resize(86, 86);
    view.setComposition(composition);
    QElapsedTimer wait;
    wait.start();
    // Events are processed here so that the frames can become ready before timing starts. The wait
    // gives up after 5 seconds and the loop then runs regardless.
    while (!view.framesReady() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QImage frame(view.size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        // With 60 frames the progress runs 0, 1/60 and so on to 59/60, then returns to 0; it never
        // reaches 1.
        view.setProgress(double(i++ % composition->frameCount()) / composition->frameCount());
        frame.fill(Qt::transparent);
        view.render(&frame);
    }
}

} // namespace

// UseManualTime goes with the SetIterationTime call in openToFirstFrame; the confetti and trophy
// cases have neither.
BENCHMARK(BM_OpenStreakDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(30))->Repetitions(kelvra::bench::repetitions(3));
BENCHMARK(BM_OpenLevelUpDialog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(30))->Repetitions(kelvra::bench::repetitions(3));
BENCHMARK(BM_ConfettiBurstFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrophyFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    SilentPlayers players;
    // The factory is a local of main and is installed by address, so it is uninstalled after the
    // benchmarks and before it goes out of scope.
    system::AudioPlayers::install(&players);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    system::AudioPlayers::install(nullptr);
    return 0;
}
