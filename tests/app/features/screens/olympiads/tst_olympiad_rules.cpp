// The olympiad list's rules as tables over a fixture catalogue: the search (lower case, not
// trimmed, no accent folding) with the area filter, the chips' order, the area colours, the
// card badge and the count pill.

#include "core/models/olympiad_list_rules.h"
#include "olympiads_fixture.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Calls the list's rule functions directly and compares their results with exact values. A slot
// ending in _data fills a table, and Qt Test runs the slot of the same name without the suffix
// once for each row, where QFETCH reads the columns back, so a column's name and type must agree
// in both slots. The slots share no state: each one that needs the catalogue asks for the fixture
// again, and changes to that copy stay local.
class TestOlympiadRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchAndArea_data();
    void searchAndArea();
    void areasSortByCharacterCodes();
    void areaColours_data();
    void areaColours();
    void badge_data();
    void badge();
    void countLabel();
};

void TestOlympiadRules::searchAndArea_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QStringList>("slugs");
    // The slugs are compared as a list, so the order of the result counts as well as its members.
    QTest::newRow("everything") << "" << "" << QStringList{"obmep", "obm", "obf", "ofil", "obi", "onhb", "livre", "obfis"};
    QTest::newRow("short name, any case") << "OBM" << "" << QStringList{"obmep", "obm"};
    QTest::newRow("by area text") << "mat" << "" << QStringList{"obmep", "obm"};
    QTest::newRow("trailing space counts") << "mat " << "" << QStringList{};
    QTest::newRow("a space inside") << "de mat" << "" << QStringList{"obmep", "obm"};
    // The blank is part of what must be found: "física" alone also gives obf, while "física "
    // needs text that goes on after the word.
    QTest::newRow("trailing space narrows") << "física " << "" << QStringList{"obfis"};
    QTest::newRow("no accent folding") << "fisica" << "" << QStringList{};
    QTest::newRow("accented") << "física" << "" << QStringList{"obf", "obfis"};
    QTest::newRow("area with query") << "obf" << "Física" << QStringList{"obf", "obfis"};
    QTest::newRow("area alone") << "" << "Filosofia" << QStringList{"ofil"};
    QTest::newRow("an area no olympiad has") << "" << "Química" << QStringList{};
    QTest::newRow("no area: only name and short name") << "livre" << "" << QStringList{"livre"};
}

void TestOlympiadRules::searchAndArea()
{
    QFETCH(QString, typed);
    QFETCH(QString, area);
    QFETCH(QStringList, slugs);
    // An empty cell means no area filter, which the rule takes as nullopt and not as an area with
    // an empty name.
    const std::optional<QString> selected = area.isEmpty() ? std::nullopt : std::optional(area);
    QStringList got;
    // The query is lower-cased before the call, so the table's "OBM" reaches the filter as "obm".
    for (const Olympiad &o : olympiadFilter(test::fixtureOlympiads(), typed.toLower(), selected))
        got << o.slug;
    QCOMPARE(got, slugs);
}

void TestOlympiadRules::areasSortByCharacterCodes()
{
    // Areas shared by several olympiads, such as Física for obf and obfis, appear once.
    // "Filosofia" comes before "Física" because 'i' (U+0069) has a lower code than 'í' (U+00ED).
    QCOMPARE(olympiadAreas(test::fixtureOlympiads()),
             (QStringList{"Filosofia", "Física", "História", "Informática", "Matemática"}));
    // With every area removed the result must be empty: a missing area adds no blank entry.
    QList<Olympiad> none = test::fixtureOlympiads();
    for (Olympiad &o : none)
        o.area.reset();
    QVERIFY(olympiadAreas(none).isEmpty());
}

void TestOlympiadRules::areaColours_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<bool>("present");
    QTest::addColumn<uint>("list");
    QTest::addColumn<uint>("detail");
    QTest::newRow("Matemática") << "Matemática" << true << 0xFF7C3AEDu << 0xFF7C3AEDu;
    QTest::newRow("Língua Portuguesa") << "Língua Portuguesa" << true << 0xFFEC4899u << 0xFFEC4899u;
    QTest::newRow("Filosofia") << "Filosofia" << true << 0xFFA78BFAu << 0xFFA78BFAu;
    QTest::newRow("outside the table") << "História" << true << 0xFF8B45A3u << 0xFF8B45A3u;
    QTest::newRow("case matters") << "matemática" << true << 0xFF8B45A3u << 0xFF8B45A3u;
    // The two columns differ only here: without an area the caller's fallback is used, grey by
    // default and kOlympiadBrandPurple when passed. An unknown area gives 0xFF8B45A3 either way.
    QTest::newRow("no area") << "" << false << 0xFF808080u << 0xFF8B45A3u;
}

void TestOlympiadRules::areaColours()
{
    QFETCH(QString, area);
    QFETCH(bool, present);
    QFETCH(uint, list);
    QFETCH(uint, detail);
    const std::optional<QString> a = present ? std::optional(area) : std::nullopt;
    QCOMPARE(olympiadListAreaColor(a).rgba(), QRgb(list));
    QCOMPARE(olympiadListAreaColor(a, kOlympiadBrandPurple).rgba(), QRgb(detail));
}

void TestOlympiadRules::badge_data()
{
    QTest::addColumn<QString>("shortName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("size");
    QTest::newRow("five letters, whole: never another olympiad's name") << "OBMEP" << "OBMEP" << 9.0;
    QTest::newRow("six letters, whole") << "OBMEPX" << "OBMEPX" << 9.0;
    // Past six letters the size shrinks so that letters times size stays 54: 7 letters give 54 /
    // 7, about 7.71.
    QTest::newRow("seven letters: whole, smaller") << "OLIMPIA" << "OLIMPIA" << 9.0 * 6 / 7;
    // Nine letters give 54 / 9 = 6.0, which is also the lower limit.
    QTest::newRow("a name: whole, at the least size") << "Mandacaru" << "Mandacaru" << 6.0;
    QTest::newRow("three letters, large") << "OBI" << "OBI" << 12.0;
    QTest::newRow("four letters, all of them, small") << "ONHB" << "ONHB" << 9.0;
    QTest::newRow("two letters, large") << "OB" << "OB" << 12.0;
}

void TestOlympiadRules::badge()
{
    QFETCH(QString, shortName);
    QFETCH(QString, text);
    QFETCH(double, size);
    QCOMPARE(olympiadBadgeText(shortName), text);
    // QCOMPARE compares doubles with a small tolerance, so 9.0 * 6 / 7 need not match to the last
    // bit.
    QCOMPARE(olympiadBadgeSize(shortName), size);
}

void TestOlympiadRules::countLabel()
{
    // Only 1 takes the singular; 0 takes the plural, like 13.
    QCOMPARE(olympiadCountLabel(1), QStringLiteral("1 disponível"));
    QCOMPARE(olympiadCountLabel(0), QStringLiteral("0 disponíveis"));
    QCOMPARE(olympiadCountLabel(13), QStringLiteral("13 disponíveis"));
}

#include "tst_olympiad_rules.moc"
KELVRA_TEST_CLASS(TestOlympiadRules)
