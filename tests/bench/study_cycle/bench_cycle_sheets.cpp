// Figures for the cycle's planning sheets (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_cycle_sheets --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// The group form as a 1440 × 900 dialog with 60 olympiads in its list, from the call that
// opens it to its first painted frame (the olympiad rows included); and the bulk topic
// sheet recounting its names after one keystroke in a list of 500 pasted lines.

#include "features/screens/study_cycle/controllers/cycle_olympiad_list.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/bulk_topic_sheet.h"
#include "features/screens/study_cycle/widgets/group_form_sheet.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_text_field.h"
#include "platform/async/async.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTest>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <chrono>

using namespace kelvra;

namespace {

// Ids count from 0 and names from 1: the first entry is olimpiada-0 with the short name OBC1.
// BM_GroupFormFirstFrame waits for exactly 60 rows, so a different count here would leave it
// waiting forever.
QList<Olympiad> benchOlympiads()
{
    QList<Olympiad> list;
    for (int i = 0; i < 60; ++i) {
        Olympiad o;
        o.id = QStringLiteral("olimpiada-%1").arg(i);
        o.slug = o.id;
        o.name = QStringLiteral("Olimpíada Brasileira de Ciências número %1").arg(i + 1);
        o.shortName = QStringLiteral("OBC%1").arg(i + 1);
        list.append(o);
    }
    return list;
}

void BM_GroupFormFirstFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    ui::ScopedReducedMotion still;
    const QList<Olympiad> olympiads = benchOlympiads();
    // Set before any form opens. The list is captured by value, so the source does not depend on
    // this function's locals.
    setCycleOlympiadSource([olympiads]() -> QCoro::Task<QList<Olympiad>> { co_return olympiads; });
    StudyCycleController controller;
    QWidget window;
    window.resize(1440, 900);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        // The pointers are passed as parameters because a coroutine copies those into its frame;
        // captures would be lost with the temporary lambda at the end of this statement.
        fireAndForget([](QWidget *w, StudyCycleController *c) -> QCoro::Task<> { (void)co_await GroupFormSheet::show(w, c); }(&window, &controller),
                      "bench group form");
        GroupFormSheet *sheet = nullptr;
        // The lookup is repeated on each pass because the sheet may not exist yet, and the null
        // test comes first to guard the other two.
        while (!(sheet = window.findChild<GroupFormSheet *>()) || sheet->loadingOlympiads() || sheet->olympiadRows().size() != 60)
            QCoreApplication::processEvents();
        (void)window.grab();
        // Taken after grab(), which renders the window synchronously, and before the close, which
        // is not timed. The value is in seconds: 42,000,000 ns become 0.042.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        ui::ModalRoute::of(sheet)->close({}, ui::Animated::No);
        // The old form must be gone before the next iteration, or findChild() could return it with
        // its 60 rows already loaded and end the wait too early.
        while (window.findChild<GroupFormSheet *>()) {
            // processEvents() alone does not deliver deferred deletions when no event loop is
            // running.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    controller.dispose();
    setCycleOlympiadSource({});
}
BENCHMARK(BM_GroupFormFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BulkRecountPerKeystroke(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    BulkTopicSheet sheet(nullptr, StudyGroupMode::planejado, QStringLiteral("materia"), QStringLiteral("Física"));
    sheet.resize(390, 700);
    sheet.setAttribute(Qt::WA_DontShowOnScreen);
    // The qualified call picks QWidget's show(), whatever show the sheet class declares itself.
    sheet.QWidget::show();
    QStringList lines;
    for (int i = 0; i < 500; ++i)
        lines << QStringLiteral("%1. Conteúdo de Física número %1").arg(i + 1);
    sheet.listField()->setText(lines.join(QLatin1Char('\n')));
    auto *editor = static_cast<QPlainTextEdit *>(sheet.listField()->editor());
    // Typing at the end lengthens the last line only, so the list stays at 500 lines however many
    // iterations run.
    editor->moveCursor(QTextCursor::End);
    for (auto _ : state) {
        editor->insertPlainText(QStringLiteral("a")); // one keystroke: the text changes, the count follows
        // Read straight after the insertion, with no event processing in between.
        benchmark::DoNotOptimize(sheet.shownCount());
    }
}
BENCHMARK(BM_BulkRecountPerKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // Created before the fonts are loaded, since Qt's font database needs the application object.
    QApplication app(argc, argv);
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
