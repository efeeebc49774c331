// Figures for the exam screen (Google Benchmark, not run by CTest), pinned to one core:
//   taskset -c 7 bench_exam_screen --benchmark_repetitions=15 --benchmark_report_aggregates_only=true
// Open: a 90-question exam stored on the device opened to its first painted frame at
// 390 × 844 (no figures: the questions carry none). Tick: one second of the running exam
// clock and what it repaints; the counter "other_paints" is the number of widgets besides
// the clock and an overlay painted per tick (0 expected).

#include "app/features/screens/simulations/exam_screen_fixture.h"
#include "core/app/app_paths.h"
#include "core/widgets/fullscreen_countdown_overlay.h"
#include "features/screens/simulations/models/simulation_clock.h"
#include "features/screens/simulations/services/simulation_answer_queue.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "features/screens/simulations/widgets/exam/exam_clock_label.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

QApplication &benchApp()
{
    static int argc = 1;
    static char name[] = "bench_exam_screen";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *a = new QApplication(argc, argv);
        ui::loadKitFonts(test::buildDataPath(u"fonts"));
        AppPaths::setDataFolder(test::buildDataPath());
        return a;
    }();
    return *app;
}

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
        q.statement = QStringLiteral("Texto de apoio %1. ").arg(order);
        while (q.statement.size() < 900)
            q.statement += QStringLiteral("O gráfico mostra a variação da população urbana ao longo das décadas; ");
        for (int i = 0; i < 5; ++i) {
            SimulationAlternative a;
            a.id = q.id + u'-' + QChar(u'A' + i);
            a.text = QStringLiteral("Alternativa %1 com um texto de tamanho médio.").arg(i);
            a.orderIndex = i;
            q.alternatives << a;
        }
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
        clock = std::make_unique<ScopedFixedClock>(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch(), Qt::UTC));
        (void)session.start();
        (void)session.signUp(test::LocalSession::email("bench"));
        room = std::make_unique<test::ExamRoomFixture>(session);
        room->roomId = QStringLiteral("sala-bench");
        questions = ninetyQuestions();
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

World &world()
{
    static World *w = new World;
    return *w;
}

void BM_OpenCachedNinety(benchmark::State &state)
{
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

} // namespace

BENCHMARK_MAIN();
