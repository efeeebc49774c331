// The bar and pie charts on the chart layer, shown in a window: what they paint where
// the geometry puts it, a drawing made once and reused while the pointer moves and
// tooltips come and go, a tooltip kept inside the chart and dismissed by a second
// press, and new values of the same bars moving over the transition on the app's
// animation clock (jumping under reduced motion). The painters that draw a long line
// in strips and a tall column in pieces of rows cover every pixel as the one shape
// would: no seam, gap or doubled edge where the pieces meet, at 1× and 2×, under a
// clip the painter already had.

#include "platform/ui/bar_chart.h"
#include "platform/ui/chart_geometry.h"
#include "platform/ui/chart_painter.h"
#include "platform/ui/chart_stroke_layer.h"
#include "platform/ui/motion.h"
#include "platform/ui/pie_chart.h"
#include "support/multi_test.h"
#include "ui_test_support.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QTest>
#include <cmath>
#include <functional>

using namespace kelvra::ui;
using kelvra::ui::test::ManualClock;
using kelvra::ui::test::shownWindow;

namespace {

const QColor kViewTrack(0xFF303030);
const QColor kViewBack(0xFF101010);

BarChartStyle viewBarStyle()
{
    BarChartStyle s;
    s.top = 10;
    s.track = kViewTrack;
    s.tooltipColor = Qt::white;
    s.tooltipBackground = kViewBack;
    s.tooltipBorder = Qt::gray;
    return s;
}

QList<BarChartBar> viewBars(const QList<double> &values)
{
    QList<BarChartBar> out;
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (int i = 0; i < values.size(); ++i)
        out.append({values[i], colours[i % 3], QString(QChar(u'A' + i)), Qt::white, false,
                    QStringLiteral("%1: %2").arg(QChar(u'A' + i)).arg(values[i])});
    return out;
}

// The widget as shown, tooltip included.
QImage viewGrab(QWidget *w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The chart's own drawing on a clear picture.
QImage viewDrawn(const ChartView *chart)
{
    QImage img(chart->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    chart->drawChart(p);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

bool viewNear(QColor a, QColor b, int tol = 24)
{
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol && std::abs(a.blue() - b.blue()) <= tol;
}

// Draws on a clear picture of size at a pixel ratio, optionally under a clip set first.
QImage viewPainted(QSize size, qreal dpr, const QRectF &clip, const std::function<void(QPainter &)> &draw)
{
    QImage img((QSizeF(size) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (clip.isValid())
        p.setClipRect(clip);
    draw(p);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

// The most any premultiplied channel of two pictures differs by (nearly clear pixels
// would swing wildly unpremultiplied), and how many pixels differ by more than tol.
std::pair<int, int> viewDifference(const QImage &first, const QImage &second, int tol)
{
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int most = 0, over = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = reinterpret_cast<const QRgb *>(a.constScanLine(y))[x];
            const QRgb q = reinterpret_cast<const QRgb *>(b.constScanLine(y))[x];
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)),
                                    std::abs(qAlpha(p) - qAlpha(q))});
            most = std::max(most, d);
            over += d > tol ? 1 : 0;
        }
    return {most, over};
}

QVector<QPointF> viewWave(int n, double width, double height)
{
    QVector<QPointF> pts;
    for (int i = 0; i < n; ++i)
        pts.append({10 + i * (width - 20) / std::max(1, n - 1), height / 2 + (height / 2 - 12) * std::sin(i * 0.9 + (i % 3) * 0.4)});
    return pts;
}

} // namespace

class TestChartViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { kelvra::ui::test::loadFonts(); }

    // Each bar painted in its colour up to its value, over the track to the top.
    void barsPaintWhereTheGeometrySays()
    {
        auto window = shownWindow({300, 200});
        auto *chart = new BarChart(window.get());
        chart->setGeometry(0, 0, 300, 200);
        chart->show();
        chart->setBars(viewBars({10, 5, 0}), viewBarStyle());
        const QImage img = viewDrawn(chart);
        const QRectF area = chart->plotArea();
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            const QRectF filled = BarChart::barRect(i, 3, area, chart->bars().at(i).value, 10, 22);
            const QRectF track = BarChart::barRect(i, 3, area, 10, 10, 22);
            const QPoint low(int(track.center().x()), int(track.bottom() - 10));
            const QPoint high(int(track.center().x()), int(track.top() + 12));
            QCOMPARE(img.pixelColor(low), filled.height() > 10 ? colours[i] : kViewTrack);
            QCOMPARE(img.pixelColor(high), filled.top() < track.top() + 12 ? colours[i] : kViewTrack);
        }
    }

    // Hovering bars shows their tooltips on top of one cached drawing; a press on the
    // bar whose tooltip shows dismisses it; the box stays inside the chart.
    void barTooltipsOverOneDrawing()
    {
        auto window = shownWindow({300, 200});
        auto *chart = new BarChart(window.get());
        chart->setGeometry(0, 0, 300, 200);
        chart->show();
        chart->setBars(viewBars({10, 5, 2}), viewBarStyle());
        (void)viewGrab(chart);
        const int renders = chart->renderCount();
        const QRectF area = chart->plotArea();
        for (int i : {0, 1, 2, 1}) {
            const QPointF at = BarChart::barRect(i, 3, area, 10, 10, 22).center();
            QTest::mouseMove(chart, at.toPoint());
            QCOMPARE(chart->activeBar(), i);
            QCOMPARE(chart->toolTip(), chart->bars().at(i).tooltip);
            (void)viewGrab(chart);
        }
        QCOMPARE(chart->renderCount(), renders);
        // The tallest bar reaches the top: its box flips below the bar's top, inside the chart.
        QTest::mouseMove(chart, BarChart::barRect(0, 3, area, 10, 10, 22).center().toPoint());
        const QImage img = viewGrab(chart);
        bool boxSeen = false;
        for (int y = 0; y < 60 && !boxSeen; ++y)
            boxSeen = img.pixelColor(int(BarChart::barRect(0, 3, area, 10, 10, 22).center().x()), y) == kViewBack;
        QVERIFY(boxSeen);
        const QPoint on = BarChart::barRect(1, 3, area, 10, 10, 22).center().toPoint();
        QTest::mouseMove(chart, on);
        QTest::mouseClick(chart, Qt::LeftButton, {}, on);
        QCOMPARE(chart->activeBar(), -1);
        QCOMPARE(chart->toolTip(), QString());
        QTest::mouseClick(chart, Qt::LeftButton, {}, on);
        QCOMPARE(chart->activeBar(), 1);
        QCOMPARE(chart->renderCount(), renders);
    }

    void barValuesMove_data()
    {
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QList<double>>("next");
        QTest::addColumn<bool>("moves");
        QTest::newRow("new values move") << false << QList<double>{2, 9} << true;
        QTest::newRow("under reduced motion they jump") << true << QList<double>{2, 9} << false;
        QTest::newRow("the same values (a new look) stay") << false << QList<double>{8, 1} << false;
        QTest::newRow("other bars jump") << false << QList<double>{2, 9, 4} << false;
    }
    void barValuesMove()
    {
        QFETCH(bool, reduced);
        QFETCH(QList<double>, next);
        QFETCH(bool, moves);
        ManualClock clock;
        const ScopedReducedMotion motion(reduced);
        auto window = shownWindow({300, 200});
        auto *chart = new BarChart(window.get());
        chart->setGeometry(0, 0, 300, 200);
        chart->show();
        chart->setBars(viewBars({8, 1}), viewBarStyle());
        QCOMPARE(chart->progress(), 1.0);
        chart->setBars(viewBars(next), viewBarStyle());
        QCOMPARE(chart->progress() < 1, moves);
        const int renders = chart->renderCount();
        (void)viewGrab(chart);
        clock.advance(450);
        (void)viewGrab(chart);
        QCOMPARE(chart->progress() > 0 && chart->progress() < 1, moves);
        QCOMPARE(chart->renderCount(), renders + (moves ? 2 : 1));
        clock.advance(500);
        QCOMPARE(chart->progress(), 1.0);
        // At rest the first bar stands at its new value (2 or 8 of 10, below or above 30 %).
        const QImage img = viewDrawn(chart);
        const QRectF track = BarChart::barRect(0, int(next.size()), chart->plotArea(), 10, 10, 22);
        const QPoint above(int(track.center().x()), int(track.bottom() - track.height() * 0.3));
        QCOMPARE(img.pixelColor(above), next.at(0) > 3 ? QColor(Qt::red) : kViewTrack);
    }

    // Sections clockwise from twelve o'clock in their colours around a clear hole; a
    // section with a tooltip shows it when pointed at, over the same drawing.
    void pieSections()
    {
        auto window = shownWindow({240, 200});
        auto *pie = new PieChart(window.get());
        pie->setGeometry(0, 0, 240, 200);
        pie->show();
        pie->setSections({{1, Qt::green, QString(), QStringLiteral("Acertos: 1")}, {3, Qt::red, QString(), QString()}});
        const chart::Ring ring = pie->ring();
        QCOMPARE(ring.centre, QPointF(120, 100));
        QCOMPARE(ring.outer, 100.0);
        (void)viewGrab(pie);
        const int renders = pie->renderCount();
        const QImage img = viewDrawn(pie);
        const QPointF oneThirty(120 + 70 * 0.7071, 100 - 70 * 0.7071);
        const QPointF sevenThirty(120 - 70 * 0.7071, 100 + 70 * 0.7071);
        QVERIFY(viewNear(img.pixelColor(oneThirty.toPoint()), Qt::green));
        QVERIFY(viewNear(img.pixelColor(sevenThirty.toPoint()), Qt::red));
        QCOMPARE(img.pixelColor(120, 100).alpha(), 0);   // the hole
        QTest::mouseMove(pie, oneThirty.toPoint());
        QCOMPARE(pie->activeIndex(), 0);
        QCOMPARE(pie->tooltipFor(0).lines.at(0).text, QStringLiteral("Acertos: 1"));
        QTest::mouseMove(pie, sevenThirty.toPoint());
        QCOMPARE(pie->activeIndex(), 1);
        QVERIFY(pie->tooltipFor(1).isEmpty());
        QTest::mouseMove(pie, QPoint(120, 100));
        QCOMPARE(pie->activeIndex(), -1);
        (void)viewGrab(pie);
        QCOMPARE(pie->renderCount(), renders);
        // All values 0: nothing painted, nothing hit.
        pie->setSections({{0, Qt::green, QStringLiteral("0%")}, {0, Qt::red, QStringLiteral("0%")}});
        QCOMPARE(pie->hitTest(oneThirty), -1);
        QCOMPARE(viewDrawn(pie).pixelColor(oneThirty.toPoint()).alpha(), 0);
    }

    // A line with its fading area and faded stroke, against the same line filled and
    // stroked whole: the strips may only differ where curves are flattened a little
    // differently, never by a seam (which would miss or double a whole pen's colour).
    void lineStripsMatchOneStroke_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("monotone");
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("clipped");
        QTest::newRow("30 curved, 1x") << 30 << true << 1.0 << false;
        QTest::newRow("30 curved, 2x") << 30 << true << 2.0 << false;
        QTest::newRow("180 curved, 1x") << 180 << true << 1.0 << false;
        QTest::newRow("2 points across") << 2 << true << 1.0 << false;
        QTest::newRow("12 straight, 2x") << 12 << false << 2.0 << false;
        QTest::newRow("30 curved, under a clip") << 30 << true << 1.0 << true;
    }
    void lineStripsMatchOneStroke()
    {
        QFETCH(int, points);
        QFETCH(bool, monotone);
        QFETCH(double, dpr);
        QFETCH(bool, clipped);
        const QSize size(600, 160);
        const QRectF plot(0, 0, 600, 150);
        const QVector<QPointF> pts = viewWave(points, size.width(), plot.height());
        const QRectF clip = clipped ? QRectF(37.5, 10, 400, 120) : QRectF();
        chart::LineStyle style;
        style.color = QColor(0xFF8B45A3);
        style.fadedColor = withAlpha(style.color, 0.45);
        style.areaTop = withAlpha(style.color, 0.28);
        style.monotone = monotone;
        const QImage strips = viewPainted(size, dpr, clip, [&](QPainter &p) { chart::paintLine(p, plot, pts, style); });
        const QImage whole = viewPainted(size, dpr, clip, [&](QPainter &p) {
            QPainterPath line(pts.first());
            if (monotone)
                line = chart::monotonePath(pts);
            else
                for (int i = 1; i < pts.size(); ++i)
                    line.lineTo(pts[i]);
            QPainterPath area = line;
            area.lineTo(pts.last().x(), plot.bottom());
            area.lineTo(pts.first().x(), plot.bottom());
            area.closeSubpath();
            QLinearGradient fade(0, plot.top(), 0, plot.bottom());
            fade.setColorAt(0, style.areaTop);
            fade.setColorAt(1, withAlpha(style.areaTop, 0));
            p.fillPath(area, fade);
            QLinearGradient g(pts.first().x(), 0, pts.last().x(), 0);
            g.setColorAt(0, style.fadedColor);
            g.setColorAt(1, style.color);
            QPen pen(QBrush(g), style.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.strokePath(line, pen);
        });
        const auto [most, over] = viewDifference(strips, whole, 56);
        QVERIFY2(over == 0, qPrintable(QStringLiteral("%1 pixels differ by more than 56 (most %2)").arg(over).arg(most)));
        // The area shows near the plot's bottom (the pictures are not both empty).
        int painted = 0;
        for (int x = 0; x < strips.width(); x += 7)
            painted += strips.pixelColor(x, strips.height() - int(12 * dpr)).alpha() > 0 ? 1 : 0;
        QVERIFY(painted > 0 || clipped);
    }

    // Dots and grid rows copied from their cached images, against the shapes drawn
    // directly: at fractional positions, at 2x and 1.5x, under a clip, and drawn a second
    // time from the cache.
    void cachedMarksMatchShapes_data()
    {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("clipped");
        QTest::newRow("1x") << 1.0 << false;
        QTest::newRow("2x") << 2.0 << false;
        QTest::newRow("1.5x") << 1.5 << false;
        QTest::newRow("under a clip") << 1.0 << true;
    }
    void cachedMarksMatchShapes()
    {
        QFETCH(double, dpr);
        QFETCH(bool, clipped);
        const QSize size(300, 120);
        const QRectF plot(20.4, 6, 260.3, 100);
        const chart::ValueAxis axis{0, 100, 25};
        chart::AxisStyle style;
        style.grid = QColor(0xFF2E2E2E);
        QList<chart::Dot> dots;
        for (int i = 0; i < 12; ++i)
            dots.append({QPointF(24.3 + i * 21.17, 20 + std::fmod(i * 37.3, 80)), i % 3 ? 3.5 : 6.0, QColor(0xFF8B45A3),
                         i % 2 ? QColor(0xFF1C1C1E) : QColor(), 2});
        const QRectF clip = clipped ? QRectF(60.5, 30, 150, 50) : QRectF();
        const auto cached = [&](QPainter &p) {
            chart::paintGrid(p, plot, axis, style);
            chart::paintDots(p, dots);
        };
        const QImage first = viewPainted(size, dpr, clip, cached);
        const QImage again = viewPainted(size, dpr, clip, cached);
        const QImage direct = viewPainted(size, dpr, clip, [&](QPainter &p) {
            QPen pen(style.grid, space::Hairline);
            pen.setDashPattern({4.0 / space::Hairline, 3.0 / space::Hairline});
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            for (double v : axis.ticks()) {
                const double y = std::round(axis.yOf(v, plot)) + 0.5;
                p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            }
            for (const chart::Dot &d : dots) {
                p.setPen(d.ring.isValid() ? QPen(d.ring, d.ringWidth) : Qt::NoPen);
                p.setBrush(d.fill);
                p.drawEllipse(d.at, d.radius, d.radius);
            }
        });
        QCOMPARE(again, first);
        // A copy sits within a sixteenth of a device pixel of the shape.
        const auto [most, over] = viewDifference(first, direct, 24);
        QVERIFY2(over == 0, qPrintable(QStringLiteral("%1 pixels differ by more than 24 (most %2)").arg(over).arg(most)));
        int painted = 0;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x)
                painted += qAlpha(first.pixel(x, y)) > 0 ? 1 : 0;
        QVERIFY(painted > (clipped ? 200 : 1000));
    }

    // Pieces of a line stroked with a gradient through the kept layer, against the same
    // pieces stroked on the painter under their strips' clips: the layer does the engine's
    // own sums, so the pictures agree to a level or two, over a background, at any scale,
    // under a clip, at part opacity and when the painter is turned (which strokes directly).
    void strokeLayerMatchesStroke_data()
    {
        QTest::addColumn<double>("dpr");
        QTest::addColumn<bool>("clipped");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("turned");
        QTest::addColumn<bool>("gradient");
        QTest::newRow("1x") << 1.0 << false << 1.0 << false << true;
        QTest::newRow("2x") << 2.0 << false << 1.0 << false << true;
        QTest::newRow("1.5x, under a clip") << 1.5 << true << 1.0 << false << true;
        QTest::newRow("part opacity") << 1.0 << false << 0.6 << false << true;
        QTest::newRow("turned painter") << 1.0 << false << 1.0 << true << true;
        QTest::newRow("plain colour") << 2.0 << false << 1.0 << false << false;
    }
    void strokeLayerMatchesStroke()
    {
        QFETCH(double, dpr);
        QFETCH(bool, clipped);
        QFETCH(double, opacity);
        QFETCH(bool, turned);
        QFETCH(bool, gradient);
        const QSize size(240, 120);
        QLinearGradient g(10, 0, 230, 0);
        g.setColorAt(0, withAlpha(QColor(0xFF8B45A3), 0.45));
        g.setColorAt(1, QColor(0xFF8B45A3));
        QPen pen(gradient ? QBrush(g) : QBrush(QColor(0xFF22C55E)), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        // Three pieces, each reaching past its strip as the chart's strips do.
        const QList<qreal> edges{10, 74, 138, 230};
        QList<QPainterPath> pieces;
        for (int i = 0; i + 1 < edges.size(); ++i) {
            QPainterPath piece(QPointF(edges[i] - 6, 60 + 40 * std::sin(edges[i] / 23)));
            piece.cubicTo(QPointF(edges[i] + 20, 5), QPointF(edges[i + 1] - 20, 115),
                          QPointF(edges[i + 1] + 6, 60 + 40 * std::sin(edges[i + 1] / 23)));
            pieces.append(piece);
        }
        const auto strip = [&](int i) { return QRectF(edges[i], -1e6, edges[i + 1] - edges[i], 2e6); };
        const auto scene = [&](QPainter &p, const std::function<void()> &strokes) {
            p.fillRect(QRectF(0, 0, 240, 60), QColor(0xFF1C1C1E));
            p.setOpacity(opacity);
            if (turned) {
                p.translate(120, 60);
                p.rotate(8);
                p.translate(-120, -60);
            }
            strokes();
        };
        const QRectF clip = clipped ? QRectF(30.5, 20, 150, 70) : QRectF();
        const QImage layered = viewPainted(size, dpr, clip, [&](QPainter &p) {
            scene(p, [&] {
                chart::StrokeLayer layer(p, pen, QRectF(0, 0, 240, 120));
                for (int i = 0; i < pieces.size(); ++i)
                    layer.stroke(pieces[i], strip(i));
            });
        });
        const QImage direct = viewPainted(size, dpr, clip, [&](QPainter &p) {
            scene(p, [&] {
                for (int i = 0; i < pieces.size(); ++i) {
                    p.save();
                    p.setClipRect(strip(i), p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
                    p.strokePath(pieces[i], pen);
                    p.restore();
                }
            });
        });
        const auto [most, over] = viewDifference(layered, direct, 2);
        QVERIFY2(over == 0, qPrintable(QStringLiteral("%1 pixels differ by more than 2 (most %2)").arg(over).arg(most)));
        int stroked = 0;
        for (int y = 0; y < layered.height(); ++y)
            for (int x = 0; x < layered.width(); ++x)
                stroked += y >= int(60 * dpr) && qAlpha(layered.pixel(x, y)) > 0 ? 1 : 0;
        QVERIFY(stroked > (clipped ? 40 : 150) * dpr);
    }

    // A painter that records (a picture, as for print) gets the shapes, not copies.
    void cachedMarksDrawShapesForRecordingPainters()
    {
        QPicture picture;
        QPainter p(&picture);
        chart::paintDots(p, {chart::Dot{QPointF(10.25, 10.5), 4, QColor(0xFF8B45A3), QColor(0xFF1C1C1E), 2}});
        p.end();
        QImage shown(24, 24, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        QPainter sp(&shown);
        sp.setRenderHint(QPainter::Antialiasing);
        picture.play(&sp);
        sp.end();
        QCOMPARE(picture.boundingRect().isEmpty(), false);
        QCOMPARE(QColor(shown.pixel(10, 10)), QColor(0xFF8B45A3));
    }

    // A column drawn as its rounded top and pieces of rows, against the one rounded shape.
    void columnPiecesMatchOneShape_data()
    {
        QTest::addColumn<QRectF>("column");
        QTest::addColumn<double>("dpr");
        QTest::newRow("tall, fractional edges") << QRectF(10.3, 7.6, 3.45, 170.4) << 1.0;
        QTest::newRow("tall at 2x") << QRectF(10.3, 7.6, 3.45, 170.4) << 2.0;
        QTest::newRow("shorter than its corners") << QRectF(20.7, 170.2, 8, 2.1) << 1.0;
        QTest::newRow("wide and 1.5x") << QRectF(5.25, 20.4, 22, 120.3) << 1.5;
    }
    void columnPiecesMatchOneShape()
    {
        QFETCH(QRectF, column);
        QFETCH(double, dpr);
        const QSize size(40, 190);
        const QColor colour(0xFF22C55E);
        const QImage pieces = viewPainted(size, dpr, {}, [&](QPainter &p) { chart::paintColumn(p, column, colour, 3); });
        const QImage whole = viewPainted(size, dpr, {}, [&](QPainter &p) {
            const qreal r = std::min({3.0, column.width() / 2, column.height()});
            QPainterPath path;
            path.moveTo(column.bottomLeft());
            path.lineTo(column.left(), column.top() + r);
            path.quadTo(column.topLeft(), QPointF(column.left() + r, column.top()));
            path.lineTo(column.right() - r, column.top());
            path.quadTo(column.topRight(), QPointF(column.right(), column.top() + r));
            path.lineTo(column.bottomRight());
            path.closeSubpath();
            p.fillPath(path, colour);
        });
        const auto [most, over] = viewDifference(pieces, whole, 3);
        QVERIFY2(over == 0, qPrintable(QStringLiteral("%1 pixels differ by more than 3 (most %2)").arg(over).arg(most)));
        const QPoint middle = QPointF(column.center() * dpr).toPoint();
        QCOMPARE(pieces.pixelColor(middle), colour);
    }
};

KELVRA_TEST_CLASS(TestChartViews)
#include "tst_chart_views.moc"
