// The showcase boards and their editors: the olympics, records, glory and shelf boards of a
// rich showcase (40 medals, 3 goals, every record, 6 shelf emblems) built, laid out and
// painted in one 1440×900 column (and each board alone, the four with no text width
// remembered, and the floor: the same column empty, cleared and painted); the emblem picker opened as the
// desktop dialog over 200 achievements, from the call to its first painted frame, with the
// emblem pictures drawn afresh (first) and kept from an earlier open (again); one keystroke in the olympiad search
// (the filter, the list reset and the repaint of the visible rows) over 120 olympiads.
// Catalogues come from memory, so no request is timed.

#include "core/app/app_fonts.h"
#include "core/motion/app_motion.h"
#include "features/user/profile/widgets/boards/emblem_picture_cache.h"
#include "features/user/profile/widgets/boards/emblem_shelf.h"
#include "features/user/profile/widgets/boards/glory_board.h"
#include "features/user/profile/widgets/boards/olympics_board.h"
#include "features/user/profile/widgets/boards/records_board.h"
#include "features/user/profile/widgets/editors/emblem_picker.h"
#include "features/user/profile/widgets/editors/olympiad_pick_list.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/text_advance.h"
#include "showcase_boards_sample.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

using namespace kelvra;
using namespace kelvra::bench;

namespace {
constexpr int kColumn = 1140; // the profile column at 1440×900

void settle()
{
    for (int i = 0; i < 4; ++i)
        QCoreApplication::processEvents();
    // processEvents() leaves deferred deletes to the event loop that posted them: without
    // this every closed picker would stay in the window and each open would paint them all.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

enum class Boards { none, all, olympics, records, glory, shelf };

void boards(benchmark::State &state, Boards which, bool paint, bool freshText = false)
{
    state.counters["budget_ms"] = 16;
    const ShowcaseOlympics olympics = sampleOlympics(40);
    const ShowcaseRecords records = sampleRecords();
    const ShowcaseFocus focus = sampleFocus();
    const ShowcaseStats stats = sampleStats();
    const ShowcaseRank rank = sampleRank();
    const ShowcaseAchievements shelf = sampleAchievements();
    const QColor accent(0xFF29B6F6);
    const OlympicsBoardActions actions{[] {}, [] {}, [](const OlympicMedal &) {}, [](const ProfileGoal &) {}};
    const auto wants = [which](Boards b) { return which == Boards::all || which == b; };
    // The floor: a column as tall as the four boards, with nothing in it.
    const int emptyHeight = which == Boards::none ? 1803 : 0;
    QImage image;
    for (auto _ : state) {
        if (freshText) {
            state.PauseTiming();
            ui::forgetTextAdvances();
            state.ResumeTiming();
        }
        auto column = std::make_unique<QWidget>();
        column->setAttribute(Qt::WA_DontShowOnScreen);
        auto *list = new QVBoxLayout(column.get());
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(16);
        if (wants(Boards::olympics))
            list->addWidget(new OlympicsBoard(olympics, true, true, true, accent, actions));
        if (wants(Boards::records))
            list->addWidget(new RecordsBoard(records, focus, stats, true, true, accent));
        if (wants(Boards::glory))
            list->addWidget(new GloryBoard(rank, focus, true, true, [] {}));
        if (wants(Boards::shelf))
            list->addWidget(new EmblemShelf(shelf, true, true, accent, [] {}, [] {}));
        column->resize(kColumn, std::max(emptyHeight, column->heightForWidth(kColumn)));
        column->show();
        // The boards ask their layout again once they have their width, as on the page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        column->resize(kColumn, std::max(emptyHeight, column->heightForWidth(kColumn)));
        if (image.size() != column->size())
            image = QImage(column->size(), QImage::Format_ARGB32_Premultiplied);
        if (paint) {
            std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
            column->render(&image);
        }
        benchmark::DoNotOptimize(image.constBits());
        column.reset();
        // What the column left in the event queue is cleared as the event loop's next round
        // would: delivering only layout requests leaves the queue to grow from one
        // iteration to the next, and every widget's teardown searches all of it.
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
    state.counters["height"] = image.height();
}

void pickerOpened(benchmark::State &state, bool firstDrawing, int achievements)
{
    state.counters["budget_ms"] = 100;
    EmblemPicker::setLoader([achievements]() -> QCoro::Task<QList<Achievement>> { co_return sampleCatalogue(achievements); });
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    window.show();
    settle();
    int tiles = 0;
    for (auto _ : state) {
        if (firstDrawing) {
            state.PauseTiming();
            clearEmblemPictures();
            state.ResumeTiming();
        }
        fireAndForget(
            [](QWidget *w) -> QCoro::Task<> {
                QStringList pinned{QStringLiteral("a0"), QStringLiteral("a5")};
                (void)co_await pickShowcaseEmblems(w, pinned, 6);
            }(&window),
            "bench picker");
        EmblemPicker *picker = window.findChild<EmblemPicker *>();
        while (!picker || !picker->isLoaded()) {
            QCoreApplication::processEvents();
            picker = window.findChild<EmblemPicker *>();
        }
        // Laid out and painted once, as the first frame after the catalogue arrives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        window.repaint();
        tiles = int(picker->tiles().size());
        state.PauseTiming();
        if (auto *route = window.findChild<ui::ModalRoute *>())
            route->close({}, ui::Animated::No);
        settle();
        state.ResumeTiming();
    }
    state.counters["tiles"] = tiles;
    EmblemPicker::setLoader({});
}

QList<OlympiadRef> manyOlympiads(int n)
{
    const QList<OlympiadRef> base = sampleOlympiadRefs();
    QList<OlympiadRef> out;
    for (int i = 0; i < n; ++i) {
        OlympiadRef r = base[i % base.size()];
        r.id = QStringLiteral("o%1").arg(i);
        if (i >= base.size())
            r.shortName += QStringLiteral(" %1").arg(i / base.size() + 1);
        out << r;
    }
    std::sort(out.begin(), out.end(), [](const OlympiadRef &a, const OlympiadRef &b) { return a.shortName < b.shortName; });
    return out;
}

void searchKeystroke(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    OlympiadPickList::setLoader([]() -> QCoro::Task<std::optional<QList<OlympiadRef>>> { co_return manyOlympiads(120); });
    QWidget holder;
    holder.setAttribute(Qt::WA_DontShowOnScreen);
    auto *column = new QVBoxLayout(&holder);
    auto *list = new OlympiadPickList({}, [](const OlympiadRef &) {}, std::nullopt);
    column->addWidget(list);
    holder.resize(520, 360);
    holder.show();
    while (list->isLoading())
        QCoreApplication::processEvents();
    settle();
    QImage image(holder.size(), QImage::Format_ARGB32_Premultiplied);
    // One letter typed, then taken back: «olimpiada brasileira d» ↔ «… de».
    const QString shorter = QStringLiteral("olimpiada brasileira d");
    const QString longer = QStringLiteral("olimpiada brasileira de");
    bool grow = true;
    for (auto _ : state) {
        list->setQuery(grow ? longer : shorter);
        grow = !grow;
        QCoreApplication::processEvents();
        list->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows"] = int(list->shown().size());
    OlympiadPickList::setLoader({});
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    AppMotion::setReduced(true); // bars and dialogs at rest, as after their intros
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC));
    benchmark::RegisterBenchmark("boards/four/1440x900", [](benchmark::State &s) { boards(s, Boards::all, true); })
        ->Unit(benchmark::kMillisecond);
    // The first showing: no width of these texts measured before.
    benchmark::RegisterBenchmark("boards/four/1440x900/fresh-text", [](benchmark::State &s) { boards(s, Boards::all, true, true); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("boards/four/built-only", [](benchmark::State &s) { boards(s, Boards::all, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("boards/none/1440x900", [](benchmark::State &s) { boards(s, Boards::none, true); })
        ->Unit(benchmark::kMillisecond);
    const std::pair<Boards, const char *> each[] = {
        {Boards::olympics, "olympics"}, {Boards::records, "records"}, {Boards::glory, "glory"}, {Boards::shelf, "shelf"}};
    for (const auto &[board, name] : each)
        benchmark::RegisterBenchmark((std::string("boards/") + name + "/1440x900").c_str(),
                                     [board](benchmark::State &s) { boards(s, board, true); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("picker/open/200/first", [](benchmark::State &s) { pickerOpened(s, true, 200); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("picker/open/200/again", [](benchmark::State &s) { pickerOpened(s, false, 200); })->Unit(benchmark::kMillisecond);
    // The same dialog over an empty catalogue: what the dialog frame and the page cost alone.
    benchmark::RegisterBenchmark("picker/open/0", [](benchmark::State &s) { pickerOpened(s, false, 0); })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("search/keystroke/120", searchKeystroke)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
