// Also "Próxima" and "Anterior" in the olympiad page view at 1440×900 and 1024×768, each
// page a seeded question with formulas and a figure: from the click to the first frame of
// the transition painted (first_p50_ms, first_p90_ms), and every later frame of the
// transition, the event-loop turns that painted (frame_p50_ms, frame_p90_ms), against the
// 16 ms frame budget (within_budget 1 when both p90 are at or under it).
//
// Question texts at 1440 px: a seeded statement with three inline formulas and one display
// formula built and laid out cold (a new text, so no cache of any layer has it) and from
// the cache of built texts, and the five formula alternatives of that question, cold and
// warm. Times are of building and laying out only; tearing down is outside the clock.

#include "features/screens/questions/controllers/questions_controller.h"
#include "core/models/question_model.h"
#include "features/screens/questions/widgets/page/page_bottom_bar.h"
#include "features/screens/questions/widgets/page/page_nav_button.h"
#include "features/screens/questions/widgets/page/page_question_area.h"
#include "features/screens/questions/widgets/page/question_page_view_mode.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/desktop/bank_workspace.h"
#include "features/screens/questions/widgets/desktop/olympiad_filter_rail.h"
#include "core/widgets/questions/question/question_alternatives.h"
#include "core/widgets/questions/question/question_statement.h"
#include "core/widgets/questions/question/question_statement_cache.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/text/math_fonts.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "bench/frame_samples.h"
#include "support/local_session.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollArea>
#include <algorithm>
#include <vector>
#include "bench/bench_report.h"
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
BENCHMARK(BM_StatementCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(kelvra::bench::repetitions(5))->ReportAggregatesOnly(true);

void BM_StatementFromCache(benchmark::State &state)
{
    QWidget page;
    const QString text = seeded().statement;
    delete statementOf(text, &page);
    for (auto _ : state)
        state.SetIterationTime(timed(page, [&](QWidget *p) { return statementOf(text, p); }));
}
BENCHMARK(BM_StatementFromCache)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(kelvra::bench::repetitions(5))->ReportAggregatesOnly(true);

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
BENCHMARK(BM_FiveAlternativesWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(kelvra::bench::repetitions(5))->ReportAggregatesOnly(true);

void BM_FiveAlternativesStatementCacheCleared(benchmark::State &state)
{
    alternatives(state, true);
}
BENCHMARK(BM_FiveAlternativesStatementCacheCleared)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kelvra::bench::repetitions(5))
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
BENCHMARK(BM_WorkspaceRelayout)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(400));

// The list the page view walks: one seeded question under other ids.
class RepeatedQuestion final : public QuestionsRepository {
public:
    explicit RepeatedQuestion(QuestionModel q) : m_question(std::move(q)) {}
    QCoro::Task<QList<QuestionModel>> getQuestions(QuestionFilterState, QuestionsPageRequest request) override
    {
        QList<QuestionModel> page;
        for (int i = 0; i < 10; ++i) {
            QuestionModel q = m_question;
            q.id = QStringLiteral("%1-%2").arg(request.page).arg(i);
            q.questionNumber = request.page * 10 + i + 1;
            page << q;
        }
        co_return page;
    }
    QCoro::Task<QList<SubjectOption>> getSubjects() override { co_return QList<SubjectOption>{}; }
    QCoro::Task<QList<OlympiadOption>> getOlympiads() override { co_return QList<OlympiadOption>{}; }

private:
    QuestionModel m_question;
};

test::LocalSession *benchSession = nullptr;

QuestionModel seededWithFigure()
{
    QNetworkAccessManager net;
    QNetworkRequest request(QUrl(benchSession->backend().baseUrl().toString() + QStringLiteral("/rest/v1/rpc/get_question_by_id")));
    request.setRawHeader("apikey", benchSession->backend().publishableKey().toLatin1());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QString id = backend::QuestionBankSeed::uuidFor(QStringLiteral("showcase/altura-hipotenusa"));
    QNetworkReply *reply = net.post(request, toJsonBytes(Json{{"p_id", id}}));
    while (!reply->isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const Json row = parseJson(reply->readAll()).value_or(Json());
    reply->deleteLater();
    return QuestionModel::fromJson(row);
}

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

using bench::percentile;

constexpr double kFrameBudgetMs = 16.0;

// Arguments: the window's width and height, and 1 for "Próxima" or 0 for "Anterior".
void BM_PageTurnFrames(benchmark::State &state)
{
    const QSize window(int(state.range(0)), int(state.range(1)));
    const bool forward = state.range(2) != 0;
    QuestionsController controller(QuestionsRouteParams{}, std::make_unique<RepeatedQuestion>(seededWithFigure()));
    for (int i = 0; i < 200 && controller.questions().isEmpty(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QuestionsDisplayNotifier notifier;
    QuestionPageViewMode::Inputs in;
    in.controller = &controller;
    in.displayNotifier = &notifier;
    QuestionPageViewMode view(in);
    view.resize(window);
    view.show();
    const auto settle = [] {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    // Going back starts near the end of what is loaded, so that no load is asked for.
    const auto rewind = [&] {
        view.goTo(forward ? 0 : int(controller.questions().size()) - 5);
        settle();
    };
    rewind();
    PaintCounter counter;
    std::vector<double> first;
    std::vector<double> later;
    for (auto _ : state) {
        if (forward ? view.safePage() >= int(controller.questions().size()) - 4 : view.safePage() < 1)
            rewind();
        PageNavButton *button = forward ? view.bottomBar()->nextButton() : view.bottomBar()->previousButton();
        QWidget *viewport = view.area()->scrollArea()->viewport();
        viewport->installEventFilter(&counter);
        counter.paints = 0;
        const QPoint at = button->rect().center();
        QElapsedTimer clock;
        clock.start();
        QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
        while (counter.paints == 0)
            QCoreApplication::processEvents();
        const double seconds = double(clock.nsecsElapsed()) * 1e-9;
        state.SetIterationTime(seconds);
        first.push_back(seconds * 1e3);
        // The rest of the transition: each turn of the loop that painted is a frame.
        QElapsedTimer rest;
        rest.start();
        while (view.area()->isTransitioning() && rest.elapsed() < 1000) {
            const int before = counter.paints;
            QElapsedTimer turn;
            turn.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (counter.paints != before)
                later.push_back(double(turn.nsecsElapsed()) / 1e6);
        }
        viewport->removeEventFilter(&counter);
    }
    const double firstP90 = percentile(first, 0.9);
    const double laterP90 = percentile(later, 0.9);
    state.counters["first_p50_ms"] = percentile(first, 0.5);
    state.counters["first_p90_ms"] = firstP90;
    state.counters["frame_p50_ms"] = percentile(later, 0.5);
    state.counters["frame_p90_ms"] = laterP90;
    state.counters["within_budget"] = firstP90 <= kFrameBudgetMs && laterP90 <= kFrameBudgetMs ? 1 : 0;
    state.counters["figure_ms"] = std::max(firstP90, laterP90);
    state.counters["budget_ms"] = kFrameBudgetMs;
    state.SetLabel(forward ? "Próxima" : "Anterior");
}
BENCHMARK(BM_PageTurnFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kelvra::bench::iterations(30))
    ->ArgNames({"w", "h", "forward"})
    ->Args({1440, 900, 1})
    ->Args({1440, 900, 0})
    ->Args({1024, 768, 1})
    ->Args({1024, 768, 0});

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    loadMathFonts(test::buildDataPath(u"fonts"));
    if (seeded().statement.isEmpty())
        return 1;
    test::LocalSession session;
    if (!session.start())
        return 1;
    benchSession = &session;
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    session.stop();
    return 0;
}
