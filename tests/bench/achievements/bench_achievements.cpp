// Figures for the achievements screens: the own screen with 120 emblems (the first frame,
// and scroll frames of app work) in the grid at 1440 × 900 and the list at 390 × 844; a
// medallion painted at 48 and 112; and "trigger_achievement_checks" on the local backend.
// Run pinned to one core:   taskset -c 7 bench_achievements

#include "achievements_bench_fixture.h"
#include "features/user/achievements/achievement_cards_view.h"
#include "features/user/achievements/achievements_screen.h"
#include "core/widgets/achievements/emblem_medallion.h"
#include "support/rpc_calls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollBar>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {
// Filled in by main before the benchmarks run; storeCatalogue uses it as the cache key, so it has
// to hold the signed-in student's id by then.
QString g_uid;

// Call it before constructing a screen, since the screen is expected to find the entries already
// in the service's cache.
void storeCatalogue(int n)
{
    AchievementService::instance().cache().saveAchievements(g_uid, bench::syntheticCatalogue(n));
}

// From construction to the first painted frame with the cards in place.
void BM_OwnScreenFirstFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    const QSize size(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        // Stored again on every pass, ahead of the timer, so each new screen starts from the same
        // 120 entries and the write is not measured.
        storeCatalogue(120);
        QWidget window;
        window.resize(size);
        QElapsedTimer timer;
        timer.start();
        // The window owns the screen as its child and deletes it at the end of the pass, after the
        // time has been taken.
        auto *screen = new AchievementsScreen(&window);
        screen->resize(size);
        window.show();
        // The body changes state while events are handled, so the loop has to pump them; the grab
        // that follows forces a paint, which puts painting inside the measured time.
        while (screen->bodyState() != QLatin1String("cards"))
            QCoreApplication::processEvents();
        (void)window.grab();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
}

// One scroll step of 96 px and the repaint it causes, as the app does the work.
void BM_OwnScreenScrollFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const QSize size(int(state.range(0)), int(state.range(1)));
    storeCatalogue(120);
    QWidget window;
    window.resize(size);
    auto *screen = new AchievementsScreen(&window);
    screen->resize(size);
    window.show();
    while (screen->bodyState() != QLatin1String("cards"))
        QCoreApplication::processEvents();
    // Allocated once outside the loop, so the steps reuse one buffer and no allocation enters
    // their times.
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    AchievementCardsView *cards = screen->cards();
    double offset = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        // Goes back to the top when the next step would pass the end: with a maxExtent of 200 the
        // offsets run 96, 192, 0, 96. The jump back counts as a sample too.
        offset = offset + 96 > cards->maxExtent() ? 0 : offset + 96;
        QElapsedTimer timer;
        timer.start();
        cards->jumpTo(offset);
        // Handles the events the jump has queued before rendering, so that work is charged to the
        // same step.
        QCoreApplication::processEvents();
        window.render(&frame);
        const double s = double(timer.nsecsElapsed()) / 1e9;
        samples.push_back(s);
        state.SetIterationTime(s);
    }
    std::sort(samples.begin(), samples.end());
    // The guard keeps size() - 1 from wrapping on an empty vector. With 200 samples the index is
    // 199 * 0.95 = 189.05, cut to 189, the 190th smallest time; the factor 1000 turns seconds into
    // milliseconds.
    if (!samples.empty())
        state.counters["p95_ms"] = samples[size_t(double(samples.size() - 1) * 0.95)] * 1000;
}

// Timed by the library rather than by hand, so clearing the image and setting up the painter are
// part of the result.
void BM_Medallion(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const qreal side = qreal(state.range(0));
    // The first five synthetic entries carry tiers 1 to 5, one each.
    const std::vector<Achievement> sample = bench::syntheticCatalogue(5);
    const int px = static_cast<int>(side);
    QImage image(px, px, QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The increment happens here, so the flag below sees the new i: pass one paints sample 0
        // with false, pass two sample 1 with true. As 5 is odd, ten passes give every sample both
        // flags.
        const Achievement &a = sample[size_t(i++ % 5)];
        paintEmblemMedallion(p, QRectF(0, 0, side, side), a, i % 2 == 0);
    }
}

// Sends the same three checks each time, so from the second call on the backend receives values it
// has already been given.
void BM_TriggerChecks(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    const Json params{{"p_checks", Json::array({Json{{"trigger_type", "streak_days"}, {"value", 3}},
                                                Json{{"trigger_type", "total_questions"}, {"value", 40}},
                                                Json{{"trigger_type", "correct_answers_total"}, {"value", 1}}})}};
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const Json reply = test::callRpc(QStringLiteral("trigger_achievement_checks"), params);
        benchmark::DoNotOptimize(reply);
        const double s = double(timer.nsecsElapsed()) / 1e9;
        samples.push_back(s);
        state.SetIterationTime(s);
    }
    std::sort(samples.begin(), samples.end());
    // With 50 samples this picks index 25, the upper of the two middle values, without averaging
    // them.
    if (!samples.empty())
        state.counters["median_ms"] = samples[samples.size() / 2] * 1000;
}
} // namespace

// The two Args arrive as range(0) and range(1), width and height. UseManualTime makes the library
// report what SetIterationTime was given.
BENCHMARK(BM_OwnScreenFirstFrame)->Args({1440, 900})->Args({390, 844})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(10));
BENCHMARK(BM_OwnScreenScrollFrame)->Args({1440, 900})->Args({390, 844})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(200));
BENCHMARK(BM_Medallion)->Arg(48)->Arg(112)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerChecks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(50));

int main(int argc, char **argv)
{
    // Has to come before QApplication, which chooses its platform plugin while being constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::LocalSession session;
    if (!bench::startAchievementsWorld(session, &g_uid))
        return 1;
    (void)session.setProfileColumns(Json{{"xp", 400}, {"total_questions_answered", 40}});
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    // Stopped only after the run, because BM_TriggerChecks calls the local backend.
    session.stop();
    return 0;
}
