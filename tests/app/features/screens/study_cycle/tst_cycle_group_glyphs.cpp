// The group icon table against the pinned icon font: every name maps to the glyph of its
// picture in the font's own index, and the packed font draws each of them.

#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "platform/json/json.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QRawFont>
#include <QTest>

using namespace kelvra;

class TestCycleGroupGlyphs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyNameIsTheFontsGlyph();
};

void TestCycleGroupGlyphs::everyNameIsTheFontsGlyph()
{
    QFile indexFile(test::sourcePath(u"assets/node_modules/lucide-static/font/info.json"));
    QVERIFY2(indexFile.open(QIODevice::ReadOnly), qPrintable(indexFile.fileName()));
    const auto index = parseJson(indexFile.readAll());
    QVERIFY(index && index->is_object());
    const QRawFont font(test::buildDataPath(u"fonts/lucide.ttf"), 24);
    QVERIFY(font.isValid());

    for (const StudyCycleIcon &icon : StudyCycleVisuals::icons()) {
        const QString what = QStringLiteral("%1 (%2)").arg(QLatin1String(icon.name), QLatin1String(icon.fontGlyph));
        QVERIFY2(index->contains(icon.fontGlyph), qPrintable(what + QStringLiteral(" is not in the font")));
        // "\e180": the glyph's code point as the font's style sheets write it.
        const QString encoded = readString(index->at(icon.fontGlyph), "encodedCode");
        bool ok = false;
        const uint codePoint = encoded.mid(1).toUInt(&ok, 16);
        QVERIFY2(ok, qPrintable(what + QStringLiteral(": ") + encoded));
        QVERIFY2(codePoint == icon.codePoint,
                 qPrintable(what + QStringLiteral(" is U+%1 in the font").arg(codePoint, 4, 16)));
        QVERIFY2(font.supportsCharacter(icon.codePoint), qPrintable(what + QStringLiteral(" has no glyph")));
    }
}

KELVRA_TEST_CLASS(TestCycleGroupGlyphs)
#include "tst_cycle_group_glyphs.moc"
