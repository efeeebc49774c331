// The small vocabularies of how a user is presented: league by level, the skins'
// gradients, the name style's two keys, the initials and the avatar's geometry.

#include "core/user/league/league_skin.h"
#include "core/user/models/name_style_config.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/user/widgets/user_initials.h"
#include "support/multi_test.h"
#include "support/json_metatype.h"

#include <QTest>

Q_DECLARE_METATYPE(kelvra::LeagueTier)

using namespace kelvra;

class TestUserTables : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tierByLevel_data();
    void tierByLevel();
    void skinGradientsBlendTheirColours();
    void nameStyleReadsBothKeys_data();
    void nameStyleReadsBothKeys();
    void nameStyleRoundTrips();
    void initials_data();
    void initials();
    void avatarGeometry_data();
    void avatarGeometry();
};

void TestUserTables::tierByLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<LeagueTier>("tier");
    QTest::newRow("0") << 0 << LeagueTier::bronze;
    QTest::newRow("4") << 4 << LeagueTier::bronze;
    QTest::newRow("5") << 5 << LeagueTier::prata;
    QTest::newRow("9") << 9 << LeagueTier::prata;
    QTest::newRow("10") << 10 << LeagueTier::ouro;
    QTest::newRow("17") << 17 << LeagueTier::ouro;
    QTest::newRow("18") << 18 << LeagueTier::platina;
    QTest::newRow("29") << 29 << LeagueTier::platina;
    QTest::newRow("30") << 30 << LeagueTier::diamante;
    QTest::newRow("49") << 49 << LeagueTier::diamante;
    QTest::newRow("50") << 50 << LeagueTier::mestre;
}

void TestUserTables::tierByLevel()
{
    QFETCH(int, level);
    QFETCH(LeagueTier, tier);
    QCOMPARE(tierForLevel(level), tier);
    QCOMPARE(LeagueSkin::of(tier).tier, tier);
}

void TestUserTables::skinGradientsBlendTheirColours()
{
    const QRectF box(0, 0, 400, 640);
    const LeagueSkin &bronze = LeagueSkin::of(LeagueTier::bronze);
    const QGradientStops stops = bronze.background(box).stops();
    QCOMPARE(stops.size(), 4);
    // 0x1A + (0x3A − 0x1A) × 0.92 = 55.44, 0x1A + (0x24 − 0x1A) × 0.92 = 35.2, 0x1A + (0x15 − 0x1A) × 0.92 = 21.4
    QCOMPARE(stops[0].second, QColor(55, 35, 21));
    QCOMPARE(stops[2].second, QColor(0x1A, 0x1A, 0x1A));
    // The foot leans 10 % towards the primary colour 0xCD7F32.
    QCOMPARE(stops[3].second, QColor(44, 36, 28));
    QCOMPARE(bronze.background(box).finalStop(), box.bottomLeft());

    const LeagueSkin &ouro = LeagueSkin::of(LeagueTier::ouro);
    const QLinearGradient metal = ouro.metal(box);
    QCOMPARE(metal.start(), box.topLeft());
    QCOMPARE(metal.finalStop(), box.bottomRight());
    // Primary 0xECC855 darkened 35 %: 236 × 0.65, 200 × 0.65, 85 × 0.65.
    QCOMPARE(metal.stops()[2].second, QColor(153, 130, 55));
    QCOMPARE(metal.stops()[3].second, ouro.highlight);
    QVERIFY(LeagueSkin::of(LeagueTier::mestre).elite && !ouro.elite);
    QCOMPARE(LeagueSkin::of(LeagueTier::mestre).order, 6);
    QVERIFY(LeagueSkin::of(LeagueTier::platina).icon != LeagueSkin::of(LeagueTier::mestre).icon);
}

void TestUserTables::nameStyleReadsBothKeys_data()
{
    QTest::addColumn<Json>("record");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("speed");
    QTest::newRow("gold fast") << Json{{"name_style", "gold"}, {"name_speed", "fast"}} << int(NameStyle::gold) << int(NameSpeed::fast);
    QTest::newRow("blue water slow") << Json{{"name_style", "blueWater"}, {"name_speed", "slow"}} << int(NameStyle::blueWater)
                                     << int(NameSpeed::slow);
    QTest::newRow("capital G") << Json{{"name_style", "Gold"}} << int(NameStyle::none) << int(NameSpeed::normal);
    QTest::newRow("speed missing") << Json{{"name_style", "gold"}} << int(NameStyle::gold) << int(NameSpeed::normal);
    QTest::newRow("not a text") << Json{{"name_style", 1}, {"name_speed", true}} << int(NameStyle::none) << int(NameSpeed::normal);
    QTest::newRow("no record") << Json() << int(NameStyle::none) << int(NameSpeed::normal);
}

void TestUserTables::nameStyleReadsBothKeys()
{
    QFETCH(Json, record);
    QFETCH(int, style);
    QFETCH(int, speed);
    const NameStyleConfig config = NameStyleConfig::fromJson(record);
    QCOMPARE(int(config.style), style);
    QCOMPARE(int(config.speed), speed);
    QCOMPARE(config.isAnimated(), style != int(NameStyle::none));
}

void TestUserTables::nameStyleRoundTrips()
{
    for (NameStyle style : {NameStyle::none, NameStyle::gold, NameStyle::blueWater}) {
        for (NameSpeed speed : {NameSpeed::slow, NameSpeed::normal, NameSpeed::fast}) {
            const NameStyleConfig config{style, speed};
            QCOMPARE(NameStyleConfig::fromJson(config.toJson()), config);
        }
    }
    QCOMPARE(toJsonText(NameStyleConfig{NameStyle::blueWater, NameSpeed::fast}.toJson()),
             QStringLiteral("{\"name_style\":\"blueWater\",\"name_speed\":\"fast\"}"));
    const NameStyleConfig gold{NameStyle::gold, NameSpeed::slow};
    QCOMPARE(gold.copyWith(std::nullopt, NameSpeed::fast), (NameStyleConfig{NameStyle::gold, NameSpeed::fast}));
}

void TestUserTables::initials_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letters");
    QTest::newRow("three words, blanks around") << QStringLiteral("  ana \t maria   souza ") << QStringLiteral("AS");
    QTest::newRow("one word") << QStringLiteral("ana") << QStringLiteral("A");
    QTest::newRow("empty") << QString() << QStringLiteral("?");
    QTest::newRow("blank") << QStringLiteral(" \n ") << QStringLiteral("?");
    QTest::newRow("accented small letter") << QStringLiteral("élio") << QStringLiteral("É");
    // e + U+0301 (combining acute) stays whole and is upper-cased with its accent.
    QTest::newRow("combining accent") << QStringLiteral("e\u0301lio costa") << QStringLiteral("E\u0301C");
    // U+1D4D0 MATHEMATICAL BOLD SCRIPT CAPITAL A: two code units, one character.
    QTest::newRow("outside the basic plane") << QString::fromUcs4(U"\U0001D4D0na lima") << QString::fromUcs4(U"\U0001D4D0L");
    QTest::newRow("emoji with modifier") << QString::fromUcs4(U"\U0001F44D\U0001F3FD bia") << QString::fromUcs4(U"\U0001F44D\U0001F3FDB");
}

void TestUserTables::initials()
{
    QFETCH(QString, name);
    QFETCH(QString, letters);
    QCOMPARE(userInitials(name), letters);
}

void TestUserTables::avatarGeometry_data()
{
    QTest::addColumn<bool>("ring");
    QTest::addColumn<bool>("ringColour");
    QTest::addColumn<bool>("tap");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("portrait");
    QTest::newRow("ring, colour, no tap") << true << true << false << 44 << 36;
    QTest::newRow("ring, colour, tap") << true << true << true << 40 << 32;
    QTest::newRow("ring, no colour, no tap") << true << false << false << 44 << 40;
    QTest::newRow("ring, no colour, tap") << true << false << true << 40 << 36;
    QTest::newRow("no ring, colour given") << false << true << false << 40 << 40;
}

void TestUserTables::avatarGeometry()
{
    QFETCH(bool, ring);
    QFETCH(bool, ringColour);
    QFETCH(bool, tap);
    QFETCH(int, frame);
    QFETCH(int, portrait);
    UserAvatarParams params;
    params.size = 40;
    params.ringWidth = 2;
    params.showRing = ring;
    if (ringColour)
        params.ringColor = QColor(Qt::yellow);
    if (tap)
        params.onTap = [] {};
    QCOMPARE(params.frameSide(), frame);
    QCOMPARE(params.contentSide(), portrait);
}

KELVRA_TEST_CLASS(TestUserTables)
#include "tst_user_tables.moc"
