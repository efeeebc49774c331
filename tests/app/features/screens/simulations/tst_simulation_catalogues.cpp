// The question catalogues as the backend sends them: shape errors that fail an olympiad
// reply whole, the lenient ENEM lists, and the local counts the configuration form shows.

#include "features/screens/simulations/models/enem_question_config.h"
#include "features/screens/simulations/models/olympiad_question_config.h"
#include "core/models/simulation_parse_error.h"
#include "simulation_test_support.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::simJson;

namespace {

// Combos (2022, level 1, stage 1, 30), (2022, level 2, stage 1, 20), (2021, level 1, stage 2, 10).
const char kThreeCombos[] = R"({"olympiad_id":"obmep","total_questions":60,"years":[2022,2021],"levels":[1,2],"stages":[1,2],
  "combos":[{"year":2022,"level":1,"stage":1,"count":30},{"year":2022,"level":2,"stage":1,"count":20},
            {"year":2021,"level":1,"stage":2,"count":10}]})";

// The total is 999 while the combos add up to 4 + 3 + 5 = 12, so a result shows which of the two
// it came from. The years are unsorted, repeat 2023 and partly lack a count.
const char kEnemCombos[] = R"({"total":999,"disciplines":[{"discipline":"matematica","count":7}],
  "years":[{"year":2023,"count":4},{"year":2021},{"year":2023}],
  "combos":[{"discipline":"matematica","year":2023,"count":4},{"discipline":"matematica","year":2021,"count":3},
            {"discipline":"linguagens","year":2023,"count":5}]})";

// Gives the expected values the same type as the parsed lists, which QCOMPARE needs to compare
// them.
QList<qint64> numbers(std::initializer_list<qint64> values)
{
    return QList<qint64>(values);
}

} // namespace

// Each test parses a literal reply and checks the resulting config, with no backend involved. The
// two parsers differ in strictness: the olympiad one rejects a malformed list, the ENEM one drops
// it but still rejects a wrong kind inside an object.
class TestSimulationCatalogues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void olympiadCountLocal_data()
    {
        QTest::addColumn<qint64>("level");
        QTest::addColumn<qint64>("stage");
        QTest::addColumn<int>("year"); // 0: any year
        QTest::addColumn<qint64>("expected");
        QTest::newRow("no filter") << qint64(0) << qint64(0) << 0 << qint64(60);
        // Level 1 is summed over all years and stages: 30 from 2022 and 10 from 2021.
        QTest::newRow("level 1") << qint64(1) << qint64(0) << 0 << qint64(40);
        // Both levels of that year and stage count: 30 + 20.
        QTest::newRow("stage 1 of 2022") << qint64(0) << qint64(1) << 2022 << qint64(50);
        // The filters apply together. Level 2 exists and stage 2 exists, but no combo has both, so
        // the count is 0.
        QTest::newRow("level 2 stage 2") << qint64(2) << qint64(2) << 0 << qint64(0);
        QTest::newRow("a year without questions") << qint64(0) << qint64(0) << 2019 << qint64(0);
    }
    void olympiadCountLocal()
    {
        QFETCH(qint64, level);
        QFETCH(qint64, stage);
        QFETCH(int, year);
        QFETCH(qint64, expected);
        const auto config = OlympiadQuestionConfig::fromJson(simJson(kThreeCombos));
        // Level and stage use 0 for "no filter", whereas the year is an optional, so the table's 0
        // has to become nullopt.
        QCOMPARE(config.countLocal(level, stage, year ? std::optional<qint64>(year) : std::nullopt), expected);
    }

    void levelZeroComboCountsOnlyWithoutALevel()
    {
        const auto config = OlympiadQuestionConfig::fromJson(
            simJson(R"({"olympiad_id":"oba","combos":[{"year":2020,"level":0,"stage":0,"count":8}]})"));
        // Asking for level 0 means any level and so includes a combo whose own level is 0. Asking
        // for level 1 does not match that combo.
        QCOMPARE(config.countLocal(0, 0, std::nullopt), 8);
        QCOMPARE(config.countLocal(1, 0, std::nullopt), 0);
    }

    void olympiadWithoutLists()
    {
        const auto config = OlympiadQuestionConfig::fromJson(simJson(R"({"olympiad_id":"obi"})"));
        // Only the olympiad id is required; absent lists read as empty and an absent total as 0.
        QVERIFY(config.years.isEmpty() && config.combos.isEmpty());
        QCOMPARE(config.totalQuestions, 0);
        QCOMPARE(config.countLocal(0, 0, std::nullopt), 0);
        QCOMPARE(config.countLocal(1, 1, 2020), 0);
    }

    void multipleLevelsAndStages_data()
    {
        QTest::addColumn<QString>("levels");
        QTest::addColumn<bool>("multiple");
        // Zeros are left out before counting, so [0,1] holds one level.
        QTest::newRow("0 is no level") << "[0,1]" << false;
        QTest::newRow("two levels") << "[1,2]" << true;
        // Entries are counted, not distinct values, so [1,1] is reported as multiple.
        QTest::newRow("a repeat counts") << "[1,1]" << true;
        QTest::newRow("a real number reads whole") << "[2.0,3]" << true;
        QTest::newRow("none") << "[]" << false;
    }
    void multipleLevelsAndStages()
    {
        QFETCH(QString, levels);
        QFETCH(bool, multiple);
        // arg() fills both occurrences of %1, so the same list is tested as levels and as stages.
        const QString reply = QStringLiteral(R"({"olympiad_id":"x","levels":%1,"stages":%1})").arg(levels);
        const auto config = OlympiadQuestionConfig::fromJson(parseJson(reply.toUtf8()).value());
        QCOMPARE(config.hasMultipleLevels(), multiple);
        QCOMPARE(config.hasMultipleStages(), multiple);
    }

    void realLevelReadsAsItsWholePart()
    {
        const auto config = OlympiadQuestionConfig::fromJson(simJson(R"({"olympiad_id":"x","levels":[2.0],"years":[2021.9]})"));
        QCOMPARE(config.levels, numbers({2}));
        // The fraction is cut off, not rounded: 2021.9 gives 2021, not 2022.
        QCOMPARE(config.years, numbers({2021}));
    }

    void olympiadShapeErrorsFailTheReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("no olympiad id") << R"({"years":[2020]})";
        QTest::newRow("olympiad id a number") << R"({"olympiad_id":7})";
        // From here on the rows with lists carry a valid id, so the failure has to come from the
        // list. One bad element is enough to reject the whole reply; it is not skipped.
        QTest::newRow("a level as text") << R"({"olympiad_id":"x","levels":["2"]})";
        QTest::newRow("a year as null") << R"({"olympiad_id":"x","years":[null]})";
        QTest::newRow("stages not a list") << R"({"olympiad_id":"x","stages":3})";
        QTest::newRow("combos an object") << R"({"olympiad_id":"x","combos":{}})";
        QTest::newRow("a combo not an object") << R"({"olympiad_id":"x","combos":[5]})";
        QTest::newRow("a combo without count") << R"({"olympiad_id":"x","combos":[{"year":1,"level":1,"stage":1}]})";
        QTest::newRow("total as text") << R"({"olympiad_id":"x","total_questions":"9"})";
        QTest::newRow("not an object") << R"([])";
    }
    void olympiadShapeErrorsFailTheReply()
    {
        QFETCH(QString, reply);
        // Every reply in the table is well-formed JSON, so parseJson yields a value and the
        // exception comes from fromJson.
        QVERIFY_THROWS_EXCEPTION(SimulationParseError, OlympiadQuestionConfig::fromJson(parseJson(reply.toUtf8()).value()));
    }

    void enemCountLocal_data()
    {
        QTest::addColumn<QStringList>("areas");
        QTest::addColumn<int>("year"); // 0: any
        QTest::addColumn<qint64>("expected");
        // The area's combos are summed over the years: 4 + 3.
        QTest::newRow("one area, every year") << QStringList{"matematica"} << 0 << qint64(7);
        // An empty area list means every area: 4 for matematica and 5 for linguagens in 2023.
        QTest::newRow("every area, one year") << QStringList{} << 2023 << qint64(9);
        // Without any filter the backend's total is returned as it is, not the combos' sum of 12.
        QTest::newRow("nothing chosen: the total") << QStringList{} << 0 << qint64(999);
        QTest::newRow("two areas, one year") << QStringList{"matematica", "linguagens"} << 2023 << qint64(9);
        // An area that matches no combo gives 0 and does not fall back to the total.
        QTest::newRow("an area without questions") << QStringList{"natureza"} << 0 << qint64(0);
    }
    void enemCountLocal()
    {
        QFETCH(QStringList, areas);
        QFETCH(int, year);
        QFETCH(qint64, expected);
        const auto config = EnemQuestionConfig::fromJson(simJson(kEnemCombos));
        QCOMPARE(config.countLocal(areas, year ? std::optional<qint64>(year) : std::nullopt), expected);
    }

    void enemYearsKeepOrderAndRepeats()
    {
        const auto config = EnemQuestionConfig::fromJson(simJson(kEnemCombos));
        QCOMPARE(config.availableYears(), numbers({2023, 2021, 2023}));
        // The combos also name linguagens, but the disciplines come from their own list in the
        // reply, which has one entry.
        QCOMPARE(config.disciplines.size(), 1);
    }

    void enemListsAreLenientOutsideTheirObjects()
    {
        // An object where the list should be reads as an empty list. The olympiad parser fails the
        // reply for the same shape.
        const auto objectCombos = EnemQuestionConfig::fromJson(simJson(R"({"total":3,"combos":{"discipline":"x"}})"));
        QVERIFY(objectCombos.combos.isEmpty());
        const auto mixed = EnemQuestionConfig::fromJson(
            simJson(R"({"combos":[4,{"discipline":"matematica","year":2020,"count":2},"x"],"years":"2020"})"));
        // The number and the string around the object are skipped and the object between them is
        // kept.
        QCOMPARE(mixed.combos.size(), 1);
        QCOMPARE(mixed.combos[0].count, 2);
        QVERIFY(mixed.years.isEmpty());
        QCOMPARE(mixed.total, 0);
        // An empty object still makes a combo, with default values for its missing fields.
        const auto defaults = EnemQuestionConfig::fromJson(simJson(R"({"combos":[{}]})"));
        QCOMPARE(defaults.combos[0].discipline, QString());
        QCOMPARE(defaults.combos[0].year, 0);
    }

    void enemWrongKindsInsideAnObjectFailTheReply_data()
    {
        QTest::addColumn<QString>("reply");
        // A missing field takes its default, but a field present with the wrong kind is an error,
        // even when its text would read as a number.
        QTest::newRow("total as text") << R"({"total":"10"})";
        QTest::newRow("combo year as text") << R"({"combos":[{"year":"2020"}]})";
        QTest::newRow("combo discipline a number") << R"({"combos":[{"discipline":3}]})";
        QTest::newRow("year count as text") << R"({"years":[{"year":2020,"count":"4"}]})";
        QTest::newRow("area name a number") << R"({"disciplines":[{"discipline":1}]})";
        QTest::newRow("area count as text") << R"({"disciplines":[{"discipline":"x","count":"1"}]})";
    }
    void enemWrongKindsInsideAnObjectFailTheReply()
    {
        QFETCH(QString, reply);
        QVERIFY_THROWS_EXCEPTION(SimulationParseError, EnemQuestionConfig::fromJson(parseJson(reply.toUtf8()).value()));
    }
};

KELVRA_TEST_CLASS(TestSimulationCatalogues)
#include "tst_simulation_catalogues.moc"
