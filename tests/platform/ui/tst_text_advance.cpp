// Remembered text widths must be the font's own, for each font apart, and eliding from
// them must give what Qt gives, at the edge of the width too.

#include "platform/ui/text_advance.h"
#include "platform/ui/tokens.h"
#include "support/multi_test.h"

#include <QFontMetricsF>
#include <QTest>

using namespace kelvra;

class TestTextAdvance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eachFontMeasuresItsOwn()
    {
        const QString text = QStringLiteral("Medalha de ouro · OBMEP 2025");
        const QFont regular = ui::font(ui::TextStyle{14, ui::FontWeight::Regular, 0});
        const QFont bold = ui::font(ui::TextStyle{14, ui::FontWeight::Bold, 0});
        const QFont spaced = ui::font(ui::TextStyle{14, ui::FontWeight::Bold, 1.4});
        // Twice each: the second answer comes from memory and must not be another font's.
        for (int round = 0; round < 2; ++round) {
            for (const QFont &font : {regular, bold, spaced})
                QCOMPARE(ui::textAdvance(font, text), QFontMetricsF(font).horizontalAdvance(text));
        }
        QVERIFY(ui::textAdvance(bold, text) > ui::textAdvance(regular, text));
        QVERIFY(ui::textAdvance(spaced, text) > ui::textAdvance(bold, text));
        QCOMPARE(ui::textAdvance(bold, QString()), 0.0);
    }

    void elidesAsQtDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("slack"); // width minus the text's own advance
        const QString title = QStringLiteral("Olimpíada Brasileira de Física das Escolas Públicas");
        QTest::newRow("room to spare") << title << 40.0;
        QTest::newRow("a pixel to spare") << title << 1.0;
        QTest::newRow("half a pixel to spare") << title << 0.5;
        QTest::newRow("exactly its width") << title << 0.0;
        QTest::newRow("a hair short") << title << -0.01;
        QTest::newRow("far too narrow") << title << -200.0;
        QTest::newRow("one letter") << QStringLiteral("Ó") << -0.5;
        QTest::newRow("length variants") << QStringLiteral("Olimpíada Brasileira de Matemática") + QChar(0x9C) + QStringLiteral("OBM")
                                         << 2.0;
    }
    void elidesAsQtDoes()
    {
        QFETCH(QString, text);
        QFETCH(qreal, slack);
        const QFont font = ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold, 0.2});
        const QFontMetricsF metrics(font);
        const qreal width = std::max<qreal>(0, metrics.horizontalAdvance(text) + slack);
        for (int round = 0; round < 2; ++round)
            QCOMPARE(ui::elidedRight(font, text, width), metrics.elidedText(text, Qt::ElideRight, width));
    }
};

KELVRA_TEST_CLASS(TestTextAdvance)
#include "tst_text_advance.moc"
