// The QR tile read back: every module sampled at its centre from the rendered tile equals
// libqrencode's matrix, and the quiet zone around it is light.

#include "core/qr/kelvra_qr_code.h"
#include "platform/documents/qr_painter.h"
#include "support/multi_test.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kelvra;

class TestQrCode : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void modulesReadBackAsTheMatrix_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("side");
        QTest::addColumn<qreal>("padding");
        QTest::addColumn<bool>("accent");
        QTest::newRow("room invitation") << "https://kelvra.com.br/sala/ABC123" << 260.0 << 14.0 << false;
        QTest::newRow("player card") << "kelvra://perfil/5f0c-àé" << 56.0 << 5.0 << true;
    }
    void modulesReadBackAsTheMatrix()
    {
        QFETCH(QString, text);
        QFETCH(qreal, side);
        QFETCH(qreal, padding);
        QFETCH(bool, accent);
        KelvraQrCodeOptions options{text, side, QColor(0xFF1A1A1A), Qt::white, std::nullopt, padding, 8};
        if (accent)
            options.accent = QColor(0xFF8B45A3);
        KelvraQrCode tile(options);
        const documents::QrMatrix &m = tile.matrix();
        QVERIFY(!m.isEmpty());
        QCOMPARE(m.size(), documents::QrMatrix::encode(text).size());

        // Rendered at 4× so that even the 56 px tile has whole pixels per module.
        constexpr qreal kRatio = 4;
        QImage image((QSizeF(side, side) * kRatio).toSize(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(kRatio);
        image.fill(Qt::transparent);
        tile.render(&image);
        const auto darkAt = [&](QPointF logical) {
            const QColor c = image.pixelColor((logical * kRatio).toPoint());
            return c.alpha() > 200 && c.lightness() < 80;
        };
        const QRectF box = tile.symbolBox();
        int mismatches = 0;
        for (int y = 0; y < m.size(); ++y)
            for (int x = 0; x < m.size(); ++x)
                mismatches += darkAt(documents::QrPainter::moduleRect(box, m, x, y).center()) != m.dark(x, y);
        QCOMPARE(mismatches, 0);
        // The quiet zone: one module of light around the symbol.
        for (int i = -1; i <= m.size(); ++i) {
            QVERIFY(!darkAt(documents::QrPainter::moduleRect(box, m, i, -1).center()));
            QVERIFY(!darkAt(documents::QrPainter::moduleRect(box, m, -1, i).center()));
        }
        // The ground is the white tile.
        QCOMPARE(image.pixelColor((QPointF(side / 2, padding / 2) * kRatio).toPoint()), QColor(Qt::white));
    }

    void cornersOfLoneModulesAreRound()
    {
        // A finder pattern's outer corner is a dark module with no dark neighbour above or
        // to its left: its very corner pixel stays light.
        const documents::QrMatrix m = documents::QrMatrix::encode(QStringLiteral("kelvra"));
        QImage image(400, 400, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        const QRectF box(0, 0, 400, 400);
        documents::QrPainter{Qt::black}.paint(p, box, m);
        p.end();
        const QRectF corner = documents::QrPainter::moduleRect(box, m, 0, 0);
        QVERIFY(QColor(image.pixel(corner.center().toPoint())).lightness() < 50);
        QVERIFY(QColor(image.pixel((corner.topLeft() + QPointF(1, 1)).toPoint())).lightness() > 200);
        // Inside a run the module joins its neighbour without a gap.
        const QRectF next = documents::QrPainter::moduleRect(box, m, 1, 0);
        QVERIFY(QColor(image.pixel(QPointF(next.left(), next.top() + 1).toPoint())).lightness() < 50);
    }
};

KELVRA_TEST_CLASS(TestQrCode)
#include "tst_qr_code.moc"
