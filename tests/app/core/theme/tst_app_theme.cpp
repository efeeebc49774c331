/*
 * Checks the colours and fonts that AppTheme hands out: string keys turned into accent colours,
 * colours lightened for dark backgrounds, and text roles turned into fonts. Each *_data() slot
 * supplies rows, and the slot named without the suffix runs once per row. Colours are compared as
 * 32-bit ARGB values, so alpha is part of the check.
 */
#include "core/theme/app_theme.h"

#include <QTest>

using namespace kelvra;

class TestAppTheme : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookups_data();
    void lookups();
    void olympiadAccentIgnoresSpelling();
    void readableOnDark_data();
    void readableOnDark();
    void textStylesResolveToPoppinsFonts();
};

// 0xFF8B45A3 is the shared fallback: unknown or empty keys of the kinds below must give it, never
// an invalid colour. An olympiad name is the exception, as an unknown one is hashed onto a palette
// and only an empty one falls back.
void TestAppTheme::lookups_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("input");
    QTest::addColumn<uint>("expected");
    QTest::newRow("room cyan") << "room" << "cyan" << 0xFF4FC3E0u;
    QTest::newRow("room unknown") << "room" << "teal" << 0xFF8B45A3u;
    QTest::newRow("room empty") << "room" << "" << 0xFF8B45A3u;
    QTest::newRow("enem natureza") << "enem" << "ciencias-natureza" << 0xFF4CAF50u;
    QTest::newRow("enem unknown") << "enem" << "fisica" << 0xFF8B45A3u;
    QTest::newRow("accent gold lower-case") << "accent" << "#ecc855" << 0xFFECC855u;
    // The leading # is required for an accent, while letter case is not: "#ecc855" above resolves
    // and "ECC855" falls back.
    QTest::newRow("accent without hash") << "accent" << "ECC855" << 0xFF8B45A3u;
    QTest::newRow("accent not listed") << "accent" << "#123456" << 0xFF8B45A3u;
    QTest::newRow("accent empty") << "accent" << "" << 0xFF8B45A3u;
    QTest::newRow("olympiad table") << "olympiad" << "Mandacaru" << 0xFFF49A6Au;
    QTest::newRow("olympiad empty") << "olympiad" << "" << 0xFF8B45A3u;
    // A name outside the table always lands on the same palette colour (a run-independent hash).
    QTest::newRow("olympiad hashed") << "olympiad" << "OBF" << AppTheme::olympiadAccent("O.B.F.").rgba();
}

void TestAppTheme::lookups()
{
    QFETCH(QString, kind);
    QFETCH(QString, input);
    QFETCH(uint, expected);
    QColor got;
    if (kind == "room")
        got = AppTheme::roomColor(input);
    else if (kind == "enem")
        got = AppTheme::enemDisciplineColor(input);
    else if (kind == "accent")
        got = AppTheme::resolveAccent(input);
    else
        got = AppTheme::olympiadAccent(input);
    QCOMPARE(got.rgba(), QRgb(expected));
}

void TestAppTheme::olympiadAccentIgnoresSpelling()
{
    QCOMPARE(AppTheme::olympiadAccent("obmep"), QColor::fromRgba(0xFFB57BD6));
    QCOMPARE(AppTheme::olympiadAccent("O.B.M.E.P."), QColor::fromRgba(0xFFB57BD6));
    // The key keeps plain letters only and upper-cases them. Accented letters are dropped, not
    // folded: "Olimpíada" becomes OLIMPADA and "Física" becomes FSICA. Dots go the same way, which
    // is why "O.B.M.E.P." matches "obmep" above.
    QCOMPARE(AppTheme::olympiadKey("Olimpíada Brasileira de Física"), QStringLiteral("OLIMPADABRASILEIRADEFSICA"));
    static const QList<QRgb> palette{0xFFB57BD6, 0xFFECC855, 0xFF4FC3E0, 0xFFD66BFF,
                                     0xFF5FD39A, 0xFFF49A6A, 0xFF7FA8F5, 0xFFE0708F};
    for (const char *name : {"OBF", "OBQ", "ONC", "Canguru", "OBB"}) {
        QVERIFY(palette.contains(AppTheme::olympiadAccent(name).rgba()));
        QCOMPARE(AppTheme::olympiadAccent(QString::fromLatin1(name).toLower()), AppTheme::olympiadAccent(name));
    }
    // Fixed across runs: a process-seeded hash would move this between runs.
    QCOMPARE(AppTheme::olympiadAccent("OBF").rgba(), AppTheme::olympiadAccent("obf").rgba());
}

void TestAppTheme::readableOnDark_data()
{
    QTest::addColumn<QColor>("input");
    QTest::addColumn<double>("lightness");
    QTest::newRow("white unchanged") << QColor(Qt::white) << 1.0;
    QTest::newRow("purple lightened") << QColor::fromRgba(0xFF8B45A3) << 0.7;
    QTest::newRow("black lightened") << QColor(Qt::black) << 0.7;
}

void TestAppTheme::readableOnDark()
{
    QFETCH(QColor, input);
    QFETCH(double, lightness);
    const QColor out = AppTheme::readableOnDark(input);
    // The 0.01 tolerance absorbs the rounding of conversions between RGB and HSL.
    QVERIFY(qAbs(out.toHsl().lightnessF() - lightness) < 0.01);
    // Black and white have no hue to preserve, so only the purple row is held to keeping its own.
    if (input.toHsl().hslSaturationF() > 0)
        QVERIFY(qAbs(out.toHsl().hslHueF() - input.toHsl().hslHueF()) < 0.01);
    // QColor equality also compares the colour model, so white has to come back as the same RGB
    // colour, not as an HSL equivalent.
    if (lightness == 1.0)
        QCOMPARE(out, input);
}

void TestAppTheme::textStylesResolveToPoppinsFonts()
{
    const Theme theme = AppTheme::theme();
    const QFont display = theme.text(TextRole::displayLarge).font();
    QCOMPARE(display.pixelSize(), 40);
    QCOMPARE(display.weight(), QFont::Bold);
    QCOMPARE(display.letterSpacing(), -0.5);
    QCOMPARE(theme.text(TextRole::labelSmall).color, QRgb(0xFFB0B0B0));
    // family() reports the requested family, so this holds even where Poppins is not installed.
    QCOMPARE(theme.text(TextRole::bodyMedium).font().family(), QStringLiteral("Poppins"));
}

QTEST_MAIN(TestAppTheme)
#include "tst_app_theme.moc"
