// The repository's choice between feed and filtered list and its cache, on a fixed clock
// against the local backend: what is served from the cache, for how long, and what an
// answer clears.

#include "core/services/cache_service.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "platform/async/clock.h"
#include "question_test_support.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {
// Requests question pages as a new student and tells where each came from by counting backend
// calls in a RequestLog and listing the cache's keys. A plain request goes to the feed function; a
// filter or any search text, even blank, goes to the filtered one. Each test starts its own
// session with the clock fixed at this moment, so cached entries age just when a test advances it.
const QDateTime kRepoNow(QDate(2026, 4, 7), QTime(15, 0), Qt::UTC);
const QString kRepoFeed = QStringLiteral("get_personalized_feed_v2");
const QString kRepoFiltered = QStringLiteral("get_filtered_questions_by_status");

// Keeps the order of the list, so comparing two results checks their order as well as their
// members.
QStringList idsOf(const QList<QuestionModel> &list)
{
    QStringList out;
    for (const QuestionModel &q : list)
        out << q.id;
    return out;
}

// Sorted, so two snapshots can be compared whatever order the cache lists its keys in. A read that
// fails or doesn't finish gives an empty list.
QStringList cachedKeys()
{
    auto r = runTask(CacheService().getAllKeys());
    QStringList keys = r.finished() && !r.failed() ? QStringList(r.value().begin(), r.value().end()) : QStringList();
    keys.sort();
    return keys;
}
} // namespace

class TestQuestionsRepository : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void signedOutReadsNothingAndCachesNothing();
    void firstFeedPageLivesFiveMinutes();
    void laterFeedPagesExcludeWhatIsShownAndAreNotCached();
    void searchTextKeysTheCacheAsTyped();
    void statusFiltersBypassTheCache();
    void blankSearchTakesTheFilteredPathWithNothingSent();
    void answersClearTheMarkedPagesOnly_data();
    void answersClearTheMarkedPagesOnly();

private:
    LocalSession m_session;
    // Held by pointer so that the clock is fixed after the session has started and released before
    // it stops.
    std::unique_ptr<ScopedFixedClock> m_clock;
    QString m_uid;
};

void TestQuestionsRepository::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_clock = std::make_unique<ScopedFixedClock>(kRepoNow);
    m_uid = newStudent(m_session, "caio");
    QVERIFY(!m_uid.isEmpty());
}

void TestQuestionsRepository::cleanup()
{
    m_clock.reset();
    m_session.stop();
}

// Signed out, the question page comes back empty without a feed request. Subjects still load, and
// asking twice makes two requests, which shows that the first answer wasn't cached.
void TestQuestionsRepository::signedOutReadsNothingAndCachesNothing()
{
    QVERIFY(m_session.signOut());
    RequestLog log(m_session.backend());
    QuestionsRepository repo;
    KELVRA_AWAIT(page, repo.getQuestions(QuestionFilterState()));
    QVERIFY(page.value().isEmpty());
    KELVRA_AWAIT(a, repo.getSubjects());
    KELVRA_AWAIT(b, repo.getSubjects());
    QVERIFY(!a.value().isEmpty());
    QCOMPARE(log.count(QStringLiteral("subjects")), 2);
    QCOMPARE(log.count(kRepoFeed), 0);
}

void TestQuestionsRepository::firstFeedPageLivesFiveMinutes()
{
    RequestLog log(m_session.backend());
    QuestionsRepository repo;
    KELVRA_AWAIT(first, repo.getQuestions(QuestionFilterState()));
    QCOMPARE(first.value().size(), 10);
    // At exactly 300 seconds the entry is still served; one second later it is not. The read in
    // between is a hit and doesn't extend the entry's life.
    m_clock->advance(300s);
    KELVRA_AWAIT(cached, repo.getQuestions(QuestionFilterState()));
    QCOMPARE(idsOf(cached.value()), idsOf(first.value()));
    QCOMPARE(log.count(kRepoFeed), 1);
    m_clock->advance(1s);
    KELVRA_AWAIT(fresh, repo.getQuestions(QuestionFilterState()));
    QCOMPARE(log.count(kRepoFeed), 2);
}

void TestQuestionsRepository::laterFeedPagesExcludeWhatIsShownAndAreNotCached()
{
    RequestLog log(m_session.backend());
    QuestionsRepository repo;
    KELVRA_AWAIT(first, repo.getQuestions(QuestionFilterState()));
    const QStringList shown = idsOf(first.value());
    KELVRA_AWAIT(second, repo.getQuestions(QuestionFilterState(), {.page = 1, .alreadyLoadedIds = shown}));
    KELVRA_AWAIT(again, repo.getQuestions(QuestionFilterState(), {.page = 1, .alreadyLoadedIds = shown}));
    // The last two calls are identical, yet both reach the backend: three calls, three requests.
    QCOMPARE(log.count(kRepoFeed), 3);
    // Index 1 is the second call, the first to carry exclusions: the ten ids of the first page.
    QCOMPARE(log.bodies(kRepoFeed).at(1).at("p_exclude_ids").size(), 10u);
    for (const QString &id : idsOf(second.value()))
        QVERIFY(!shown.contains(id));
    // The one feed key belongs to the first page; the later pages added none.
    QCOMPARE(cachedKeys().filter(QStringLiteral("questions_feed_")).size(), 1);
}

void TestQuestionsRepository::searchTextKeysTheCacheAsTyped()
{
    RequestLog log(m_session.backend());
    QuestionsRepository repo;
    KELVRA_AWAIT(a, repo.getQuestions(QuestionFilterState(), {.searchQuery = QStringLiteral("triângulo")}));
    // The trailing space gives this call a cache key of its own, so it misses, while the third
    // call hits the entry of the first.
    KELVRA_AWAIT(b, repo.getQuestions(QuestionFilterState(), {.searchQuery = QStringLiteral("triângulo ")}));
    KELVRA_AWAIT(c, repo.getQuestions(QuestionFilterState(), {.searchQuery = QStringLiteral("triângulo")}));
    QVERIFY(!a.value().isEmpty());
    QCOMPARE(idsOf(b.value()), idsOf(a.value()));
    const auto bodies = log.bodies(kRepoFiltered);
    QCOMPARE(bodies.size(), size_t(2));
    // The text is trimmed before it is sent, so two different keys hold the answers to the same
    // search.
    QCOMPARE(bodies.at(0).at("p_search"), bodies.at(1).at("p_search"));
    QCOMPARE(bodies.at(0).at("p_search"), "triângulo");
    QCOMPARE(cachedKeys().filter(QStringLiteral("cache_questions_filter_") + m_uid + QLatin1Char('_')).size(), 2);
}

void TestQuestionsRepository::statusFiltersBypassTheCache()
{
    RequestLog log(m_session.backend());
    QuestionsRepository repo;
    QuestionFilterState f;
    f.selectedStatuses = {QuestionStatus::unanswered};
    KELVRA_AWAIT(a, repo.getQuestions(f));
    KELVRA_AWAIT(b, repo.getQuestions(f));
    // A new student has answered nothing, so the unanswered filter still fills a page of ten.
    QCOMPARE(a.value().size(), 10);
    QCOMPARE(log.count(kRepoFiltered), 2);
    QVERIFY(cachedKeys().filter(QStringLiteral("questions_filter_")).isEmpty());
}

void TestQuestionsRepository::blankSearchTakesTheFilteredPathWithNothingSent()
{
    RequestLog log(m_session.backend());
    QuestionsRepository repo;
    // Pages count from zero with ten questions each, so page 2 starts at offset 20.
    KELVRA_AWAIT(page, repo.getQuestions(QuestionFilterState(), {.page = 2, .searchQuery = QStringLiteral("  ")}));
    QCOMPARE(log.count(kRepoFeed), 0);
    const Json body = log.bodies(kRepoFiltered).at(0);
    QCOMPARE(body.at("p_offset"), 20);
    // Walks every parameter instead of naming p_search alone, so any filter sent by accident fails
    // the test, with its key as the message.
    for (auto it = body.begin(); it != body.end(); ++it) {
        if (it.key() != "p_limit" && it.key() != "p_offset")
            QVERIFY2(it.value().is_null(), it.key().c_str());
    }
}

void TestQuestionsRepository::answersClearTheMarkedPagesOnly_data()
{
    QTest::addColumn<bool>("valid");
    QTest::newRow("accepted answer") << true;
    QTest::newRow("refused answer") << false;
}

// Fills the cache with five kinds of read, submits an answer and compares the keys before and
// after. A refused answer must leave them all in place.
void TestQuestionsRepository::answersClearTheMarkedPagesOnly()
{
    QFETCH(bool, valid);
    QuestionsRepository repo;
    QuestionFilterState f;
    f.selectedYears = {2026};
    KELVRA_AWAIT(feed, repo.getQuestions(QuestionFilterState()));
    KELVRA_AWAIT(filtered, repo.getQuestions(f));
    KELVRA_AWAIT(subjects, repo.getSubjects());
    KELVRA_AWAIT(olympiads, repo.getOlympiads());
    // Taken from the feed, so in the accepted row the alternative's id is a real one belonging to
    // this question.
    const QuestionModel q = feed.value().front();
    KELVRA_AWAIT(single, repo.getQuestionById(q.id));
    QVERIFY(single.value());
    const QStringList before = cachedKeys();
    // One key for each read above: feed, filtered list, subjects, olympiads and single question.
    QCOMPARE(before.filter(QStringLiteral("questions_")).size(), 5);

    KELVRA_AWAIT(result, repo.submitAnswer(valid ? q.alternatives.front().id : QStringLiteral("não-existe"), q.id, 12));
    QCOMPARE(result.value().success, valid);
    // The olympiads are cached already, so this call adds no key that would upset the comparison.
    KELVRA_AWAIT(later, repo.getOlympiads()); // a few turns of the loop for the clearing
    QStringList expected = before;
    if (valid) {
        // Feed and filter pages of this student go, since an answer changes what they should show.
        // Subjects, olympiads and the single question must survive.
        expected.removeIf([&](const QString &k) {
            return k.startsWith(QStringLiteral("cache_questions_feed_") + m_uid) || k.startsWith(QStringLiteral("cache_questions_filter_") + m_uid);
        });
    }
    // Retries because the clearing may end after submitAnswer() has returned its result.
    QTRY_COMPARE(cachedKeys(), expected);
}

KELVRA_TEST_CLASS(TestQuestionsRepository)
#include "tst_questions_repository.moc"
