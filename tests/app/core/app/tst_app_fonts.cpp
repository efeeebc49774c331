/*
 * Registers the packed fonts once for the whole class, then checks what the application can do
 * with them. The text font is looked up through the font database by family and weight, while the
 * icon fonts are opened straight from their files and asked for single code points.
 */
#include "core/app/app_fonts.h"
#include "platform/text/math_fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QFontDatabase>
#include <QRawFont>
#include <QTest>
#include "support/multi_test.h"

class TestAppFonts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void registersPoppinsAsDefault();
    void iconFontsHoldTheGlyphsInUse_data();
    void iconFontsHoldTheGlyphsInUse();

private:
    QStringList m_families;
};

void TestAppFonts::initTestCase()
{
    // Qt Test runs this before the first test, so the tests can count on the list being filled.
    m_families = kelvra::registerPackedFonts(kelvra::test::buildDataPath());
}

void TestAppFonts::registersPoppinsAsDefault()
{
    QVERIFY2(m_families.contains("Poppins"), qPrintable(m_families.join(", ")));
    QCOMPARE(QApplication::font().family(), QStringLiteral("Poppins"));
    // Every weight the screens use resolves to a Poppins face of that weight.
    for (const int weight : {400, 500, 600, 700, 800, 900}) {
        QFont f(QStringLiteral("Poppins"));
        f.setWeight(QFont::Weight(weight));
        // The raw font reports the face that was really picked, so a substitute for a missing
        // weight shows up as another family or weight.
        const QRawFont raw = QRawFont::fromFont(f);
        QCOMPARE(raw.familyName(), QStringLiteral("Poppins"));
        QCOMPARE(int(raw.weight()), weight);
    }
    // The math faces are left to the math store, which registers them once, on demand.
    QVERIFY(!m_families.contains("KaTeX_Main"));
    (void)kelvra::loadMathFonts(kelvra::test::buildDataPath(u"fonts"));
    // This has to follow the check that the family is absent from the packed list: from here on
    // the math faces are in the database.
    QVERIFY(kelvra::mathFontsAvailable());
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("KaTeX_Main")));
}

void TestAppFonts::iconFontsHoldTheGlyphsInUse_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<uint>("codePoint");
    // Lucide: settings, refresh, close, offline cloud, offline wifi, minus, moon-star, log-out,
    // and the tab icons.
    for (const uint cp : {0xE154u, 0xE145u, 0xE1B2u, 0xE08Du, 0xE1AFu, 0xE11Cu, 0xE410u, 0xE10Eu,
                          0xE178u, 0xE3A1u, 0xE373u, 0xE19Fu, 0xE412u, 0xE151u})
        QTest::addRow("lucide %X", cp) << "lucide.ttf" << cp;
    QTest::newRow("fa solid star") << "fa-solid-900.ttf" << 0xF005u;
    QTest::newRow("fa brands google") << "fa-brands-400.ttf" << 0xF1A0u;
}

void TestAppFonts::iconFontsHoldTheGlyphsInUse()
{
    QFETCH(QString, file);
    QFETCH(uint, codePoint);
    // Loading by path bypasses the font database, so no fallback font can supply a glyph that the
    // file lacks.
    const QRawFont raw(kelvra::test::buildDataPath(u"fonts/") + file, 24);
    QVERIFY(raw.isValid());
    QVERIFY(raw.supportsCharacter(char32_t(codePoint)));
}

#include "tst_app_fonts.moc"
KELVRA_TEST_CLASS(TestAppFonts)
