// The question bank controllers on an in-process local backend with the seeded bank, a
// signed-in student and the real repositories and cache. Medians to hold: a filter change
// and a search, from the debounce firing to the list notified, under 25 ms; paging
// through the whole olympiad bank with loadMore under 1 s; a first page served from the
// cache under 3 ms. Question cards of the seeded bank in a scroll area of 100 at
// 1440×900 and 390×844: building a card, median under 5 ms; rebuilding it after a
// selection, median under 2 ms; scrolling through the list, 90th-percentile frame (scroll
// step and paint) under 16 ms. Card figures come as wall-clock and as this thread's
// processor time (cpu_*), which a loaded machine does not inflate. Run: taskset -c 2 build/bench/bench_question_bank

#include "app/features/screens/questions/bank_controller_harness.h"
#include "core/services/cache_service.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "platform/async/async.h"
#include "core/supabase/supabase_backend.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/services/questions/questions_settings_service.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/storage/settings_store.h"
#include "platform/text/math_fonts.h"
#include "platform/ui/fonts.h"
#include "bench/frame_samples.h"
#include "support/local_session.h"
#include "support/test_paths.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Runs the event loop until ready() holds, woken by the controller's notifications.
template<typename Controller, typename Ready>
bool waitFor(Controller *c, Ready ready)
{
    // Checked before waiting: if the state already holds, no further notification may come and the
    // loop would sit until the timeout.
    if (ready())
        return true;
    QEventLoop loop;
    // The loop is the connection's context object, so the connection ends with it and the lambda
    // can't run later with dangling references.
    QObject::connect(c, &Controller::changed, &loop, [&] {
        if (ready())
            loop.quit();
    });
    // A load that never ends gives up after 10 seconds; the final ready() then returns false and
    // the caller reports the failure.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    return ready();
}

// Blocks until the cache is emptied, so a list asked for afterwards can't be answered from an
// earlier turn's entry.
void clearCache()
{
    (void)test::runTask(CacheService().clearAll());
}

// Every olympiad item of the seeded bank is of one year, so the filter that changes the
// list is the difficulty.
QuestionFilterState difficultyFilter(OlympiadDifficulty difficulty)
{
    QuestionFilterState f;
    f.selectedDifficulties = {difficulty};
    return f;
}

// updateFilter() leaves its debounce waiting on the manual timers, and nothing fires until
// advance() moves them on. The clock therefore covers the load and the notification, but not the
// debounce wait.
void BM_OlympiadFilterChangeToList(benchmark::State &state)
{
    // Declared before the controller, which is given its address, so that it is destroyed after
    // it.
    test::ManualBankTimers timers;
    QuestionsController c(QuestionsRouteParams::defaults(), nullptr, BankControllerParts{&timers, nullptr});
    if (!waitFor(&c, [&] { return !c.isLoading(); })) {
        state.SkipWithError("the first page did not load");
        return;
    }
    const OlympiadDifficulty difficulties[] = {OlympiadDifficulty::facil, OlympiadDifficulty::medio, OlympiadDifficulty::dificil};
    int n = 0;
    for (auto _ : state) {
        // Emptying the cache and setting the filter are preparation and stay off the clock.
        state.PauseTiming();
        clearCache();
        // The index goes 0, 1, 2, 0, so each turn picks another difficulty than the one before and
        // the list really has to change.
        c.updateFilter(difficultyFilter(difficulties[n++ % 3]));
        state.ResumeTiming();
        timers.advance(QuestionsController::kFilterDebounce.count());
        // An empty list also counts as a failure: a filter that matched nothing would otherwise
        // give a figure for a list with no questions.
        if (!waitFor(&c, [&] { return !c.isLoading(); }) || c.questions().isEmpty()) {
            state.SkipWithError("the filtered list did not arrive");
            break;
        }
    }
    state.counters["budget_ms"] = 25;
}

// Works as the filter benchmark does, with the search debounce. Here a word without matches is
// accepted; only a load that doesn't end stops the run.
void BM_OlympiadSearchToList(benchmark::State &state)
{
    test::ManualBankTimers timers;
    QuestionsController c(QuestionsRouteParams::defaults(), nullptr, BankControllerParts{&timers, nullptr});
    if (!waitFor(&c, [&] { return !c.isLoading(); })) {
        state.SkipWithError("the first page did not load");
        return;
    }
    const QString words[] = {QStringLiteral("triângulo"), QStringLiteral("número"), QStringLiteral("velocidade")};
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearCache();
        // The words rotate, so two turns in a row never search for the same text.
        c.onSearchChanged(words[n++ % 3]);
        state.ResumeTiming();
        timers.advance(QuestionsController::kSearchDebounce.count());
        if (!waitFor(&c, [&] { return !c.isLoading(); })) {
            state.SkipWithError("the searched list did not arrive");
            break;
        }
    }
    state.counters["budget_ms"] = 25;
}

// The same measurement on the other controller, whose first load is asked for with ensureLoaded()
// and run to its end before the loop starts.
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
        // A fresh state each turn, so exactly one discipline is selected and earlier ones don't
        // add up.
        EnemFilterState f;
        f.selectedDisciplines = {areas[n++ % 3]};
        c.updateFilter(f);
        state.ResumeTiming();
        timers.advance(EnemController::kFilterDebounce.count());
        if (!waitFor(&c, [&] { return !c.isLoading(); }) || c.questions().isEmpty()) {
            state.SkipWithError("the filtered list did not arrive");
            break;
        }
    }
    state.counters["budget_ms"] = 25;
}

void BM_PageThroughOlympiadBank(benchmark::State &state)
{
    qsizetype seen = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clearCache();
        // A new controller each turn starts again at the first page, whose load is awaited before
        // the clock resumes. Only the further pages are timed.
        QuestionsController c(QuestionsRouteParams::defaults(), nullptr, {});
        if (!waitFor(&c, [&] { return !c.isLoading(); })) {
            state.SkipWithError("the first page did not load");
            break;
        }
        state.ResumeTiming();
        bool arrived = true;
        // One page is requested and awaited at a time. The loop ends when no page is left, when a
        // load reports an error or when a wait times out.
        while (arrived && c.hasMore() && !c.loadMoreError()) {
            // The task is started without being awaited; its end is seen through the controller's
            // notifications, as a screen would see it.
            fireAndForget(c.loadMore(), "bench page");
            arrived = waitFor(&c, [&] { return !c.isLoadingMore(); });
        }
        if (!arrived) {
            state.SkipWithError("a page did not arrive");
            break;
        }
        // Overwritten each turn, so the counter shows the list length of the last completed pass.
        seen = c.questions().size();
    }
    state.counters["questions"] = double(seen);
    state.counters["budget_ms"] = 1000;
}

// The untimed call fills the cache, and the timed ones repeat it with the same default filter so
// that they ask for the same entry.
void BM_OlympiadFirstPageFromCache(benchmark::State &state)
{
    QuestionsRepository repo;
    (void)test::runTask(repo.getQuestions(QuestionFilterState()));
    for (auto _ : state) {
        auto page = test::runTask(repo.getQuestions(QuestionFilterState()));
        // The order matters: the value is read only once the task is known to have finished
        // without failing. A full first page has 10 questions.
        if (!page.finished() || page.failed() || page.value().size() != 10) {
            state.SkipWithError("the cached page did not come back");
            break;
        }
    }
    state.counters["budget_ms"] = 3;
}

void BM_EnemFirstPageFromCache(benchmark::State &state)
{
    // Both calls must keep identical arguments, or the timed one would ask for a page that the
    // first didn't store.
    EnemRepository repo;
    (void)test::runTask(repo.getQuestions(EnemFilterState(), 0, QString()));
    for (auto _ : state) {
        auto page = test::runTask(repo.getQuestions(EnemFilterState(), 0, QString()));
        if (!page.finished() || page.failed() || page.value().size() != 10) {
            state.SkipWithError("the cached page did not come back");
            break;
        }
    }
    state.counters["budget_ms"] = 3;
}

// A hundred questions of the seeded bank, as the list reads them.
const QList<QuestionModel> &seededCards()
{
    // Fetched once, by whichever card benchmark runs first, and shared by the others. A list cut
    // short by a failed call stays short for the whole run.
    static QList<QuestionModel> questions = [] {
        QList<QuestionModel> out;
        const int cards = bench::iterations(100);
        // The offset moves by the page limit, so 100 cards take the pages at 0 and 50. A failed or
        // empty page ends the loop with what has been gathered.
        for (qint64 offset = 0; out.size() < cards; offset += 50) {
            auto r = test::runTask(SupabaseBackend::client().rpc(
                QStringLiteral("get_filtered_questions_by_status"), Json{{"p_limit", 50}, {"p_offset", offset}}));
            if (!r.finished() || r.failed() || !r.value().is_array() || r.value().empty())
                break;
            // The size is checked per row because the target need not be a multiple of 50: with 60
            // cards, the second page gives only its first 10.
            for (const Json &row : r.value())
                if (out.size() < cards)
                    out.append(QuestionModel::fromJson(row));
        }
        return out;
    }();
    return questions;
}

// The bank's scope over a notifier of its own settings, in a window of the given size.
struct CardHost {
    // The order of these members matters: each is built from the one above it, and destruction
    // runs in reverse, so the scope goes before the notifier and the store before its directory.
    QTemporaryDir dir;
    SettingsStore store{dir.filePath(QStringLiteral("settings.json"))};
    QuestionsDisplayNotifier notifier{QuestionsSettingsService(&store)};
    QuestionsThemeScope scope{&notifier};
    QScrollArea *scroll = new QScrollArea;
    QWidget *column = new QWidget;

    explicit CardHost(QSize window)
    {
        // The layout is set on the column before setWidget(), as QScrollArea requires for the
        // contents to show.
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Makes the column follow the viewport's width, which is the width the cards are laid out
        // at.
        scroll->setWidgetResizable(true);
        scroll->setWidget(column);
        scope.setChild(scroll);
        scope.resize(window);
        scope.show();
        // Delivers the pending show, resize and layout events, so the column has its real width
        // before placeCard() reads it.
        QCoreApplication::processEvents();
    }
};

// The callbacks do nothing, since no benchmark taps a card; a selection is passed in as data
// instead. An empty optional means that nothing is selected.
QuestionCard::Inputs cardInputs(const QuestionModel &q, std::optional<QString> selected)
{
    QuestionCard::Inputs in;
    in.question = q;
    in.selectedAlternativeId = std::move(selected);
    in.onSelectAlternative = [](const QString &) {};
    in.onConfirm = []() -> QCoro::Task<> { co_return; };
    return in;
}

// Builds the card in the column and lays it out at the column's width.
QuestionCard *placeCard(CardHost &host, QuestionCard::Inputs in, int at)
{
    // The column becomes the parent and owns the card, so the host's teardown frees cards that no
    // one deletes.
    auto *card = new QuestionCard(std::move(in), host.column);
    static_cast<QVBoxLayout *>(host.column->layout())->insertWidget(at, card);
    // A child added to a visible parent starts hidden, and layouts leave hidden widgets out, so
    // this comes before activate().
    card->show();
    // Lays out at once instead of at the next layout event, which would fall outside the caller's
    // clock.
    host.column->layout()->activate();
    (void)card->heightForWidth(host.column->width());
    return card;
}

using bench::percentile;
using CardSamples = bench::FrameSamples;

// The two arguments of each registration are the window's width and height, in that order.
QSize benchWindow(const benchmark::State &state)
{
    return {int(state.range(0)), int(state.range(1))};
}

void BM_CardBuild(benchmark::State &state)
{
    // Fetched ahead of the loop, so that backend time enters no sample.
    const QList<QuestionModel> &questions = seededCards();
    CardSamples ms;
    for (auto _ : state) {
        // Each turn starts with an empty column, so card i is always built below the i cards
        // before it.
        CardHost host(benchWindow(state));
        for (int i = 0; i < questions.size(); ++i) {
            // Only the span from start() to stop() is sampled. The library's own iteration time
            // also includes the host, so the card figures are the counters below.
            ms.start();
            (void)placeCard(host, cardInputs(questions.at(i), std::nullopt), i);
            ms.stop();
        }
    }
    state.counters["cards"] = double(questions.size());
    state.counters["median_ms"] = percentile(ms.wall, 0.5);
    state.counters["figure_ms"] = percentile(ms.wall, 0.5);
    state.counters["budget_ms"] = 5;
    state.counters["cpu_median_ms"] = percentile(ms.cpu, 0.5);
    state.counters["cpu_p90_ms"] = percentile(ms.cpu, 0.9);
}

void BM_CardRebuildAfterSelection(benchmark::State &state)
{
    const QList<QuestionModel> &questions = seededCards();
    CardSamples ms;
    for (auto _ : state) {
        CardHost host(benchWindow(state));
        QList<QuestionCard *> cards;
        for (int i = 0; i < questions.size(); ++i)
            cards.append(placeCard(host, cardInputs(questions.at(i), std::nullopt), i));
        // Works off events left by the first build, so they don't run inside the rebuild samples.
        QCoreApplication::processEvents();
        // The owner answers a tap by building the card anew with the selection.
        for (int i = 0; i < questions.size(); ++i) {
            const QuestionModel &q = questions.at(i);
            std::optional<QString> selected;
            // A question without alternatives is rebuilt with no selection, as first() needs a
            // list that isn't empty.
            if (!q.alternatives.isEmpty())
                selected = q.alternatives.first().id;
            ms.start();
            // Tearing down the old card is part of the rebuild and is timed. Deleting it also
            // takes it out of the layout, so inserting at i puts the new card in the same place.
            delete cards.at(i);
            cards[i] = placeCard(host, cardInputs(q, selected), i);
            ms.stop();
        }
    }
    state.counters["median_ms"] = percentile(ms.wall, 0.5);
    state.counters["figure_ms"] = percentile(ms.wall, 0.5);
    state.counters["budget_ms"] = 2;
    state.counters["cpu_median_ms"] = percentile(ms.cpu, 0.5);
    state.counters["cpu_p90_ms"] = percentile(ms.cpu, 0.9);
}

void BM_ScrollThroughCards(benchmark::State &state)
{
    const QList<QuestionModel> &questions = seededCards();
    CardSamples ms;
    for (auto _ : state) {
        CardHost host(benchWindow(state));
        for (int i = 0; i < questions.size(); ++i)
            (void)placeCard(host, cardInputs(questions.at(i), std::nullopt), i);
        QCoreApplication::processEvents();
        QWidget *viewport = host.scroll->viewport();
        // One image of the viewport's size serves all frames of this host, so allocating it is not
        // part of a frame's time.
        QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        // Its range is right only after the events above have laid out the column. With a maximum
        // of 1000, y goes from 0 to 960 in 9 frames, and the last 40 px are not visited.
        QScrollBar *bar = host.scroll->verticalScrollBar();
        // A wheel notch is 120 px; each frame moves one and paints the window's view.
        for (int y = 0; y <= bar->maximum(); y += 120) {
            ms.start();
            bar->setValue(y);
            // Handles the moves and repaints that the scroll caused, so their cost counts toward
            // this frame.
            QCoreApplication::processEvents();
            QPainter p(&frame);
            viewport->render(&p);
            // Ended explicitly so that finishing the paint falls before stop().
            p.end();
            ms.stop();
        }
    }
    state.counters["frames"] = double(ms.wall.size());
    state.counters["p90_ms"] = percentile(ms.wall, 0.9);
    // The figure here is the 90th percentile, unlike the build and rebuild benchmarks, which give
    // the median: a few slow frames matter when scrolling.
    state.counters["figure_ms"] = percentile(ms.wall, 0.9);
    state.counters["budget_ms"] = 16;
    state.counters["cpu_median_ms"] = percentile(ms.cpu, 0.5);
    state.counters["cpu_p90_ms"] = percentile(ms.cpu, 0.9);
}

// A few iterations suffice for the card benchmarks, as each one yields a sample per card or per
// frame.
BENCHMARK(BM_CardBuild)->Args({1440, 900})->Args({390, 844})->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(2));
BENCHMARK(BM_CardRebuildAfterSelection)->Args({1440, 900})->Args({390, 844})->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(2));
BENCHMARK(BM_ScrollThroughCards)->Args({1440, 900})->Args({390, 844})->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(2));
// A fixed iteration count keeps the library from choosing its own, which would also repeat the
// untimed cache clearing of every turn.
BENCHMARK(BM_OlympiadFilterChangeToList)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(30))->Repetitions(kelvra::bench::repetitions(3));
BENCHMARK(BM_OlympiadSearchToList)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(30))->Repetitions(kelvra::bench::repetitions(3));
BENCHMARK(BM_EnemFilterChangeToList)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(30))->Repetitions(kelvra::bench::repetitions(3));
BENCHMARK(BM_PageThroughOlympiadBank)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(3))->Repetitions(kelvra::bench::repetitions(3));
BENCHMARK(BM_OlympiadFirstPageFromCache)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(200))->Repetitions(kelvra::bench::repetitions(3));
BENCHMARK(BM_EnemFirstPageFromCache)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(200))->Repetitions(kelvra::bench::repetitions(3));

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin on construction; no display
    // is then needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)ui::loadKitFonts(test::buildDataPath(u"fonts"));
    (void)loadMathFonts(test::buildDataPath(u"fonts"));
    // The repositories and seededCards() need a running backend and a signed-in user, so both
    // steps come before any benchmark, and a failure in either ends the program with 1.
    test::LocalSession session;
    if (!session.start()) {
        qWarning("the local session did not start: %s", qPrintable(session.error()));
        return 1;
    }
    if (session.signUp(test::LocalSession::email("bench")).isEmpty())
        return 1;
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    // Stopped only after the last benchmark, since each of them may still call the backend.
    session.stop();
    return 0;
}
