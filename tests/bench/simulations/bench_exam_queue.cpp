// Figures for the exam's answer queue under bursts of taps (run with the other simulation
// figures): a 90-question exam whose settings file already holds three cached rooms of
// 90 questions. Each burst is 100 taps within one second (one every 10 ms of the
// controller's virtual time), then the 300 ms after the last one.
//   tap_median_us   main-thread cost of one tap: apply, the schedules and the listeners
//   tap_frame_p50_ms, tap_frame_p90_ms  a tap's whole turn on the interface thread: the
//                    tap, the timers due in the next 10 ms and the settings write they
//                    leave; tap_within_16ms is 1 when its p90 is within a 16 ms frame
//   writes_per_burst settings writes from the burst's first tap to 300 ms after its last
//   write_median_ms, write_max_ms  those writes: the book stored and the whole file saved
//   write_cpu_median_ms, write_cpu_max_ms  the same in processor time (no disk wait)
//   book_store_median_ms           the book's part alone (its text into the store)
// and the batch of 90 pending changes built from a book. Nearly all of a write is the
// settings store saving its whole file, which the three cached rooms make ~470 KB; the
// book's own part is a fraction of a millisecond.
#include "core/db/app_storage.h"
#include "features/screens/simulations/controllers/simulation_exam_controller.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "sim_bench_app.h"
#include "support/manual_timers.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <ctime>
#include "bench/bench_smoke.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr int kExamQuestions = 90;

QCoreApplication &benchApp()
{
    return simBenchApp();
}

// Processor time of this thread: a write's own cost, without the disk's wait.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

SimulationQuestion examQuestion(int order)
{
    SimulationQuestion q;
    q.id = QString::number(7000 + order);
    q.order = order;
    for (int i = 0; i < 5; ++i) {
        SimulationAlternative a;
        a.id = QStringLiteral("%1-%2").arg(q.id).arg(QChar(u'A' + i));
        a.text = QStringLiteral("Alternativa %1").arg(i);
        q.alternatives << a;
    }
    return q;
}

// A cached room's question list as the question cache stores it: 90 questions of some
// 1,400 characters each.
QString cachedRoomText(int room)
{
    Json list = Json::array();
    for (int order = 1; order <= kExamQuestions; ++order) {
        QString statement = QStringLiteral("Sala %1, questão %2. ").arg(room).arg(order);
        while (statement.size() < 1200)
            statement += QStringLiteral("O gráfico mostra a variação da população urbana ao longo das décadas; ");
        Json alternatives = Json::array();
        for (int i = 0; i < 5; ++i)
            alternatives.push_back(Json{{"id", QStringLiteral("%1-%2").arg(order).arg(i).toStdString()},
                                        {"text", "Alternativa com um texto de tamanho médio."}});
        list.push_back(Json{{"id", order}, {"order", order}, {"statement", statement.toStdString()}, {"alternatives", alternatives}});
    }
    return toJsonText(list);
}

SimulationExamParts benchParts(test::ManualTimers &timers)
{
    SimulationExamParts parts;
    parts.timers = &timers;
    parts.followAppState = false;
    parts.save = [](QString, QList<ExamAnswerChange>) -> QCoro::Task<SimulationResult<SaveAnswersData>> {
        co_return SimulationResult<SaveAnswersData>::success(SaveAnswersData{});
    };
    parts.finish = [](QString, QList<ExamAnswerChange>, bool) -> QCoro::Task<SimulationResult<SubmitResultData>> {
        co_return SimulationResult<SubmitResultData>::success(SubmitResultData{});
    };
    return parts;
}

void answerQueueUnderBursts(benchmark::State &state)
{
    (void)benchApp();
    QTemporaryDir dir;
    AppStorage::configure(dir.path());
    SettingsStore &settings = AppStorage::settings();
    for (int room = 1; room <= 3; ++room) {
        settings.setString(QStringLiteral("sim_q_cache_cached-%1").arg(room), cachedRoomText(room));
        settings.setInt(QStringLiteral("sim_q_expiry_cached-%1").arg(room), 4102444800000);
    }
    (void)settings.flush();

    test::ManualTimers timers;
    SimulationExamSetup setup;
    for (int order = 1; order <= kExamQuestions; ++order)
        setup.questions << examQuestion(order);
    setup.roomId = QStringLiteral("sala-bench");
    setup.durationSeconds = 5 * 3600;
    setup.book = std::make_shared<ExamAnswerBook>();
    SimulationExamController exam(setup, benchParts(timers));
    int seen = 0;
    QObject::connect(&exam, &SimulationExamController::changed, &exam, [&] { seen += exam.answered(); });

    std::vector<double> tapUs;
    std::vector<double> tapFrameMs;
    std::vector<double> writeMs;
    std::vector<double> storeOnlyMs;
    std::vector<double> writeCpuMs;
    int writes = 0;
    int bursts = 0;
    int tap = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i, ++tap) {
            const SimulationQuestion &q = setup.questions.at(tap % kExamQuestions);
            clock.start();
            exam.tapAlternative(q.id, q.alternatives.at((tap / kExamQuestions + i) % 5).id);
            tapUs.push_back(double(clock.nsecsElapsed()) / 1000.0);
            timers.advance(i == 99 ? 0 : 10);
            if (settings.hasPendingChanges()) {
                ++writes;
                (void)settings.flush();
            }
            tapFrameMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        // The local save 300 ms after the last tap: the book stored and the file saved.
        clock.start();
        const double cpuStart = threadCpuMs();
        timers.advance(300);
        const double storeMs = double(clock.nsecsElapsed()) / 1e6;
        const bool wrote = settings.hasPendingChanges();
        (void)settings.flush();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (wrote) {
            ++writes;
            writeMs.push_back(ms);
            writeCpuMs.push_back(threadCpuMs() - cpuStart);
            storeOnlyMs.push_back(storeMs);
        }
        ++bursts;
        // Quiet time between bursts: the batch goes out (answered at once) and is stored.
        state.PauseTiming();
        timers.advance(5000);
        (void)settings.flush();
        state.ResumeTiming();
    }
    std::sort(tapUs.begin(), tapUs.end());
    state.counters["tap_median_us"] = tapUs.empty() ? 0 : tapUs[tapUs.size() / 2];
    state.counters["tap_p99_us"] = tapUs.empty() ? 0 : tapUs[tapUs.size() * 99 / 100];
    std::sort(tapFrameMs.begin(), tapFrameMs.end());
    const double tapFrameP90 = tapFrameMs.empty() ? 0 : tapFrameMs[tapFrameMs.size() * 9 / 10];
    state.counters["tap_frame_p50_ms"] = tapFrameMs.empty() ? 0 : tapFrameMs[tapFrameMs.size() / 2];
    state.counters["tap_frame_p90_ms"] = tapFrameP90;
    state.counters["tap_within_16ms"] = tapFrameP90 <= 16.0 ? 1 : 0;
    state.counters["writes_per_burst"] = bursts ? double(writes) / bursts : 0;
    std::sort(writeMs.begin(), writeMs.end());
    std::sort(storeOnlyMs.begin(), storeOnlyMs.end());
    state.counters["write_median_ms"] = writeMs.empty() ? 0 : writeMs[writeMs.size() / 2];
    state.counters["write_max_ms"] = writeMs.empty() ? 0 : writeMs.back();
    std::sort(writeCpuMs.begin(), writeCpuMs.end());
    state.counters["write_cpu_median_ms"] = writeCpuMs.empty() ? 0 : writeCpuMs[writeCpuMs.size() / 2];
    state.counters["write_cpu_max_ms"] = writeCpuMs.empty() ? 0 : writeCpuMs.back();
    state.counters["book_store_median_ms"] = storeOnlyMs.empty() ? 0 : storeOnlyMs[storeOnlyMs.size() / 2];
    state.counters["settings_kb"] = double(QFileInfo(settings.filePath()).size()) / 1024.0;
    benchmark::DoNotOptimize(seen);
    exam.dispose();
    SimulationAnswerQueue::instance().clearMemory();
    AppStorage::shutdown();
}
BENCHMARK(answerQueueUnderBursts)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(20));

// Every one of 90 questions changed since the server last confirmed it.
void buildBatchOf90Pending(benchmark::State &state)
{
    ExamAnswerBook base;
    for (int order = 1; order <= kExamQuestions; ++order) {
        ExamAnswerState s;
        s.choice = QStringLiteral("%1-B").arg(order);
        s.eliminated.insert(QStringLiteral("%1-D").arg(order));
        s.flagged = order % 7 == 0;
        s.seconds = 20 + order;
        (void)base.apply(order, s);
    }
    const QHash<qint64, qint64> sent;
    for (auto _ : state) {
        state.PauseTiming();
        ExamAnswerBook book = base;
        state.ResumeTiming();
        const QList<ExamAnswerChange> batch = book.buildBatch(sent);
        benchmark::DoNotOptimize(batch);
    }
    state.counters["items"] = double(base.pending().size());
}
BENCHMARK(buildBatchOf90Pending)->Unit(benchmark::kMicrosecond);

} // namespace
