// The local backend's question bank, through its procedures as a student calls them:
// filters checked against the unfiltered list, search, feed exclusion, answers judged
// and rewarded on the server, and each student's own marks.

#include "features/screens/questions/controllers/enem_detail_controller.h"
#include "features/screens/questions/controllers/question_detail_controller.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "local_backend/services/question_bank_seed.h"
#include "question_test_support.h"
#include "support/multi_test.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {
const QString kFeedProcedure = QStringLiteral("get_personalized_feed_v2");
const QString kSubmit = QStringLiteral("submit_question_answer");

QString folded(const QString &text)
{
    QString out;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toLower();
    }
    return out;
}

QStringList ids(const Json &rows, const char *key = "id")
{
    QStringList out;
    for (const Json &r : rows)
        out << readString(r, key);
    return out;
}

bool inGroup(const Json &params, const char *key, const Json &value)
{
    const Json list = params.value(key, Json());
    return list.is_null() || std::find(list.begin(), list.end(), value) != list.end();
}

Json submit(const QString &question, const QString &alternative, qint64 seconds = 20)
{
    return callRpc(kSubmit, Json{{"p_question_id", question}, {"p_alternative_id", alternative}, {"p_time_spent", seconds}});
}

Json profile()
{
    auto r = runTask(SupabaseBackend::client().from(QStringLiteral("user_profiles")).select(QStringLiteral("xp,level,total_questions_answered,correct_answers")).single().execute());
    return r.finished() && !r.failed() ? r.value().data : Json();
}

// The signed-in student's rows of an attempts table.
qint64 attemptRows(const char *table)
{
    auto r = runTask(SupabaseBackend::client().from(QString::fromLatin1(table)).select(QStringLiteral("id")).execute());
    return r.finished() && !r.failed() ? qint64(r.value().data.size()) : -1;
}
} // namespace

class TestQuestionBankServer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_session.stop(); }
    void filtersMatchTheUnfilteredList_data();
    void filtersMatchTheUnfilteredList();
    void searchFoldsCaseAndAccentsAndTakesPatternsLiterally_data();
    void searchFoldsCaseAndAccentsAndTakesPatternsLiterally();
    void feedNeverRepeatsAnExcludedQuestion();
    void rowsCarryNoAnswerAndAbsoluteFigureUrls();
    void answersAreJudgedAndRewardedOnce();
    void marksBelongToEachStudent();
    void attemptIdsCountAnAnswerOnce();
    void aLostReplySentAgainLaterCountsOnce_data();
    void aLostReplySentAgainLaterCountsOnce();

private:
    // The n-th question of the list that has alternatives.
    Json objective(int n) const
    {
        for (const Json &row : m_all) {
            if (!row.at("alternatives").empty() && n-- == 0)
                return row;
        }
        return Json::object();
    }
    bool advanceServerClock(qint64 ms)
    {
        return callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/clock"), Json{{"advance_ms", ms}}).status == 200;
    }
    LocalSession m_session;
    Json m_all;
};

void TestQuestionBankServer::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(!newStudent(m_session, "duda").isEmpty());
    // The seeded bank is the same on every start, and a new student has answered nothing:
    // the whole list, read once, holds for every test (but its figures' addresses, which
    // name each start's port).
    if (m_all.is_null())
        m_all = allFiltered(Json::object());
    QVERIFY2(m_all.is_array() && m_all.size() > 250, m_all.dump().substr(0, 200).c_str());
}

void TestQuestionBankServer::filtersMatchTheUnfilteredList_data()
{
    QTest::addColumn<QString>("params");
    QTest::newRow("two olympiads") << R"({"p_olympiad_ids": ["1ab92876-6a05-5151-a10d-2dcd9699ec01", "7dd3c960-32a1-5cb0-a6a8-224d4985a89e"]})";
    // OBMEP and OBQ (whose single level is 0), the year the bank's files were written.
    QTest::newRow("olympiads, levels and a year") << R"({"p_olympiad_ids": ["1ab92876-6a05-5151-a10d-2dcd9699ec01", "91f0b3b5-01a6-541a-9d29-086a566520fd"], "p_levels": [0, 3], "p_years": [2026]})";
    QTest::newRow("hard discursive") << R"({"p_difficulties": [7, 8, 9, 10], "p_question_types": ["dissertativa"]})";
    QTest::newRow("objective easy in stage 2") << R"({"p_difficulties": [0, 1, 2, 3], "p_question_types": ["objetiva"], "p_stages": [2]})";
    QTest::newRow("stages 1 and 3, one year") << R"({"p_stages": [1, 3], "p_years": [2026]})";
}

void TestQuestionBankServer::filtersMatchTheUnfilteredList()
{
    QFETCH(QString, params);
    const Json p = *parseJson(params);
    QHash<QString, int> stages;
    for (const backend::SeedQuestion &q : backend::QuestionBankSeed::build().questions)
        stages.insert(q.id, q.stage);
    QStringList expected;
    for (const Json &row : m_all) {
        const QString type = readString(row, "question_type") == QLatin1String("discursive") ? QStringLiteral("dissertativa") : QStringLiteral("objetiva");
        if (inGroup(p, "p_olympiad_ids", row.at("olympiad_id")) && inGroup(p, "p_levels", readString(row, "level").toInt())
            && inGroup(p, "p_difficulties", row.at("difficulty")) && inGroup(p, "p_years", row.at("year"))
            && inGroup(p, "p_question_types", type) && inGroup(p, "p_stages", stages.value(readString(row, "id"))))
            expected << readString(row, "id");
    }
    QVERIFY(!expected.isEmpty());
    const Json got = allFiltered(p);
    QCOMPARE(ids(got), expected);
}

void TestQuestionBankServer::searchFoldsCaseAndAccentsAndTakesPatternsLiterally_data()
{
    QTest::addColumn<QString>("search");
    QTest::newRow("no accent, capitals") << "TRIANGULO";
    QTest::newRow("percent sign") << "%";
    QTest::newRow("underscore") << "_2";
    QTest::newRow("subject name") << "física";
    QTest::newRow("tag") << "contagem";
    QTest::newRow("olympiad short name") << "obi";
}

void TestQuestionBankServer::searchFoldsCaseAndAccentsAndTakesPatternsLiterally()
{
    QFETCH(QString, search);
    QStringList expected;
    for (const Json &row : m_all) {
        QStringList text{readString(row, "statement"), readString(row.at("olympiads"), "name"), readString(row.at("olympiads"), "short_name")};
        if (row.at("subjects").is_object())
            text << readString(row.at("subjects"), "name");
        for (const Json &t : row.at("question_tags"))
            text << readString(t.at("tags"), "name");
        if (folded(text.join(QLatin1Char(' '))).contains(folded(search)))
            expected << readString(row, "id");
    }
    QVERIFY(!expected.isEmpty());
    QVERIFY(expected.size() < int(m_all.size()));
    QCOMPARE(ids(allFiltered(Json{{"p_search", search}})), expected);
}

void TestQuestionBankServer::feedNeverRepeatsAnExcludedQuestion()
{
    Json excluded = Json::array();
    for (size_t i = 0; i + 5 < m_all.size(); ++i) // all but five: fewer than a page is left
        excluded.push_back(m_all.at(i).at("id"));
    const Json page = callRpc(kFeedProcedure, Json{{"p_limit", 10}, {"p_offset", 0}, {"p_exclude_ids", excluded}});
    QCOMPARE(page.size(), m_all.size() - excluded.size());
    for (const QString &id : ids(page, "question_id"))
        QVERIFY(std::find(excluded.begin(), excluded.end(), Json(id)) == excluded.end());

    // Paged by exclusion alone, the feed walks the whole bank once.
    // The walk's length follows the bank's size, so a growing bank never cuts it short.
    constexpr int kPage = 50;
    Json shown = Json::array();
    for (int guard = 0; guard <= int(m_all.size()) / kPage + 1; ++guard) {
        const Json next = callRpc(kFeedProcedure, Json{{"p_limit", kPage}, {"p_offset", 0}, {"p_exclude_ids", shown.empty() ? Json(nullptr) : shown}});
        for (const Json &row : next) {
            QVERIFY(std::find(shown.begin(), shown.end(), row.at("question_id")) == shown.end());
            QCOMPARE(row.at("is_review"), false);
            shown.push_back(row.at("question_id"));
        }
        if (next.size() < kPage)
            break;
    }
    QCOMPARE(shown.size(), m_all.size());
}

void TestQuestionBankServer::rowsCarryNoAnswerAndAbsoluteFigureUrls()
{
    const QString figures = m_session.backend().figuresUrl().toString() + QLatin1Char('/');
    int withFigures = 0;
    // Read again from this start: the addresses carry its port.
    for (const Json &row : allFiltered(Json::object())) {
        QVERIFY(!row.contains("solution") && !row.contains("correct_alternative_id"));
        for (const Json &a : row.at("question_assets")) {
            QVERIFY(readString(a, "asset_url").startsWith(figures));
            ++withFigures;
        }
        for (const Json &a : row.at("alternatives"))
            QVERIFY(a.at("image_url").is_null() || readString(a, "image_url").startsWith(figures));
    }
    QVERIFY(withFigures > 0);
    const Json feed = callRpc(kFeedProcedure, Json{{"p_limit", 50}});
    QVERIFY(!toJsonText(feed).contains(QStringLiteral("correct_alternative_id")));
}

void TestQuestionBankServer::answersAreJudgedAndRewardedOnce()
{
    const Json q = objective(0);
    const QString qid = readString(q, "id");
    const QString firstAlt = readString(q.at("alternatives").at(0), "id");
    const Json before = profile();

    const Json first = submit(qid, firstAlt, 1'000'000'000);
    QCOMPARE(first.at("success"), true);
    QVERIFY(first.at("xp_earned").is_number_integer());
    const bool right = first.at("is_correct").get<bool>();
    QCOMPARE(first.at("xp_earned"), right ? 10 : 2);
    QCOMPARE(first.at("streak").at("status"), "updated");
    QCOMPARE(first.at("community_stats").at("total_attempts"), 1);
    QCOMPARE(first.at("community_stats").at("alternative_counts").at(firstAlt.toStdString()), 1);
    const Json after = profile();
    const qint64 xp = readInt(after, "xp");
    QCOMPARE(xp, readInt(before, "xp") + readInt(first, "xp_earned") + readInt(first.at("streak"), "xp_gained"));
    QCOMPARE(readInt(after, "level"), qint64(std::floor(std::sqrt(double(xp)) / 5)) + 1);
    QCOMPARE(readInt(after, "total_questions_answered"), readInt(before, "total_questions_answered") + 1);

    // The same answer again at once is the same answer, not a second attempt.
    QCOMPARE(submit(qid, firstAlt), first);
    QCOMPARE(readInt(callRpc(QStringLiteral("get_question_by_id"), Json{{"p_id", qid}}), "my_attempt_count"), 1);
    auto stored = runTask(SupabaseBackend::client().from(QStringLiteral("question_attempts")).select(QStringLiteral("time_spent")).execute());
    QVERIFY(stored.finished() && !stored.failed());
    QCOMPARE(readInt(stored.value().data.at(0), "time_spent"), 3 * 3600);

    // Later, the right answer counts but pays nothing more.
    QVERIFY(advanceServerClock(6000));
    const Json second = submit(qid, readString(first, "correct_alternative_id"));
    QCOMPARE(second.at("success"), true);
    QCOMPARE(second.at("is_correct"), true);
    QCOMPARE(second.at("xp_earned"), 0);
    QCOMPARE(second.at("streak").at("status"), "already_updated");
    QCOMPARE(readInt(profile(), "total_questions_answered"), readInt(before, "total_questions_answered") + 2);

    // An alternative of another question is refused and leaves nothing behind.
    const QString foreign = readString(objective(1).at("alternatives").at(0), "id");
    const Json refused = submit(qid, foreign);
    QCOMPARE(refused.at("success"), false);
    QVERIFY(!readString(refused, "message").isEmpty());
    QCOMPARE(readInt(profile(), "total_questions_answered"), readInt(before, "total_questions_answered") + 2);
}

void TestQuestionBankServer::marksBelongToEachStudent()
{
    // One question answered right (after a wrong try), one wrong.
    const Json q1 = objective(3);
    const Json q2 = objective(4);
    const QString id1 = readString(q1, "id");
    const QString id2 = readString(q2, "id");
    const Json probe = submit(id1, readString(q1.at("alternatives").at(0), "id"));
    QVERIFY(advanceServerClock(6000));
    if (!probe.at("is_correct").get<bool>())
        QCOMPARE(submit(id1, readString(probe, "correct_alternative_id")).at("is_correct"), true);
    Json wrong = submit(id2, readString(q2.at("alternatives").at(0), "id"));
    if (wrong.at("is_correct").get<bool>()) {
        QVERIFY(advanceServerClock(6000));
        wrong = submit(id2, readString(q2.at("alternatives").at(1), "id"));
    }
    QCOMPARE(wrong.at("is_correct"), false);

    const auto statusIds = [](const char *status) { return ids(allFiltered(Json{{"p_statuses", Json::array({status})}})); };
    QCOMPARE(statusIds("correct"), QStringList{id1});
    QCOMPARE(statusIds("incorrect"), QStringList{id2});
    const QStringList unanswered = statusIds("unanswered");
    QCOMPARE(unanswered.size(), int(m_all.size()) - 2);
    QVERIFY(!unanswered.contains(id1) && !unanswered.contains(id2));
    const Json mine = callRpc(QStringLiteral("get_question_by_id"), Json{{"p_id", id1}});
    QCOMPARE(mine.at("my_last_is_correct"), true);
    QVERIFY(readInt(mine, "my_attempt_count") >= 1);
    // The wrong one comes back in the feed for review once the fresh ones run out.
    Json fresh = Json::array();
    for (const Json &row : m_all) {
        if (readString(row, "id") != id2)
            fresh.push_back(row.at("id"));
    }
    const Json review = callRpc(kFeedProcedure, Json{{"p_exclude_ids", fresh}});
    QCOMPARE(ids(review, "question_id"), QStringList{id2});
    QCOMPARE(review.at(0).at("is_review"), true);
    // It does not wait for the whole bank: the first page already brings it back, at its end,
    // among new ones, and the right one never returns.
    const Json firstPage = callRpc(kFeedProcedure, Json{{"p_limit", 8}});
    QCOMPARE(int(firstPage.size()), 8);
    QCOMPARE(readString(firstPage.at(7), "question_id"), id2);
    QCOMPARE(firstPage.at(7).at("is_review"), true);
    for (std::size_t i = 0; i < 7; ++i) {
        QCOMPARE(firstPage.at(i).at("is_review"), false);
        QVERIFY(readString(firstPage.at(i), "question_id") != id1);
    }

    // Another student sees neither mark.
    QVERIFY(!newStudent(m_session, "edu").isEmpty());
    const Json theirs = callRpc(QStringLiteral("get_question_by_id"), Json{{"p_id", id1}});
    QVERIFY(theirs.at("my_last_is_correct").is_null());
    QCOMPARE(theirs.at("my_attempt_count"), 0);
    QCOMPARE(int(allFiltered(Json{{"p_statuses", Json::array({"unanswered"})}}).size()), int(m_all.size()));
}

// An attempt id is stored once per student: a repeat, however late and whatever it
// carries, is answered with the stored reply; another id is another answer; a text that is
// no UUID is refused before anything is counted.
void TestQuestionBankServer::attemptIdsCountAnAnswerOnce()
{
    const Json q = objective(0);
    const QString qid = readString(q, "id");
    const QString alt = readString(q.at("alternatives").at(0), "id");
    const QString other = readString(q.at("alternatives").at(1), "id");
    const QString attempt = QStringLiteral("6F1C2A4E-93B0-4C55-8E21-0D7A5B3C9E10");
    const qint64 answeredBefore = readInt(profile(), "total_questions_answered");
    const auto send = [&](const QString &alternative, const QString &id) {
        return callRpc(kSubmit, Json{{"p_question_id", qid}, {"p_alternative_id", alternative}, {"p_time_spent", 20}, {"p_attempt_id", id}});
    };

    const Json first = send(alt, attempt);
    QVERIFY2(first.value("success", false) == true, first.dump().c_str());
    QVERIFY(advanceServerClock(30 * 60 * 1000)); // far past the 5 s rule, within the token's hour
    const Json again = send(alt, attempt.toLower());
    QVERIFY2(again == first, (again.dump() + " / " + first.dump()).c_str());
    QCOMPARE(send(other, attempt), first);
    QCOMPARE(attemptRows("question_attempts"), 1);
    QCOMPARE(readInt(profile(), "total_questions_answered"), answeredBefore + 1);

    // A new id at once is a new answer, though the 5-second rule would have taken it for
    // the same one.
    const Json second = send(alt, QStringLiteral("0b8e3f5a-2c71-4d9e-a6b4-7f1e2d3c4b5a"));
    QCOMPARE(readInt(second.at("community_stats"), "total_attempts"), 2);
    QCOMPARE(attemptRows("question_attempts"), 2);

    const Json refused = send(alt, QStringLiteral("not-an-id"));
    QVERIFY(readString(refused, "__error").contains(QLatin1String("uuid")));
    QCOMPARE(attemptRows("question_attempts"), 2);
    QCOMPARE(readInt(profile(), "total_questions_answered"), answeredBefore + 2);
}

void TestQuestionBankServer::aLostReplySentAgainLaterCountsOnce_data()
{
    QTest::addColumn<bool>("enem");
    QTest::newRow("olympiad question") << false;
    QTest::newRow("ENEM question") << true;
}

// The reply of a confirmed answer is lost after the server counted it (the failure control
// answers 503 after the call ran). The student confirms again a minute later: the screen
// gets the verdict, and the server still holds one attempt and one answer in the totals.
void TestQuestionBankServer::aLostReplySentAgainLaterCountsOnce()
{
    QFETCH(bool, enem);
    const Json before = profile();
    std::unique_ptr<DetailAnswerFlow> flow;
    std::function<QCoro::Task<>()> confirm;
    std::function<bool()> right;
    if (enem) {
        auto c = std::make_unique<EnemDetailController>(9001, std::make_unique<EnemRepository>());
        c->select(QStringLiteral("B"));
        confirm = [c = c.get()] { return c->confirm(); };
        right = [c = c.get()] { return c->result() && c->result()->isCorrect; };
        flow = std::move(c);
    } else {
        const Json q = objective(0);
        auto c = std::make_unique<QuestionDetailController>(readString(q, "id"), std::make_unique<QuestionsRepository>());
        c->select(readString(q.at("alternatives").at(0), "id"));
        confirm = [c = c.get()] { return c->confirm(); };
        right = [c = c.get()] { return c->result() && c->result()->isCorrect; };
        flow = std::move(c);
    }
    const char *table = enem ? "enem_attempts" : "question_attempts";
    const QString path = enem ? QStringLiteral("/rest/v1/rpc/submit_enem_answer") : QStringLiteral("/rest/v1/rpc/submit_question_answer");
    QSignalSpy failed(flow.get(), &DetailAnswerFlow::failed);
    QSignalSpy accepted(flow.get(), &DetailAnswerFlow::accepted);

    QVERIFY(failNext(m_session, path, 503, Json::object()));
    QVERIFY(runTask(confirm()).finished());
    QCOMPARE(failed.count(), 1);
    QCOMPARE(attemptRows(table), 1);

    QVERIFY(advanceServerClock(60 * 1000));
    QVERIFY(runTask(confirm()).finished());
    QCOMPARE(accepted.count(), 1);
    QVERIFY(flow->isConfirmed());
    QCOMPARE(attemptRows(table), 1);
    const Json after = profile();
    QCOMPARE(readInt(after, "total_questions_answered"), readInt(before, "total_questions_answered") + 1);
    QCOMPARE(readInt(after, "correct_answers"), readInt(before, "correct_answers") + (right() ? 1 : 0));
}

KELVRA_TEST_CLASS(TestQuestionBankServer)
#include "tst_question_bank_server.moc"
