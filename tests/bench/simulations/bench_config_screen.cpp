// A full group form of the new-simulation screen at 1440 × 900 (an olympiad chosen, so
// every room card shows): a keystroke in the title and a tap on a mode tile, each until
// its frame is painted (the posted layout and update requests handled). Repetitions
// report the median.

#include "config_screen_world.h"
#include "core/app/app_paths.h"
#include "features/screens/simulations/widgets/config/config_mode_section.h"
#include "features/screens/simulations/widgets/config/config_text_field.h"
#include "features/screens/simulations/widgets/config/config_title_field.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QLineEdit>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

test::ConfigScreenWorld &configWorld()
{
    static test::ConfigScreenWorld *w = [] {
        auto *world = new test::ConfigScreenWorld;
        (void)world->start();
        world->open(false, SimulationType::olympiad, SimulationMode::classic, QSize(1440, 900));
        (void)world->chooseOlympiad(QStringLiteral("OBMEP"));
        world->settle();
        return world;
    }();
    return *w;
}

void paintFrame()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void BM_TitleKeystroke(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    test::ConfigScreenWorld &w = configWorld();
    QLineEdit *edit = w.screen->form()->titleField()->field()->lineEdit();
    edit->setFocus();
    int typed = 0;
    for (auto _ : state) {
        QTest::keyClick(edit, typed % 40 < 20 ? Qt::Key_A : Qt::Key_Backspace);
        paintFrame();
        ++typed;
    }
}
BENCHMARK(BM_TitleKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(kelvra::bench::repetitions(5))->ReportAggregatesOnly(true);

void BM_ModeTap(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    test::ConfigScreenWorld &w = configWorld();
    const QList<ConfigModeTile *> tiles = w.screen->form()->modeSection()->tiles();
    int i = 0;
    for (auto _ : state) {
        // Classic and duel in turn: the count and room-size cards hide and show.
        ConfigModeTile *tile = tiles.at(i++ % 2 == 0 ? 2 : 0);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
        paintFrame();
    }
}
BENCHMARK(BM_ModeTap)->Unit(benchmark::kMillisecond)->Repetitions(kelvra::bench::repetitions(5))->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    (void)ui::loadKitFonts(test::buildDataPath(u"fonts"));
    const ui::ScopedReducedMotion still;
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
