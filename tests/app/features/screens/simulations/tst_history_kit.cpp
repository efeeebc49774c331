// The history's statistics kit, charts and hero pieces: their values as tables (the
// difference pill, the decimal comma, the tint, the metric columns, the bands, the chart
// tops, widths and grid columns, the tiers), tooltips reached through synthetic hover at
// the positions the charts compute, and offscreen renders checked at the pixels the
// geometry fixes.

#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/ui/stats_chips.h"
#include "features/screens/simulations/widgets/history/ui/stats_difficulty_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_labeled_bar.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_bar_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_grid.h"
#include "features/screens/simulations/widgets/history/ui/stats_result_hero.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_skill_tile.h"
#include "features/screens/simulations/widgets/history/ui/stats_trend_chart.h"
#include "features/screens/simulations/widgets/shared/sim_stat_bar.h"
#include "platform/ui/fonts.h"
#include "platform/ui/text_block_view.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// A window of the given width holding one view at a fixed size, shown offscreen.
struct KitHost {
    // The host's window becomes the view's parent and deletes it with the host, so the view must
    // come from new and must not be used after the host goes. The event pass after show() lets
    // pending show, resize and layout events arrive before a test reads geometry or sends mouse
    // input.
    explicit KitHost(int windowWidth, QWidget *view, QSize size)
    {
        window.resize(windowWidth, size.height() + 20);
        view->setParent(&window);
        view->setGeometry(QRect(QPoint(0, 0), size));
        window.show();
        QCoreApplication::processEvents();
    }
    QWidget window;
};

// Calls drawChart directly into an image of the chart's logical size, so a pixel at (x, y) in the
// image is the widget point (x, y) and rects from the plot can be sampled without conversion. The
// black ground matters too: translucent paint comes out as a dark shade, which barRender measures.
QImage kitRenderOf(ui::ChartView *chart)
{
    QImage img(chart->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    chart->drawChart(p);
    return img;
}

// Compares channel by channel with inclusive limits and ignores alpha. Callers raise the tolerance
// where antialiasing mixes in the background and lower it to 1 where only rounding may differ.
bool kitNear(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// Fields not named here, such as color and lines, keep their defaults; tests that need them set
// them on the returned point or in the list.
QuestionPoint kitPoint(int number, double value, bool correct, bool blank = false, std::optional<double> shadow = std::nullopt)
{
    QuestionPoint p;
    p.number = number;
    p.value = value;
    p.correct = correct;
    p.blank = blank;
    p.shadow = shadow;
    return p;
}

QString kitSeconds(double v)
{
    return QString::number(stats::roundHalfAway(v)) + QLatin1Char('s');
}

} // namespace

// Qt Test runs the private slots in declaration order, pairing each slot with the one named after
// it plus "_data" and calling it once per row. Column names must match the QFETCH variable names
// exactly, as they are looked up by string at run time.
class TestHistoryKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the other slots. The data folder is what AppPaths::asset resolves against
    // in tiers() and medals(), and reduced motion makes state changes land at once, so most tests
    // can read the end state without waiting.
    void initTestCase()
    {
        QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
        AppPaths::setDataFolder(test::buildDataPath());
        AppMotion::setReduced(true);
    }
    // The motion setting is static, so it outlives this object and has to be put back by hand.
    void cleanupTestCase() { AppMotion::setReduced(false); }

    // The glyph follows the sign of the delta alone, while the colour follows the sign together
    // with invert: -4 with invert is green but still carries the Fall glyph. Swapping the two
    // rules would break the "lower is better" rows.
    void deltaChip_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("invert");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<uint>("icon");
        const QColor green = stats::Good, red = stats::Bad, grey = stats::Zero;
        QTest::newRow("rise") << 5 << " pontos" << false << "+5 pontos" << green << uint(stats::glyph::Rise);
        QTest::newRow("rise, lower is better") << 5 << " pontos" << true << "+5 pontos" << red << uint(stats::glyph::Rise);
        // The expected text uses U+2212, the true minus sign, which is a different character from
        // the ASCII hyphen that deltaChip() rejects.
        QTest::newRow("fall, lower is better") << -4 << "s" << true << QStringLiteral("\u22124s") << green << uint(stats::glyph::Fall);
        QTest::newRow("fall") << -4 << "s" << false << QStringLiteral("\u22124s") << red << uint(stats::glyph::Fall);
        // Zero takes neither sign nor good or bad colour, and invert makes no difference to it.
        QTest::newRow("zero") << 0 << " pontos" << false << "0 pontos" << grey << uint(stats::glyph::Flat);
        QTest::newRow("zero inverted") << 0 << "s" << true << "0s" << grey << uint(stats::glyph::Flat);
    }
    void deltaChip()
    {
        QFETCH(int, delta);
        QFETCH(QString, suffix);
        QFETCH(bool, invert);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        QFETCH(uint, icon);
        // lookOf is static and gives text, colour and glyph as plain values, so the rules are
        // checked without building a widget.
        const StatsDeltaChip::Look look = StatsDeltaChip::lookOf(delta, suffix, invert);
        QCOMPARE(look.text, text);
        QCOMPARE(look.color, color);
        QCOMPARE(uint(look.icon), icon);
        QVERIFY(!look.text.contains(QLatin1Char('-')));   // never the hyphen
    }

    // One decimal, halves rounded away from zero, with a comma. 6.25 is exact in binary, so it is
    // a real tie and must give 6,3, where rounding half to even would give 6,2.
    void decimal_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("text");
        QTest::newRow("4.5") << 4.5 << "4,5";
        QTest::newRow("7") << 7.0 << "7,0";
        QTest::newRow("6.25 away from zero") << 6.25 << "6,3";
        QTest::newRow("0.25 away from zero") << 0.25 << "0,3";
        QTest::newRow("-6.25 away from zero") << -6.25 << "-6,3";
        QTest::newRow("10") << 10.0 << "10,0";
        // The nearest double to 0.35 is slightly under it, so 0,3 is right. Scaling by ten first
        // would lose that: 0.35 * 10 comes out as exactly 3.5 in double arithmetic and would round
        // up to 0,4.
        QTest::newRow("0.35 is stored below the half") << 0.35 << "0,3";
        // Rounding carries into the whole part: 9.96 becomes 10,0 and not 9,10 or 9,9.
        QTest::newRow("9.96") << 9.96 << "10,0";
        // A negative that rounds to zero must also lose its minus, or the text would read "-0,0".
        QTest::newRow("-0.01") << -0.01 << "0,0";
    }
    void decimal()
    {
        QFETCH(double, x);
        QFETCH(QString, text);
        QCOMPARE(stats::statsDecimal(x), text);
    }

    // Strength is held to 0..1, so values outside that range give the pure colour or the pure
    // surface and never overshoot a channel.
    void tint_data()
    {
        QTest::addColumn<double>("strength");
        QTest::addColumn<QColor>("expected");
        const QColor gold = stats::Gold;
        QTest::newRow("above 1: the colour") << 1.7 << gold;
        QTest::newRow("1: the colour") << 1.0 << gold;
        QTest::newRow("0: the surface") << 0.0 << QColor(stats::Surface);
        QTest::newRow("below 0: the surface") << -2.0 << QColor(stats::Surface);
        // 0.5 × (236, 200, 85) + 0.5 × (34, 29, 39)
        QTest::newRow("half") << 0.5 << QColor(135, 115, 62);
    }
    void tint()
    {
        QFETCH(double, strength);
        QFETCH(QColor, expected);
        const QColor got = stats::statsTint(stats::Gold, strength);
        // The tint is an already blended opaque colour, not the gold with lower alpha, so it looks
        // the same on whatever lies behind it.
        QCOMPARE(got.alpha(), 255);
        QVERIFY2(kitNear(got, expected, 1), qPrintable(got.name()));
    }

    // Each band includes its lower edge: 80, 60 and 40 belong to the better colour, and 79, 59 and
    // 39 to the one below. The rows sit on both sides of each edge so that a change from >= to >
    // shows up.
    void bands_data()
    {
        QTest::addColumn<int>("pct");
        QTest::addColumn<QColor>("color");
        QTest::newRow("80") << 80 << QColor(stats::Good);
        QTest::newRow("79") << 79 << QColor(stats::Gold);
        QTest::newRow("60") << 60 << QColor(stats::Gold);
        QTest::newRow("59") << 59 << QColor(stats::Attention);
        QTest::newRow("40") << 40 << QColor(stats::Attention);
        QTest::newRow("39") << 39 << QColor(stats::Bad);
    }
    void bands()
    {
        QFETCH(int, pct);
        QFETCH(QColor, color);
        QCOMPARE(stats::accuracyColor(pct), color);
        QCOMPARE(StatsSkillTile::toneOf(pct, false), color);
        // The second argument marks a small sample, which turns the tile grey whatever the
        // percentage.
        QCOMPARE(StatsSkillTile::toneOf(pct, true), QColor(stats::Grey));
    }

    // Tiles share what the gaps leave. With a gap of 10, three columns in 500 give (500 - 2 * 10)
    // / 3 = 160; a fourth would shrink them to (500 - 3 * 10) / 4 = 117.5, under the minimum
    // width, so the fourth metric wraps.
    void metricColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tile");
        QTest::newRow("four in 500") << 500.0 << 4 << 3 << 160.0;
        QTest::newRow("one takes the width") << 500.0 << 1 << 1 << 500.0;
        // The minimum width gives way when even one tile does not fit: there is still one column,
        // cut down to the 100 available.
        QTest::newRow("narrower than a tile") << 100.0 << 3 << 1 << 100.0;
        // Columns never exceed the number of metrics, so the spare width goes into the tiles:
        // (2000 - 3 * 10) / 4 = 492.5.
        QTest::newRow("wide, capped by the count") << 2000.0 << 4 << 4 << 492.5;
        // No metrics means zero columns, and tileWidthFor has to answer 0 for that instead of
        // dividing by it.
        QTest::newRow("none") << 500.0 << 0 << 0 << 0.0;
    }
    void metricColumns()
    {
        QFETCH(double, width);
        QFETCH(int, count);
        QFETCH(int, columns);
        QFETCH(double, tile);
        const int got = StatsMetricStrip::columnsFor(width, count, StatsMetricStrip::kMinTileWidth, StatsMetricStrip::kGap);
        QCOMPARE(got, columns);
        // The computed column count goes into the width function, as the two form one calculation;
        // the comparison above makes a wrong count fail first.
        QCOMPARE(StatsMetricStrip::tileWidthFor(width, got, StatsMetricStrip::kGap), tile);
    }

    // Laid out at scale 1 (a phone window): four metrics in 500 make a row of three.
    void metricStripWraps()
    {
        // The scope is declared before the strip and its host, so it is destroyed after them and
        // the scale holds while they are built, laid out and torn down.
        stats::ScaleScope scope(390);
        QList<StatsMetric> metrics;
        for (int i = 0; i < 4; ++i)
            metrics.append({stats::glyph::Target, QStringLiteral("Acerto"), QStringLiteral("72%"), QStringLiteral("da prova"), stats::Good});
        auto *strip = new StatsMetricStrip(metrics);
        KitHost host(390, strip, QSize(500, strip->heightForWidth(500)));
        const QList<QWidget *> tiles = strip->tiles();
        QCOMPARE(tiles.at(0)->geometry().width(), 160);
        // Each step is one tile plus one gap: 160 + 10 = 170, then 340. The fourth tile starts
        // again at x 0, below the first.
        QCOMPARE(tiles.at(1)->x(), 170);
        QCOMPARE(tiles.at(2)->x(), 340);
        QCOMPARE(tiles.at(3)->x(), 0);
        QVERIFY(tiles.at(3)->y() > tiles.at(0)->geometry().bottom());
        // This strip is never given a parent, so nothing else would delete it. With no metrics it
        // asks for no height and leaves no blank band in a layout.
        auto *empty = new StatsMetricStrip({});
        QCOMPARE(empty->sizeHint().height(), 0);
        delete empty;
    }

    // The fraction is value over max, held to 0..1 so that the fill cannot leave its track. A max
    // of 0 is replaced by 1, which avoids the division by zero and turns 0.5 into half a bar.
    void labeledBarFraction_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("fraction");
        QTest::newRow("quarter") << 25.0 << 100.0 << 0.25;
        QTest::newRow("max 0 counts 1") << 0.5 << 0.0 << 0.5;
        QTest::newRow("above max is full") << 150.0 << 100.0 << 1.0;
        QTest::newRow("negative is empty") << -5.0 << 100.0 << 0.0;
    }
    void labeledBarFraction()
    {
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(double, fraction);
        QCOMPARE(StatsLabeledBar::fractionOf(value, max), fraction);
    }

    // A highlighted panel is lit without a pointer, and hovering it changes nothing.
    void panelLight()
    {
        stats::ScaleScope scope(390);
        // The last argument is the highlight. Both panels are parented to the window below, which
        // deletes them at the end of the test.
        auto *lit = new StatsPanel(nullptr, std::nullopt, QColor(stats::Gold), true);
        auto *quiet = new StatsPanel(nullptr, std::nullopt, QColor(stats::Gold), false);
        QWidget window;
        lit->setParent(&window);
        quiet->setParent(&window);
        QCOMPARE(lit->litAmount(), 1.0);
        QCOMPARE(quiet->litAmount(), 0.0);
        const QColor litBorder = lit->borderColor();
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        // The enter event is sent by hand, since the window is not shown here and no pointer could
        // reach the panels.
        QCoreApplication::sendEvent(lit, &enter);
        QCoreApplication::sendEvent(quiet, &enter);
        QCOMPARE(lit->borderColor(), litBorder);
        QVERIFY(quiet->hovered());
        QCOMPARE(quiet->borderColor(), litBorder);   // motion reduced: lit at once
    }

    // The chart top is the largest value or shadow times 1.22, which leaves headroom: 50 * 1.22 =
    // 61. If all are zero the top is 10, so bar heights are not divided by zero. A given maxY wins
    // outright, even when a value of 500 goes beyond it.
    void barChartMath_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("shadows");   // -1: none
        QTest::addColumn<double>("maxY");             // -1: none
        QTest::addColumn<double>("top");
        QTest::newRow("all zero") << QList<double>{0, 0, 0} << QList<double>{-1, -1, -1} << -1.0 << 10.0;
        QTest::newRow("largest 50") << QList<double>{10, 50, 20} << QList<double>{-1, -1, -1} << -1.0 << 61.0;
        // The shadow counts toward the maximum: 100 outranks the values 10 and 20, so the top is
        // 100 * 1.22 = 122 and the shadow bar fits the plot.
        QTest::newRow("a shadow above") << QList<double>{10, 20} << QList<double>{100, -1} << -1.0 << 122.0;
        QTest::newRow("maxY given") << QList<double>{10, 500} << QList<double>{-1, -1} << 100.0 << 100.0;
    }
    void barChartMath()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, shadows);
        QFETCH(double, maxY);
        QFETCH(double, top);
        QList<QuestionPoint> pts;
        // Shadows are read by the index of the values, so both lists in a row need the same
        // length. A negative entry becomes an empty optional, because the plain table column has
        // no other way to say "none".
        for (int i = 0; i < values.size(); ++i)
            pts.append(kitPoint(i + 1, values[i], true, false, shadows[i] < 0 ? std::nullopt : std::optional<double>(shadows[i])));
        QCOMPARE(QuestionBarPlot::topOf(pts, maxY < 0 ? std::nullopt : std::optional<double>(maxY)), top);
    }

    // The rows fix the order of precedence: the point's own colour, then blank, then correct or
    // wrong. The second row is both correct and blank and must still come out grey.
    void colours_data()
    {
        QTest::addColumn<bool>("correct");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QColor>("color");
        QTest::newRow("own colour wins") << false << true << true << QColor(stats::Neutral);
        QTest::newRow("blank") << true << true << false << QColor(stats::Grey);
        QTest::newRow("correct") << true << false << false << QColor(stats::Good);
        QTest::newRow("wrong") << false << false << false << QColor(stats::Bad);
    }
    void colours()
    {
        QFETCH(bool, correct);
        QFETCH(bool, blank);
        QFETCH(bool, own);
        QFETCH(QColor, color);
        QuestionPoint p = kitPoint(1, 10, correct, blank);
        if (own)
            p.color = QColor(stats::Neutral);
        QCOMPARE(QuestionBarPlot::colorOf(p), color);
        // The grid's cell has to agree with the bar for the same question. Rows with an own colour
        // are left out, as the cell is built only from its number, flags and text.
        QuestionCell c{1, correct, blank, {}, false};
        if (!own)
            QCOMPARE(StatsQuestionCellView(c, {}).tone(), color);
    }

    // The gap is 7 times the scale, and the side is the width less the gaps, shared among the
    // columns: (300 - 4 * 7) / 5 = 54.4. Columns are held to 5..14, so a tiny grid shrinks its
    // cells to (100 - 28) / 5 = 14.4 and does not drop a column.
    void gridColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("side");
        QTest::newRow("300 narrow") << 300.0 << 390.0 << 1.0 << 5 << 54.4;
        QTest::newRow("1200 wide: 20 clamped to 14") << 1200.0 << 1440.0 << 1.2 << 14 << (1200 - 13 * 8.4) / 14;
        QTest::newRow("tiny: at least 5") << 100.0 << 390.0 << 1.0 << 5 << (100 - 28) / 5.0;
        QTest::newRow("600 wide at 1.1") << 600.0 << 700.0 << 1.1 << 10 << (600 - 9 * 7.7) / 10;
    }
    void gridColumns()
    {
        QFETCH(double, width);
        QFETCH(double, window);
        QFETCH(double, scale);
        QFETCH(int, columns);
        QFETCH(double, side);
        const StatsQuestionGrid::Layout l = StatsQuestionGrid::layoutFor(width, window, scale);
        QCOMPARE(l.columns, columns);
        // The side keeps its fraction at this stage; rounding to whole pixels happens only when
        // cells are placed, as gridRowsAndTaps() sees.
        QVERIFY(std::abs(l.side - side) < 1e-9);
    }

    // Rows enter in turn: each cell's entrance index is its row; a tap hands its cell.
    void gridRowsAndTaps()
    {
        stats::ScaleScope scope(390);
        // Twelve cells in five columns make rows of 5, 5 and 2. Even numbers are correct, number 7
        // is blank, and number 3 is wrong and framed in gold, so one grid covers the cases checked
        // below.
        QList<QuestionCell> cells;
        for (int i = 1; i <= 12; ++i)
            cells.append({i, i % 2 == 0, i == 7, QStringLiteral("Questão %1").arg(i), i == 3});
        QList<int> tapped;
        // The handler captures the list by reference, so the list is declared first and outlives
        // the grid.
        auto *grid = new StatsQuestionGrid(cells, [&tapped](const QuestionCell &c) { tapped.append(c.number); });
        KitHost host(390, grid, QSize(300, grid->heightForWidth(300)));
        QCOMPARE(grid->currentLayout().columns, 5);
        const QList<StatsQuestionCellView *> views = grid->cells();
        // Cell 5 opens the second row, and its parent is the row widget. The row sits one cell and
        // one gap lower: the side of 54.4 is placed as 54, plus 7.
        QCOMPARE(views.at(5)->parentWidget()->y(), views.at(0)->parentWidget()->y() + 54 + 7);
        QTest::mouseClick(views.at(6), Qt::LeftButton, {}, views.at(6)->rect().center());
        QCOMPARE(tapped, QList<int>{7});
        // Wrong and gold: the gold frame stays while hovered.
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        // Index 2 holds question 3, the gold one.
        QCoreApplication::sendEvent(views.at(2), &enter);
        QVERIFY(views.at(2)->hovered());
        QCOMPARE(views.at(2)->borderColor(), QColor(stats::Gold));
        QCOMPARE(StatsQuestionCellView::glyphOf(cells.at(6)), stats::glyph::Dash);
    }

    // Pointing at a bar shows its tooltip; a blank one reads "em branco"; a tap on the
    // shown bar dismisses it.
    void barTooltips()
    {
        // Index i is question i + 1 with value 10 + i. Multiples of 3 are wrong and index 4 is
        // blank, although its correct flag is true, so its tooltip also shows that blank wins.
        QList<QuestionPoint> pts;
        for (int i = 0; i < 25; ++i)
            pts.append(kitPoint(i + 1, 10 + i, i % 3 != 0, i == 4));
        // Extra lines on a point are added to the tooltip after the title and the value, hence the
        // three lines expected for index 2.
        pts[2].lines = {QStringLiteral("sala: 40s")};
        auto *chart = new StatsQuestionBarChart(pts, &kitSeconds, std::nullopt, 20, QStringLiteral("sua média 20s"), 210);
        KitHost host(1440, chart, QSize(600, 240));
        QuestionBarPlot *plot = chart->plot();
        // Numbers under 25 bars are thinned to every third, which gives nine labels, from index 0
        // to 24.
        QCOMPARE(plot->labelledIndexes(), (QList<int>{0, 3, 6, 9, 12, 15, 18, 21, 24}));
        // The target comes from the plot's own geometry, so the hover keeps landing on the bar if
        // margins or widths change.
        const auto pointAt = [plot](int i) { return plot->barRect(i).center().toPoint(); };
        QTest::mouseMove(plot, pointAt(2));
        QCOMPARE(plot->activeIndex(), 2);
        ui::chart::Tooltip tip = plot->tooltipFor(2);
        QCOMPARE(tip.lines.size(), 3);
        QCOMPARE(tip.lines.at(0).text, QStringLiteral("Questão 3"));
        QCOMPARE(tip.lines.at(1).text, QStringLiteral("12s"));
        QCOMPARE(tip.lines.at(1).color, QColor(stats::Good));
        QCOMPARE(tip.lines.at(2).text, QStringLiteral("sala: 40s"));
        QTest::mouseMove(plot, pointAt(4));
        QCOMPARE(plot->activeIndex(), 4);
        QCOMPARE(plot->tooltipFor(4).lines.at(1).text, QStringLiteral("em branco"));
        // The move above has already made bar 4 active, so this click counts as a second touch and
        // clears it. Without that hover the click would not be on the shown bar.
        QTest::mouseClick(plot, Qt::LeftButton, {}, pointAt(4));
        QCOMPARE(plot->activeIndex(), -1);
        // Index 25 is one past the last of the 25 points; the answer is an empty tooltip, not a
        // read beyond the list.
        QVERIFY(plot->tooltipFor(25).isEmpty());
        QTest::mouseMove(plot, QPoint(2, 100));   // the value labels' band
        QCOMPARE(plot->activeIndex(), -1);
    }

    // The pixels the geometry fixes: bar colours, the grey stub of a blank at 1.2 % of the
    // top, the shadow bar behind, and the blue dashed average drawn over the bars.
    void barRender()
    {
        // Four cases in one render: correct with a shadow, wrong, blank and a plain correct bar
        // taller than the average. The shadow of 60 is the largest number and sets the top.
        QList<QuestionPoint> pts{kitPoint(1, 40, true, false, 60.0), kitPoint(2, 30, false), kitPoint(3, 25, true, true), kitPoint(4, 50, true)};
        auto *chart = new StatsQuestionBarChart(pts, &kitSeconds, std::nullopt, 30, QStringLiteral("média"), 210);
        KitHost host(1440, chart, QSize(400, 240));
        QuestionBarPlot *plot = chart->plot();
        QCOMPARE(plot->top(), 60 * 1.22);
        const QImage img = kitRenderOf(plot);
        const auto at = [&img](QPointF p) { return img.pixelColor(p.toPoint()); };
        // The centre of a bar of 40 lies at value 20, below the average line at 30, so the sample
        // is plain bar colour.
        QVERIFY(kitNear(at(plot->barRect(0).center()), stats::Good));
        QVERIFY(kitNear(at(plot->barRect(1).center() + QPointF(0, 20)), stats::Bad));
        // A blank's bar ignores its value, here 25, and gets a fixed sliver. In a 240 pixel chart
        // that is under 3 pixels, so the colour is sampled one pixel above its foot with a wider
        // tolerance.
        const QRectF stub = plot->barRect(2);
        QVERIFY(std::abs(stub.height() - plot->plot().height() * 0.012) < 0.01);
        QVERIFY(kitNear(at(QPointF(stub.center().x(), stub.bottom() - 1)), stats::Grey, 40));
        // Above the first bar, inside its shadow: the faint neutral bar, not the page.
        const QRectF shadow = *plot->shadowRect(0);
        // Halfway between the tops at 60 and 40 is value 50, clear of the solid bar and of the
        // average line at 30.
        const QColor inShadow = at(QPointF(shadow.center().x(), (shadow.top() + plot->barRect(0).top()) / 2));
        // On the black ground an unpainted pixel would have red 0 and a solid neutral bar far more
        // than 60, so this range holds only for a faint, translucent one.
        QVERIFY(inShadow.red() > 10 && inShadow.red() < 60);
        // The average's dashes cross the fourth bar in blue.
        const double y = plot->averageY();
        int blue = 0;
        const QRectF bar = plot->barRect(3);
        // Scans one pixel row across the bar of 50, which rises above the average and is therefore
        // crossed by it. The edge columns are skipped because antialiasing mixes them with the
        // background, and the gaps between dashes are why a few blue pixels are enough.
        for (int x = int(bar.left()) + 1; x < int(bar.right()); ++x)
            blue += kitNear(img.pixelColor(x, int(y)), stats::Neutral, 60) ? 1 : 0;
        QVERIFY2(blue >= 2, qPrintable(QString::number(blue)));
    }

    // A value change moves the bars over the transition on the app's animation clock.
    void barTransition()
    {
        // initTestCase() turned motion off for the whole class; this test needs it on, or there
        // would be no intermediate progress to observe.
        AppMotion::setReduced(false);
        // Animation time now moves only through advance(), so the checks do not depend on how fast
        // the machine runs.
        test::ManualAnimationClock clock;
        // The fixed maximum of 100 is essential. With an automatic top a lone bar fills 1 / 1.22
        // of the plot whatever its value, and going from 10 to 90 would not change its height.
        auto *chart = new StatsQuestionBarChart({kitPoint(1, 10, true)}, &kitSeconds, 100.0, 0, QStringLiteral("média"), 210);
        KitHost host(1440, chart, QSize(300, 240));
        QuestionBarPlot *plot = chart->plot();
        const double before = plot->barRect(0).height();
        plot->setData({kitPoint(1, 90, true)}, &kitSeconds, 100.0, 0);
        QCOMPARE(plot->progress(), 0.0);
        // At 450 ms the change must be under way and at 950 ms finished, so these two steps have
        // to be revised together with the transition's duration.
        clock.advance(450);
        QVERIFY(plot->progress() > 0 && plot->progress() < 1);
        clock.advance(500);
        QCOMPARE(plot->progress(), 1.0);
        // At a fixed top the height grows ninefold, from 10 to 90; asking for more than eight
        // times leaves room for rounding.
        QVERIFY(plot->barRect(0).height() > before * 8);
        // Later tests count on the reduced motion set in initTestCase().
        AppMotion::setReduced(true);
    }

    void trendChart()
    {
        QList<TrendPoint> pts;
        const QList<double> values{60, 72, 55, 90, 81};
        for (int i = 0; i < values.size(); ++i)
            pts.append({values[i], QStringLiteral("S%1").arg(i + 1), i == 3, {QStringLiteral("Simulado %1").arg(i + 1)}});
        // (60 + 72 + 55 + 90 + 81) / 5 = 71.6, which the label rounds to 72.
        QCOMPARE(StatsTrendChart::averageLabel(pts, QStringLiteral("%")), QStringLiteral("média destes 5: 72%"));
        auto *chart = new StatsTrendChart(pts, stats::Purple, 240);
        KitHost host(1440, chart, QSize(500, 280));
        TrendPlot *plot = chart->plot();
        const QVector<QPointF> at = plot->positions();
        // The line runs from edge to edge of the plot, with no half slot kept free at the ends as
        // a bar chart has.
        QCOMPARE(at.first().x(), plot->plot().left());
        QCOMPARE(at.last().x(), plot->plot().right());
        // The gold dot of the highlighted point.
        const QImage img = kitRenderOf(plot);
        QVERIFY(kitNear(img.pixelColor(at[3].toPoint()), stats::Gold));
        QVERIFY(kitNear(img.pixelColor(at[1].toPoint()), stats::Purple, 40));
        // Touching past the last point picks the last; its title is purple, the gold one gold.
        QTest::mouseMove(plot, QPoint(plot->width() - 2, 40));
        // The pointer is two pixels from the widget's right edge, beyond the last point, and the
        // choice is held to the last index.
        QCOMPARE(plot->activeIndex(), 4);
        QCOMPARE(plot->tooltipFor(4).lines.at(0).text, QStringLiteral("81%"));
        QCOMPARE(plot->tooltipFor(4).lines.at(0).color, QColor(stats::Purple));
        QCOMPARE(plot->tooltipFor(3).lines.at(0).color, QColor(stats::Gold));
        // One point: the empty state, no plot.
        StatsTrendChart single({pts.first()}, stats::Purple, 240);
        // One value gives no line to draw, so the chart builds no plot and callers must expect a
        // null pointer. The inline message takes its place.
        QVERIFY(!single.plot());
        QVERIFY(single.findChild<StatsInlineEmpty *>());
    }

    void trendLabels()
    {
        QList<TrendPoint> pts;
        for (int i = 0; i < 13; ++i)
            pts.append({50, QString::number(i), false, {}});
        // The plot is used without its chart or a window, since labels depend only on the data and
        // the width it is given.
        TrendPlot plot;
        plot.setData(pts, stats::Purple, QStringLiteral("%"), 100);
        QCOMPARE(plot.labelledIndexes(), (QList<int>{0, 3, 6, 9, 12}));
        // With no highlighted point the index is -1, so it has to be checked before it is used on
        // the list.
        QCOMPARE(TrendPlot::highlightedIndex(pts), -1);
    }

    void difficultyChart()
    {
        // Each bucket holds difficulty, questions, correct answers, the student's percentage and
        // the expected one. The second has no expected value, which drives the single bar and the
        // shorter tooltip.
        QList<DifficultyBucket> buckets{{2, 10, 8, 80, 70}, {5, 6, 3, 50, std::nullopt}, {8, 5, 1, 20, 35}};
        auto *chart = new StatsDifficultyChart(buckets, 210);
        KitHost host(1440, chart, QSize(450, 210));
        DifficultyPlot *plot = chart->plot();
        // Without an expected value a single bar, centred in its group.
        QVERIFY(!plot->expectedBar(1));
        QCOMPARE(plot->studentBar(1).center().x(), ui::chart::slotCentre(1, 3, plot->plot()));
        // With both values present the bars stand side by side, the student's on the left, and do
        // not touch.
        QVERIFY(plot->expectedBar(0)->left() > plot->studentBar(0).right());
        const ui::chart::Tooltip with = plot->tooltipFor(0);
        QCOMPARE(with.lines.at(0).text, QStringLiteral("Dificuldade 2 · Fácil"));
        // The line comes in two parts, text for the student and tail for the expected value, and
        // is joined here to check the full wording. Without an expected value the tail is simply
        // empty.
        QCOMPARE(with.lines.at(1).text + with.lines.at(1).tail, QStringLiteral("você 80%  ·  esperado 70%"));
        QCOMPARE(with.lines.at(1).color, QColor(stats::Good));
        QCOMPARE(with.lines.at(2).text, QStringLiteral("8 de 10 questões"));
        const ui::chart::Tooltip without = plot->tooltipFor(1);
        QCOMPARE(without.lines.at(0).text, QStringLiteral("Dificuldade 5 · Média"));
        QVERIFY(without.lines.at(1).tail.isEmpty());
        // Three buckets have indexes 0 to 2, so 3 must yield nothing.
        QVERIFY(plot->tooltipFor(3).isEmpty());
        QTest::mouseMove(plot, plot->studentBar(2).center().toPoint());
        QCOMPARE(plot->activeIndex(), 2);
        const QImage img = kitRenderOf(plot);
        // 20 % falls in the lowest accuracy band, so the bar is red; the 80 % of the first bucket
        // was green by the same rule.
        QVERIFY(kitNear(img.pixelColor(plot->studentBar(2).center().toPoint()), stats::Bad));
        // Bar width is held between 6 and 20: three groups in 450 reach the upper limit, and ten
        // groups in 100 the lower one.
        QCOMPARE(DifficultyPlot::barWidth(3, 450), 20.0);
        QCOMPARE(DifficultyPlot::barWidth(10, 100), 6.0);
        StatsDifficultyChart empty({}, 210);
        QCOMPARE(empty.findChild<StatsInlineEmpty *>()->message(), StatsDifficultyChart::kEmpty);
    }

    // Tiers include their lower edge at 90, 80, 60 and 40. There are fewer faces than tiers: the
    // top two share one and the bottom two another, so the face cannot be used to tell the tier.
    void tiers_data()
    {
        QTest::addColumn<int>("pct");
        QTest::addColumn<int>("tier");
        QTest::addColumn<QString>("face");
        QTest::newRow("90") << 90 << int(StatsTier::elite) << "icons/face-very-happy.svg";
        QTest::newRow("89") << 89 << int(StatsTier::strong) << "icons/face-very-happy.svg";
        QTest::newRow("80") << 80 << int(StatsTier::strong) << "icons/face-very-happy.svg";
        QTest::newRow("79") << 79 << int(StatsTier::solid) << "icons/face-happy.svg";
        QTest::newRow("60") << 60 << int(StatsTier::solid) << "icons/face-happy.svg";
        QTest::newRow("59") << 59 << int(StatsTier::close) << "icons/face-neutral.svg";
        QTest::newRow("40") << 40 << int(StatsTier::close) << "icons/face-neutral.svg";
        QTest::newRow("39") << 39 << int(StatsTier::rebuild) << "icons/face-neutral.svg";
    }
    void tiers()
    {
        QFETCH(int, pct);
        QFETCH(int, tier);
        QFETCH(QString, face);
        QCOMPARE(int(statsTierOf(pct)), tier);
        QCOMPARE(statsTierFace(statsTierOf(pct)), face);
        // Checks the file itself in the data folder, as a wrong name would otherwise still pass
        // the string comparison.
        QVERIFY(QFileInfo::exists(AppPaths::asset(face)));
    }

    // An accent recolours the count-up, bar, emblem and card; the phrase and face follow
    // the tier. Compact below 600; a total of 0 gives an empty bar.
    void hero_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<bool>("compact");
        QTest::newRow("599 compact") << 599 << true;
        QTest::newRow("600 wide") << 600 << false;
    }
    void hero()
    {
        QFETCH(int, window);
        QFETCH(bool, compact);
        // The hero takes its form from the scope's window width, so the scope must be in place
        // before the hero is constructed.
        stats::ScaleScope scope(window);
        StatsResultHeroInput in;
        in.scorePct = 45;
        // No questions at all while the score is 45: the tier comes from scorePct, the bar from
        // correct over total, and 0 / 0 must give an empty bar.
        in.correct = 0;
        in.total = 0;
        in.subtitle = QStringLiteral("Simulado OBMEP");
        in.accent = QColor(0xFF7FA8F5);
        StatsResultHero hero(in);
        QCOMPARE(hero.isCompact(), compact);
        QCOMPARE(hero.tier(), StatsTier::close);
        QCOMPARE(hero.color(), QColor(0xFF7FA8F5));
        QCOMPARE(hero.headline(), QStringLiteral("Faltou pouco"));
        QCOMPARE(hero.faceAsset(), QStringLiteral("icons/face-neutral.svg"));
        // No XP, facts or benchmark were supplied, so there is no row at all and the accessor
        // returns null.
        QVERIFY(!hero.pillRow());
        QCOMPARE(hero.scoreBar()->shownFill(), 0.0);
        QCOMPARE(StatsResultHero::barFraction(0, 0), 0.0);
        QCOMPARE(StatsResultHero::barFraction(3, 4), 0.75);
        // In the wide form the score block stands right of the headline, in the compact one under it.
        hero.resize(window, hero.heightForWidth(window));
        hero.show();
        // The positions read below are valid only once the layout has run.
        QCoreApplication::processEvents();
        // Both widgets are mapped into the hero's coordinates, as their own positions are relative
        // to their parents and could not be compared.
        const QPoint score = hero.scoreCount()->mapTo(&hero, QPoint(0, 0));
        const QPoint emblem = hero.emblem()->mapTo(&hero, QPoint(0, 0));
        // The expected value is the compact flag itself, so one line covers both forms: the score
        // starts below the emblem's foot when compact and must not when wide.
        QCOMPARE(score.y() > emblem.y() + hero.emblem()->height(), compact);
    }

    void heroPills()
    {
        stats::ScaleScope scope(1440);
        StatsResultHeroInput in;
        in.scorePct = 92;
        in.correct = 23;
        in.total = 25;
        in.subtitle = QStringLiteral("Você e mais 3");
        // An XP of 0 is different from no XP. Here the pill is shown in grey with its own wording,
        // while hero() leaves the field unset and gets no pill row.
        in.xpEarned = 0;
        in.facts = {{stats::glyph::Target, QStringLiteral("1º lugar"), stats::Gold}};
        in.benchmarkPct = 64;
        in.benchmarkLabel = QStringLiteral("média da sala 64%");
        StatsResultHero hero(in);
        // With no accent given, the colour comes from the score of 92, in the top tier.
        QCOMPARE(hero.color(), QColor(stats::Gold));
        QVERIFY(hero.pillRow());
        auto *xp = hero.pillRow()->findChild<StatsXpPill *>();
        QVERIFY(xp);
        QCOMPARE(xp->tone(), QColor(stats::Grey));
        QCOMPARE(xp->toolTip(), StatsXpPill::kNone);
        QCOMPARE(xp->accessibleName(), QStringLiteral("Sem XP novo"));
        StatsXpPill earned(37);
        QCOMPARE(earned.tone(), QColor(stats::Gold));
        QCOMPARE(earned.toolTip(), StatsXpPill::kEarned);
        // The XP is rounded to a whole number, with the half going up: 36.5 reads +37.
        QCOMPARE(StatsXpPill::textFor(36.5), QStringLiteral("+37 XP"));
    }

    // Difficulty 3.0 is still easy and 6.0 still medium, so the upper edges belong to the easier
    // level, and 6.1 is already hard. One, two or three dots are lit accordingly, and the tooltip
    // writes the number with a decimal comma.
    void skillTile_data()
    {
        QTest::addColumn<double>("difficulty");
        QTest::addColumn<int>("lit");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("3 easy") << 3.0 << 1 << QColor(stats::EasyGreen) << "Fácil · dificuldade média 3,0 de 10";
        QTest::newRow("4.5 medium") << 4.5 << 2 << QColor(stats::Gold) << "Média · dificuldade média 4,5 de 10";
        QTest::newRow("6 medium") << 6.0 << 2 << QColor(stats::Gold) << "Média · dificuldade média 6,0 de 10";
        QTest::newRow("6.1 hard") << 6.1 << 3 << QColor(stats::HardViolet) << "Difícil · dificuldade média 6,1 de 10";
    }
    void skillTile()
    {
        QFETCH(double, difficulty);
        QFETCH(int, lit);
        QFETCH(QColor, color);
        QFETCH(QString, tooltip);
        StatsDifficultyDots dots(difficulty);
        QCOMPARE(dots.lit(), lit);
        QCOMPARE(dots.color(), color);
        QCOMPARE(dots.toolTip(), tooltip);
    }

    // A small sample is grey and shows the help mark even with a delta; else the delta
    // chip; no difficulty, no dots.
    void skillTileTrailing()
    {
        stats::ScaleScope scope(390);
        // Two right out of two with a delta of 12: both the grey tone and the help mark must win
        // over a high percentage and an available delta.
        StatsSkillTile low({QStringLiteral("analise-combinatoria"), 90, 2, 2, std::nullopt, 12, true, 0});
        QCOMPARE(low.tone(), QColor(stats::Grey));
        QCOMPARE(low.trailing()->toolTip(), StatsSkillTile::kFewQuestions);
        QVERIFY(!low.dots());
        StatsSkillTile plain({QStringLiteral("geometria"), 55, 11, 20, 6.5, -3, false, 1});
        QCOMPARE(plain.tone(), QColor(stats::Attention));
        // The trailing widget is either the help mark or the delta chip, so its type has to be
        // asked for before its look is read.
        auto *chip = qobject_cast<StatsDeltaChip *>(plain.trailing());
        QVERIFY(chip);
        QCOMPARE(chip->look().text, QStringLiteral("\u22123 pontos"));
        QCOMPARE(plain.dots()->lit(), 3);
        StatsSkillTile none({QStringLiteral("geometria"), 55, 11, 20, std::nullopt, std::nullopt, false, 1});
        // Without a delta and with a large enough sample nothing trails, and the accessor returns
        // null.
        QVERIFY(!none.trailing());
    }

    void loadingFirstRow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("cards");
        QTest::newRow("599") << 599 << 2;
        QTest::newRow("600") << 600 << 4;
    }
    void loadingFirstRow()
    {
        QFETCH(int, window);
        QFETCH(int, cards);
        stats::ScaleScope scope(window);
        HistoryLoadingView view;
        QCOMPARE(view.firstRowCount(), cards);
        // Taller than its room, it is cut, never grown or scrolled.
        QCOMPARE(view.sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
        // The first row changes with the width and the rest is fixed at 1 + 2 + 3 cards, so 599
        // gives 8 and 600 gives 10.
        QCOMPARE(view.findChildren<HistorySkeletonCard *>().size(), cards + 1 + 2 + 3);
        view.resize(window, 300);
        view.show();
        QCoreApplication::processEvents();
        // The content keeps its full height inside a view of 300 and stays at y 0, so it is the
        // lower part that gets cut.
        QVERIFY(view.content()->height() > 300);
        QCOMPARE(view.content()->y(), 0);
        for (HistorySkeletonCard *card : view.findChildren<HistorySkeletonCard *>())
            QVERIFY(card->height() > 50);   // cut, not squeezed
    }

    void retryRunsOncePerPress()
    {
        stats::ScaleScope scope(390);
        int runs = 0;
        auto *view = new HistoryErrorView(QStringLiteral("Falhou."), [&runs] { ++runs; });
        KitHost host(390, view, QSize(390, 600));
        QWidget *button = nullptr;
        // The button is found by its accessible name, which also ties the label read by assistive
        // tools to the visible action.
        for (QWidget *w : view->findChildren<QWidget *>())
            if (w->accessibleName() == HistoryErrorView::kRetry)
                button = w;
        QVERIFY(button);
        // Three presses in a row show that the view neither runs the callback twice for a press
        // nor goes dead after the first.
        for (int i = 1; i <= 3; ++i) {
            QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
            QCOMPARE(runs, i);
        }
    }

    // Positions up to 3 have a medal and give no text; from 4 on there is no asset and the text is
    // the number after "#". Position 0 falls to bronze. The folder name must be spelled exactly as
    // it is on disk.
    void medals_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 gold") << 1 << "bradges/medal-gold.svg" << "";
        QTest::newRow("2 silver") << 2 << "bradges/medal-silver.svg" << "";
        QTest::newRow("3 bronze") << 3 << "bradges/medal-bronze.svg" << "";
        QTest::newRow("0 bronze") << 0 << "bradges/medal-bronze.svg" << "";
        QTest::newRow("4 text") << 4 << "" << "#4";
        QTest::newRow("10 text") << 10 << "" << "#10";
    }
    void medals()
    {
        QFETCH(int, position);
        QFETCH(QString, asset);
        QFETCH(QString, text);
        QCOMPARE(medalAsset(position), asset);
        if (!asset.isEmpty())
            QVERIFY(QFileInfo::exists(AppPaths::asset(asset)));
        // The widget is created without a parent, so the test owns it.
        std::unique_ptr<QWidget> w(medalWidget(position, 28, ui::TextStyle{14, ui::FontWeight::Bold}, QColor(stats::Gold)));
        // A text block means the position had no medal; any other widget is accepted only in rows
        // that expect no text, so a medal cannot slip in for position 4 or later.
        if (auto *label = qobject_cast<ui::TextBlockView *>(w.get())) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->color(), QColor(stats::Gold));
        } else {
            QVERIFY(text.isEmpty());
        }
    }
};

// The moc output included below is needed because the Q_OBJECT class is defined in a .cpp file,
// and it must come after the class, whose full definition it uses.
KELVRA_TEST_CLASS(TestHistoryKit)
#include "tst_history_kit.moc"
