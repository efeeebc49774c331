// Figures for the exam screen (Google Benchmark, smoke-run by CTest), pinned to one core:
//   taskset -c 7 bench_exam_screen --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// Open: a 90-question exam stored on the device opened to its first painted frame at
// 390 × 844. Every third question carries a figure, served from memory through the figure
// seam (each question its own picture, decoded on the loader's worker as in the app). Tick: one second of the running exam
// clock and what it repaints; the counter "other_paints" is the number of widgets besides
// the clock and an overlay painted per tick (0 expected).
// Scroll: one frame of scrolling a 90-question exam with formulas (the list at 390 × 844,
// the grid at 1440 × 900): moving the list by 40 px and painting what changed into the
// window's backing store; "p95_ms" is
// the 95th percentile of the frames. Tap: a tap on an alternative to the painted frame.
// Fold: folding the side panel at 1440 × 900 into the wider grid, to the painted frame.

#include "app/features/screens/simulations/exam_screen_fixture.h"
#include "core/app/app_paths.h"
#include "core/widgets/figure_provider.h"
#include "core/widgets/fullscreen_countdown_overlay.h"
#include "core/widgets/zoomable_image.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/simulations/widgets/exam/exam_clock_label.h"
#include "features/screens/simulations/widgets/exam/exam_question_list.h"
#include "platform/ui/animation.h"
#include "platform/ui/virtual_list.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

using namespace kelvra;

namespace {

// Made on first use and deleted at the end of main, before the program's statics: the
// application's stores close while Qt's SQL registry is still there.
std::unique_ptr<QApplication> g_app;

QApplication &benchApp()
{
    static int argc = 1;
    static char name[] = "bench_exam_screen";
    static char *argv[] = {name, nullptr};
    if (!g_app) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        g_app = std::make_unique<QApplication>(argc, argv);
        ui::loadKitFonts(test::buildDataPath(u"fonts"));
        AppPaths::setDataFolder(test::buildDataPath());
    }
    return *g_app;
}

// Figures of the bench questions: a 640 × 360 chart-like picture per address, made once.
class BenchFigures final : public FigureProvider {
public:
    [[nodiscard]] std::optional<double> knownAspect(const QString &) const override { return std::nullopt; }
    QCoro::Task<std::optional<double>> aspectOf(QString) override { co_return 640.0 / 360.0; }
    QCoro::Task<QByteArray> load(QString url) override
    {
        auto it = m_bytes.find(url);
        if (it == m_bytes.end())
            it = m_bytes.insert(url, picture(qHash(url)));
        QByteArray bytes = *it;
        co_return bytes;
    }

private:
    static QByteArray picture(size_t seed)
    {
        QImage image(640, 360, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The hue is taken modulo 360 while still unsigned: a hash cast to int first gave
        // negative hues, which QColor refuses with a warning per bar.
        for (int i = 0; i < 12; ++i) {
            const int h = int((seed >> (i % 16)) % 280) + 20;
            p.fillRect(20 + i * 50, 340 - h, 36, h, QColor::fromHsv(int((seed + size_t(i) * 29) % 360), 160, 200));
        }
        p.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    QHash<QString, QByteArray> m_bytes;
};

QList<SimulationQuestion> ninetyQuestions()
{
    QList<SimulationQuestion> out;
    for (int order = 1; order <= 90; ++order) {
        SimulationQuestion q;
        q.id = QString::number(9000 + order);
        q.order = order;
        q.source = QStringLiteral("enem");
        q.discipline = QStringLiteral("matematica");
        q.year = 2023;
        q.statement = QStringLiteral("Texto de apoio %1, com $f(x) = \\frac{x^2 + %1}{\\sqrt{x + 1}}$ e $\\sum_{i=1}^{n} i^2$. ").arg(order);
        while (q.statement.size() < 900)
            q.statement += QStringLiteral("O gráfico mostra a variação da população urbana ao longo das décadas; ");
        for (int i = 0; i < 5; ++i) {
            SimulationAlternative a;
            a.id = q.id + u'-' + QChar(u'A' + i);
            a.text = QStringLiteral("Alternativa %1 com um texto de tamanho médio.").arg(i);
            a.orderIndex = i;
            q.alternatives << a;
        }
        if (order % 3 == 0)
            q.assets << SimulationAsset{QStringLiteral("http://figuras.bench/q%1.png").arg(order), QStringLiteral("image"), 0};
        out << q;
    }
    return out;
}

// Counts paints of every widget but the ones let through.
class PaintCounter : public QObject {
public:
    QSet<const QObject *> allowed;
    QSet<QString> names;
    int others = 0;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !allowed.contains(o)) {
            ++others;
            names.insert(QString::fromLatin1(o->metaObject()->className()));
        }
        return false;
    }
};

struct World {
    World()
    {
        benchApp();
        static BenchFigures figures;
        FigureProvider::install(&figures);
        clock = std::make_unique<ScopedFixedClock>(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC));
        (void)session.start();
        (void)session.signUp(test::LocalSession::email("bench"));
        room = std::make_unique<test::ExamRoomFixture>(session);
        room->roomId = QStringLiteral("sala-bench");
        questions = ninetyQuestions();
    }
    ~World()
    {
        room.reset();
        session.stop();
    }
    void store(const QDateTime &start)
    {
        SimulationQuestionCache::Facts facts;
        facts.durationSeconds = 3 * 3600;
        facts.maxMembers = 1;
        facts.showProgress = false;
        facts.startedAt = start;
        SimulationQuestionCache::instance().set(room->roomId, questions, facts);
    }
    std::unique_ptr<ScopedFixedClock> clock;
    test::LocalSession session;
    std::unique_ptr<test::ExamRoomFixture> room;
    QList<SimulationQuestion> questions;
};

std::unique_ptr<World> g_world;

World &world()
{
    if (!g_world)
        g_world = std::make_unique<World>();
    return *g_world;
}

void BM_OpenCachedNinety(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    World &w = world();
    w.store(SimulationClock::now().addSecs(-60));
    for (auto _ : state) {
        test::ExamScreenFixture fixture(*w.room, false);
        fixture.nav->resize(390, 844);
        fixture.nav->show();
        fixture.router->go(QStringLiteral("/simulations/exam/") + w.room->roomId);
        // The load runs once the page is placed.
        SimulationExamScreen *screen = fixture.screen();
        while (screen && !screen->controller())
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        const QImage frame = fixture.nav->grab().toImage();
        benchmark::DoNotOptimize(frame.constBits());
        state.PauseTiming();
        fixture.router->go(QStringLiteral("/fora"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenCachedNinety)->Unit(benchmark::kMillisecond);

void BM_ClockTick(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    World &w = world();
    w.store(SimulationClock::now().addSecs(-60));
    test::ExamScreenFixture fixture(*w.room, false);
    SimulationExamScreen *screen = fixture.open({390, 844});
    while (screen && !screen->controller())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    (void)fixture.nav->grab();
    PaintCounter counter;
    for (QWidget *child : fixture.nav->findChildren<QWidget *>())
        child->installEventFilter(&counter);
    if (auto *clock = screen->findChild<ExamClockLabel *>())
        counter.allowed.insert(clock);
    if (screen->countdown()) {
        counter.allowed.insert(screen->countdown());
        for (QWidget *child : screen->countdown()->findChildren<QWidget *>())
            counter.allowed.insert(child);
    }
    int ticks = 0;
    for (auto _ : state) {
        w.room->timers.advance(1000);
        QCoreApplication::processEvents();
        ++ticks;
    }
    state.counters["other_paints"] = ticks ? double(counter.others) / ticks : 0;
    state.SetLabel(QStringList(counter.names.values()).join(u' ').toStdString());
}
BENCHMARK(BM_ClockTick)->Unit(benchmark::kMicrosecond);

// An opened exam of the stored 90 questions at that size and layout.
struct OpenExam {
    OpenExam(QSize size, bool grid, bool page = false) : fixture(*world().room, false)
    {
        World &w = world();
        w.store(SimulationClock::now().addSecs(-60));
        screen = fixture.open(size);
        while (screen && !screen->controller())
            QCoreApplication::processEvents();
        screen->display()->setMobileViewMode(page ? QuestionsViewMode::page : QuestionsViewMode::list);
        screen->display()->setExamSingleColumn(!grid);
        QCoreApplication::processEvents();
        image = fixture.nav->grab().toImage();
        paint();
    }
    // What changed laid out and painted into the window's backing store, as a frame is.
    void paint()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    test::ExamScreenFixture fixture;
    SimulationExamScreen *screen = nullptr;
    QImage image;
};

void reportP95(benchmark::State &state, std::vector<double> &ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    state.counters["p95_ms"] = ms[size_t(std::min<double>(ms.size() - 1, std::ceil(0.95 * ms.size()) - 1))];
}

void BM_ScrollFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const bool grid = state.range(0) == 1;
    OpenExam exam(grid ? QSize(1440, 900) : QSize(390, 844), grid);
    ui::VirtualList *list = exam.screen->body()->list();
    std::vector<double> ms;
    double offset = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        offset += 40;
        if (offset > list->maxExtent())
            offset = 0;
        list->jumpTo(offset);
        exam.paint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    reportP95(state, ms);
    // Figures met on the way, and how many of them showed their picture.
    int figures = 0, shown = 0;
    for (const ZoomableImage *f : exam.fixture.nav->findChildren<ZoomableImage *>()) {
        ++figures;
        shown += f->showsPicture() ? 1 : 0;
    }
    state.counters["figures"] = figures;
    state.counters["figures_shown"] = shown;
    state.SetLabel(grid ? "grid 1440x900" : "list 390x844");
}
BENCHMARK(BM_ScrollFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TapAlternative(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    OpenExam exam(QSize(1440, 900), true);
    SimulationExamController *c = exam.screen->controller();
    const SimulationQuestion q = c->questions().first();
    std::vector<double> ms;
    int i = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        c->tapAlternative(q.id, q.alternatives.at(i++ % 5).id);
        exam.paint();
        ms.push_back(t.nsecsElapsed() / 1e6);
        // processEvents() leaves deferred deletes to the event loop that posted them: without
        // this every replaced set of tiles would stay (hidden) in the card across the taps.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    reportP95(state, ms);
}
BENCHMARK(BM_TapAlternative)->Unit(benchmark::kMillisecond);

void BM_FoldPanel(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    OpenExam exam(QSize(1440, 900), true);
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        exam.screen->togglePanel();
        ui::AnimationDriver::instance().finishAll();
        exam.paint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    reportP95(state, ms);
}
BENCHMARK(BM_FoldPanel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    // The fixtures and the backend session go while the application is there.
    g_world.reset();
    g_app.reset();
    return 0;
}
