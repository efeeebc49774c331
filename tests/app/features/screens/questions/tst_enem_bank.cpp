// The ENEM service, cache and repository against the local backend with the seeded bank:
// what each call sends (read back from the requests the backend served), what the cache
// keeps and an answer clears, and the backend's own rules (language, tags, judging).

#include "core/services/cache_service.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "platform/async/clock.h"
#include "question_test_support.h"
#include "support/json_metatype.h"
#include "question_metatypes.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// A fixed moment for the app's clock, so that a cached page ages only when a test calls advance().
const QDateTime kEnemNow(QDate(2026, 5, 12), QTime(14, 0), Qt::UTC);
const QString kEnemList = QStringLiteral("get_enem_questions");
const QString kEnemTags = QStringLiteral("get_enem_tags");

// Sorted, so that two readings can be compared as lists. A failed read also gives an empty list,
// so the tests expect certain keys or counts and not just an empty cache.
QStringList enemCachedKeys()
{
    auto r = runTask(CacheService().getAllKeys());
    QStringList keys = r.finished() && !r.failed() ? QStringList(r.value().begin(), r.value().end()) : QStringList();
    keys.sort();
    return keys;
}

// Every question of the list for params, paged through at 50 a call.
Json allEnem(Json params)
{
    // params is a copy, so the paging keys do not reach the caller's object.
    Json out = Json::array();
    for (qint64 offset = 0;; offset += 50) {
        params["p_limit"] = 50;
        params["p_offset"] = offset;
        const Json page = callRpc(kEnemList, params);
        // A reply that is not a list, such as an error object, is handed back as it is; callers
        // check is_array() before they count rows.
        if (!page.is_array())
            return page;
        for (const Json &row : page)
            out.push_back(row);
        // A page shorter than 50 ends the list. With exactly 100 rows the calls return 50, 50 and
        // 0, so a full last page costs one more call.
        if (page.size() < 50)
            return out;
    }
}

EnemFilterState withStatus(EnemQuestionStatus status)
{
    EnemFilterState f;
    f.selectedStatuses = {status};
    return f;
}

} // namespace



class TestEnemBank : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void questionRequestsLeaveUnsetGroupsOut_data();
    void questionRequestsLeaveUnsetGroupsOut();
    void yearsReader_data();
    void yearsReader();
    void signedOutReadsNothing();
    void pagesAreCachedUnlessFilteredByStatus();
    void searchKeysTheCacheAsTypedAndSendsItTrimmed();
    void tagsAreMemoisedByAreasAndFoldedSearch();
    void answersClearTheUsersPagesOnly_data();
    void answersClearTheUsersPagesOnly();
    void foreignLanguageQuestionsOnlyInTheChosenLanguage();
    void tagCountsMatchTheList();
    void answersAreJudgedHereByLetter();
    void unexpectedSubmitReplyIsAFailedResult();

private:
    LocalSession m_session;
    // Held by pointer because the fixed clock has to begin and end with each test, while the test
    // object lives through them.
    std::unique_ptr<ScopedFixedClock> m_clock;
    // The signed-in student's id, which is part of the names of that student's cached pages.
    QString m_uid;
};

void TestEnemBank::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // From here the app's time stands still. The backend has a clock of its own, moved through its
    // "clock" control.
    m_clock = std::make_unique<ScopedFixedClock>(kEnemNow);
    m_uid = newStudent(m_session, "enem-bia");
    QVERIFY(!m_uid.isEmpty());
}

void TestEnemBank::cleanup()
{
    // The fixed clock goes first, so it is gone before the session stops and before the next
    // init() sets a new one.
    m_clock.reset();
    m_session.stop();
}

void TestEnemBank::questionRequestsLeaveUnsetGroupsOut_data()
{
    QTest::addColumn<EnemFilterState>("filter");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QByteArray>("body");
    // The offset is the page times the page size of 10, counted from page 0: page 2 gives 20.
    // Unset groups are left out and not sent as null or empty lists.
    QTest::newRow("nothing set, page 2") << EnemFilterState() << 2 << QString() << QByteArray(R"({"p_limit":10,"p_offset":20})");
    QTest::newRow("blank search is not sent") << EnemFilterState() << 0 << QStringLiteral("   ") << QByteArray(R"({"p_limit":10,"p_offset":0})");
    // Disciplines, years and statuses go out in the order they were chosen (2022 before 2019),
    // while the tags are sorted: "porcentagem" is chosen first and "clima" is sent first. The two
    // difficulties become one list of the numbers 0 to 6.
    EnemFilterState every;
    every.selectedDisciplines = {EnemDiscipline::matematica, EnemDiscipline::cienciasHumanas};
    every.selectedYears = {2022, 2019};
    every.language = EnemLanguage::espanhol;
    every.selectedStatuses = {EnemQuestionStatus::incorrect, EnemQuestionStatus::unanswered};
    every.selectedTags = {QStringLiteral("porcentagem"), QStringLiteral("clima")};
    every.selectedDifficulties = {OlympiadDifficulty::medio, OlympiadDifficulty::facil};
    QTest::newRow("every group, in send order")
        << every << 1 << QStringLiteral("  caderno ")
        << QByteArray(R"({"p_limit":10,"p_offset":10,"p_disciplines":["matematica","ciencias-humanas"],"p_years":[2022,2019],)"
                      R"("p_language":"espanhol","p_statuses":["incorrect","unanswered"],"p_search":"caderno",)"
                      R"("p_tags":["clima","porcentagem"],"p_difficulties":[0,1,2,3,4,5,6]})");
}

void TestEnemBank::questionRequestsLeaveUnsetGroupsOut()
{
    QFETCH(EnemFilterState, filter);
    QFETCH(int, page);
    QFETCH(QString, search);
    QFETCH(QByteArray, body);
    RequestLog log(m_session.backend());
    EnemRepository repo;
    KELVRA_AWAIT(rows, repo.getQuestions(filter, page, search));
    const auto sent = log.bodies(kEnemList);
    // Has to come before front(), which needs an entry, and shows that one page costs one request.
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(sent.front(), parseJson(body).value());
    // The backend must also accept the body, not merely receive it.
    QCOMPARE(log.to(kEnemList).front().status, 200);
}

void TestEnemBank::yearsReader_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QList<qint64>>("years");
    // A number and a numeric text are both read, in the reply's order. A text that is no number,
    // an item that is not an object and an object without a year are skipped without failing the
    // rest.
    QTest::newRow("ints, numeric texts, junk") << QByteArray(R"([{"year": 2020}, {"year": "2019"}, {"year": "x"}, 7, {"y": 1}])")
                                               << QList<qint64>{2020, 2019};
    // 2018.9 is dropped, not cut to 2018; zero and negative years are dropped as well.
    QTest::newRow("zero and negatives dropped") << QByteArray(R"([{"year": 0}, {"year": -5}, {"year": 2018.9}])") << QList<qint64>{};
    QTest::newRow("not a list") << QByteArray(R"({"year": 2020})") << QList<qint64>{};
}

void TestEnemBank::yearsReader()
{
    QFETCH(QByteArray, reply);
    QFETCH(QList<qint64>, years);
    // The reader is static and takes parsed JSON, so no request is needed to test it.
    QCOMPARE(EnemSupabaseService::readYears(parseJson(reply).value()), years);
}

void TestEnemBank::signedOutReadsNothing()
{
    QVERIFY(m_session.signOut());
    RequestLog log(m_session.backend());
    EnemRepository repo;
    KELVRA_AWAIT(page, repo.getQuestions(EnemFilterState(), 0, QString()));
    // Without a user the page comes back empty instead of as an error, and the count below shows
    // that the backend was not asked.
    QVERIFY(page.value().isEmpty());
    // Clearing must also finish without a user, whose id the page keys contain.
    KELVRA_AWAIT(cleared, repo.clearUserCache());
    QCOMPARE(log.count(kEnemList), 0);
}

void TestEnemBank::pagesAreCachedUnlessFilteredByStatus()
{
    RequestLog log(m_session.backend());
    EnemRepository repo;
    KELVRA_AWAIT(a, repo.getQuestions(EnemFilterState(), 0, QString()));
    KELVRA_AWAIT(b, repo.getQuestions(EnemFilterState(), 0, QString()));
    QCOMPARE(a.value().size(), 10);
    // The second call has to return equal questions, and the count of one shows that they came
    // from the cache.
    QCOMPARE(b.value(), a.value());
    QCOMPARE(log.count(kEnemList), 1);
    // After 481 s, one second more than eight minutes, the stored page must count as expired, so
    // the next call goes out again.
    m_clock->advance(481s);
    KELVRA_AWAIT(c, repo.getQuestions(EnemFilterState(), 0, QString()));
    QCOMPARE(log.count(kEnemList), 2);

    const EnemFilterState unanswered = withStatus(EnemQuestionStatus::unanswered);
    // A page filtered by status is neither stored nor served from the cache: both calls go out,
    // which takes the count from 2 to 4.
    KELVRA_AWAIT(d, repo.getQuestions(unanswered, 0, QString()));
    KELVRA_AWAIT(e, repo.getQuestions(unanswered, 0, QString()));
    QCOMPARE(log.count(kEnemList), 4);

    // The end of the list is not kept: asking again asks the backend again.
    KELVRA_AWAIT(end1, repo.getQuestions(EnemFilterState(), 500, QString()));
    // Page 500 asks from offset 5000, past the end of the seeded list. Both calls go out, so the
    // count rises from 4 to 6.
    KELVRA_AWAIT(end2, repo.getQuestions(EnemFilterState(), 500, QString()));
    QVERIFY(end2.value().isEmpty());
    QCOMPARE(log.count(kEnemList), 6);
    // Of the calls above just the unfiltered page 0 is left. Its reload reused the same key, and
    // the status pages and the empty pages left no key.
    QCOMPARE(enemCachedKeys().filter(QStringLiteral("cache_enem_questions_") + m_uid).size(), 1);
}

void TestEnemBank::searchKeysTheCacheAsTypedAndSendsItTrimmed()
{
    RequestLog log(m_session.backend());
    EnemRepository repo;
    KELVRA_AWAIT(a, repo.getQuestions(EnemFilterState(), 0, QStringLiteral("caderno")));
    // The trailing space makes another cache key, so this call goes out although the text it sends
    // is the same.
    KELVRA_AWAIT(b, repo.getQuestions(EnemFilterState(), 0, QStringLiteral("caderno ")));
    QVERIFY(!a.value().isEmpty());
    const auto bodies = log.bodies(kEnemList);
    QCOMPARE(bodies.size(), size_t(2));
    QCOMPARE(bodies.at(0).at("p_search"), "caderno");
    QCOMPARE(bodies.at(1).at("p_search"), "caderno");
    // Two entries for one search: the key takes the text before trimming, the request after it.
    QCOMPARE(enemCachedKeys().filter(QStringLiteral("cache_enem_questions_") + m_uid).size(), 2);
}

void TestEnemBank::tagsAreMemoisedByAreasAndFoldedSearch()
{
    RequestLog log(m_session.backend());
    EnemRepository repo;
    const OrderedSet<EnemDiscipline> areas{EnemDiscipline::matematica, EnemDiscipline::cienciasHumanas};
    KELVRA_AWAIT(a, repo.getTags(areas, QStringLiteral(" Porcent ")));
    QVERIFY(!a.value().isEmpty());
    // The same areas in another order and the same search in another case and without spaces must
    // find the first call's entry, so the count stays at 1.
    KELVRA_AWAIT(b, repo.getTags(OrderedSet<EnemDiscipline>{EnemDiscipline::cienciasHumanas, EnemDiscipline::matematica},
                                 QStringLiteral("porcent")));
    QCOMPARE(b.value(), a.value());
    QCOMPARE(log.count(kEnemTags), 1);
    // The request keeps the areas in the order of the first call and sends the search folded: "
    // Porcent " becomes "porcent".
    QCOMPARE(log.bodies(kEnemTags).front(),
             parseJson(QByteArray(R"({"p_disciplines":["matematica","ciencias-humanas"],"p_search":"porcent","p_limit":300})")).value());
    // The memo key sorts the area names, joins them with commas and adds the folded search after a
    // bar. Sorting is what lets both orders above share one entry.
    QCOMPARE(EnemRepository::tagMemoKey(areas, QStringLiteral(" Porcent ")), QStringLiteral("ciencias-humanas,matematica|porcent"));

    // Nothing found is not remembered; another repository keeps its own memo.
    KELVRA_AWAIT(none1, repo.getTags({}, QStringLiteral("zzzz")));
    // An empty answer is asked for again, so these two calls take the count from 1 to 3.
    KELVRA_AWAIT(none2, repo.getTags({}, QStringLiteral("zzzz")));
    QVERIFY(none2.value().isEmpty());
    QCOMPARE(log.bodies(kEnemTags).at(1), parseJson(QByteArray(R"({"p_search":"zzzz","p_limit":300})")).value());
    QCOMPARE(log.count(kEnemTags), 3);
    // The key is already known to the first repository, but the memo belongs to the object, so a
    // new one asks again and the count becomes 4.
    EnemRepository other;
    KELVRA_AWAIT(c, other.getTags(areas, QStringLiteral("porcent")));
    QCOMPARE(log.count(kEnemTags), 4);
}

void TestEnemBank::answersClearTheUsersPagesOnly_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted answer") << true;
    QTest::newRow("refused answer") << false;
}

void TestEnemBank::answersClearTheUsersPagesOnly()
{
    QFETCH(bool, accepted);
    EnemRepository repo;
    KELVRA_AWAIT(a, repo.getQuestions(EnemFilterState(), 0, QString()));
    // Another account's page on the same device stays whatever this one answers.
    KELVRA_AWAIT(theirs, EnemCacheService().setPage(QStringLiteral("|||||"), 0, a.value(), QStringLiteral("outra-conta")));
    // Gives the student a second page under another key, to show that an answer clears more than
    // the plain first page.
    EnemFilterState years;
    years.selectedYears = {2026};
    KELVRA_AWAIT(b, repo.getQuestions(years, 0, QStringLiteral("caderno")));
    KELVRA_AWAIT(y, repo.getAvailableYears());
    QVERIFY(!y.value().isEmpty());
    const QStringList before = enemCachedKeys();
    // Two pages of this student and the one stored for the other account.
    QCOMPARE(before.filter(QStringLiteral("cache_enem_questions_")).size(), 3);
    QVERIFY(before.contains(QStringLiteral("cache_enem_years")));

    const EnemQuestionModel q = a.value().front();
    // "Z" is not a letter of the question, so the backend refuses it. In the other row the first
    // letter is accepted whether it is right or wrong: success means taken, not correct.
    KELVRA_AWAIT(result, repo.submitAnswer(q.id, accepted ? q.alternatives.front().letter : QStringLiteral("Z"), 30));
    QCOMPARE(result.value().success, accepted);
    QStringList expected = before;
    // The underscore after the id ends it, so an account whose id merely starts with the same
    // characters is not matched. The other account's page and the list of years must stay.
    if (accepted)
        expected.removeIf([&](const QString &k) { return k.startsWith(QStringLiteral("cache_enem_questions_") + m_uid + QLatin1Char('_')); });
    // A refused answer must leave the keys as they were. Both lists are sorted and removeIf keeps
    // the order, so they can be compared directly.
    QCOMPARE(enemCachedKeys(), expected);
}

void TestEnemBank::foreignLanguageQuestionsOnlyInTheChosenLanguage()
{
    // Without p_language the list holds the questions without a language and those of the foreign
    // languages together; it is the measure for the filtered list.
    const Json all = allEnem(Json::object());
    const Json english = allEnem(Json{{"p_language", "ingles"}});
    QVERIFY(all.is_array() && english.is_array());
    int nullLanguage = 0;
    int spanish = 0;
    for (const Json &row : all) {
        // Adds a bool, so each match counts as 1.
        nullLanguage += row.at("language").is_null();
        spanish += row.at("language") == "espanhol";
    }
    // Without Spanish questions in the bank, the check that the English list has none would prove
    // nothing.
    QVERIFY(spanish > 0);
    int englishSeen = 0;
    int nullSeen = 0;
    for (const Json &row : english) {
        QVERIFY2(row.at("language").is_null() || row.at("language") == "ingles", row.dump().c_str());
        englishSeen += row.at("language") == "ingles";
        nullSeen += row.at("language").is_null();
    }
    QVERIFY(englishSeen > 0);
    // Choosing a language must not lose any question without one: both lists have to hold the same
    // number of them.
    QCOMPARE(nullSeen, nullLanguage);
    // Year newest first, then the exam's number: the order offsets page by.
    for (size_t i = 1; i < all.size(); ++i) {
        // The negated year makes the ascending comparison put new years first: 2023 number 5
        // becomes (-2023, 5) and comes before 2022 number 1, (-2022, 1). Equal keys are allowed.
        const auto key = [](const Json &r) { return std::pair(-readInt(r, "year"), readInt(r, "index")); };
        QVERIFY(key(all.at(i - 1)) <= key(all.at(i)));
    }
}

void TestEnemBank::tagCountsMatchTheList()
{
    const Json tags = callRpc(kEnemTags, Json{{"p_disciplines", Json::array({"ciencias-humanas"})}, {"p_limit", 300}});
    QVERIFY(tags.is_array() && !tags.empty());
    // Starts at the largest value so that the first tag passes; after that the counts may not
    // rise.
    qint64 previous = std::numeric_limits<qint64>::max();
    for (const Json &tag : tags) {
        const qint64 count = readInt(tag, "question_count");
        QVERIFY(count <= previous);
        previous = count;
        // The count belongs to one area, so the list needs the same area filter. Without it, a tag
        // also used in other areas would give more rows than its count.
        const Json rows = allEnem(Json{{"p_tags", Json::array({tag.at("name")})}, {"p_disciplines", Json::array({"ciencias-humanas"})}});
        QCOMPARE(qint64(rows.size()), count);
    }
    // Any of the tags: the union of both lists.
    const Json first = tags.at(0).at("name");
    const Json second = tags.at(1).at("name");
    // Several tags widen the list instead of narrowing it, so two tags can never give fewer rows
    // than the first alone.
    const Json either = allEnem(Json{{"p_tags", Json::array({first, second})}});
    const Json one = allEnem(Json{{"p_tags", Json::array({first})}});
    QVERIFY(either.size() >= one.size());
    // The accent in "climá" is ignored, so names with "clima" are found.
    const Json searched = callRpc(kEnemTags, Json{{"p_search", "climá"}, {"p_limit", 300}});
    QVERIFY(searched.is_array() && !searched.empty());
    for (const Json &tag : searched)
        QVERIFY(readString(tag, "name").contains(QStringLiteral("clima")));
}

void TestEnemBank::answersAreJudgedHereByLetter()
{
    const Json byId = callRpc(QStringLiteral("get_enem_question_by_id"), Json{{"p_question_id", 9001}});
    QVERIFY2(byId.is_array() && byId.size() == 1, byId.dump().c_str());
    QCOMPARE(byId.at(0).at("user_attempt_count"), 0);
    // The right letter must not be sent with the question; it comes with the reply to an answer.
    QVERIFY(!byId.at(0).contains("correct_letter"));
    // An unknown id gives an empty list, not an error.
    QVERIFY(callRpc(QStringLiteral("get_enem_question_by_id"), Json{{"p_question_id", 1}}).empty());

    const Json first = callRpc(QStringLiteral("submit_enem_answer"), Json{{"p_question_id", 9001}, {"p_selected_letter", "A"}, {"p_time_spent", 40}});
    QCOMPARE(first.at("success"), true);
    // Taken from the reply, so the test holds whichever letter is right: 10 XP if it is "A",
    // otherwise 2. The check is that the reply agrees with itself.
    const bool right = first.at("correct_letter") == "A";
    QCOMPARE(first.at("is_correct"), right);
    QCOMPARE(first.at("xp_earned"), right ? 10 : 2);
    QCOMPARE(first.at("is_first_attempt"), true);
    // This answer is the only one counted for the question, and letters nobody chose are listed
    // with 0.
    QCOMPARE(first.at("community_stats").at("alternative_counts"), parseJson(QByteArray(R"({"A":1,"B":0,"C":0,"D":0,"E":0})")).value());
    QVERIFY(first.at("streak").is_object());
    // The same letter again at once is the same answer; later it is a new attempt without XP.
    const Json repeat = callRpc(QStringLiteral("submit_enem_answer"), Json{{"p_question_id", 9001}, {"p_selected_letter", "A"}, {"p_time_spent", 41}});
    // The whole reply is the same, although the time spent is 41 and not 40: the repeat is
    // recognised without it.
    QCOMPARE(repeat, first);
    m_clock->advance(10s);
    // The backend judges what counts as "at once" by its own clock, so moving the app's clock
    // alone would not be enough. Both go ahead by 10 s.
    QVERIFY(m_session.control(QStringLiteral("clock"), Json{{"advance_ms", 10000}}) < 300);
    const Json second = callRpc(QStringLiteral("submit_enem_answer"), Json{{"p_question_id", 9001}, {"p_selected_letter", "C"}, {"p_time_spent", 5}});
    QCOMPARE(second.at("xp_earned"), 0);
    QCOMPARE(second.at("is_first_attempt"), false);
    const Json after = callRpc(QStringLiteral("get_enem_question_by_id"), Json{{"p_question_id", 9001}});
    // Three answers were accepted, but the immediate repeat is not an attempt, which leaves 2. The
    // last result is that of "C".
    QCOMPARE(after.at(0).at("user_attempt_count"), 2);
    QCOMPARE(after.at(0).at("user_last_is_correct"), second.at("is_correct"));
    // Only A to E exist, so "F" is refused inside the reply, through success.
    const Json refused = callRpc(QStringLiteral("submit_enem_answer"), Json{{"p_question_id", 9001}, {"p_selected_letter", "F"}, {"p_time_spent", 5}});
    QCOMPARE(refused.at("success"), false);
}

void TestEnemBank::unexpectedSubmitReplyIsAFailedResult()
{
    // The status is 200 but the body is a list where an object is expected, so the reading of the
    // reply is tested and not the handling of a failed status.
    QVERIFY(failNext(m_session, QStringLiteral("/rest/v1/rpc/submit_enem_answer"), 200, Json::array({1, 2})));
    EnemRepository repo;
    KELVRA_AWAIT(result, repo.submitAnswer(9001, QStringLiteral("A"), 3));
    // The call still finishes with a result; the odd reply becomes success false with a message,
    // not an exception.
    QCOMPARE(result.value().success, false);
    QCOMPARE(result.value().message, QStringLiteral("Resposta inesperada do servidor"));
}

KELVRA_TEST_CLASS(TestEnemBank)
#include "tst_enem_bank.moc"
