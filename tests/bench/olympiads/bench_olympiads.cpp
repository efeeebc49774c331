// Figures for the olympiad list and the practice hub:   bench_olympiads
// - a keystroke or a chip over 500 olympiads served by a local backend: the text handed to
//   the field, the list laid out and the frame painted, median and p95 over 40 changes, at
//   1440×900 and 390×844;
// - the practice hub drawn from a snapshot (six events, every tool with its line): the
//   layout built, laid out and painted, median and p95 over 40 builds, desktop at 1440×900
//   and mobile at 390×844; one statistic line changed, as a notification brings it (the
//   card made again in its cell and the frame painted); and the events changed.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "core/services/cloudflare_service.h"
#include "features/pages/practice/practice_actions.h"
#include "features/pages/practice/screens/practice_layouts.h"
#include "features/pages/practice/widgets/practice_tool_card.h"
#include "features/screens/olympiads/controllers/olympiad_list_controller.h"
#include "features/screens/olympiads/screens/olympiads_screen.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "bench/frame_samples.h"
#include "olympiads_fixture.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "practice_fixture.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QLineEdit>
#include <cstdio>

using namespace kelvra;
using namespace kelvra::test;
using kelvra::bench::FrameSamples;
using kelvra::bench::percentile;

namespace {

// Run between samples, outside the timed stretch: the first pass delivers what the last change
// queued, finishAll() ends the animations it started, and the second pass handles what ending them
// queued. Without it, leftovers of one change would be counted in the next sample.
void settle()
{
    QCoreApplication::processEvents();
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
}

// Percentiles are given as fractions, 0.5 for the median. The label column is 46 wide, and a
// longer label pushes its row out of line.
void report(const char *label, const FrameSamples &s)
{
    std::printf("%-46s median %6.2f ms  p95 %6.2f ms  (cpu median %6.2f ms)\n", label, percentile(s.wall, 0.5),
                percentile(s.wall, 0.95), percentile(s.cpu, 0.5));
}

// Areas go round by i % 6, and 500 is 83 × 6 + 2, so Matemática and Física get 84 rows and the
// other four get 83. Numbered slugs keep the rows distinct. The named byte arrays must live until
// olympiadRow() returns, since it receives bare pointers into them.
Json fiveHundred()
{
    static const char *areas[] = {"Matemática", "Física", "Química", "Biologia", "História", "Informática"};
    Json rows = Json::array();
    for (int i = 0; i < 500; ++i) {
        const QByteArray slug = QByteArrayLiteral("olimp-") + QByteArray::number(i);
        const QByteArray shortName = QByteArrayLiteral("OB") + QByteArray::number(i);
        const QByteArray name = QByteArrayLiteral("Olimpíada Brasileira número ") + QByteArray::number(i);
        rows.push_back(olympiadRow(slug.constData(), shortName.constData(), name.constData(), areas[i % 6], "Texto."));
    }
    return rows;
}

void filter(LocalSession &session, QSize size, const char *label)
{
    // The service is one instance for the whole program and filter() runs once per size, so it is
    // reset before the catalogue is served and the screen built.
    OlympiadsService::instance().resetForTests();
    serveCatalogue(session, fiveHundred(), 4);
    QWidget window;
    window.resize(size);
    auto *screen = new OlympiadsScreen(true, &window);
    screen->setGeometry(QRect(QPoint(0, 0), size));
    window.show();
    // Both conditions matter: the list must be showing and hold all 500 rows, or the figures would
    // be for a shorter list. On a timeout no row is printed for this size and the program goes on
    // to the next case.
    if (!waitUntil([&] { return screen->bodyState() == QStringLiteral("list") && screen->controller()->all().size() == 500; }, 20000)) {
        std::fprintf(stderr, "the 500 olympiads did not load\n");
        return;
    }
    settle();
    // Ten texts, gone through four times in 40 samples. No text equals the one before it, also
    // when the last wraps to the first, so each setText() is a real change and no sample times an
    // idle field.
    static const char *queries[] = {"o", "ol", "oli", "olimp", "olímpíada 1", "ob4", "", "ob1", "brasileira", ""};
    FrameSamples keys;
    for (int i = 0; i < 40; ++i) {
        keys.start();
        screen->searchField()->setText(QString::fromUtf8(queries[i % 10]));
        // Layout requests are posted, not handled at once. Sending them here puts the layout
        // inside the sample and ahead of the paint; otherwise it would run in the untimed
        // settle(). repaint() then paints at once, where update() would only queue it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        keys.stop();
        settle();
    }
    screen->searchField()->setText({});
    settle();
    FrameSamples chips;
    // A null entry becomes nullopt, no area chosen. Four entries give ten rounds in 40 samples,
    // and neighbours differ, so the selection changes each time.
    static const char *areas[] = {"Física", "Química", nullptr, "História"};
    for (int i = 0; i < 40; ++i) {
        chips.start();
        const char *a = areas[i % 4];
        screen->controller()->selectArea(a ? std::optional<QString>(QString::fromUtf8(a)) : std::nullopt);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        chips.stop();
        settle();
    }
    report(QByteArray(QByteArray(label) + " keystroke").constData(), keys);
    report(QByteArray(QByteArray(label) + " chip").constData(), chips);
}

PracticeSnapshot hubSnapshot()
{
    PracticeStatLines lines{.questions = QStringLiteral("1.240 resolvidas · 71% de acerto"),
                            .simulations = QStringLiteral("12 simulados · média 640"),
                            .studyCycle = QStringLiteral("3 de 6 matérias hoje"),
                            .focus = QStringLiteral("4 h 20 min esta semana")};
    PracticeSnapshot s;
    s.aiAllowed = true;
    s.tools = practiceTools(lines, [](MaintenanceFeature) { return false; }, true);
    s.quickStarts = practiceQuickStarts();
    const QDate t = practiceToday();
    // Dates count from practiceToday(), so the snapshot has the same shape on whatever day it
    // runs: i = 0 uses days 0 and 1, i = 5 uses days 5 and 11.
    for (int i = 0; i < 6; ++i)
        s.events << practiceEventLine(practiceEvent(QStringLiteral("e%1").arg(i), t.addDays(i), t.addDays(2 * i + 1),
                                                    QStringLiteral("Prova da fase %1").arg(i + 1)),
                                      t);
    return s;
}

// Layout needs the constructor used below, toolGrid() and setEvents(). The label must contain
// "built", because the two later rows get their names by replacing that word.
template <class Layout>
void hub(QSize size, const char *label)
{
    const PracticeSnapshot snapshot = hubSnapshot();
    QWidget window;
    window.resize(size);
    window.show();
    settle();
    FrameSamples builds;
    Layout *view = nullptr;
    for (int i = 0; i < 40; ++i) {
        builds.start();
        // Removing the previous layout is part of the sample, except in the first round, where
        // view is null and delete does nothing. It also leaves just one layout in the window to
        // paint.
        delete view;
        view = new Layout(snapshot, PracticeActions{}, false, &window);
        view->setGeometry(QRect(QPoint(0, 0), size));
        // A child made after its window is shown stays hidden until it is shown itself, and
        // repaint() would then draw an empty window.
        view->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        builds.stop();
        settle();
    }
    report(label, builds);

    // The common notification: one statistic line changes, and only its card is made again.
    FrameSamples lines;
    for (int i = 0; i < 40; ++i) {
        // Each round starts from the same snapshot, copied before the clock starts, so only tool 3
        // differs from the base. The index needs at least four tools. The number runs from 1 to
        // 40, so no round repeats the line already on the card.
        PracticeSnapshot next = snapshot;
        next.tools[3].statLine = QStringLiteral("%1 min de foco hoje").arg(i + 1);
        lines.start();
        view->toolGrid()->setTools(next.tools);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        lines.stop();
        settle();
    }
    report(QByteArray(QByteArray(label).replace("built", "line changed")).constData(), lines);

    // A calendar load that brings other dates: the events block is made again in its place.
    FrameSamples events;
    for (int i = 0; i < 40; ++i) {
        // first() detaches this copy, so the const snapshot keeps its own label. It needs a
        // non-empty list, which hubSnapshot() provides with its six events.
        QList<TodayEvent> next = snapshot.events;
        next.first().whenLabel = QStringLiteral("começa em %1 dias").arg(i + 2);
        events.start();
        view->setEvents(next, PracticeActions{});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        events.stop();
        settle();
    }
    report(QByteArray(QByteArray(label).replace("built", "events changed")).constData(), events);
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when QApplication is constructed, so the default must be set before
    // that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(buildDataPath(u"fonts"));
    AppPaths::setDataFolder(buildDataPath());
    AppMotion::setReduced(true);

    LocalSession session;
    if (!session.start()) {
        std::fprintf(stderr, "no backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    // Set before the first screen is built, so that the service has the local backend's edge
    // address from the start.
    CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
    filter(session, QSize(1440, 900), "list of 500, 1440x900:");
    filter(session, QSize(390, 844), "list of 500, 390x844:");
    hub<PracticeDesktopScreen>(QSize(1440, 900), "practice hub built, desktop 1440x900:");
    hub<PracticeMobileScreen>(QSize(390, 844), "practice hub built, mobile 390x844:");
    OlympiadsService::instance().resetForTests();
    session.stop();
    return 0;
}
