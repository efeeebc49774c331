// Figures for the "Meu desempenho" tab (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_my_sim_tab --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// Over a 90-question olympiad room of ten members (the most questions a room takes:
// the 180 of a whole ENEM never come as one room) played on a local backend in
// process: the tab built at 1440×900 (view model, blocks, layout and the first picture
// of the page), and one question's detail dialog opened (built, laid out and drawn once).

#include "bench/simulations/room_tab_world.h"
#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "features/screens/simulations/widgets/history/my_sim/history_my_sim_tab.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_blocks/my_sim_question_detail.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QPixmap>
#include <memory>
#include <cstdio>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr int kMySimQuestions = 90;

struct MySimBenchWorld {
    test::LocalSession session;
    SimulationHistoryController ctrl;
    QString room;
    bool ready = false;

    MySimBenchWorld()
    {
        if (!session.start())
            return;
        test::addSimulationHistoryControl(session.backend());
        const QStringList members = test::roomTabMembers(session, 9);
        room = test::playEnemRoom(session, members, kMySimQuestions, false);
        ready = !room.isEmpty() && test::loadRoomInto(ctrl, room) && ctrl.roomStats()->myResult &&
                ctrl.roomStats()->myResult->totalQuestions == kMySimQuestions;
        if (!ready)
            std::fprintf(stderr, "room %s, state %d\n", qPrintable(room), int(ctrl.roomState()));
    }
};

MySimBenchWorld &mySimWorld()
{
    static MySimBenchWorld world;
    return world;
}

void BM_MySimTab1440(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    MySimBenchWorld &w = mySimWorld();
    if (!w.ready) {
        state.SkipWithError("no room");
        return;
    }
    QWidget window;
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        auto *tab = new HistoryMySimTab(&w.ctrl, w.room, false, &window);
        tab->setGeometry(window.rect());
        tab->show();
        if (tab->shows() != HistoryMySimTab::Shows::desktop)
            state.SkipWithError("not the desktop layout");
        benchmark::DoNotOptimize(tab->grab());
        state.PauseTiming();
        delete tab;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MySimTab1440)->Unit(benchmark::kMillisecond);

void BM_QuestionDetailDialog(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    MySimBenchWorld &w = mySimWorld();
    if (!w.ready) {
        state.SkipWithError("no room");
        return;
    }
    QWidget window;
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
    const MySimView view(*w.ctrl.roomStats(), w.ctrl.soloInsights());
    const QList<MySimQuestion> questions = view.questions();
    int number = 1;
    for (auto _ : state) {
        openQuestionDetail(&window, questions, number);
        auto *dialog = window.findChild<QWidget *>(QStringLiteral("QuestionDetailDialog"));
        while (!dialog) {
            QCoreApplication::processEvents();
            dialog = window.findChild<QWidget *>(QStringLiteral("QuestionDetailDialog"));
        }
        benchmark::DoNotOptimize(window.grab());
        state.PauseTiming();
        if (ui::ModalRoute *route = ui::ModalRoute::of(dialog))
            route->close({}, ui::Animated::No);
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        // processEvents() leaves deferred deletes to the event loop that posted them: without
        // this every closed dialog would stay in the window and each open would paint them all.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        number = number % kMySimQuestions + 1;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuestionDetailDialog)->Unit(benchmark::kMillisecond);

// The dialog alone: built, sized for its width and drawn once, without the route's barrier
// over the page.
void BM_QuestionDetailDialogOnly(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    MySimBenchWorld &w = mySimWorld();
    if (!w.ready) {
        state.SkipWithError("no room");
        return;
    }
    const MySimView view(*w.ctrl.roomStats(), w.ctrl.soloInsights());
    const QList<MySimQuestion> questions = view.questions();
    int i = 0;
    for (auto _ : state) {
        std::unique_ptr<QWidget> dialog(QuestionDetailDialog::build(questions.at(i)));
        dialog->resize(QuestionDetailDialog::kMaxWidth, dialog->heightForWidth(QuestionDetailDialog::kMaxWidth));
        benchmark::DoNotOptimize(dialog->grab());
        i = (i + 1) % int(questions.size());
    }
}
BENCHMARK(BM_QuestionDetailDialogOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    AppPaths::setDataFolder(test::buildDataPath());
    AppMotion::setReduced(true);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
