// Question texts at 1440 px: a seeded statement with three inline formulas and one display
// formula built and laid out cold (a new text, so no cache of any layer has it) and from
// the cache of built texts, and the five formula alternatives of that question, cold and
// warm. Times are of building and laying out only; tearing down is outside the clock.

#include "features/screens/questions/models/question_model.h"
#include "features/screens/questions/services/questions_display_notifier.h"
#include "features/screens/questions/widgets/desktop/bank_workspace.h"
#include "features/screens/questions/widgets/desktop/olympiad_filter_rail.h"
#include "features/screens/questions/widgets/question/question_alternatives.h"
#include "features/screens/questions/widgets/question/question_statement.h"
#include "features/screens/questions/widgets/question/question_statement_cache.h"
#include "features/screens/questions/widgets/shared/questions_theme_scope.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/text/math_fonts.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr int kWidth = 1440;

const backend::SeedQuestion &seeded()
{
    static const backend::SeedQuestion q = [] {
        const auto bank = backend::QuestionBankSeed::build();
        const QString id = backend::QuestionBankSeed::uuidFor(QStringLiteral("showcase/soma-inversos-raizes"));
        for (const backend::SeedQuestion &s : bank.questions)
            if (s.id == id)
                return s;
        return backend::SeedQuestion{};
    }();
    return q;
}

// Builds a view into the page and lays it out at the bench width; returns the seconds taken.
template <class Make>
double timed(QWidget &page, Make make)
{
    QElapsedTimer clock;
    clock.start();
    QWidget *view = make(&page);
    view->setGeometry(0, 0, kWidth, view->heightForWidth(kWidth));
    if (view->layout())
        view->layout()->activate();
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    delete view;
    return seconds;
}

QuestionStatement *statementOf(const QString &text, QWidget *parent)
{
    return new QuestionStatement(text, QuestionStatement::Options{}, parent);
}

void BM_StatementCold(benchmark::State &state)
{
    QWidget page;
    const QString base = seeded().statement;
    int n = 7;
    for (auto _ : state) {
        // Other numbers each time: the parser, the typesetter and the cache all miss.
        ++n;
        const QString text =
            QString(base).replace(QLatin1Char('5'), QString::number(n)).replace(QLatin1Char('1'), QString::number(n + 1));
        state.SetIterationTime(timed(page, [&](QWidget *p) { return statementOf(text, p); }));
    }
}
BENCHMARK(BM_StatementCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StatementFromCache(benchmark::State &state)
{
    QWidget page;
    const QString text = seeded().statement;
    delete statementOf(text, &page);
    for (auto _ : state)
        state.SetIterationTime(timed(page, [&](QWidget *p) { return statementOf(text, p); }));
}
BENCHMARK(BM_StatementFromCache)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void alternatives(benchmark::State &state, bool cold)
{
    QWidget page;
    QuestionAlternatives::Inputs in;
    for (const backend::SeedAlternative &a : seeded().alternatives) {
        AlternativeModel m;
        m.id = a.id;
        m.text = a.text;
        m.orderIndex = a.orderIndex;
        in.alternatives << m;
    }
    in.onSelect = [](const QString &) {};
    for (auto _ : state) {
        if (cold)
            QuestionStatementCache::instance().clear();
        state.SetIterationTime(timed(page, [&](QWidget *p) { return new QuestionAlternatives(in, p); }));
    }
}

void BM_FiveAlternativesWarm(benchmark::State &state)
{
    alternatives(state, false);
}
BENCHMARK(BM_FiveAlternativesWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_FiveAlternativesStatementCacheCleared(benchmark::State &state)
{
    alternatives(state, true);
}
BENCHMARK(BM_FiveAlternativesStatementCacheCleared)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The workspace re-laid at a new window width with an olympiad rail of 40 olympiads and
// 12 years: the widths cross the two-column threshold (1420 with the rail open), so the
// list changes its column count on some steps, and the rail's fit (836), so the open rail
// with its chips comes back on others (its width easing jumped to the end). Times are of
// the resize and the layout requests it posts; "median_ms" is the median of all steps.
void BM_WorkspaceRelayout(benchmark::State &state)
{
    QuestionsDisplayNotifier display;
    QuestionsThemeScope scope(&display);
    auto *page = new QWidget;
    scope.setChild(page);
    scope.resize(1920, 900);
    scope.show();
    QList<OlympiadOption> options;
    for (int i = 0; i < 40; ++i) {
        OlympiadOption o;
        o.id = QStringLiteral("o-%1").arg(i);
        o.shortName = QStringLiteral("OB%1").arg(QChar(u'A' + i % 26)) + (i >= 26 ? QStringLiteral("2") : QString());
        o.levels = {0, 1, 2, 3, 4};
        o.years = {2024, 2023, 2022, 2021, 2020, 2019, 2018, 2017, 2016, 2015, 2014, 2013};
        options << o;
    }
    auto *rail = new OlympiadFilterRail(&display, {.updateFilter = [](const QuestionFilterState &) {}});
    QuestionFilterState filter;
    filter.selectedOlympiadIds = {QStringLiteral("o-3"), QStringLiteral("o-7")};
    filter.selectedYears = {2022};
    rail->setState(filter, options, options.first().years);
    auto *workspace = new BankWorkspace(&display, [](int, QWidget *current) { return current ? current : new QWidget; }, rail, page);
    workspace->setGeometry(0, 0, 1440, 900);
    workspace->show();
    QCoreApplication::processEvents();
    const int widths[] = {1180, 1300, 800, 1419, 1420, 835, 1560, 1700, 836, 1440, 1196, 1900, 1421};
    std::vector<double> times;
    size_t step = 0;
    for (auto _ : state) {
        const int w = widths[step++ % std::size(widths)];
        QElapsedTimer clock;
        clock.start();
        workspace->resize(w, 900);
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const double seconds = double(clock.nsecsElapsed()) * 1e-9;
        times.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(times.begin(), times.end());
    if (!times.empty()) {
        state.counters["median_ms"] = times[times.size() / 2] * 1e3;
        state.counters["p90_ms"] = times[times.size() * 9 / 10] * 1e3;
        state.counters["max_ms"] = times.back() * 1e3;
    }
}
BENCHMARK(BM_WorkspaceRelayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    loadMathFonts(test::buildDataPath(u"fonts"));
    if (seeded().statement.isEmpty())
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
