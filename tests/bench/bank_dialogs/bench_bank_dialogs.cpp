// The bank's filter editors at 1440 × 900 on the offscreen platform.
//
// Olympiad filter dialog: from the call that opens it, with 40 olympiads and 30 subjects,
// to the first frame of its panel painted (the entrance plays as it does for a student).
// Tag selector: with 300 tags loaded from the local backend, one keystroke in the search
// field, its 350 ms debounce run out (on a manual timer source), the answer taken from the
// selector's memo, the list rebuilt and the selector laid out and painted again.

#include "app/features/screens/questions/widgets/question_views_support.h"
#include "features/screens/questions/widgets/enem/tag_search_field.h"
#include "features/screens/questions/widgets/enem/tag_selector.h"
#include "features/screens/questions/widgets/filter/filter_dialog.h"
#include "features/screens/questions/widgets/shared/bank_panel_shell.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Times two filter editors from the student's action to the painted result. A local backend,
// seeded with extra tagged questions before it starts, runs for the whole program and answers the
// tag searches. Both benchmarks host their widget in a 1440 × 900 window and report their own
// clock, so the setup and clean-up around the measured part are not counted. The dialog is timed
// until an event filter sees its panel paint, while the tag selector forces its own repaint and
// uses hand-driven timers to skip the real debounce wait.
constexpr int kBenchWidth = 1440;
constexpr int kBenchHeight = 900;

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Counts the event and passes it on, so the panel still paints as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

void BM_OlympiadFilterToFirstFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    QList<OlympiadOption> olympiads;
    QList<SubjectOption> subjects;
    for (int s = 0; s < 30; ++s)
        subjects << SubjectOption{QStringLiteral("s%1").arg(s), QStringLiteral("Matéria %1").arg(s + 1)};
    for (int i = 0; i < 40; ++i) {
        OlympiadOption o;
        o.id = QStringLiteral("o%1").arg(i);
        // After 26 letters a 2 is added to keep the names distinct: i = 0 gives OBA, 25 gives OBZ,
        // 26 gives OBA2 and 39 gives OBN2.
        o.shortName = QStringLiteral("OB%1").arg(QChar(u'A' + i % 26)) + (i >= 26 ? QStringLiteral("2") : QString());
        o.name = QStringLiteral("Olimpíada Brasileira ") + o.shortName;
        // Every third subject from a start of 0 to 4, so each olympiad has nine or ten; i = 1 gets
        // s1, s4 and so on up to s28.
        for (int s = i % 5; s < 30; s += 3)
            o.subjectIds.insert(QStringLiteral("s%1").arg(s));
        o.levels = {0, 1, 2, 3, 4};
        o.years = {2024, 2023, 2022, 2021, 2020 - i % 4};
        olympiads << o;
    }
    test::BankHost host(kBenchWidth, kBenchHeight);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // The task stays unfinished while the dialog is open. Its panel is looked up right after
        // this call, so it must exist by the time the call returns.
        auto result = test::startTask(showFilterDialog(host.column, QuestionFilterState(), host.notifier.get(), olympiads, subjects));
        auto *shell = host.scope->window()->findChild<BankPanelShell *>();
        if (!shell) {
            state.SkipWithError("no dialog");
            return;
        }
        PaintCounter counter;
        shell->installEventFilter(&counter);
        // The counter rises just before the panel handles the paint, but processEvents returns
        // only after the event is delivered, so the clock is read with the painting done.
        while (counter.paints == 0)
            QCoreApplication::processEvents();
        // Manual time is in seconds, hence the factor. Everything after this line is clean-up
        // outside the figure.
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
        shell->removeEventFilter(&counter);
        if (ui::ModalRoute *route = ui::ModalRoute::of(shell))
            route->close({}, ui::Animated::No);
        ui::AnimationDriver::instance().finishAll();
        // The dialog's task has to end before the next round opens another.
        while (!result.finished())
            QCoreApplication::processEvents();
        // processEvents does not run deferred deletes when no event loop is executing, so they are
        // sent by hand. Otherwise closed panels could pile up and findChild could return an old
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_OlympiadFilterToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(30))->Repetitions(kelvra::bench::repetitions(3))->ReportAggregatesOnly(true);

void BM_TagSelectorKeystroke(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    test::BankHost host(kBenchWidth, kBenchHeight);
    test::ManualTimers timers;
    auto *selector = host.place(new TagSelector({}, {}, [](OrderedSet<QString>) {}, timers));
    QLineEdit *edit = selector->searchField()->lineEdit();
    edit->setFocus();
    // Runs the event loop until the selector has its answer, for at most 10 seconds. It reports
    // nothing on a timeout; the tag count checked below catches a load that did not arrive.
    const auto settle = [&] {
        QElapsedTimer wait;
        wait.start();
        while (selector->isLoading() && wait.elapsed() < 10000)
            QCoreApplication::processEvents();
    };
    settle();
    // Both searches of the loop answered once, so every keystroke below is a memo hit.
    QTest::keyClicks(edit, QStringLiteral("tema"));
    // Moves the manual clock past the debounce, so the search starts without a real wait.
    timers.advance(350);
    settle();
    QTest::keyClicks(edit, QStringLiteral("-"));
    timers.advance(350);
    settle();
    if (selector->loadedTags().size() < 300) {
        state.SkipWithError("the 300 tags did not load");
        return;
    }
    // The warm-up leaves "tema-" in the field, so the first timed key is Backspace. The keys then
    // alternate between "tema" and "tema-", the two searches already answered.
    bool dash = true;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (dash)
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClick(edit, Qt::Key_Minus);
        dash = !dash;
        timers.advance(350);
        settle();
        QCoreApplication::processEvents();
        // repaint draws at once instead of queueing an update, so the painting falls inside the
        // measured time.
        selector->repaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) * 1e-9);
    }
}
BENCHMARK(BM_TagSelectorKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(60))->Repetitions(kelvra::bench::repetitions(3))->ReportAggregatesOnly(true);

// Three hundred "tema-NNN" tags, each on its own mathematics question.
void seedManyTags(backend::LocalBackend &backend)
{
    // A seed is registered under a name and a version, and its function receives the open
    // database.
    backend.catalogue().addSeed({QStringLiteral("bench_enem_tags"), 1, [](backend::Database &db, const QDateTime &) {
        // Row i = 7 gets id 980007 and the tag list ["tema-007"]; padding to three digits keeps
        // all the tags the same length.
        for (int i = 1; i <= 300; ++i)
            db.exec(QStringLiteral("INSERT INTO enem_questions(id, year, exam_index, discipline, correct_letter, tags) "
                                   "VALUES (?, 2019, ?, 'matematica', 'A', ?)"),
                    {qint64(980000 + i), qint64(i), QStringLiteral("[\"tema-%1\"]").arg(i, 3, 10, QLatin1Char('0'))});
    }});
}

} // namespace

int main(int argc, char **argv)
{
    // Replaces any platform set in the environment, so the figures always come from the offscreen
    // one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    test::LocalSession session;
    // Registered before start, so that the seed is in place when the backend comes up.
    session.beforeStart(seedManyTags);
    if (!session.start())
        return 1;
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    session.stop();
    return 0;
}
