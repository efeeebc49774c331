// The rows' copied pictures against drawing in place: a card box assembled from its
// corner stamp and edge fills shows what drawRoundedRect shows (sizes at the stamp's
// limit, a tall open card, pixel ratios 1 and 2, a translated painter, a border of no
// colour), a card too small for the slicing or under a scaled painter is drawn in place,
// and a stamp is drawn once per look and pixel ratio and copied after (but drawn each time
// into a recorded picture).

#include "features/screens/simulations/widgets/answer_key/answer_key_stamps.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtTest>

using namespace kelvra;

namespace {

constexpr QRgb kPage = 0xFF1A1A1A;
constexpr int kRadius = 12;

QImage page(QSize size, qreal dpr)
{
    QImage image(QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(kPage);
    return image;
}

// The largest difference of one channel between the two pictures.
int largestDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace

class TestAnswerKeyStamps : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardBoxMatchesDrawingInPlace_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QPoint>("shift");
        const QColor red = QColor::fromRgba(0x33E5484D);
        QTest::newRow("header row") << QRect(0, 0, 780, 56) << 1.0 << red << QPoint();
        QTest::newRow("smallest sliced") << QRect(0, 0, 2 * (kRadius + 1) + 1, 2 * (kRadius + 1) + 1) << 1.0 << red << QPoint();
        QTest::newRow("tall open card") << QRect(0, 0, 358, 612) << 1.0 << red << QPoint();
        QTest::newRow("away from the corner") << QRect(17, 9, 300, 70) << 1.0 << red << QPoint();
        QTest::newRow("translated painter") << QRect(0, 0, 300, 56) << 1.0 << red << QPoint(40, 120);
        QTest::newRow("pixel ratio 2") << QRect(0, 0, 390, 56) << 2.0 << red << QPoint();
        QTest::newRow("pixel ratio 2, tall") << QRect(3, 5, 200, 300) << 2.0 << QColor::fromRgba(0x3346A758) << QPoint();
        QTest::newRow("no border colour") << QRect(0, 0, 300, 56) << 1.0 << QColor(Qt::transparent) << QPoint();
        QTest::newRow("too small to slice") << QRect(0, 0, 20, 20) << 1.0 << red << QPoint();
    }
    void cardBoxMatchesDrawingInPlace()
    {
        QFETCH(QRect, box);
        QFETCH(qreal, dpr);
        QFETCH(QColor, border);
        QFETCH(QPoint, shift);
        const QColor fill = ui::color::Surface.color();
        const QSize size(box.right() + shift.x() + 8, box.bottom() + shift.y() + 8);
        QImage copied = page(size, dpr);
        QImage drawn = page(size, dpr);
        {
            QPainter p(&copied);
            p.translate(shift);
            answer_key::paintCardBox(p, box, kRadius, fill, border);
        }
        {
            QPainter p(&drawn);
            p.translate(shift);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(border, ui::space::Hairline));
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        }
        // Only the rounding of a translucent border's colour may differ.
        QVERIFY2(largestDifference(copied, drawn) <= 2, qPrintable(QString::number(largestDifference(copied, drawn))));
    }

    // Under a scaled painter no copy could land on whole pixels: the box is drawn there.
    void scaledPainterDrawsInPlace()
    {
        const QColor fill = ui::color::Surface.color();
        const QColor border = QColor::fromRgba(0x33E5484D);
        QImage copied = page(QSize(400, 120), 1.0);
        QImage drawn = page(QSize(400, 120), 1.0);
        {
            QPainter p(&copied);
            p.scale(1.5, 1.5);
            answer_key::paintCardBox(p, QRect(2, 2, 200, 56), kRadius, fill, border);
        }
        {
            QPainter p(&drawn);
            p.scale(1.5, 1.5);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(border, ui::space::Hairline));
            p.setBrush(fill);
            p.drawRoundedRect(QRectF(2, 2, 200, 56).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
        }
        QCOMPARE(largestDifference(copied, drawn), 0);
    }

    // One drawing per look and pixel ratio; every later paint is a copy of it, at any place.
    void stampDrawnOncePerLook()
    {
        int drawings = 0;
        const auto draw = [&drawings](QPainter &p) {
            ++drawings;
            p.fillRect(QRect(0, 0, 10, 10), Qt::red);
        };
        const QString key = QStringLiteral("test/%1").arg(quintptr(this));
        for (qreal dpr : {1.0, 1.0, 2.0, 2.0}) {
            QImage target = page(QSize(40, 40), dpr);
            QPainter p(&target);
            answer_key::paintStamp(p, QPoint(int(dpr) * 7, 3), QSize(10, 10), key, draw);
            p.end();
            QCOMPARE(target.pixel(QPoint(int(dpr) * 7 * int(dpr) + 1, 3 * int(dpr) + 1)), QColor(Qt::red).rgba());
            QCOMPARE(target.pixel(QPoint(0, 0)), kPage);
        }
        QCOMPARE(drawings, 2);
        // A recorded picture (as a printer) gets the drawing itself each time, not a copy.
        for (int i = 0; i < 2; ++i) {
            QPicture picture;
            QPainter p(&picture);
            answer_key::paintStamp(p, QPoint(7, 3), QSize(10, 10), key, draw);
        }
        QCOMPARE(drawings, 4);
    }
};

KELVRA_TEST_CLASS(TestAnswerKeyStamps)
#include "tst_answer_key_stamps.moc"
