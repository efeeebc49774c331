// The question records' parse rules, over small rows: each row holds only what its rule
// needs, the rest keeps the defaults.

#include "core/models/answer_result.h"
#include "core/models/community_stats.h"
#include "core/models/question_model.h"
#include "core/models/question_parse_error.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {
// Feeds small JSON rows to the parsers of questions, community statistics and answer replies, and
// checks what each accepts, repairs, drops or rejects. Table rows hold fragments of JSON text that
// a test places in a minimal object, parses through one shared helper and hands to the model.
// Questions tolerate many odd values but throw for a wrong type in certain fields, and an answer
// reply is stricter about its numbers. The clock is fixed around each test, because a question
// without a readable creation date takes the current time; this constant is that time.
const QDateTime kRecordsNow(QDate(2026, 3, 2), QTime(9, 30), Qt::UTC);

// Takes the parsed value without checking for failure, so the text itself must be valid JSON.
// Malformed content is tested only as a JSON string inside a valid row.
Json row(const char *text)
{
    return parseJson(QByteArray(text)).value();
}
} // namespace

class TestQuestionRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, and cleanup after it, so no
    // test inherits another's clock.
    void init() { m_clock = std::make_unique<ScopedFixedClock>(kRecordsNow); }
    // Dropping the object here ends the fixed clock's lifetime before the next init creates a new
    // one.
    void cleanup() { m_clock.reset(); }
    void feedRowWithOnlyAnIdTakesTheDefaults();
    void difficulty_data();
    void difficulty();
    void questionType_data();
    void questionType();
    void alternatives_data();
    void alternatives();
    void tagsAndNames_data();
    void tagsAndNames();
    void lenientNumbers();
    void wrongTypesFailTheRow_data();
    void wrongTypesFailTheRow();
    void feedRowsCarryMarkdownAndMarksWhenSent();
    void cacheFormRoundTripsEveryField();
    void communityStats();
    void answerResult_data();
    void answerResult();

private:
    std::unique_ptr<ScopedFixedClock> m_clock;
};

void TestQuestionRecords::feedRowWithOnlyAnIdTakesTheDefaults()
{
    // The feed names the key question_id, while the full row read by fromJson names it id.
    const QuestionModel q = QuestionModel::fromFeedJson(row(R"({"question_id": "q1"})"));
    QCOMPARE(q.id, QStringLiteral("q1"));
    QCOMPARE(q.olympiadId, QString());
    QCOMPARE(q.year, 0);
    QCOMPARE(q.questionType, QStringLiteral("objective"));
    QVERIFY(q.isObjective());
    QCOMPARE(q.difficulty, 5);
    // Equality with the current time is only possible because init has fixed the clock.
    QCOMPARE(q.createdAt, kRecordsNow);
    QVERIFY(q.alternatives.isEmpty() && q.questionAssets.isEmpty() && q.tags.isEmpty());
    QVERIFY(!q.isReview && !q.markdownContent && !q.myLastIsCorrect && !q.myLastAnsweredAt);
    QCOMPARE(q.myAttemptCount, 0);
    // These stay absent instead of becoming 0, which keeps "not sent" apart from a number that was
    // sent.
    QVERIFY(!q.questionNumber && !q.priorityRank && !q.level);
}

void TestQuestionRecords::difficulty_data()
{
    // The value is raw JSON put straight into the row, so a text must carry its own quotes: 7 in
    // quotes is a string, 12 without them a number.
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("expected");
    // Numbers are held within 0 to 10, so 12 becomes 10 and -3 becomes 0, and fractions are cut,
    // not rounded: 7.9 gives 7.
    QTest::newRow("12 clamps to 10") << "12" << 10;
    QTest::newRow("-3 clamps to 0") << "-3" << 0;
    QTest::newRow("7.9 truncates") << "7.9" << 7;
    QTest::newRow("numeric text") << R"("7")" << 7;
    QTest::newRow("word") << R"("hard")" << 8;
    // Words are matched with their case. "Hard" is not recognised and takes the default of 5,
    // where "hard" gives 8.
    QTest::newRow("word with a capital") << R"("Hard")" << 5;
    QTest::newRow("very_hard") << R"("very_hard")" << 10;
    QTest::newRow("null") << "null" << 5;
    QTest::newRow("boolean") << "true" << 5;
}

void TestQuestionRecords::difficulty()
{
    QFETCH(QString, value);
    QFETCH(int, expected);
    const QuestionModel q = QuestionModel::fromJson(row(qPrintable(QStringLiteral(R"({"id": "q", "difficulty": %1})").arg(value))));
    QCOMPARE(q.difficulty, expected);
}

void TestQuestionRecords::questionType_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("objective");
    QTest::addColumn<bool>("discursive");
    // Blanks are trimmed and case is ignored when matching, so " OBJETIVA " is stored as
    // objective.
    QTest::newRow("objetiva in capitals with blanks") << R"(" OBJETIVA ")" << "objective" << true << false;
    QTest::newRow("dissertativa in capitals") << R"("DISSERTATIVA")" << "discursive" << false << true;
    // An unknown word is stored untouched, with its leading blank, and is neither objective nor
    // discursive. Code that branches on the type must not treat one as the opposite of the other.
    QTest::newRow("other word kept as received") << R"(" Multipla")" << " Multipla" << false << false;
    QTest::newRow("absent") << "null" << "objective" << true << false;
}

void TestQuestionRecords::questionType()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    QFETCH(bool, objective);
    QFETCH(bool, discursive);
    const QuestionModel q = QuestionModel::fromJson(row(qPrintable(QStringLiteral(R"({"id": "q", "question_type": %1})").arg(value))));
    QCOMPARE(q.questionType, expected);
    QCOMPARE(q.isObjective(), objective);
    QCOMPARE(q.isDiscursive(), discursive);
}

void TestQuestionRecords::alternatives_data()
{
    QTest::addColumn<QString>("alternatives");
    QTest::addColumn<QStringList>("ids");
    // The list may arrive as a string holding JSON, which is parsed a second time. The order
    // received is kept: a comes first although its order_index is 1 and that of b is 0.
    QTest::newRow("JSON text of a list") << R"("[{\"id\":\"a\",\"order_index\":1},{\"id\":\"b\",\"order_index\":0}]")"
                                         << QStringList{"a", "b"};
    // Inner text that does not parse gives an empty list and leaves the question itself valid.
    QTest::newRow("malformed JSON text") << R"("[{\"id\":")" << QStringList{};
    QTest::newRow("element without id skipped, not sorted")
        << R"([{"id": "c", "order_index": 2}, {"text": "sem id"}, {"id": null}, {"id": "a", "order_index": 0}])"
        << QStringList{"c", "a"};
    // A wrong type inside an alternative costs only that element: the numeric text and the numeric
    // id are skipped and b remains.
    QTest::newRow("element with a numeric text or id skipped") << R"([{"id": "a", "text": 4}, {"id": 7}, {"id": "b"}])"
                                                              << QStringList{"b"};
    QTest::newRow("an object is no list") << R"({"id": "a"})" << QStringList{};
}

void TestQuestionRecords::alternatives()
{
    QFETCH(QString, alternatives);
    QFETCH(QStringList, ids);
    const QuestionModel q = QuestionModel::fromJson(row(qPrintable(QStringLiteral(R"({"id": "q", "alternatives": %1})").arg(alternatives))));
    QStringList got;
    for (const AlternativeModel &a : q.alternatives)
        got << a.id;
    QCOMPARE(got, ids);
}

void TestQuestionRecords::tagsAndNames_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QString>("olympiadName");
    QTest::addColumn<QString>("subjectName");
    // The joined tags win when there are any, so "x" is ignored; empty and null names inside them
    // are dropped.
    QTest::newRow("join form: a word, empty, null") << R"("question_tags": [{"tags": {"name": "contagem"}}, {"tags": {"name": ""}}, {"tags": {"name": null}}], "tags": ["x"])"
                                                    << QStringList{"contagem"} << "" << "";
    // An empty join list counts as absent, and a number in the plain list is turned into text, so
    // 3 becomes "3".
    QTest::newRow("empty join list falls back to tags") << R"("question_tags": [], "tags": ["geometria", 3])"
                                                        << QStringList{"geometria", "3"} << "" << "";
    QTest::newRow("nested names win") << R"("olympiads": {"name": "Aninhada", "short_name": "AN"}, "olympiad_name": "Plana", "subjects": {"name": "Física"}, "subject_name": "Outra")"
                                      << QStringList{} << "Aninhada" << "Física";
    // A null nested name does not erase the flat one, whereas a nested name of a wrong type fails
    // the row, as a later table shows.
    QTest::newRow("nested null name leaves the flat one") << R"("olympiads": {"name": null}, "olympiad_name": "Plana")"
                                                          << QStringList{} << "Plana" << "";
}

void TestQuestionRecords::tagsAndNames()
{
    QFETCH(QString, extra);
    QFETCH(QStringList, tags);
    QFETCH(QString, olympiadName);
    QFETCH(QString, subjectName);
    const QuestionModel q = QuestionModel::fromJson(row(qPrintable(QStringLiteral(R"({"id": "q", %1})").arg(extra))));
    QCOMPARE(q.tags, tags);
    // An absent name and an empty one compare the same here, which lets the table use an empty
    // string for "no name".
    QCOMPARE(q.olympiadName.value_or(QString()), olympiadName);
    QCOMPARE(q.subjectName.value_or(QString()), subjectName);
}

void TestQuestionRecords::lenientNumbers()
{
    const QuestionModel a = QuestionModel::fromJson(row(R"({"id": "q", "level": 2, "question_number": null, "priority_rank": "abc", "year": "2021"})"));
    // Level is kept as text even when sent as a number, and levelNumber turns it back into 2. A
    // word such as único gives 0.
    QCOMPARE(a.level, QStringLiteral("2"));
    QCOMPARE(a.levelNumber(), 2);
    QVERIFY(!a.questionNumber);
    // Text that is no number gives a rank of 0, while the null question number above stays absent.
    QCOMPARE(a.priorityRank, 0);
    QCOMPARE(a.year, 2021);
    const QuestionModel b = QuestionModel::fromJson(row(R"({"id": "q", "level": "único", "question_number": "12", "created_at": "não é data"})"));
    QCOMPARE(b.levelNumber(), 0);
    QCOMPARE(b.questionNumber, 12);
    // A date sent as unreadable text falls back to the fixed current time; a date sent as a number
    // is rejected instead.
    QCOMPARE(b.createdAt, kRecordsNow);
    // Assets come from "assets" when "question_assets" is absent; incomplete ones go.
    const QuestionModel c = QuestionModel::fromJson(
        row(R"({"id": "q", "assets": [{"id": "f1", "question_id": "q", "asset_url": "u", "order_index": "2"}, {"id": "f2"}]})"));
    // The second asset has only an id, so it is dropped, and the first one's order index is read
    // from the text "2".
    QCOMPARE(c.questionAssets.size(), 1);
    QCOMPARE(c.questionAssets.front().orderIndex, 2);
}

// These wrong types throw instead of taking a default. A missing id belongs here too, since the id
// is the one field a row cannot do without.
void TestQuestionRecords::wrongTypesFailTheRow_data()
{
    QTest::addColumn<QString>("json");
    QTest::newRow("id a number") << R"({"id": 4})";
    QTest::newRow("no id") << R"({"statement": "x"})";
    QTest::newRow("statement a number") << R"({"id": "q", "statement": 4})";
    QTest::newRow("is_review a text") << R"({"id": "q", "is_review": "sim"})";
    QTest::newRow("created_at a number") << R"({"id": "q", "created_at": 17})";
    // A joined object must really be an object, and the next two rows show that a name inside a
    // join must be text.
    QTest::newRow("olympiads not an object") << R"({"id": "q", "olympiads": "OBMEP"})";
    QTest::newRow("nested name a number") << R"({"id": "q", "subjects": {"name": 3}})";
    QTest::newRow("join tag name a number") << R"({"id": "q", "question_tags": [{"tags": {"name": 3}}]})";
    QTest::newRow("markdown flag a text") << R"({"id": "q", "markdown_content": "true"})";
}

void TestQuestionRecords::wrongTypesFailTheRow()
{
    QFETCH(QString, json);
    // The cast to void discards the result, as only the exception matters.
    QVERIFY_THROWS_EXCEPTION(QuestionParseError, (void)QuestionModel::fromJson(row(qPrintable(json))));
}

void TestQuestionRecords::feedRowsCarryMarkdownAndMarksWhenSent()
{
    const QuestionModel q = QuestionModel::fromFeedJson(row(
        R"({"question_id": "q", "markdown_content": true, "my_last_is_correct": false, "my_last_answered_at": "2026-02-01T10:00:00Z", "my_attempt_count": 3,
            "olympiad_name": "OBMEP", "assets": [{"id": "f", "question_id": "q", "asset_url": "u"}], "is_review": true})"));
    QVERIFY(q.markdownContent);
    // A wrong answer is a stored false, which differs from the absent value seen when the feed
    // sends no mark.
    QCOMPARE(q.myLastIsCorrect, false);
    QCOMPARE(q.myLastAnsweredAt, QDateTime(QDate(2026, 2, 1), QTime(10, 0), Qt::UTC));
    QCOMPARE(q.myAttemptCount, 3);
    QCOMPARE(q.olympiadName, QStringLiteral("OBMEP"));
    QCOMPARE(q.questionAssets.size(), 1);
    QVERIFY(q.isReview);
}

void TestQuestionRecords::cacheFormRoundTripsEveryField()
{
    // Each of the 25 keys expected below gets a value here, so a field lost in writing or reading
    // breaks the final comparison. A new cached field needs a value here and its key in the list.
    QuestionModel q;
    q.id = QStringLiteral("q-1");
    q.olympiadId = QStringLiteral("o-1");
    q.subjectId = QStringLiteral("s-1");
    q.year = 2019;
    q.examName = QStringLiteral("Prova");
    q.modality = QStringLiteral("Mirim");
    q.level = QStringLiteral("2");
    q.customTerm = QStringLiteral("Série");
    q.questionType = QStringLiteral("discursive");
    q.statement = QStringLiteral("Calcule $x^2$.");
    q.difficulty = 8;
    q.questionNumber = 14;
    // The 123 milliseconds check that the date is written without being cut to whole seconds.
    q.createdAt = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 123), Qt::UTC);
    // The order indexes run 9 then 0, so sorting on the way through the cache would be noticed,
    // and the second alternative leaves two optional fields absent.
    q.alternatives = {AlternativeModel{QStringLiteral("a"), QStringLiteral("q-1"), QStringLiteral("x"), std::nullopt, 9},
                      AlternativeModel{QStringLiteral("b"), std::nullopt, std::nullopt, QStringLiteral("http://f/b.png"), 0}};
    q.questionAssets = {QuestionAssetModel{QStringLiteral("f"), QStringLiteral("q-1"), QStringLiteral("http://f/x.png"), 1}};
    q.tags = {QStringLiteral("álgebra"), QStringLiteral("funções")};
    q.olympiadName = QStringLiteral("Olimpíada");
    q.olympiadShortName = QStringLiteral("OL");
    q.subjectName = QStringLiteral("Matemática");
    q.isReview = true;
    q.priorityRank = 3;
    q.myLastIsCorrect = true;
    q.myLastAnsweredAt = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    q.myAttemptCount = 2;
    q.markdownContent = true;
    const Json form = q.toJson();
    QStringList keys;
    for (auto it = form.begin(); it != form.end(); ++it)
        keys << QString::fromStdString(it.key());
    // Pins the names and the order of the keys, so renaming or moving one fails even if the round
    // trip still works.
    QCOMPARE(keys.join(QLatin1Char(',')),
             QStringLiteral("id,olympiad_id,subject_id,year,exam_name,modality,level,custom_term,question_type,statement,difficulty,"
                            "question_number,created_at,alternatives,question_assets,tags,olympiad_name,olympiad_short_name,"
                            "subject_name,is_review,priority_rank,markdown_content,my_last_is_correct,my_last_answered_at,my_attempt_count"));
    // Goes through bytes and a fresh parse, not just the object in memory, so text encoding and
    // number formats are covered as well.
    QCOMPARE(QuestionModel::fromJson(parseJson(toJsonBytes(form)).value()), q);

    // Absent optional values travel as null and come back absent.
    QuestionModel bare;
    bare.id = QStringLiteral("q-2");
    // Given a fixed date so that the comparison does not depend on how an unset one would be
    // written.
    bare.createdAt = kRecordsNow;
    const Json bareForm = bare.toJson();
    QVERIFY(bareForm.at("my_last_answered_at").is_null() && bareForm.at("level").is_null());
    QCOMPARE(QuestionModel::fromJson(bareForm), bare);
}

void TestQuestionRecords::communityStats()
{
    const CommunityStats s = CommunityStats::fromJson(
        row(R"({"total_attempts": 10, "correct_attempts": "4", "alternative_counts": {"a": 3, "b": "2", "c": 2.9, "d": true, "e": null, "f": "x"}})"));
    // Counts are read leniently: "2" gives 2 and 2.9 is cut to 2. The boolean and the null lose
    // their entries, but the text "x" keeps its entry with 0.
    const QMap<QString, qint64> expected{{"a", 3}, {"b", 2}, {"c", 2}, {"f", 0}};
    QCOMPARE(s.alternativeCounts, expected);
    // With 10 attempts and 4 correct, the latter sent as text, 6 of 10 are wrong. Without attempts
    // the rate is 0.0, so nothing is divided by zero.
    QCOMPARE(s.incorrectRate(), 0.6);
    QCOMPARE(CommunityStats::fromJson(row(R"({"alternative_counts": []})")).incorrectRate(), 0.0);
}

void TestQuestionRecords::answerResult_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("parses");
    // The rows cast their numbers to qint64 because Qt Test requires the data to have exactly the
    // column's type.
    QTest::addColumn<qint64>("xp");
    QTest::addColumn<bool>("hasSolution");
    QTest::newRow("whole reply") << R"({"success": true, "is_correct": true, "correct_alternative_id": "a", "xp_earned": 12, "solution": "Pois $2+2=4$.", "streak": {"status": "updated"}, "community_stats": {"total_attempts": 1}})"
                                 << true << qint64(12) << true;
    // A null xp counts as 0, and a solution made only of blanks is not a solution.
    QTest::newRow("xp null") << R"({"success": false, "xp_earned": null, "solution": "   "})" << true << qint64(0) << false;
    // Xp has to be a whole JSON number: 12.0 is rejected although its value is whole, unlike the
    // numbers in question rows.
    QTest::newRow("xp 12.0 fails") << R"({"success": true, "xp_earned": 12.0})" << false << qint64(0) << false;
    QTest::newRow("xp as text fails") << R"({"success": true, "xp_earned": "12"})" << false << qint64(0) << false;
    QTest::newRow("message a number fails") << R"({"success": false, "message": 1})" << false << qint64(0) << false;
}

void TestQuestionRecords::answerResult()
{
    QFETCH(QString, json);
    QFETCH(bool, parses);
    QFETCH(qint64, xp);
    QFETCH(bool, hasSolution);
    // For a row that must fail, the xp and solution columns are only fillers and are not compared.
    if (!parses) {
        QVERIFY_THROWS_EXCEPTION(QuestionParseError, (void)AnswerResult::fromJson(row(qPrintable(json))));
        return;
    }
    const AnswerResult r = AnswerResult::fromJson(row(qPrintable(json)));
    QCOMPARE(r.xpEarned, xp);
    QCOMPARE(r.hasSolution(), hasSolution);
    // Only the whole reply is both parsed and successful, so the optional streak and statistics
    // are read just for it. Another successful row would also have to carry both, with the same
    // values, or these checks would not fit it.
    if (r.success) {
        QCOMPARE(r.streak->value("status", ""), "updated");
        QCOMPARE(r.communityStats->totalAttempts, 1);
        QCOMPARE(r.toString(), QStringLiteral("AnswerResult(success: true, isCorrect: true, xp: 12)"));
    }
}

KELVRA_TEST_CLASS(TestQuestionRecords)
#include "tst_question_records.moc"
