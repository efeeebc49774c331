// The question bank controllers on an in-process local backend with the seeded bank, a
// signed-in student and the real repositories and cache. Medians to hold: a filter change
// and a search, from the debounce firing to the list notified, under 25 ms; paging
// through the whole olympiad bank with loadMore under 1 s; a first page served from the
// cache under 3 ms. Run: taskset -c 2 build/bench/bench_question_bank

#include "app/features/screens/questions/bank_controller_harness.h"
#include "core/services/cache_service.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "platform/async/async.h"
#include "support/local_session.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Runs the event loop until ready() holds, woken by the controller's notifications.
template<typename Controller, typename Ready>
bool waitFor(Controller *c, Ready ready)
{
    if (ready())
        return true;
    QEventLoop loop;
    QObject::connect(c, &Controller::changed, &loop, [&] {
        if (ready())
            loop.quit();
    });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return ready();
}

void clearCache()
{
    (void)test::runTask(CacheService().clearAll());
}

QuestionFilterState yearFilter(qint64 year)
{
    QuestionFilterState f;
    f.selectedYears = {year};
    return f;
}

void BM_OlympiadFilterChangeToList(benchmark::State &state)
{
    test::ManualBankTimers timers;
    QuestionsController c(QuestionsRouteParams::defaults(), nullptr, BankControllerParts{&timers, nullptr});
    if (!waitFor(&c, [&] { return !c.isLoading(); }))
        state.SkipWithError("the first page did not load");
    const qint64 years[] = {2023, 2022, 2021};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearCache();
        c.updateFilter(yearFilter(years[n++ % 3]));
        state.ResumeTiming();
        timers.advance(QuestionsController::kFilterDebounce.count());
        if (!waitFor(&c, [&] { return !c.isLoading(); }) || c.questions().isEmpty())
            state.SkipWithError("the filtered list did not arrive");
    }
}

void BM_OlympiadSearchToList(benchmark::State &state)
{
    test::ManualBankTimers timers;
    QuestionsController c(QuestionsRouteParams::defaults(), nullptr, BankControllerParts{&timers, nullptr});
    if (!waitFor(&c, [&] { return !c.isLoading(); }))
        state.SkipWithError("the first page did not load");
    const QString words[] = {QStringLiteral("triângulo"), QStringLiteral("número"), QStringLiteral("velocidade")};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearCache();
        c.onSearchChanged(words[n++ % 3]);
        state.ResumeTiming();
        timers.advance(QuestionsController::kSearchDebounce.count());
        if (!waitFor(&c, [&] { return !c.isLoading(); }))
            state.SkipWithError("the searched list did not arrive");
    }
}

void BM_EnemFilterChangeToList(benchmark::State &state)
{
    test::ManualBankTimers timers;
    EnemController c(nullptr, BankControllerParts{&timers, nullptr});
    (void)test::runTask(c.ensureLoaded());
    const EnemDiscipline areas[] = {EnemDiscipline::matematica, EnemDiscipline::linguagens, EnemDiscipline::cienciasHumanas};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearCache();
        EnemFilterState f;
        f.selectedDisciplines = {areas[n++ % 3]};
        c.updateFilter(f);
        state.ResumeTiming();
        timers.advance(EnemController::kFilterDebounce.count());
        if (!waitFor(&c, [&] { return !c.isLoading(); }) || c.questions().isEmpty())
            state.SkipWithError("the filtered list did not arrive");
    }
}

void BM_PageThroughOlympiadBank(benchmark::State &state)
{
    qsizetype seen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearCache();
        QuestionsController c(QuestionsRouteParams::defaults(), nullptr, {});
        if (!waitFor(&c, [&] { return !c.isLoading(); }))
            state.SkipWithError("the first page did not load");
        state.ResumeTiming();
        while (c.hasMore() && !c.loadMoreError()) {
            fireAndForget(c.loadMore(), "bench page");
            if (!waitFor(&c, [&] { return !c.isLoadingMore(); }))
                state.SkipWithError("a page did not arrive");
        }
        seen = c.questions().size();
    }
    state.counters["questions"] = double(seen);
}

void BM_OlympiadFirstPageFromCache(benchmark::State &state)
{
    QuestionsRepository repo;
    (void)test::runTask(repo.getQuestions(QuestionFilterState()));
    for (auto _ : state) {
        auto page = test::runTask(repo.getQuestions(QuestionFilterState()));
        if (!page.finished() || page.failed() || page.value().size() != 10)
            state.SkipWithError("the cached page did not come back");
    }
}

void BM_EnemFirstPageFromCache(benchmark::State &state)
{
    EnemRepository repo;
    (void)test::runTask(repo.getQuestions(EnemFilterState(), 0, QString()));
    for (auto _ : state) {
        auto page = test::runTask(repo.getQuestions(EnemFilterState(), 0, QString()));
        if (!page.finished() || page.failed() || page.value().size() != 10)
            state.SkipWithError("the cached page did not come back");
    }
}

BENCHMARK(BM_OlympiadFilterChangeToList)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);
BENCHMARK(BM_OlympiadSearchToList)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);
BENCHMARK(BM_EnemFilterChangeToList)->Unit(benchmark::kMillisecond)->Iterations(30)->Repetitions(3);
BENCHMARK(BM_PageThroughOlympiadBank)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_OlympiadFirstPageFromCache)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);
BENCHMARK(BM_EnemFirstPageFromCache)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    test::LocalSession session;
    if (!session.start()) {
        qWarning("the local session did not start: %s", qPrintable(session.error()));
        return 1;
    }
    if (session.signUp(test::LocalSession::email("bench")).isEmpty())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    session.stop();
    return 0;
}
