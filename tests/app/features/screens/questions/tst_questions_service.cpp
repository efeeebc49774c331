// The backend service against the local backend in-process: the exact parameter maps
// it sends (read from what the backend received), the failure classes, the replies of
// an answer, and the metadata readers.

#include "features/screens/questions/services/questions_failure.h"
#include "features/screens/questions/services/questions_supabase_service.h"
#include "question_test_support.h"
#include "question_metatypes.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

// QTest data columns hold their values in a QVariant, so the enum must be known to the meta-type
// system before addColumn and QFETCH can use it in failureClasses.
Q_DECLARE_METATYPE(kelvra::QuestionsFailureKind)

namespace {
// The request log is queried by bare function name, while failNext takes the full REST path, so
// the filtered call needs both spellings and they must change together.
const QString kFiltered = QStringLiteral("get_filtered_questions_by_status");
const QString kFilteredPath = QStringLiteral("/rest/v1/rpc/get_filtered_questions_by_status");
const QString kSubmitPath = QStringLiteral("/rest/v1/rpc/submit_question_answer");
} // namespace

// Each slot ending in _data feeds rows to the slot of the same name. QTest runs init and cleanup
// around every row, so each row gets its own started session and new student, and a planted reply
// or stopped backend cannot leak into the next one.
class TestQuestionsService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_session.stop(); }
    void filteredRequestBodies_data();
    void filteredRequestBodies();
    void feedRequestBodies();
    void failureClasses_data();
    void failureClasses();
    void stoppedBackendIsOffline();
    void submissionReplies_data();
    void submissionReplies();
    void metadataReaders();

private:
    // Builds a new service on each call from the client current at that moment, so no service is
    // kept from one session to the next.
    QuestionsSupabaseService service() { return QuestionsSupabaseService(SupabaseBackend::client()); }
    LocalSession m_session;
};

void TestQuestionsService::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(!newStudent(m_session, "bia").isEmpty());
}

void TestQuestionsService::filteredRequestBodies_data()
{
    QTest::addColumn<QuestionFilterState>("filter");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("body");
    // A search of only spaces must go out as null, not as an empty string, and a filter group with
    // no selection as null, not as an empty array.
    QTest::newRow("empty filter, blank search") << QuestionFilterState() << 0 << "   "
        << R"({"p_limit":10,"p_offset":0,"p_statuses":null,"p_olympiad_ids":null,"p_subject_ids":null,"p_levels":null,"p_difficulties":null,"p_years":null,"p_question_types":null,"p_stages":null,"p_search":null})";
    // Each band expands to its run of numeric difficulties, and the runs follow selection order:
    // medio then facil gives 4,5,6 followed by 0,1,2,3, with no sorting afterwards.
    QuestionFilterState bands;
    bands.selectedDifficulties = {OlympiadDifficulty::medio, OlympiadDifficulty::facil};
    QTest::newRow("bands in selection order, search trimmed") << bands << 20 << "  soma "
        << R"({"p_limit":10,"p_offset":20,"p_statuses":null,"p_olympiad_ids":null,"p_subject_ids":null,"p_levels":null,"p_difficulties":[4,5,6,0,1,2,3],"p_years":null,"p_question_types":null,"p_stages":null,"p_search":"soma"})";
    // Values are chosen out of ascending order (o2 before o1, 2024 before 2016, nivel4 before
    // unico) so that any sorting in the service would change the body. The enums map to numbers
    // for levels and stages (unico is 0, fase3 is 3) but to names for statuses and question types.
    QuestionFilterState all;
    all.selectedStatuses = {QuestionStatus::incorrect, QuestionStatus::unanswered};
    all.selectedOlympiadIds = {QStringLiteral("o2"), QStringLiteral("o1")};
    all.selectedSubjectIds = {QStringLiteral("s1")};
    all.selectedLevels = {OlympiadLevel::nivel4, OlympiadLevel::unico};
    all.selectedDifficulties = {OlympiadDifficulty::dificil};
    all.selectedYears = {2024, 2016};
    all.selectedQuestionTypes = {QuestionType::dissertativa, QuestionType::objetiva};
    all.selectedStages = {OlympiadStage::fase3};
    QTest::newRow("every group in set order") << all << 10 << ""
        << R"({"p_limit":10,"p_offset":10,"p_statuses":["incorrect","unanswered"],"p_olympiad_ids":["o2","o1"],"p_subject_ids":["s1"],"p_levels":[4,0],"p_difficulties":[7,8,9,10],"p_years":[2024,2016],"p_question_types":["dissertativa","objetiva"],"p_stages":[3],"p_search":null})";
}

void TestQuestionsService::filteredRequestBodies()
{
    QFETCH(QuestionFilterState, filter);
    QFETCH(int, offset);
    QFETCH(QString, search);
    QFETCH(QString, body);
    RequestLog log(m_session.backend());
    KELVRA_AWAIT(r, service().fetchFiltered(filter, offset, search));
    // QCOMPARE returns on a mismatch, so front() below is reached only when the log holds exactly
    // one request.
    QCOMPARE(log.count(kFiltered), 1);
    // Compares the body as text, so key order and the explicit nulls count as well as the values.
    QCOMPARE(QString::fromUtf8(log.to(kFiltered).front().body), body);
}

// Further feed pages are reached by exclusion, not by offset: the second call passes the ten ids
// already shown, p_offset stays 0, and none of those ids may come back. An empty exclusion list is
// sent as null.
void TestQuestionsService::feedRequestBodies()
{
    RequestLog log(m_session.backend());
    KELVRA_AWAIT(first, service().fetchFeed({}));
    QCOMPARE(first.value().size(), 10);
    QStringList shown;
    for (const QuestionModel &q : first.value())
        shown << q.id;
    KELVRA_AWAIT(more, service().fetchFeed(shown));
    const auto bodies = log.bodies(QStringLiteral("get_personalized_feed_v2"));
    QCOMPARE(QString::fromUtf8(toJsonBytes(bodies.at(0))), QStringLiteral(R"({"p_limit":10,"p_offset":0,"p_exclude_ids":null})"));
    QCOMPARE(bodies.at(1).at("p_offset"), 0);
    QCOMPARE(bodies.at(1).at("p_exclude_ids").size(), 10u);
    for (const QuestionModel &q : more.value())
        QVERIFY(!shown.contains(q.id));
}

void TestQuestionsService::failureClasses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QuestionsFailureKind>("kind");
    // The limit phrase stands in capitals in the third pgError argument, while the message itself
    // says only "Too many requests".
    QTest::newRow("rate limit in any case") << 429 << toJsonText(pgError("P0001", "Too many requests", "RATE LIMIT reached"))
                                            << QuestionsFailureKind::rateLimited;
    QTest::newRow("42501") << 401 << toJsonText(pgError("42501", "not allowed")) << QuestionsFailureKind::unauthorized;
    // The code here is not 42501, yet the refusal must still be classed as unauthorized.
    QTest::newRow("permission denied text") << 403 << toJsonText(pgError("XX000", "Permission denied for function"))
                                            << QuestionsFailureKind::unauthorized;
    QTest::newRow("other refusal") << 400 << toJsonText(pgError("22023", "bad value")) << QuestionsFailureKind::unknown;
    // A 200 status does not make the call succeed: a body that cannot be read as JSON, such as a
    // proxy's page, counts as having no connection.
    QTest::newRow("reply that is not JSON") << 200 << "<html>proxy</html>" << QuestionsFailureKind::offline;
}

void TestQuestionsService::failureClasses()
{
    QFETCH(int, status);
    QFETCH(QString, body);
    QFETCH(QuestionsFailureKind, kind);
    const auto parsed = parseJson(body);
    // parseJson gives nothing for the HTML row, so the raw text is wrapped in a Json value
    // instead.
    QVERIFY(failNext(m_session, kFilteredPath, status, parsed ? *parsed : Json(body)));
    // Uses runTask because the failure is the expected result and its error is needed; finished()
    // is checked before the outcome is read.
    auto r = runTask(service().fetchFiltered(QuestionFilterState(), 0, std::nullopt));
    QVERIFY(r.finished() && r.failed());
    const QuestionsFailure failure = QuestionsFailure::from(r.outcome->error);
    QCOMPARE(failure.kind(), kind);
    // The user-facing message depends on the kind alone, so server text such as "bad value" does
    // not appear in it.
    QCOMPARE(failure.message(), QuestionsFailure::messageFor(kind));
    // The same failure on an answer is a failed result carrying that message.
    QVERIFY(failNext(m_session, kSubmitPath, status, parsed ? *parsed : Json(body)));
    // Unlike fetchFiltered, submitAnswer turns the failure into an ordinary value, which is why it
    // can be awaited here.
    KELVRA_AWAIT(answer, service().submitAnswer(QStringLiteral("a"), QStringLiteral("q"), 3));
    QVERIFY(!answer.value().success && !answer.value().isCorrect);
    QCOMPARE(answer.value().message, QuestionsFailure::messageFor(kind));
}

void TestQuestionsService::stoppedBackendIsOffline()
{
    // Stopped only after init has signed up the student, so the calls below fail on the connection
    // and not on the setup.
    m_session.backend().stop();
    auto r = runTask(service().fetchFeed({}));
    QVERIFY(r.finished() && r.failed());
    QCOMPARE(QuestionsFailure::from(r.outcome->error).kind(), QuestionsFailureKind::offline);
    QCOMPARE(QuestionsFailure::from(r.outcome->error).toString(),
             QStringLiteral("QuestionsFailure(offline: Sem conexão. Verifique a internet e tente de novo.)"));
    // The single-question and metadata readers absorb the same outage: one yields no question, the
    // other an empty list, where fetchFeed fails.
    KELVRA_AWAIT(single, service().fetchQuestionById(QStringLiteral("q")));
    QVERIFY(!single.value());
    KELVRA_AWAIT(subjects, service().fetchSubjects());
    QVERIFY(subjects.value().isEmpty());
}

void TestQuestionsService::submissionReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("a list") << "[1, 2]" << "Resposta inesperada do servidor";
    // xp_earned must be an integer: 12.0 makes the whole reply unexpected, even though it says
    // success, and the earned xp is then reported as 0.
    QTest::newRow("xp as a real") << R"({"success": true, "is_correct": true, "xp_earned": 12.0})" << "Resposta inesperada do servidor";
    // A well-formed refusal keeps the server's own message instead of the generic one.
    QTest::newRow("a business refusal") << R"({"success": false, "xp_earned": 0, "message": "Alternativa inválida."})"
                                        << "Alternativa inválida.";
}

void TestQuestionsService::submissionReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, message);
    // failNext also plants replies with status 200. The dereference requires every row's reply to
    // be valid JSON.
    QVERIFY(failNext(m_session, kSubmitPath, 200, *parseJson(reply)));
    KELVRA_AWAIT(r, service().submitAnswer(QStringLiteral("a"), QStringLiteral("q"), 3));
    QVERIFY(!r.value().success);
    QCOMPARE(r.value().xpEarned, 0);
    QCOMPARE(r.value().message, message);
}

void TestQuestionsService::metadataReaders()
{
    KELVRA_AWAIT(subjects, service().fetchSubjects());
    QStringList names;
    for (const SubjectOption &s : subjects.value())
        names << s.name;
    QCOMPARE(names.first(), QStringLiteral("Astronomia"));
    QVERIFY(names.contains(QStringLiteral("Química")));
    KELVRA_AWAIT(olympiads, service().fetchOlympiads());
    QVERIFY(olympiads.value().size() >= 6);
    QSet<QString> ids;
    for (const OlympiadOption &o : olympiads.value()) {
        QVERIFY2(!ids.contains(o.id), "one option per olympiad");
        ids.insert(o.id);
        QVERIFY(!o.subjectIds.isEmpty() && !o.years.isEmpty());
        // Years run newest first, for example 2024 before 2016; the order is not enforced for an
        // olympiad with a single subject.
        QVERIFY(std::is_sorted(o.years.begin(), o.years.end(), std::greater<>()) || o.subjectIds.size() == 1);
    }
    // One malformed row empties the whole list.
    QVERIFY(failNext(m_session, QStringLiteral("/rest/v1/rpc/get_olympiad_filter_metadata"), 200,
                     Json::array({Json{{"id", "o"}, {"name", "N"}, {"short_name", "S"}}, Json{{"id", "p"}, {"name", nullptr}, {"short_name", "P"}}})));
    KELVRA_AWAIT(broken, service().fetchOlympiads());
    QVERIFY(broken.value().isEmpty());
}

// The class is declared with Q_OBJECT in a .cpp file, so its moc output has to be included at the
// end of this same file.
KELVRA_TEST_CLASS(TestQuestionsService)
#include "tst_questions_service.moc"
