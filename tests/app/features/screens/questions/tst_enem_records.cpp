// The ENEM records' rules over small rows: each row holds only what its rule needs. A
// question is compared through one summary line, so a table row reads as the rule.

#include "features/screens/questions/models/enem_answer_result.h"
#include "features/screens/questions/models/enem_filter_state.h"
#include "core/models/enem_question_model.h"
#include "features/screens/questions/models/enem_tag_option.h"
#include "core/models/question_parse_error.h"
#include "question_metatypes.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

// The row literals in the tables must be valid JSON themselves, since value() has nothing to give
// for text that does not parse. Where a case needs broken JSON, the broken text sits inside a
// string of a row that is sound.
Json enemRow(const QByteArray &text)
{
    return parseJson(text).value();
}

// "id year index discipline language difficulty | letters:texts | files | tags | attempts last"
QString summary(const EnemQuestionModel &q)
{
    // Alternatives are joined in the order the model holds them, with no sorting here, so an
    // expected line also pins the order that fromRpc leaves them in.
    QStringList alts;
    for (const EnemAlternativeModel &a : q.alternatives)
        alts << a.letter + QLatin1Char(':') + a.text;
    // Each arg() call fills the lowest numbers still open, so the calls must follow the
    // placeholders: three numbers, then the six texts of the middle call as %4 to %9, then the
    // attempts and the verdict. An absent difficulty prints "-" while a difficulty of 0 prints
    // "0", which lets a row tell the two apart. Context and introduction are not shown.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 | %7 | %8 | %9 | %10 %11")
        .arg(q.id)
        .arg(q.year)
        .arg(q.index)
        .arg(q.discipline.isEmpty() ? QStringLiteral("-") : q.discipline, q.language.value_or(QStringLiteral("-")),
             q.difficulty ? QString::number(*q.difficulty) : QStringLiteral("-"), alts.join(QLatin1Char(',')),
             q.files.join(QLatin1Char(',')), q.tags.join(QLatin1Char(',')))
        .arg(q.userAttemptCount)
        .arg(q.userLastIsCorrect ? (*q.userLastIsCorrect ? "right" : "wrong") : "-");
}

// A parse error becomes the text "fails", so good and bad rows share one expected column. Only
// QuestionParseError is turned into it; another kind of exception would leave this function and
// not pass for an expected failure.
QString parsed(const QByteArray &text)
{
    try {
        return summary(EnemQuestionModel::fromRpc(enemRow(text)));
    } catch (const QuestionParseError &) {
        return QStringLiteral("fails");
    }
}

// Builds a filter from its six groups in the order of the cache key. The values go in as the
// caller lists them, so a row can choose them out of order and show that the key does not depend
// on it.
EnemFilterState filterOf(std::initializer_list<qint64> years, std::initializer_list<EnemDiscipline> disciplines,
                         std::optional<EnemLanguage> language, std::initializer_list<EnemQuestionStatus> statuses,
                         std::initializer_list<OlympiadDifficulty> difficulties, std::initializer_list<QString> tags)
{
    EnemFilterState f;
    f.selectedYears = years;
    f.selectedDisciplines = disciplines;
    f.language = language;
    f.selectedStatuses = statuses;
    f.selectedDifficulties = difficulties;
    f.selectedTags = tags;
    return f;
}

} // namespace



// Qt Test runs a slot once for each row its "_data" partner adds, and the other slots once.
// Q_OBJECT inside a .cpp file is why the .moc file is included at the end.
class TestEnemRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionRows_data();
    void questionRows();
    void cacheFormReadsBackEqual();
    void copyWithReplacesOnlyTheUserRecord();
    void answerResults_data();
    void answerResults();
    void tags_data();
    void tags();
    void filterKeyAndCounts_data();
    void filterKeyAndCounts();
    void copyWithLanguage();
};

void TestEnemRecords::questionRows_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("expected");
    // A whole real, a number in quotes and one padded with spaces are all read: 2019.0 gives 2019
    // and " 45 " gives 45. A null difficulty stays absent and prints "-".
    QTest::newRow("lenient numbers") << QByteArray(R"({"id": "123", "year": 2019.0, "index": " 45 ", "difficulty": null})")
                                     << "123 2019 45 - - - |  |  |  | 0 -";
    // A difficulty that is present but unreadable becomes 0, not absent. The attempt count is cut
    // towards zero, so -3.9 gives -3 where rounding down would give -4, and a negative count is
    // kept.
    QTest::newRow("unreadable numbers are 0") << QByteArray(R"({"id": "x", "year": true, "difficulty": "x", "user_attempt_count": -3.9})")
                                              << "0 0 0 - - 0 |  |  |  | -3 -";
    QTest::newRow("texts and the user's record")
        << QByteArray(R"({"id": 7, "discipline": "linguagens", "language": "ingles", "difficulty": 4, "user_attempt_count": 2, "user_last_is_correct": false})")
        << "7 0 0 linguagens ingles 4 |  |  |  | 2 wrong";
    // Two alternatives end up as A here, the explicit one and the one without a letter, and they
    // keep the order of the row: "a", then "sem letra". A null text becomes an empty one instead
    // of dropping the alternative.
    QTest::newRow("alternatives sorted by letter, a missing letter is A")
        << QByteArray(R"({"id": 1, "alternatives": [{"letter": "C", "text": "c"}, {"letter": "A", "text": "a"}, {"text": "sem letra"}, {"letter": "B", "text": null}]})")
        << "1 0 0 - - - | A:a,A:sem letra,B:,C:c |  |  | 0 -";
    // The list may also arrive encoded as a string. It is then decoded and sorted like a real
    // list, C, A, B coming out as A, B, C.
    QTest::newRow("alternatives as JSON text")
        << QByteArray(R"({"id": 1, "alternatives": "[{\"letter\": \"C\", \"text\": \"c\"}, {\"letter\": \"A\", \"text\": \"a\"}, {\"letter\": \"B\", \"text\": \"b\"}]"})")
        << "1 0 0 - - - | A:a,B:b,C:c |  |  | 0 -";
    // Inside the list a bad element costs only itself: the number 3 and the object whose letter is
    // a number go, and D stays. The flat columns below are stricter.
    QTest::newRow("bad alternative elements are skipped")
        << QByteArray(R"({"id": 1, "alternatives": [3, {"letter": 5, "text": "x"}, {"letter": "D", "text": "d"}]})")
        << "1 0 0 - - - | D:d |  |  | 0 -";
    // Each filled column takes the letter of its name. An empty text (alt_c) and a null (alt_e)
    // give no alternative, so the letters may have gaps: A, B, D.
    QTest::newRow("empty list falls back to the flat columns")
        << QByteArray(R"({"id": 1, "alternatives": [], "alt_a": "a", "alt_b": "b", "alt_c": "", "alt_d": "d", "alt_e": null})")
        << "1 0 0 - - - | A:a,B:b,D:d |  |  | 0 -";
    QTest::newRow("text that is not JSON falls back to the flat columns")
        << QByteArray(R"({"id": 1, "alternatives": "nada", "alt_e": "e"})") << "1 0 0 - - - | E:e |  |  | 0 -";
    QTest::newRow("a flat column of the wrong type fails") << QByteArray(R"({"id": 1, "alternatives": "nada", "alt_b": 2})") << "fails";
    // The alt_b of this row would fail if it were read, as the row before shows, so a normal
    // result proves that the columns were left alone.
    QTest::newRow("flat columns are not read beside real alternatives")
        << QByteArray(R"({"id": 1, "alternatives": [{"letter": "A", "text": "a"}], "alt_b": 2})") << "1 0 0 - - - | A:a |  |  | 0 -";
    // The two forms of the same three files differ: the real list gives "u1,u2", while the list
    // encoded as a string in the next row keeps the empty entry and gives "u1,,u2".
    QTest::newRow("files list drops empty texts") << QByteArray(R"({"id": 1, "files": ["u1", "", "u2"]})") << "1 0 0 - - - |  | u1,u2 |  | 0 -";
    QTest::newRow("files JSON text keeps empty texts") << QByteArray(R"({"id": 1, "files": "[\"u1\", \"\", \"u2\"]"})")
                                                      << "1 0 0 - - - |  | u1,,u2 |  | 0 -";
    // Files that cannot be read as a list give no files and the question still loads, here for a
    // number and below for text that does not parse.
    QTest::newRow("files as a number") << QByteArray(R"({"id": 1, "files": 5})") << "1 0 0 - - - |  |  |  | 0 -";
    QTest::newRow("files as broken JSON text") << QByteArray(R"({"id": 1, "files": "[u1"})") << "1 0 0 - - - |  |  |  | 0 -";
    // The blank text and the number 7 are both dropped without failing the row.
    QTest::newRow("tags keep non-blank texts") << QByteArray(R"({"id": 1, "tags": ["álgebra", "  ", 7, "ondas"]})")
                                              << "1 0 0 - - - |  |  | álgebra,ondas | 0 -";
    QTest::newRow("tags not a list") << QByteArray(R"({"id": 1, "tags": "álgebra"})") << "1 0 0 - - - |  |  |  | 0 -";
    // From here on a wrong type rejects the whole question. The summary shows neither context nor
    // introduction, so failing is the one effect these rows can observe for them.
    QTest::newRow("discipline of the wrong type fails") << QByteArray(R"({"id": 1, "discipline": 3})") << "fails";
    QTest::newRow("context of the wrong type fails") << QByteArray(R"({"id": 1, "context": ["x"]})") << "fails";
    QTest::newRow("introduction of the wrong type fails") << QByteArray(R"({"id": 1, "alternatives_introduction": 1})") << "fails";
    QTest::newRow("last verdict of the wrong type fails") << QByteArray(R"({"id": 1, "user_last_is_correct": "true"})") << "fails";
}

void TestEnemRecords::questionRows()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, expected);
    QCOMPARE(parsed(row), expected);
}

void TestEnemRecords::cacheFormReadsBackEqual()
{
    // The alternatives come in as B, A and the language is an explicit null, so the round trip
    // starts from values that fromRpc had to arrange. The second question has just an id, which
    // leaves the other fields at their defaults.
    const EnemQuestionModel full = EnemQuestionModel::fromRpc(enemRow(R"({"id": 9001, "year": 2022, "index": 141,
        "discipline": "matematica", "language": null, "context": "**Texto I**", "files": ["f1"],
        "alternatives": [{"letter": "B", "text": "b"}, {"letter": "A", "text": "a"}], "alternatives_introduction": "Um cliente",
        "user_attempt_count": 3, "user_last_is_correct": true, "difficulty": 3, "tags": ["porcentagem"]})"));
    const EnemQuestionModel bare = EnemQuestionModel::fromRpc(enemRow(R"({"id": 5})"));
    for (const EnemQuestionModel &q : {full, bare}) {
        const Json json = q.toJson();
        // The expected key order is not alphabetical, so the comparison also needs Json to keep
        // keys in the order they were written. The bare question must write the same thirteen
        // keys, with no field left out for being empty.
        QStringList keys;
        for (auto it = json.begin(); it != json.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys.join(QLatin1Char(',')), QStringLiteral("id,year,index,discipline,language,context,files,alternatives,"
                                                             "alternatives_introduction,user_attempt_count,user_last_is_correct,"
                                                             "difficulty,tags"));
        // The written form goes back through the same reader as a server row, so a change to
        // either toJson or fromRpc that the other does not follow shows here.
        QCOMPARE(EnemQuestionModel::fromRpc(json), q);
    }
    // Absent values are written as null and not as 0 or false, which would read back as a real
    // difficulty or a wrong answer.
    QVERIFY(bare.toJson().at("difficulty").is_null());
    QVERIFY(bare.toJson().at("user_last_is_correct").is_null());
}

void TestEnemRecords::copyWithReplacesOnlyTheUserRecord()
{
    const EnemQuestionModel q = EnemQuestionModel::fromRpc(enemRow(R"({"id": 4, "year": 2020, "tags": ["x"], "user_attempt_count": 1})"));
    // Fields left out of the argument keep their values: year 2020 and tag x survive. A verdict of
    // false counts as given, so the summary says "wrong" and not "-".
    const EnemQuestionModel c = q.copyWith({.userAttemptCount = 2, .userLastIsCorrect = false});
    QCOMPARE(summary(c), QStringLiteral("4 2020 0 - - - |  |  | x | 2 wrong"));
    QCOMPARE(q.copyWith({}), q);
}

void TestEnemRecords::answerResults_data()
{
    // toString() shows four fields. The first-attempt flag and the message are not among them, so
    // their rows can only check that a wrong type is refused.
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("expected");
    QTest::newRow("accepted wrong answer") << QByteArray(R"({"success": true, "is_correct": false, "correct_letter": "C"})")
                                           << "EnemAnswerResult(success: true, isCorrect: false, letter: C, xp: 0)";
    // A null flag reads as false and null XP as 0, but a null letter stays absent and prints as
    // "null".
    QTest::newRow("nulls take the defaults") << QByteArray(R"({"success": null, "is_correct": null, "xp_earned": null, "is_first_attempt": null})")
                                             << "EnemAnswerResult(success: false, isCorrect: false, letter: null, xp: 0)";
    QTest::newRow("right answer with XP") << QByteArray(R"({"success": true, "is_correct": true, "correct_letter": "B", "xp_earned": 10, "is_first_attempt": true})")
                                          << "EnemAnswerResult(success: true, isCorrect: true, letter: B, xp: 10)";
    // XP must be a JSON integer: 12.0 is refused, although a question's year accepts 2019.0.
    QTest::newRow("real XP fails") << QByteArray(R"({"success": true, "xp_earned": 12.0})") << "fails";
    QTest::newRow("first-attempt flag of the wrong type fails") << QByteArray(R"({"success": true, "is_first_attempt": "sim"})") << "fails";
    QTest::newRow("message of the wrong type fails") << QByteArray(R"({"success": false, "message": 404})") << "fails";
    QTest::newRow("letter of the wrong type fails") << QByteArray(R"({"success": true, "correct_letter": 2})") << "fails";
}

void TestEnemRecords::answerResults()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, expected);
    QString got;
    try {
        got = EnemAnswerResult::fromJson(enemRow(reply)).toString();
    } catch (const QuestionParseError &) {
        got = QStringLiteral("fails");
    }
    QCOMPARE(got, expected);
}

void TestEnemRecords::tags_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("expected"); // name, count, label
    // The label turns the hyphen into a space and raises the first letter only, while the name
    // keeps its raw form.
    QTest::newRow("two words") << QByteArray(R"({"name": "genetica-molecular", "question_count": 4, "discipline": "ciencias-natureza"})")
                               << "genetica-molecular 4 Genetica molecular";
    QTest::newRow("real count truncated") << QByteArray(R"({"name": "ondas", "question_count": 3.7})") << "ondas 3 Ondas";
    // Name and label are both empty here, so what remains is the count 0 between the two spaces of
    // the format.
    QTest::newRow("nulls") << QByteArray(R"({"name": null, "question_count": null, "discipline": null})") << " 0 ";
    QTest::newRow("discipline of the wrong type fails") << QByteArray(R"({"name": "x", "discipline": 1})") << "fails";
    // A count in quotes is refused, unlike the numbers of a question row, which are read from
    // text.
    QTest::newRow("count of the wrong type fails") << QByteArray(R"({"name": "x", "question_count": "3"})") << "fails";
}

void TestEnemRecords::tags()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, expected);
    QString got;
    try {
        const EnemTagOption t = EnemTagOption::fromJson(enemRow(row));
        got = QStringLiteral("%1 %2 %3").arg(t.name).arg(t.questionCount).arg(t.label());
    } catch (const QuestionParseError &) {
        got = QStringLiteral("fails");
    }
    QCOMPARE(got, expected);
}

void TestEnemRecords::filterKeyAndCounts_data()
{
    // The key holds six groups parted by five bars: years, disciplines, language, statuses,
    // difficulties and tags. An empty group keeps its bar, so equal values in different groups
    // cannot give the same key.
    QTest::addColumn<EnemFilterState>("filter");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("active");
    QTest::addColumn<QString>("difficulties");
    using D = EnemDiscipline;
    using Dif = OlympiadDifficulty;
    QTest::newRow("empty") << EnemFilterState::empty() << "|||||" << 0 << "";
    // Mathematics is chosen first but linguagens comes first in the key. The band dificil expands
    // to the values 7 to 10, and five groups are active because the tags are empty.
    QTest::newRow("every group, chosen out of order")
        << filterOf({2019}, {D::matematica, D::linguagens}, EnemLanguage::ingles, {EnemQuestionStatus::correct}, {Dif::dificil}, {})
        << "2019|linguagens,matematica|ingles|correct|7,8,9,10|" << 5 << "7,8,9,10";
    // Compared as texts, "998" comes after "2022" because 9 is greater than 2. Three years still
    // count as one active group, so years, language and tags make 3.
    QTest::newRow("years sort as texts, tags sorted")
        << filterOf({2022, 2010, 998}, {}, EnemLanguage::espanhol, {}, {}, {QStringLiteral("ondas"), QStringLiteral("calor")})
        << "2010,2022,998||espanhol|||calor,ondas" << 3 << "";
    // The two bands merge into one ascending run from 0 to 6, though medio was chosen before
    // facil, and count as one active group.
    QTest::newRow("bands united ascending") << filterOf({}, {}, std::nullopt, {}, {Dif::medio, Dif::facil}, {}) << "||||0,1,2,3,4,5,6|" << 1
                                            << "0,1,2,3,4,5,6";
    QTest::newRow("four groups") << filterOf({2022, 2010}, {}, EnemLanguage::ingles, {}, {Dif::medio, Dif::facil}, {QStringLiteral("ondas")})
                                 << "2010,2022||ingles||0,1,2,3,4,5,6|ondas" << 4 << "0,1,2,3,4,5,6";
}

void TestEnemRecords::filterKeyAndCounts()
{
    QFETCH(EnemFilterState, filter);
    QFETCH(QString, key);
    QFETCH(int, active);
    QFETCH(QString, difficulties);
    QCOMPARE(filter.cacheKey(), key);
    QCOMPARE(filter.activeCount(), active);
    // isEmpty() must agree with the count in each row, so a group that one of them overlooks makes
    // the two disagree.
    QCOMPARE(filter.isEmpty(), active == 0);
    QStringList values;
    for (int v : filter.difficultyDbValues())
        values << QString::number(v);
    QCOMPARE(values.join(QLatin1Char(',')), difficulties);
}

void TestEnemRecords::copyWithLanguage()
{
    const EnemFilterState f = filterOf({2020}, {}, EnemLanguage::ingles, {}, {}, {});
    QCOMPARE(f.copyWith({.language = EnemLanguage::espanhol}).language, EnemLanguage::espanhol);
    // An argument without a language means "keep it", so dropping the language needs its own flag.
    // The flag wins even when a language is given beside it.
    QCOMPARE(f.copyWith({.language = EnemLanguage::espanhol, .clearLanguage = true}).language, std::nullopt);
    // An empty set that is given clears the years, while a set that is not given keeps them. Only
    // the language is left active, hence 1.
    QCOMPARE(f.copyWith({.selectedYears = OrderedSet<qint64>{}}).activeCount(), 1);
    QCOMPARE(f.copyWith({}), f);
}

KELVRA_TEST_CLASS(TestEnemRecords)
#include "tst_enem_records.moc"
