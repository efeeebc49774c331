// Labels that share their measurements must measure exactly as a QLabel of the same
// settings would, and a setting that changes the measure must not reuse another's.

#include "platform/ui/measured_label.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Measures a MeasuredLabel and a plain QLabel dressed alike and requires equal answers, then
// watches cachedMeasurements() to see when a measurement is shared, added or left out. That count
// is static and carries over between tests, so each one reads it first and compares against that
// value instead of zero.
class TestMeasuredLabel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void measuresAsAPlainLabel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("margin");
        QTest::newRow("one word") << QStringLiteral("Proteções") << 14 << true << 0;
        QTest::newRow("a paragraph") << QStringLiteral("Quando acaba, o app trava até a meia-noite (horário de Brasília).") << 13
                                     << true << 0;
        // The paragraph above at 19 px instead of 13: heights kept for the smaller font would be
        // wrong here.
        QTest::newRow("bigger font") << QStringLiteral("Quando acaba, o app trava até a meia-noite (horário de Brasília).") << 19
                                     << true << 0;
        // Shares its text and font size with the next row; only margin and wrapping differ, so
        // both must count in telling measurements apart.
        QTest::newRow("with a margin") << QStringLiteral("Média de 33 min nos 13 dias com uso.") << 13 << true << 6;
        QTest::newRow("no wrap") << QStringLiteral("Média de 33 min nos 13 dias com uso.") << 13 << false << 0;
    }
    void measuresAsAPlainLabel()
    {
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, wrap);
        QFETCH(int, margin);
        QFont font;
        font.setPixelSize(pixelSize);
        // One function dresses both kinds of label, so a difference in the results cannot come
        // from the settings.
        const auto dress = [&](QLabel &l) {
            l.setTextFormat(Qt::PlainText);
            l.setFont(font);
            l.setWordWrap(wrap);
            l.setMargin(margin);
        };
        QLabel plain(text);
        dress(plain);
        // Twice: the second label answers from what the first measured.
        for (int round = 0; round < 2; ++round) {
            ui::MeasuredLabel measured(text);
            dress(measured);
            QCOMPARE(measured.sizeHint(), plain.sizeHint());
            QCOMPARE(measured.minimumSizeHint(), plain.minimumSizeHint());
            for (int width : {60, 120, 240, 480})
                QCOMPARE(measured.heightForWidth(width), plain.heightForWidth(width));
        }
    }

    void sameTextMeasuresOnce()
    {
        // The test's name is added to the text so that it matches no text measured by another
        // test.
        const QString text = QStringLiteral("Tudo começa protegido. Libere só o que achar certo. %1").arg(QTest::currentTestFunction());
        ui::MeasuredLabel first(text);
        first.setWordWrap(true);
        (void)first.heightForWidth(200);
        // Read after the first label has measured, so an equal count later means the second label
        // added nothing.
        const int kept = ui::MeasuredLabel::cachedMeasurements();
        ui::MeasuredLabel second(text);
        second.setWordWrap(true);
        QCOMPARE(second.heightForWidth(200), first.heightForWidth(200));
        QCOMPARE(ui::MeasuredLabel::cachedMeasurements(), kept);
        // A new text is a new measurement, and changes what the label answers.
        second.setText(text + QStringLiteral(" E mais uma frase inteira para ocupar outra linha no fim."));
        QVERIFY(second.heightForWidth(200) > first.heightForWidth(200));
        // Exactly one more: the new text is stored once, and asking the first label again adds
        // nothing.
        QCOMPARE(ui::MeasuredLabel::cachedMeasurements(), kept + 1);
    }

    void richTextIsNotShared()
    {
        ui::MeasuredLabel label;
        label.setTextFormat(Qt::RichText);
        label.setWordWrap(true);
        label.setText(QStringLiteral("<b>Kelvra</b> AI"));
        // Read after the label is set up but before it is asked for a height, so a stored rich
        // text measurement would show as a higher count.
        const int kept = ui::MeasuredLabel::cachedMeasurements();
        QLabel plain;
        plain.setTextFormat(Qt::RichText);
        plain.setWordWrap(true);
        plain.setText(label.text());
        QCOMPARE(label.heightForWidth(100), plain.heightForWidth(100));
        QCOMPARE(ui::MeasuredLabel::cachedMeasurements(), kept);
    }
};

KELVRA_TEST_CLASS(TestMeasuredLabel)
#include "tst_measured_label.moc"
