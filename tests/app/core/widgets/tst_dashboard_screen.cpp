// A dashboard page built from the kit at a phone, a tablet and a desktop size: a heat
// map card with a year of values (hovered) and the stale badge, a card of five key
// figures, an empty state and an error state. With KELVRA_SNAPSHOT_DIR set the pages
// are saved as pictures to look at.

#include "core/motion/app_motion.h"
#include "core/utils/dash_formats.h"
#include "core/widgets/app_empty_state.h"
#include "core/widgets/content_shell.h"
#include "core/widgets/dashboard/dash_card.h"
#include "core/widgets/dashboard/dash_error_state.h"
#include "core/widgets/dashboard/dash_heatmap.h"
#include "core/widgets/dashboard/dash_kpi_grid.h"
#include "core/widgets/dashboard/dash_kpi_tile.h"
#include "core/widgets/dashboard/dash_stale_badge.h"
#include "core/widgets/dashboard/heatmap_legend.h"
#include "dashboard_test_support.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/snapshot.h"
#include "widgets_test_support.h"

#include <QPalette>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {
const QDate kEnd(2026, 3, 12);

// The window of a dashboard screen: the page colour behind everything.
std::unique_ptr<QWidget> pageWindow()
{
    auto window = std::make_unique<QWidget>();
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, ui::color::PageBackground);
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    return window;
}

QVector<DashKpi> fiveFigures()
{
    const auto hours = [](double s) { return fmtHoursShort(qint64(std::round(s))); };
    const auto percent = [](double f) { return fmtPercent(f); };
    const auto count = [](double v) { return QString::number(qint64(std::round(v))); };
    return {
        {0xE1E0, QStringLiteral("Tempo estudado"), 41 * 3600, hours, ui::color::Accent, 0.12, true,
         {3, 5, 4, 6, 7, 5, 8}, QStringLiteral("vs. período anterior")},
        {0xE04F, QStringLiteral("Aderência à meta"), 0.82, percent, ui::color::Gold, -0.04, true, {0.7, 0.8, 0.75, 0.82}, {}},
        {0xE086, QStringLiteral("Blocos concluídos"), 27, count, ui::color::Success, 0.3, true, {2, 4, 3, 5, 6}, {}},
        {0xE2B9, QStringLiteral("Dias com estudo"), 19, count, ui::color::Info, 0.0, true, {}, QStringLiteral("de 28 dias")},
        {0xE10E, QStringLiteral("Blocos pulados"), 4, count, ui::color::Warning, 0.1, false, {1, 0, 2, 1}, {}},
    };
}

struct Built {
    std::unique_ptr<QWidget> window;
    DashCard *heatmapCard = nullptr;
    DashHeatmap *heatmap = nullptr;
    DashCard *kpiCard = nullptr;
    DashKpiGrid *grid = nullptr;
    AppEmptyState *empty = nullptr;
    DashErrorState *error = nullptr;
    DashStaleBadge *badge = nullptr;
};

Built buildPage(QSize size)
{
    Built b;
    b.window = pageWindow();
    b.window->resize(size);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);

    b.badge = new DashStaleBadge;
    b.heatmap = new DashHeatmap(test::sampleYear(kEnd), kEnd.addDays(-364), kEnd, size.width() >= 700);
    b.heatmapCard = new DashCard(0xE2B9, QStringLiteral("Consistência"), ui::color::Accent, b.heatmap,
                                 {.subtitle = QStringLiteral("Minutos de foco por dia"), .hoverLift = true});
    const bool wide = size.width() >= 1024;
    b.grid = new DashKpiGrid(fiveFigures(), {.gap = 12,
                                             .hoverable = wide,
                                             .minTileWidth = wide ? 200 : 150,
                                             .maxColumns = wide ? 3 : 2});
    b.kpiCard = new DashCard(0xE04F, QStringLiteral("Resumo do período"), ui::color::Gold, b.grid,
                             {.subtitle = QStringLiteral("Últimas 4 semanas")});
    b.empty = new AppEmptyState(QStringLiteral("Nenhuma sessão ainda"),
                                QStringLiteral("Quando você estudar com o cronômetro, seu histórico aparece aqui."),
                                0xE1E0, ui::color::Accent, nullptr, QMargins(16, 24, 16, 24));
    b.error = new DashErrorState(QStringLiteral("Verifique sua conexão e tente de novo."), [] {});
    b.error->setMinimumHeight(440);

    layout->addWidget(b.badge, 0, Qt::AlignLeft);
    layout->addWidget(b.heatmapCard);
    layout->addWidget(b.kpiCard);
    layout->addWidget(b.empty);
    layout->addWidget(b.error);
    auto *shell = new ContentShell(column, ContentShell::kMaxContentWidth, b.window.get());
    shell->setGeometry(QRect(QPoint(), size));
    b.window->show();
    if (!QTest::qWaitForWindowExposed(b.window.get()))
        qWarning("window not exposed");
    return b;
}

QRect onWindow(QWidget *window, QWidget *w)
{
    return {w->mapTo(window, QPoint()), w->size()};
}
} // namespace

class TestDashboardScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadKitFonts(); }
    void init()
    {
        test::failOnPaintWarnings();
        AppMotion::setReduced(true);
    }
    void cleanup() { AppMotion::setReduced(false); }

    void pageAtThreeSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("kpiColumns");
        QTest::addColumn<bool>("fitted");
        QTest::newRow("phone 390x844") << QSize(390, 844) << 2 << false;
        QTest::newRow("tablet 1024x768") << QSize(1024, 768) << 3 << true;
        QTest::newRow("desktop 1440x900") << QSize(1440, 900) << 3 << true;
    }
    void pageAtThreeSizes()
    {
        QFETCH(QSize, size);
        QFETCH(int, kpiColumns);
        QFETCH(bool, fitted);
        Built b = buildPage(size);
        QWidget *window = b.window.get();
        QTRY_VERIFY(b.grid->width() > 0);

        // The cards stack without overlapping, each as wide as the column.
        const QRect heat = onWindow(window, b.heatmapCard);
        const QRect kpis = onWindow(window, b.kpiCard);
        QVERIFY2(heat.bottom() < kpis.top(), qPrintable(QStringLiteral("%1 / %2").arg(heat.bottom()).arg(kpis.top())));
        QCOMPARE(heat.width(), kpis.width());
        QCOMPARE(heat.left(), ContentShell::paddingFor(size.width()).left());

        // The grid's columns for the card's inner width; five tiles leave one filler.
        const int columns = DashKpiGrid::columnsFor(b.grid->width(), 12, b.grid->options().minTileWidth,
                                                    b.grid->options().maxColumns);
        QCOMPARE(columns, kpiColumns);
        const auto slots = b.grid->slotsFor(b.grid->width(), 0);
        QCOMPARE(std::count_if(slots.begin(), slots.end(), [](const auto &s) { return s.tile < 0; }),
                 qsizetype((columns - 5 % columns) % columns));

        // The heat map fits its card on wide pages; on the phone it scrolls from the latest weeks.
        QCOMPARE(b.heatmap->grid().cell() != 13.0 || !fitted, true);
        QVERIFY(b.heatmap->width() <= b.heatmapCard->width());
        const QRectF painted(QPointF(), b.heatmap->grid().paintedSize());
        if (fitted)
            QVERIFY(painted.width() <= b.heatmap->width() + 1);

        // Hover the end day: its value shows in the legend, with the gold end marker under the white outline.
        const HeatmapGrid &grid = b.heatmap->grid();
        const QDate end = grid.endDay();
        const int endColumn = grid.weeks() - 1;
        const int endRow = int(grid.dayAt(endColumn, 0).daysTo(end));
        test::hoverAt(window, b.heatmap->gridArea(), grid.cellRect(endColumn, endRow).center().toPoint());
        QCOMPARE(b.heatmap->hoveredDay().value_or(QDate()), end);
        QVERIFY(b.heatmap->legend()->label().startsWith(QStringLiteral("qui, 12/03: ")));
        QVERIFY(b.heatmapCard->hovered());

        test::saveSnapshot(window, QStringLiteral("dashboard_%1x%2").arg(size.width()).arg(size.height()));
        // The lower half of the page: the empty and the error state.
        auto *scroll = b.window->findChild<ContentShell *>()->scrollArea();
        scroll->ensureWidgetVisible(b.error, 0, 0);
        QCoreApplication::processEvents();
        test::saveSnapshot(window, QStringLiteral("dashboard_%1x%2_states").arg(size.width()).arg(size.height()));
    }
};

KELVRA_TEST_CLASS(TestDashboardScreen)
#include "tst_dashboard_screen.moc"
