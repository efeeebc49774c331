// The bank filter's cache key and bands, the olympiad options, and the bank link in both
// directions, as tables.

#include "features/screens/questions/models/olympiad_option.h"
#include "core/models/query_component.h"
#include "features/screens/questions/models/question_filter_state.h"
#include "core/models/question_parse_error.h"
#include "features/screens/questions/models/questions_route_params.h"
#include "question_metatypes.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

// Checks the question bank's filter state, the olympiad options and the route parameters that
// become a bank link. Table tests come in pairs: Qt Test runs the slot ending in _data first, then
// calls its partner once for each row, which fetches the columns by name. The link tests read in
// one direction from a hand-written link to parameters, and in the other write a link and parse it
// back, so reader and writer must change together. The tests share no state; each builds its own
// values. The metatype declaration lets route parameters serve as a table column.
Q_DECLARE_METATYPE(kelvra::QuestionsRouteParams)

class TestQuestionFiltersAndLinks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cacheKey_data();
    void cacheKey();
    void bandsAndLevels();
    void olympiadOptions();
    void mergeRows();
    void encoder_data();
    void encoder();
    void linkParsing_data();
    void linkParsing();
    void linkWriting_data();
    void linkWriting();
    void copyWith();
};

void TestQuestionFiltersAndLinks::cacheKey_data()
{
    QTest::addColumn<QuestionFilterState>("filter");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("active");
    // The key has eight groups split by seven bars: olympiads, subjects, levels, difficulty,
    // years, types, stages, statuses. Empty groups keep their place, so a value in one group
    // cannot produce the key of another.
    QTest::newRow("empty") << QuestionFilterState() << "|||||||" << 0;
    QuestionFilterState f;
    f.selectedOlympiadIds = {QStringLiteral("obmep"), QStringLiteral("obf")};
    f.selectedYears = {2021};
    f.selectedLevels = {OlympiadLevel::nivel2, OlympiadLevel::unico};
    f.selectedDifficulties = {OlympiadDifficulty::dificil};
    // Values are sorted inside a group, so obmep then obf gives "obf,obmep" and the order of
    // selection does not change the key. The active count is of groups, not values: six values in
    // four groups give 4.
    QTest::newRow("ids, year, levels, band") << f << "obf,obmep||0,2|7|2021|||" << 4;
    QuestionFilterState g;
    g.selectedStatuses = {QuestionStatus::unanswered, QuestionStatus::correct};
    g.selectedStages = {OlympiadStage::fase3, OlympiadStage::fase1};
    g.selectedQuestionTypes = {QuestionType::dissertativa};
    g.selectedSubjectIds = {QStringLiteral("s2"), QStringLiteral("s10")};
    // Subject ids sort as text, which puts s10 before s2.
    QTest::newRow("statuses, stages, type, subjects") << g << "|s10,s2||||dissertativa|1,3|correct,unanswered" << 4;
}

void TestQuestionFiltersAndLinks::cacheKey()
{
    QFETCH(QuestionFilterState, filter);
    QFETCH(QString, key);
    QFETCH(int, active);
    QCOMPARE(filter.cacheKey(), key);
    QCOMPARE(filter.activeCount(), active);
    QCOMPARE(filter.isEmpty(), active == 0);
}

void TestQuestionFiltersAndLinks::bandsAndLevels()
{
    // The edges of each band are listed: 0 to 3 is facil, 4 to 6 medio, 7 to 10 dificil. Values
    // just outside, -1 and 11, give no band instead of the nearest one.
    const std::pair<int, std::optional<OlympiadDifficulty>> bands[] = {
        {0, OlympiadDifficulty::facil}, {3, OlympiadDifficulty::facil}, {4, OlympiadDifficulty::medio},
        {6, OlympiadDifficulty::medio}, {7, OlympiadDifficulty::dificil}, {10, OlympiadDifficulty::dificil},
        {11, std::nullopt}, {-1, std::nullopt}};
    for (const auto &[value, band] : bands)
        QCOMPARE(OlympiadDifficultyExt::fromDbValue(value), band);
    QCOMPARE(OlympiadLevelExt::fromDbInt(0), OlympiadLevel::unico);
    QCOMPARE(OlympiadLevelExt::fromDbInt(5), std::nullopt);
    QCOMPARE(OlympiadLevelExt::label(OlympiadLevel::unico), QStringLiteral("Nível Único"));
    // Copies keep the sets they were not given; an empty set clears.
    QuestionFilterState f;
    f.selectedYears = {2020};
    const QuestionFilterState g = f.copyWith({.selectedStages = OrderedSet<OlympiadStage>{OlympiadStage::fase2}});
    QCOMPARE(g.selectedYears, f.selectedYears);
    // Years are cleared while the stage set earlier stays, which leaves one active group. An empty
    // set therefore differs from a set that is not passed.
    QCOMPARE(g.copyWith({.selectedYears = OrderedSet<qint64>{}}).activeCount(), 1);
}

void TestQuestionFiltersAndLinks::olympiadOptions()
{
    // The single subject_id is added after the subject_ids list, giving s1, s2, s3, and a level
    // sent as 2.0 is read as the whole number 2.
    const OlympiadOption o = OlympiadOption::fromJson(parseJson(QByteArray(
        R"({"id": "o", "name": "Olimpíada", "short_name": "O", "subject_ids": ["s1", "s2"], "subject_id": "s3", "levels": [1, 2.0], "years": [2020]})")).value());
    QCOMPARE(o.subjectIds.values(), (QList<QString>{"s1", "s2", "s3"}));
    QCOMPARE(o.levels.values(), (QList<qint64>{1, 2}));
    QCOMPARE(OlympiadOption::fromJson(o.toJson()), o);
    // A subject_id of the wrong type is ignored and absent lists become empty, whereas the null
    // name below makes the whole option fail.
    const OlympiadOption bare = OlympiadOption::fromJson(parseJson(QByteArray(R"({"id": "o", "name": "N", "short_name": "S", "subject_id": 4})")).value());
    QVERIFY(bare.slug.isEmpty() && bare.subjectIds.isEmpty() && bare.levels.isEmpty() && bare.years.isEmpty());
    QVERIFY_THROWS_EXCEPTION(QuestionParseError, (void)OlympiadOption::fromJson(parseJson(QByteArray(R"({"id": "o", "name": null, "short_name": "S"})")).value()));
}

void TestQuestionFiltersAndLinks::mergeRows()
{
    auto option = [](const char *id, QList<qint64> years, const char *subject) {
        OlympiadOption o = OlympiadOption::standIn(QString::fromLatin1(id));
        o.years = years;
        o.subjectIds.insert(QString::fromLatin1(subject));
        return o;
    };
    // Rows sharing an id become one option at the place of the first. For "a", the years 2019,
    // 2021 and 2022, 2019 join into 2022, 2021, 2019: duplicates go and the newest comes first.
    // Subjects are joined in order of arrival.
    const QList<OlympiadOption> merged = OlympiadOption::mergeRows(
        {option("a", {2019, 2021}, "s1"), option("b", {2018, 2023}, "s1"), option("a", {2022, 2019}, "s2")});
    QCOMPARE(merged.size(), 2);
    QCOMPARE(merged[0].years, (QList<qint64>{2022, 2021, 2019}));
    QCOMPARE(merged[0].subjectIds.values(), (QList<QString>{"s1", "s2"}));
    QCOMPARE(merged[1].years, (QList<qint64>{2018, 2023})); // a single row keeps its order
}

void TestQuestionFiltersAndLinks::encoder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("unreserved kept") << "Az09-._~" << "Az09-._~";
    // A space is written as a plus, so a real plus has to be escaped as %2B, or decoding would
    // turn it into a space.
    QTest::newRow("space is plus") << "a b" << "a+b";
    QTest::newRow("comma and slash escaped") << "a,b/c" << "a%2Cb%2Fc";
    QTest::newRow("plus and percent escaped") << "1+1=2%" << "1%2B1%3D2%25";
    // Escapes work on UTF-8 bytes, not characters: ç is the two bytes C3 A7 and becomes %C3%A7.
    QTest::newRow("UTF-8 upper-case hex") << "ção" << "%C3%A7%C3%A3o";
    QTest::newRow("apostrophe and star") << "d'água*" << "d%27%C3%A1gua%2A";
}

void TestQuestionFiltersAndLinks::encoder()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(encodeQueryComponent(text), encoded);
    QCOMPARE(decodeQueryComponent(encoded), text);
}

void TestQuestionFiltersAndLinks::linkParsing_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QuestionsRouteParams>("expected");
    QTest::newRow("empty") << "/questions" << QuestionsRouteParams();
    QuestionsRouteParams limitOne;
    // Only the attach value 1 is shown to switch attach on; the word true leaves it off, and the
    // limit ends at its default of 1.
    QTest::newRow("limit 0, attach true as a word") << "/questions?limit=0&attach=true" << limitOne;
    QuestionsRouteParams nine;
    nine.attach = true;
    // A limit above the range is lowered to 3, while one that is not a number falls back to 1 in
    // the next row.
    nine.limit = 3;
    QTest::newRow("limit 9") << "/questions?attach=1&limit=9" << nine;
    QuestionsRouteParams nan;
    nan.attach = true;
    QTest::newRow("limit not a number") << "/questions?attach=1&limit=x" << nan;
    QuestionsRouteParams bands;
    bands.filter.selectedDifficulties = {OlympiadDifficulty::facil, OlympiadDifficulty::medio};
    // Each number maps to its band: 3 is facil, 4 is medio, and 11 lies outside the bands and is
    // dropped without failing the link.
    QTest::newRow("difficulty 3,4,11") << "/questions?difficulty=3,4,11" << bands;
    QuestionsRouteParams hard;
    hard.filter.selectedDifficulties = {OlympiadDifficulty::dificil};
    QTest::newRow("difficulty 7,10 is one band") << "/questions?difficulty=7%2C10" << hard;
    QuestionsRouteParams mixed;
    mixed.filter.selectedLevels = {OlympiadLevel::unico};
    mixed.filter.selectedStages = {OlympiadStage::fase2};
    // Unknown values are dropped one by one: level 5, stage 0, and Correct, since status words are
    // matched with their case. The path /enem is read like /questions.
    QTest::newRow("level 0,5 stage 0,2 status Correct") << "/enem?level=0,5&stage=0,2&status=Correct" << mixed;
    QuestionsRouteParams ids;
    ids.filter.selectedOlympiadIds = {QStringLiteral("obmep"), QStringLiteral("obf")};
    ids.filter.selectedYears = {2020, 2021};
    // Empty and blank items go, and the second obmep is a duplicate. In the years, the plus
    // decodes to a space that does not stop 2021 from being read, while x is skipped.
    QTest::newRow("ids with empty and blank items, years")
        << "/questions?olympiad=obmep,,%20,obf,obmep&year=2020,x,+2021" << ids;
    QuestionsRouteParams focus;
    // An id that is present but empty is held as an empty string, distinct from no id at all.
    focus.focusedQuestionId = QString();
    focus.search = QStringLiteral(" teorema de Pitágoras ");
    QTest::newRow("empty id, untrimmed search") << "/questions?id=&search=+teorema+de+Pit%C3%A1goras+" << focus;
}

void TestQuestionFiltersAndLinks::linkParsing()
{
    QFETCH(QString, link);
    QFETCH(QuestionsRouteParams, expected);
    const QuestionsRouteParams p = QuestionsRouteParams::fromUri(QUrl(link, QUrl::TolerantMode));
    // The written forms are compared first because a mismatch then prints both links; the equality
    // check below covers the parameters themselves.
    QCOMPARE(p.toQueryString(), expected.toQueryString());
    QVERIFY(p == expected);
}

void TestQuestionFiltersAndLinks::linkWriting_data()
{
    QTest::addColumn<QuestionsRouteParams>("params");
    QTest::addColumn<QString>("link");
    QTest::newRow("defaults") << QuestionsRouteParams() << "/questions";
    QuestionsRouteParams p;
    p.search = QStringLiteral("soma dos ângulos");
    p.attach = true;
    p.limit = 2;
    p.filter.selectedOlympiadIds = {QStringLiteral("o-2"), QStringLiteral("o-1")};
    // Ids are written in the order they were selected, unlike in the cache key, and the comma
    // between them is escaped as %2C.
    QTest::newRow("search, attach, limit, olympiads")
        << p << "/questions?search=soma+dos+%C3%A2ngulos&attach=1&limit=2&olympiad=o-2%2Co-1";
    QuestionsRouteParams all;
    all.focusedQuestionId = QString();
    all.filter.selectedSubjectIds = {QStringLiteral("s")};
    all.filter.selectedLevels = {OlympiadLevel::nivel3, OlympiadLevel::unico};
    all.filter.selectedDifficulties = {OlympiadDifficulty::medio};
    all.filter.selectedYears = {2024};
    all.filter.selectedQuestionTypes = {QuestionType::objetiva};
    all.filter.selectedStages = {OlympiadStage::fase1};
    all.filter.selectedStatuses = {QuestionStatus::incorrect};
    // A band is written as one number inside it, so medio becomes 5, which reads back as medio
    // because 5 lies between 4 and 6.
    QTest::newRow("every group in its order, empty id kept")
        << all << "/questions?id=&subject=s&level=3%2C0&difficulty=5&year=2024&type=objetiva&stage=1&status=incorrect";
}

void TestQuestionFiltersAndLinks::linkWriting()
{
    QFETCH(QuestionsRouteParams, params);
    QFETCH(QString, link);
    QCOMPARE(params.toQueryString(), link);
    QCOMPARE(params.toString(), link);
    QCOMPARE(QuestionsRouteParams::fromUri(QUrl(link)), params);
    // Parameters count as empty exactly when they write the bare path; the row with an empty id is
    // thus not empty.
    QCOMPARE(params.isEmpty(), link == QLatin1String("/questions"));
}

void TestQuestionFiltersAndLinks::copyWith()
{
    QuestionsRouteParams p;
    p.focusedQuestionId = QStringLiteral("q");
    p.search = QStringLiteral("s");
    p.attach = true;
    p.limit = 3;
    // The clear flag wins over a value passed in the same call, so "novo" is discarded. It is also
    // the way to remove an optional value, since leaving a field out keeps the old one.
    const QuestionsRouteParams cleared = p.copyWith({.focusedQuestionId = QStringLiteral("novo"), .clearFocused = true});
    QVERIFY(!cleared.focusedQuestionId);
    QCOMPARE(cleared.search, QStringLiteral("s"));
    QVERIFY(cleared.attach && cleared.limit == 3);
    const QuestionsRouteParams moved = p.copyWith({.search = QStringLiteral("t"), .clearSearch = true});
    QVERIFY(!moved.search && moved.focusedQuestionId == QStringLiteral("q"));
    // A limit is carried only while attach is set.
    QuestionsRouteParams loose;
    loose.limit = 3;
    // The 3 is lost on the way through the link and the default of 1 comes back.
    QCOMPARE(QuestionsRouteParams::fromUri(QUrl(loose.toQueryString())).limit, 1);
}

KELVRA_TEST_CLASS(TestQuestionFiltersAndLinks)
#include "tst_question_filters_and_links.moc"
