// The activity section and the missions: a heat map of 364 days built, laid out and
// painted at 1440×900; a hover moving from cell to cell (the grid's picture must not be
// painted again: the "grid renders" counter says so); the 30-day solo XP chart built and
// painted; six mission tiles in the wide row built and painted. The clock is fixed on a
// Wednesday; motion is reduced and the chart is drawn grown.

#include "core/app/app_fonts.h"
#include "core/motion/app_motion.h"
#include "features/user/profile/widgets/activity/heatmap_day_grid.h"
#include "features/user/profile/widgets/activity/profile_activity_heatmap.h"
#include "features/user/profile/widgets/activity/profile_xp_chart.h"
#include "features/user/profile/widgets/missions/weekly_missions_board.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QImage>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <cstring>

using namespace kelvra;

namespace {
// Paints profile widgets from made-up data into memory images or an undisplayed window. The heat
// map, chart and mission cases build a new widget in every iteration, so construction, layout and
// painting all count; the hover case keeps one heat map and times only the pointer move and
// repaint. This date feeds both benchDays and the fixed clock in main, so the sample always ends
// on the day the widgets take as today. Changing one without the other would shift the data
// against the calendar.
const QDate kBenchToday(2026, 3, 11);

// Gives one point a day, oldest first and ending today. For 364 days the first is 363 days back,
// 2025-03-13. The XP is repeatable and varied: today has 0, yesterday 37, and seven days ago 259 %
// 250 = 9. A count of 0 gives an empty list.
QList<XpDayPoint> benchDays(int count)
{
    QList<XpDayPoint> out;
    for (int d = count - 1; d >= 0; --d)
        out.append({kBenchToday.addDays(-d), qint64((d * 37) % 250)});
    return out;
}

void heatmapFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const QList<XpDayPoint> points = benchDays(364);
    QImage image(QSize(1440, 900), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ProfileActivityHeatmap heatmap(points);
        heatmap.setAttribute(Qt::WA_DontShowOnScreen);
        // 1376 is the 1440 window less 32 px on each side, the same width the hover case uses. The
        // height follows from the width, so it is asked for before showing.
        heatmap.resize(1376, heatmap.heightForWidth(1376));
        heatmap.show();
        // Zero bytes are transparent pixels in this format. The image is reused, so without
        // clearing, each frame would blend over the last; the clearing is part of the measured
        // time.
        std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
        heatmap.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void heatmapHover(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.resize(1440, 900);
    auto *heatmap = new ProfileActivityHeatmap(benchDays(364), &window);
    heatmap->setGeometry(32, 32, 1376, heatmap->heightForWidth(1376));
    window.show();
    QCoreApplication::processEvents();
    HeatmapDayGrid *grid = heatmap->grid();
    // Paints once before the baseline count is read, so the grid's first drawing is not charged to
    // the hover.
    grid->repaint();
    const int renders = grid->gridRenders();
    const qreal step = grid->step();
    int column = 0;
    for (auto _ : state) {
        // Runs through columns 1 to 49, then 0, so each move lands in a different column. 364 days
        // fill 52 weeks, which keeps 50 columns inside the grid.
        column = (column + 1) % 50;
        // Two pixels inside the cell in row 3: with a step of 20, column 4 gives the point (82,
        // 62).
        grid->point(QPointF(column * step + 2, 3 * step + 2));
        grid->repaint();
    }
    state.counters["grid renders"] = double(grid->gridRenders() - renders);
}

void chartFrame(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    const XpComparisonData data = XpComparisonData::solo(benchDays(30));
    QImage image(QSize(560, 320), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ProfileXpChart chart(data, QString(), true, QColor(0xFF8B45A3));
        chart.setAttribute(Qt::WA_DontShowOnScreen);
        chart.resize(560, chart.heightForWidth(560));
        chart.show();
        // Has to come after show() and before render(): it ends the animations already running, so
        // the chart is painted in its final state.
        ui::AnimationDriver::instance().finishAll();
        std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
        chart.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void missionTiles(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    WeeklyMissionsData data;
    // Four days after the fixed clock's day, so the missions' week is still running.
    data.weekEnd = QDateTime(QDate(2026, 3, 15), QTime(23, 0));
    for (int i = 0; i < 6; ++i) {
        WeeklyMission m;
        m.code = QStringLiteral("m%1").arg(i);
        m.title = QStringLiteral("Missão %1").arg(i + 1);
        m.description = QStringLiteral("Responda 30 questões nesta semana.");
        m.triggerType = QStringLiteral("questions_answered");
        m.targetValue = 30;
        // Progress climbs 0, 6, 12 up to 30, so the tiles show different fill levels and the last
        // one, marked completed, meets its target of 30.
        m.progress = 6 * i;
        m.xpReward = 40;
        m.isCompleted = i == 5;
        m.isClaimed = i == 4;
        data.missions << m;
    }
    QImage image(QSize(1440, 900), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        WeeklyMissionsBoard board(data, std::nullopt, QColor(0xFF8B45A3), true, [](const QString &) {});
        board.setAttribute(Qt::WA_DontShowOnScreen);
        board.resize(1376, board.sizeHint().height());
        board.show();
        std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
        board.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this must come first. A
    // value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    AppMotion::setReduced(true);
    // Lives until main returns, so every benchmark runs under the same fixed time.
    ScopedFixedClock clock(QDateTime(kBenchToday, QTime(15, 0), Qt::UTC));
    benchmark::RegisterBenchmark("heatmap/364days/1440x900", heatmapFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("heatmap/hover/cell_to_cell", heatmapHover)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("chart/solo/30days", chartFrame)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("missions/six_tiles/1440", missionTiles)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
