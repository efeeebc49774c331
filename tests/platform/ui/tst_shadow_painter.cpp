// Shadows drawn from a cached picture: a shape large enough is drawn from the shadow of a
// small one, corners as they are and the middle stretched. What lands on the canvas must be
// the shadow of the shape itself, blurred whole.

#include "platform/ui/shadow_painter.h"
#include "support/multi_test.h"

#include <QImage>
#include <QPainter>
#include <cmath>

using namespace kelvra;

namespace {

// The canvas after painting, at the pixel ratio, on transparent.
QImage canvas(QSize logical, qreal dpr)
{
    QImage image((QSizeF(logical) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    return image;
}

int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *pa = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max({worst, std::abs(qAlpha(pa[x]) - qAlpha(pb[x])), std::abs(qRed(pa[x]) - qRed(pb[x])),
                              std::abs(qGreen(pa[x]) - qGreen(pb[x])), std::abs(qBlue(pa[x]) - qBlue(pb[x]))});
        }
    }
    return worst;
}

} // namespace

class TestShadowPainter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void drawnShadowIsTheWholeShapesShadow_data()
    {
        QTest::addColumn<QSizeF>("shape");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("spread");
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("small card, drawn whole") << QSizeF(30, 24) << qreal(12) << qreal(0) << qreal(1);
        QTest::newRow("card") << QSizeF(320, 180) << qreal(16) << qreal(0) << qreal(1);
        QTest::newRow("card at 2x") << QSizeF(320, 180) << qreal(16) << qreal(0) << qreal(2);
        QTest::newRow("card at 1.5x") << QSizeF(301, 177) << qreal(16) << qreal(0) << qreal(1.5);
        QTest::newRow("square corners, spread") << QSizeF(240, 90) << qreal(0) << qreal(4) << qreal(1);
        QTest::newRow("tall strip just wide enough") << QSizeF(96, 600) << qreal(8) << qreal(2) << qreal(1.25);
    }
    void drawnShadowIsTheWholeShapesShadow()
    {
        QFETCH(QSizeF, shape);
        QFETCH(qreal, radius);
        QFETCH(qreal, spread);
        QFETCH(qreal, dpr);
        const ui::ShadowSpec shadow{ui::Rgba{0xff102030}.withAlpha(0.6), 3, 6, 18, spread};
        const QMarginsF margins = ui::shadowMargins(shadow);
        const QSize logical = (shape + QSizeF(margins.left() + margins.right(), margins.top() + margins.bottom()))
                                  .toSize() + QSize(2, 2);
        const QRectF at(QPointF(margins.left() + 1, margins.top() + 1), shape);

        QImage drawn = canvas(logical, dpr);
        {
            QPainter p(&drawn);
            ui::paintShadow(p, at, radius, shadow);
        }
        // The same shadow blurred whole, placed where the painter puts it.
        ui::ShadowSpec opaque = shadow;
        opaque.color = shadow.color.withAlpha(1);
        const QImage whole = ui::renderShadow(shape, radius, opaque, dpr);
        const qreal reach = margins.left() + shadow.dx; // the reach on each side, without the offset
        QImage expected = canvas(logical, dpr);
        {
            QPainter p(&expected);
            p.setOpacity(0.6);
            p.drawImage(QPointF(at.left() + shadow.dx - reach, at.top() + shadow.dy - reach), whole);
        }
        // At a fractional ratio the slices' edges fall on device pixels a half pixel apart
        // from where the whole picture's would: a level or two more.
        const int tolerance = qFuzzyCompare(dpr, std::round(dpr)) ? 2 : 4;
        const int difference = largestDifference(drawn, expected);
        QVERIFY2(difference <= tolerance, qPrintable(QString::number(difference)));
        // Something was drawn at all, darkest under the shape.
        const QPoint centre = (at.center() * dpr).toPoint();
        QVERIFY(qAlpha(drawn.pixel(centre)) > 30);
    }
};

KELVRA_TEST_CLASS(TestShadowPainter)
#include "tst_shadow_painter.moc"
