// Figures for the distribution panel (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_cycle_distribution --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// Three scheduled groups of 30 subjects each (90 rows) at 1440 px: the panel built and
// laid out from its inputs inside a shown 1440 × 900 scrolled window; and a notification
// of the controller (the lock buttons follow its busy flag) with the window's repaint
// after it.

#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/distribution_panel.h"
#include "platform/json/json.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <memory>

using namespace kelvra;

namespace {

// Times the distribution panel in a scrolled window that is laid out but never appears on screen,
// using one synthetic state of three groups. The build benchmark makes a new panel on each pass
// and reports its own clock readings, which keeps the removal of the panel out of the figure. The
// repaint benchmark keeps one panel, emits the controller's change signal and grabs the window.
// The main function creates the application and loads the fonts before either runs.
std::shared_ptr<const StudyCycleState> benchDistributionState()
{
    Json groups = Json::array();
    // Indexed by the group number, so it needs one entry for each group the loop makes.
    const char *modes[] = {"planejado", "planejado", "rodizio"};
    for (int g = 0; g < 3; ++g) {
        Json subjects = Json::array();
        for (int s = 0; s < 30; ++s) {
            Json topics = Json::array();
            for (int t = 0; t < 12; ++t)
                topics.push_back(Json{{"id", QStringLiteral("t%1-%2-%3").arg(g).arg(s).arg(t)},
                                      {"name", QStringLiteral("Conteúdo %1").arg(t + 1)},
                                      {"mastery_state", t < 3 ? "dominado" : "novo"}});
            // The remainders spread the rows over many cases: subject 8 gets weight 9, difficulty
            // 5, a target of 5400 seconds and 0 round blocks, while subjects 0, 7, 14, 21 and 28
            // have a target of 0.
            Json subject{{"id", QStringLiteral("s%1-%2").arg(g).arg(s)},
                         {"name", QStringLiteral("Matéria %1.%2 com um nome comprido").arg(g + 1).arg(s + 1)},
                         {"weight", 1 + s % 10},
                         {"difficulty", 1 + (s * 3) % 10},
                         {"target_seconds_week", (s % 7 == 0) ? 0 : 600 * (1 + s % 9)},
                         {"plan_round_blocks", s % 4},
                         {"topics", topics}};
            // Subjects 0, 11 and 22 of each group are locked, nine rows in all; the others lack
            // the key altogether.
            if (s % 11 == 0)
                subject["locked_minutes_week"] = 90;
            subjects.push_back(subject);
        }
        groups.push_back(Json{{"id", QStringLiteral("g%1").arg(g)},
                              {"label", QStringLiteral("Grupo %1").arg(g + 1)},
                              {"mode", modes[g]},
                              {"is_active", true},
                              {"color_hex", g == 1 ? "#29B6F6" : "#8B45A3"},
                              {"subjects", subjects}});
    }
    Json state{{"groups", groups},       {"pool_minutes_week", 900}, {"block_minutes", 50},
               {"has_windows", true},    {"locks_over_subscribed", true}, {"floors_over_subscribed", true},
               {"week_start", "2026-06-01T00:00:00"}};
    return std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(state));
}

void BM_DistributionPanelBuild90(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    const auto cycle = benchDistributionState();
    QScrollArea window;
    // The window counts as visible to Qt, so layouts are active, yet nothing is put on the screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setWidgetResizable(true);
    window.resize(1440, 900);
    window.show();
    // Handles the events of the first show here, so the first timed pass does not pay for them.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        auto *panel = new DistributionPanel(nullptr, cycle, std::nullopt, QList<StudyBlock>{});
        window.setWidget(panel);
        // Layout requests are posted events, so they are delivered here, while the clock is still
        // running; otherwise the layout would happen after the reading.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        benchmark::DoNotOptimize(panel->heightForWidth(1440));
        // The library expects seconds: 50,000,000 ns become 0.05.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        // takeWidget hands the panel back to the caller, who must delete it. This comes after the
        // time is set, so neither the deletion nor the events it leaves count.
        delete window.takeWidget();
        QCoreApplication::processEvents();
    }
}
// Without UseManualTime the library would use its own clock for the whole loop body and ignore the
// times set in it.
BENCHMARK(BM_DistributionPanelBuild90)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DistributionRepaintAfterNotify(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const auto cycle = benchDistributionState();
    // Declared before the window, so it is destroyed after the window and the panel that points to
    // it.
    StudyCycleController controller;
    QScrollArea window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setWidgetResizable(true);
    window.resize(1440, 900);
    auto *panel = new DistributionPanel(&controller, cycle, std::nullopt, {});
    window.setWidget(panel);
    window.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Q_EMIT controller.changed();
        // The whole visible window painted again: more than the lock buttons a busy
        // change dirties, so an upper bound of the repaint.
        benchmark::DoNotOptimize(window.grab());
    }
    controller.dispose();
}
BENCHMARK(BM_DistributionRepaintAfterNotify)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Fonts can only be registered once the application object exists, and they must be loaded
    // before a panel measures its text.
    QApplication app(argc, argv);
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
