// The report service over the local backend: the catalog read from a table of replies,
// held six hours and never replaced by an older copy after a failure; the parameters
// "submit_report" receives for each kind of target, read back from the request log; every
// refusal the backend gives, and the codes outside the table, to their messages.

#include "core/services/report_exception.h"
#include "core/services/report_service.h"
#include "core/widgets/report/report_target.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/rpc_calls.h"

#include <QTest>

using namespace kelvra;

namespace {

// A refusal fills code and leaves value empty. An empty code means success, even if value is empty
// too, as with a reply that carries no reference.
struct Outcome {
    QString value;
    QString code;
};

// Turns a ReportException into a plain result so that tests can compare codes. The parameters are
// taken by value because a coroutine may outlive the caller's temporaries; its frame then owns
// them until they are moved into the service. Other exceptions are not caught here.
QCoro::Task<Outcome> submitOutcome(QString description, QString subkind, QStringList tags, ReportTarget target)
{
    Outcome out;
    try {
        out.value = co_await ReportService::instance().submit(std::move(description), std::move(subkind), std::move(tags), std::move(target));
    } catch (const ReportException &e) {
        out.code = e.code();
    }
    co_return out;
}

// The catalog is empty whenever code is set, so tests check the code before reading it.
struct CatalogOutcome {
    std::optional<ReportCatalog> catalog;
    QString code;
};

QCoro::Task<CatalogOutcome> catalogOutcome()
{
    CatalogOutcome out;
    try {
        out.catalog = co_await ReportService::instance().catalog();
    } catch (const ReportException &e) {
        out.code = e.code();
    }
    co_return out;
}

} // namespace

class TestReportService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void catalogReplies_data();
    void catalogReplies();
    void catalogHeldSixHours();
    void submittedParameters_data();
    void submittedParameters();
    void refusals();
    void messages_data();
    void messages();

private:
    // Runs the coroutine to its end and returns the outcome. A call that does not finish becomes
    // the code "timeout", which no test expects, so it fails the comparison instead of reading a
    // result that is not there.
    Outcome submit(const QString &description, const QString &subkind, const QStringList &tags, const ReportTarget &target)
    {
        auto r = test::runTask(submitOutcome(description, subkind, tags, target));
        return r.finished() ? r.value() : Outcome{QString(), QStringLiteral("timeout")};
    }

    test::LocalSession m_session;
    // Built on the session's backend, so it is made after the session starts and dropped before it
    // stops.
    std::unique_ptr<test::RequestLog> m_log;
    QString m_uid;
};

// The service is a shared instance, so a catalog held from an earlier test is dropped before the
// new session starts. The username set here matters later: the own-profile refusal depends on
// "rita" being the signed-in account.
void TestReportService::init()
{
    ReportService::instance().resetForTests();
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_uid = m_session.signUp(test::LocalSession::email("rita"));
    QVERIFY(!m_uid.isEmpty());
    QVERIFY(m_session.setProfileColumns(Json{{"username", "rita"}, {"name", "Rita"}}));
    m_log = std::make_unique<test::RequestLog>(m_session.backend());
}

void TestReportService::cleanup()
{
    m_log.reset();
    m_session.stop();
    // A second reset keeps this test's catalog from reaching whatever uses the shared service
    // next.
    ReportService::instance().resetForTests();
}

// The kinds column is a compact form of the parsed catalog: code, number of subkinds, number of
// tags, then the subkinds. Rows with a code expect the whole catalog to be refused, so their kinds
// stay empty.
void TestReportService::catalogReplies_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<Json>("reply");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("kinds");
    // The bare number is skipped, and the kind without subkinds or tags is kept with two empty
    // lists, hence ai:0:0: as the result.
    QTest::newRow("a number and a bare kind") << 200 << Json{{"kinds", Json::array({1, Json{{"code", "ai"}, {"label", "IA"}}})}} << ""
                                              << "ai:0:0:";
    QTest::newRow("no kinds") << 200 << Json::object() << "" << "";
    // The string "x" is not an object and is skipped, which leaves one subkind. A null hint reads
    // as empty and a null needs_text as false, so the result is question:1:1:typo=plain.
    QTest::newRow("defaults of a subkind")
        << 200
        << Json{{"kinds", Json::array({Json{{"code", "question"}, {"label", "Q"}, {"hint", nullptr},
                                             {"subkinds", Json::array({"x", Json{{"code", "typo"}, {"label", "Erro"}, {"needs_text", nullptr}}})},
                                             {"tags", Json::array({Json{{"code", "figure"}, {"label", "Figura"}}})}}})}}
        << "" << "question:1:1:typo=plain";
    // A label is required: one kind without it fails the whole catalog instead of being skipped
    // like the bare number above.
    QTest::newRow("a kind without label") << 200 << Json{{"kinds", Json::array({Json{{"code", "ai"}}})}} << "network_error" << "";
    // Null counts as a missing flag, but a string in its place is an error.
    QTest::newRow("a flag of the wrong type")
        << 200 << Json{{"kinds", Json::array({Json{{"code", "ai"}, {"label", "IA"}, {"subkinds", Json::array({Json{{"code", "a"}, {"label", "b"}, {"urgent", "sim"}}})}}})}}
        << "network_error" << "";
    QTest::newRow("not an object") << 200 << Json::array() << "network_error" << "";
    // For an error raised by the database function, the message itself becomes the code.
    QTest::newRow("a business refusal") << 400 << Json{{"code", "P0001"}, {"message", "cannot_report_self"}} << "cannot_report_self" << "";
}

void TestReportService::catalogReplies()
{
    QFETCH(int, status);
    QFETCH(Json, reply);
    QFETCH(QString, code);
    QFETCH(QString, kinds);
    // Queues a reply for the next catalog call. Despite the helper's name it also serves the rows
    // with status 200, which are ordinary successes with a chosen body.
    QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/get_report_catalog"), status, reply));
    auto r = test::runTask(catalogOutcome());
    QVERIFY(r.finished());
    QCOMPARE(r.value().code, code);
    // A refused reply has no catalog, so the loop below must not run.
    if (!code.isEmpty())
        return;
    QStringList read;
    for (const ReportKind &k : r.value().catalog->kinds) {
        QString subkinds;
        // One unexpected flag or hint is enough to turn plain into marked, so a wrong default
        // shows up in the text.
        for (const ReportSubkind &s : k.subkinds)
            subkinds += s.code + (s.needsText || s.urgent || !s.hint.isEmpty() ? QStringLiteral("=marked") : QStringLiteral("=plain"));
        // The kind's hint is added at the very end. It is empty in the expected results, so a null
        // read as text would break the match.
        read << QStringLiteral("%1:%2:%3:%4").arg(k.code).arg(k.subkinds.size()).arg(k.tags.size()).arg(subkinds) + k.hint;
    }
    QCOMPARE(read.join(QLatin1Char(';')), kinds);
}

void TestReportService::catalogHeldSixHours()
{
    // Fixed before the first fetch, so the age of the held copy is exactly the sum of the advances
    // below.
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    auto first = test::runTask(catalogOutcome());
    QVERIFY(first.value().catalog);
    // Looking up a kind gives an optional: "question" is found with its lists filled, while the
    // unknown "video" further down gives nothing.
    const std::optional<ReportKind> question = first.value().catalog->kind(QStringLiteral("question"));
    QVERIFY(question && !question->subkinds.isEmpty() && !question->tags.isEmpty());
    QVERIFY(first.value().catalog->kind(QStringLiteral("ai")) && first.value().catalog->kind(QStringLiteral("profile")));
    QVERIFY(!first.value().catalog->kind(QStringLiteral("video")));
    // The held copy serves every read whole, not only the first one after the fetch.
    clock.advance(std::chrono::hours(5));
    for (int read = 0; read < 3; ++read) {
        auto held = test::runTask(catalogOutcome());
        QVERIFY(held.value().catalog);
        QCOMPARE(held.value().catalog->kinds.size(), first.value().catalog->kinds.size());
    }
    // Four reads so far, one request: the other three came from the held copy at an age of five
    // hours.
    QCOMPARE(m_log->count(QStringLiteral("get_report_catalog")), 1);
    // Past six hours: fetched again; a failure then has no older copy to fall back to.
    clock.advance(std::chrono::hours(1));
    QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/get_report_catalog"), 503, Json{{"message", "indisponível"}, {"code", "XX000"}}));
    auto failed = test::runTask(catalogOutcome());
    // The status is 503, yet the code is the message from the reply, not network_error.
    QCOMPARE(failed.value().code, QStringLiteral("indisponível"));
    auto again = test::runTask(catalogOutcome());
    QVERIFY(again.value().catalog);
    // The three requests are the first fetch, the failed one and the retry. The failure was not
    // held, so the next read asked again.
    QCOMPARE(m_log->count(QStringLiteral("get_report_catalog")), 3);
}

// Each row names a kind of target, what the user entered, and the complete parameters the backend
// should receive. Absent values are expected as explicit nulls and an empty tag list as an empty
// array.
void TestReportService::submittedParameters_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("subkind");
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<Json>("expected");
    // These two entries are expected in the context of every report; the AI rows add to a copy of
    // them.
    const Json base{{"platform", "windows"}, {"app_version", "4.5.0+79"}};
    // Spaces around the description are trimmed, and the tags keep the order in which they were
    // picked.
    QTest::newRow("question, tags in picking order")
        << "question" << "  O gabarito diz C, mas é B.  " << "wrong_answer" << QStringList{"answer_key", "statement"}
        << Json{{"p_kind", "question"}, {"p_subkind", "wrong_answer"}, {"p_target_type", "question"}, {"p_target_id", "q-77"},
                {"p_tags", Json::array({"answer_key", "statement"})}, {"p_description", "O gabarito diz C, mas é B."},
                {"p_route", "/questions/q-77"}, {"p_context", base}};
    // Four spaces trim down to nothing and are sent as null, not as an empty string. ENEM
    // questions also differ in target type and route.
    QTest::newRow("ENEM question, spaces only as null")
        << "enem" << "    " << "typo" << QStringList{}
        << Json{{"p_kind", "question"}, {"p_subkind", "typo"}, {"p_target_type", "enem_question"}, {"p_target_id", "4501"},
                {"p_tags", Json::array()}, {"p_description", nullptr}, {"p_route", "/enem/4501"}, {"p_context", base}};
    // An AI reply has no id to send, so the target id is null and the text itself travels in the
    // context as excerpt, with the user's question as prompt.
    Json aiContext = base;
    aiContext["excerpt"] = "A derivada de x² é 3x.";
    aiContext["prompt"] = "Qual a derivada de x²?";
    QTest::newRow("AI reply with its question")
        << "ai" << "" << "wrong_content" << QStringList{"math"}
        << Json{{"p_kind", "ai"}, {"p_subkind", "wrong_content"}, {"p_target_type", "ai_message"}, {"p_target_id", nullptr},
                {"p_tags", Json::array({"math"})}, {"p_description", nullptr}, {"p_route", "/ai-chat"}, {"p_context", aiContext}};
    // Without a usable question the prompt key is absent altogether, not null or empty.
    Json bareAi = base;
    bareAi["excerpt"] = "A derivada de x² é 3x.";
    QTest::newRow("AI reply, blank question left out")
        << "ai-blank" << "" << "offensive" << QStringList{}
        << Json{{"p_kind", "ai"}, {"p_subkind", "offensive"}, {"p_target_type", "ai_message"}, {"p_target_id", nullptr},
                {"p_tags", Json::array()}, {"p_description", nullptr}, {"p_route", "/ai-chat"}, {"p_context", bareAi}};
    QTest::newRow("profile")
        << "profile" << "Finge ser a professora." << "fake" << QStringList{"avatar"}
        << Json{{"p_kind", "profile"}, {"p_subkind", "fake"}, {"p_target_type", "profile"}, {"p_target_id", "bruno"},
                {"p_tags", Json::array({"avatar"})}, {"p_description", "Finge ser a professora."}, {"p_route", "/profile/bruno"},
                {"p_context", base}};
}

void TestReportService::submittedParameters()
{
    QFETCH(QString, which);
    QFETCH(QString, description);
    QFETCH(QString, subkind);
    QFETCH(QStringList, tags);
    QFETCH(Json, expected);
    ReportTarget target;
    if (which == QLatin1String("question"))
        target = ReportTarget::question(QStringLiteral("q-77"), QStringLiteral("Questão 77"), false);
    else if (which == QLatin1String("enem"))
        target = ReportTarget::question(QStringLiteral("4501"), QStringLiteral("ENEM 2021"), true);
    else if (which == QLatin1String("ai"))
        target = ReportTarget::aiMessage(QStringLiteral("A derivada de x² é 3x."), QStringLiteral("Qual a derivada de x²?"));
    else if (which == QLatin1String("ai-blank"))
        target = ReportTarget::aiMessage(QStringLiteral("A derivada de x² é 3x."), QStringLiteral("   "));
    else {
        // The reported profile has to exist. Signing up bruno also switches the session to him, so
        // the columns are set on his profile, and rita must sign in again before reporting;
        // otherwise the report would come from bruno himself.
        const QString other = m_session.signUp(test::LocalSession::email("bruno"));
        QVERIFY(!other.isEmpty());
        QVERIFY(m_session.setProfileColumns(Json{{"username", "bruno"}, {"name", "Bruno"}}));
        QVERIFY(m_session.signIn(test::LocalSession::email("rita")));
        target = ReportTarget::profile(QStringLiteral("bruno"));
    }
    // Same-named keys of the target's context give way to the caller's values.
    target.context.insert(QStringLiteral("platform"), QStringLiteral("linux"));
    // Drops the requests made while preparing the row, so that only the submission is left to
    // read.
    m_log->clear();
    const Outcome out = submit(description, subkind, tags, target);
    QCOMPARE(out.code, QString());
    // A reference is "DEN-" followed by digits. The prefix has four characters, so the number is
    // read from position 4.
    QVERIFY(out.value.startsWith(QStringLiteral("DEN-")));
    bool digits = false;
    (void)out.value.mid(4).toLongLong(&digits);
    QVERIFY(digits);
    const std::vector<Json> sent = m_log->bodies(QStringLiteral("submit_report"));
    QCOMPARE(sent.size(), size_t(1));
    // Key order is not part of the wire: compare as unordered documents.
    const auto unordered = [](const Json &j) { return nlohmann::json::parse(j.dump()); };
    // nlohmann::json sorts object keys, so parsing both sides again removes differences in key
    // order. The order inside arrays still counts, which keeps the check on the tags.
    QCOMPARE(QString::fromStdString(unordered(sent.front()).dump()), QString::fromStdString(unordered(expected).dump()));
}

// The cases run in one session and build on each other: which reports were accepted earlier
// decides the duplicate, the hourly limit and the final count.
void TestReportService::refusals()
{
    const ReportTarget question = ReportTarget::question(QStringLiteral("q-1"), QStringLiteral("Questão 1"), false);
    struct Case {
        const char *name;
        QString description;
        QString subkind;
        QStringList tags;
        ReportTarget target;
        // An empty code marks a case that should be accepted.
        const char *code;
    };
    // One character more than the 1000 allowed.
    const QString longText(1001, QLatin1Char('a'));
    // The order matters: "first report" must be accepted before "the same target again" can be
    // refused. That second case uses another subkind, so the target alone makes it a duplicate.
    // The earlier refusals for the same question do not count as reports, or the first one would
    // not go through.
    const std::vector<Case> cases{
        {"text required", QStringLiteral("curto"), QStringLiteral("unclear"), {}, question, "description_required"},
        {"over 1000", longText, QStringLiteral("typo"), {}, question, "description_too_long"},
        {"no such profile", {}, QStringLiteral("spam"), {}, ReportTarget::profile(QStringLiteral("ninguem")), "target_not_found"},
        {"own profile", {}, QStringLiteral("spam"), {}, ReportTarget::profile(QStringLiteral("rita")), "cannot_report_self"},
        {"a fourth tag", {}, QStringLiteral("typo"), {"statement", "figure", "answer_key", "explanation"}, question, "invalid_tags"},
        {"a tag of another kind", {}, QStringLiteral("typo"), {"avatar"}, question, "invalid_tags"},
        {"first report", {}, QStringLiteral("typo"), {}, question, ""},
        {"the same target again", {}, QStringLiteral("wrong_answer"), {}, question, "already_reported"},
    };
    for (const Case &c : cases) {
        const Outcome out = submit(c.description, c.subkind, c.tags, c.target);
        QVERIFY2(out.code == QLatin1String(c.code), c.name);
        // Both halves are checked: an accepted report has a reference, and a refused one has none.
        QVERIFY2(out.code.isEmpty() ? out.value.startsWith(QStringLiteral("DEN-")) : out.value.isEmpty(), c.name);
    }
    // A kind that does not match the target's type.
    ReportTarget mismatched = question;
    // Only the kind is changed; the target type is still that of a question, so the two contradict
    // each other.
    mismatched.kind = QStringLiteral("ai");
    QCOMPARE(submit({}, QStringLiteral("offensive"), {}, mismatched).code, QStringLiteral("invalid_target"));
    // Ten an hour: the eleventh is refused.
    QString last;
    // One report, for q-1, is already accepted. Numbers 2 to 10 bring the total to ten and number
    // 11 goes over the limit. Refused attempts do not use up the allowance, since several came
    // before. Only the last code is kept.
    for (int i = 2; i <= 11; ++i)
        last = submit({}, QStringLiteral("typo"), {}, ReportTarget::question(QStringLiteral("q-%1").arg(i), QStringLiteral("Q"), false)).code;
    QCOMPARE(last, QStringLiteral("rate_limit_exceeded"));
    // A reply without "code" is a success with an empty reference; no reply at all is offline.
    QVERIFY(test::failNext(m_session, QStringLiteral("/rest/v1/rpc/submit_report"), 200, Json::object()));
    // The queued reply stands in for the backend's own answer, so neither the duplicate rule nor
    // the hourly limit applies to this call.
    const Outcome empty = submit({}, QStringLiteral("typo"), {}, question);
    QCOMPARE(empty.code, QString());
    QCOMPARE(empty.value, QString());
    // The backend keeps the reports to itself.
    auto read = test::runTask(SupabaseBackend::client().from(QStringLiteral("content_reports")).select().execute());
    // Either an error or an empty result will do; what matters is that a signed-in user gets no
    // rows.
    QVERIFY(read.failed() || read.value().data.empty());
    // The test control route can list the stored reports of a user, which the client query above
    // could not.
    const Json stored = test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/content_reports"),
                                          Json{{"user_id", m_uid}}).json["reports"];
    // Ten are stored: q-1 and the nine from q-2 to q-10. Neither the refusals nor the submission
    // with the queued reply added one.
    QCOMPARE(stored.size(), size_t(10));
}

void TestReportService::messages_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("already_reported") << "already_reported" << "Você já denunciou isso e a equipe ainda está analisando.";
    QTest::newRow("rate_limit_exceeded") << "rate_limit_exceeded" << "Você enviou muitas denúncias em pouco tempo. Tente de novo mais tarde.";
    QTest::newRow("target_not_found") << "target_not_found" << "Não achamos mais o que você quis denunciar.";
    QTest::newRow("cannot_report_self") << "cannot_report_self" << "Você não pode denunciar o seu próprio perfil.";
    QTest::newRow("description_required") << "description_required" << "Conte o que aconteceu, com pelo menos 10 letras.";
    QTest::newRow("description_too_long") << "description_too_long" << "A descrição passou de 1000 letras.";
    QTest::newRow("network_error") << "network_error" << "Sem conexão. Confira a internet e tente de novo.";
    // This code has no text of its own and gets the general message, the same one the empty code
    // gets below.
    QTest::newRow("invalid_tags") << "invalid_tags" << "Não deu para enviar agora. Tente de novo em instantes.";
    QTest::newRow("empty") << "" << "Não deu para enviar agora. Tente de novo em instantes.";
}

void TestReportService::messages()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    const ReportException e(code);
    QCOMPARE(e.message(), message);
    // The text form carries the raw code, not the translated message, so an unlisted code can
    // still be identified from it.
    QCOMPARE(e.toString(), QStringLiteral("ReportException(%1)").arg(code));
}

#include "tst_report_service.moc"
KELVRA_TEST_CLASS(TestReportService)
