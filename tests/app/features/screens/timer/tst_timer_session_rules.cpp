// The local backend's session rules and credits, written through REST upserts as the app
// writes them: each rule on the server's clock with the text the app shows for it, XP once
// per id however often it is sent or edited, the 16-hour day, the cycle credit of a linked
// session, and other students' rows that can be neither overwritten, written for, deleted
// nor read.

#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "platform/backend_client/backend_error.h"
#include "support/backend_controls.h"
#include "support/json_metatype.h"
#include "support/local_session.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using kelvra::backend_client::BackendError;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// Focus of 25 minutes from 12:00Z on the server's day (15:00 there); the server's now is 18:00Z.
Json ruleRow(const QString &id, const QString &start = QStringLiteral("2026-03-20T12:00:00.000Z"), int seconds = 1500,
             const QString &activity = QStringLiteral("estudo"))
{
    // Each row carries the signed-in student's id, so ruleRow() has to be called after the sign-in
    // it is meant for; a test that writes for someone else replaces user_id afterwards. Start and
    // saved time share one text, and the end follows from start plus duration: the defaults run
    // from 12:00Z to 12:25Z.
    return Json{{"id", id},
                {"user_id", SupabaseBackend::currentUserId()},
                {"started_at", start},
                {"saved_at", start},
                {"duration_seconds", seconds},
                {"activity_type", activity},
                {"mode", "stopwatch"},
                {"tags", Json::array()},
                {"notes", nullptr},
                {"pomodoro_session_number", nullptr},
                {"study_group_topic_id", nullptr},
                {"study_cycle_block_id", nullptr},
                {"source", "app"}};
}

// The refusal of an upsert, or none when it was stored.
std::optional<BackendError> upsertRows(const Json &rows)
{
    // Takes one row or an array of rows; an array travels as a single upsert, which is what lets
    // the tests check that a batch is stored or refused as a whole.
    auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
    query.upsert(rows);
    auto done = runTask(query.execute());
    if (!done.failed())
        return std::nullopt;
    // The task keeps its failure as an exception pointer. Rethrowing it is how the typed
    // BackendError comes back, with the code and message the tests compare.
    try {
        std::rethrow_exception(done.outcome->error);
    } catch (const BackendError &e) {
        return e;
    } catch (...) {
    }
    // Any other kind of failure still comes back as a refusal, so a caller that expects the row to
    // be stored fails instead of taking it for a success.
    return BackendError(QStringLiteral("unknown"), done.error());
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each data row of rules(),
// so each case starts the local session again and signs up its own student. Ids such as "s" or "a"
// can therefore be reused between tests.
class TestTimerSessionRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void rules_data();
    void rules();
    void xpOnceForARepeatedOrEditedId();
    void theSixteenHourDay();
    void deletedSessionsKeepTheirDaysCredit();
    void aLinkedSessionCreditsItsTopicOnce();
    void otherStudentsRowsAreOutOfReach();

private:
    // Asks the local backend's control route rather than the app's REST path. The answer holds the
    // total under "xp" and the single credits under "rows", each with a source and an amount. The
    // uid is a parameter because one test reads the second student's ledger.
    [[nodiscard]] Json ledger(const QString &uid) const
    {
        return test::callControl(m_session.backend().baseUrl(), "PUT", QStringLiteral("/__test/xp_ledger"), Json{{"user_id", uid}}).json;
    }
    // The query names no user on purpose: what comes back is whatever the backend lets the
    // signed-in student read, and the test on other students' rows depends on that. Ordering by id
    // makes rows[0] predictable.
    [[nodiscard]] Json ownRows(const QString &select = QStringLiteral("id,notes,duration_seconds")) const
    {
        auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
        query.select(select).order(QStringLiteral("id"));
        auto rows = runTask(query.execute());
        return rows.failed() ? Json() : rows.value().data;
    }

    LocalSession m_session;
    // Id of the student init() signs up. It stays the same when a test signs in somebody else, so
    // ledger(m_uid) keeps meaning the first student.
    QString m_uid;
};

void TestTimerSessionRules::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The clock is set before the sign-up, so the account and the sessions after it live on the
    // same fixed day. The dates in the tests are worked out from this instant; moving it shifts
    // the 30-day and "not over yet" limits under them.
    QVERIFY(m_session.setServerClock(QStringLiteral("2026-03-20T18:00:00Z")));
    // The last test signs in again under this same name, so the two have to match.
    m_uid = m_session.signUp(LocalSession::email("regras"));
    QVERIFY(!m_uid.isEmpty());
    // The sign-in's own catalogue read ends first: after the sessions of a case, it would
    // hold the emblems they reach and pay their XP into the ledger a case counts.
    QVERIFY(LocalSession::waitForTheGuard());
}

void TestTimerSessionRules::cleanup()
{
    m_session.stop();
}

// Each change is laid over ruleRow("nova"), 12:00Z to 12:25Z, after rules() has stored "anterior"
// from 10:00Z to 10:25Z. The overlap rows only make sense against that earlier session, and a row
// should break one rule at a time, or the text shown could come from another.
void TestTimerSessionRules::rules_data()
{
    QTest::addColumn<Json>("change");    // merged into the plain row
    QTest::addColumn<QString>("shown"); // the app's text for the refusal; empty: stored

    // Exactly the longest tag allowed; the refused case below adds a single letter to it.
    const QString tag30(30, QLatin1Char('t'));
    QTest::newRow("plain") << Json::object() << QString();
    // 10:20Z to 10:45Z shares the last five minutes of "anterior".
    QTest::newRow("overlaps an earlier session") << Json{{"started_at", "2026-03-20T10:20:00Z"}}
                                                 << QStringLiteral("Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho.");
    // Touching is not overlapping: a session may begin at the very instant the earlier one ends,
    // 10:25Z.
    QTest::newRow("starts where the earlier one ended") << Json{{"started_at", "2026-03-20T10:25:00Z"}} << QString();
    // 09:40Z plus 25 minutes is 10:05Z, five minutes into "anterior".
    QTest::newRow("runs into a later session") << Json{{"started_at", "2026-03-20T09:40:00Z"}}
                                               << QStringLiteral("Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho.");
    // 09:35Z plus 25 minutes is exactly 10:00Z, the other touching edge.
    QTest::newRow("ends where the later one starts") << Json{{"started_at", "2026-03-20T09:35:00Z"}} << QString();
    // 09:00Z to 11:00Z has both its ends outside "anterior", so a check that only asked whether a
    // start or an end falls within the stored session would miss it.
    QTest::newRow("holds another session inside") << Json{{"started_at", "2026-03-20T09:00:00Z"}, {"duration_seconds", 7200}}
                                                  << QStringLiteral("Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho.");
    // 10:10Z to 10:20Z lies wholly inside "anterior"; being a pause does not exempt a row from the
    // overlap rule.
    QTest::newRow("a pause over a session") << Json{{"started_at", "2026-03-20T10:10:00Z"}, {"activity_type", "pausa"}, {"duration_seconds", 600}}
                                            << QStringLiteral("Você já tem uma sessão salva nesse horário. Deve ter sido registrada em outro aparelho.");
    // The server's now is 20 March 18:00Z, so thirty days back is 18 February 18:00Z; this start
    // is one hour older than that.
    QTest::newRow("30 days back on the server clock") << Json{{"started_at", "2026-02-18T17:00:00Z"}}
                                                      << QStringLiteral("Sessão de mais de 30 dias atrás não pode ser registrada.");
    // 28 days and 23 hours before the server's now, so it is inside the limit.
    QTest::newRow("29 days back") << Json{{"started_at", "2026-02-19T19:00:00Z"}} << QString();
    // The start has passed but the end has not: 17:40Z plus 25 minutes is 18:05Z, five minutes
    // after the server's now.
    QTest::newRow("not over yet on the server clock") << Json{{"started_at", "2026-03-20T17:40:00Z"}}
                                                      << QStringLiteral("O horário dessa sessão ainda não passou. Confira a hora do aparelho.");
    QTest::newRow("a pause over half an hour") << Json{{"activity_type", "pausa"}, {"duration_seconds", 1801}}
                                               << QStringLiteral("Pausa acima de 30 minutos não entra no histórico.");
    QTest::newRow("a pause of half an hour") << Json{{"activity_type", "descanso"}, {"duration_seconds", 1800}} << QString();
    // From 14:00Z even the longer of the two focus rows ends at 16:00:01Z, well before 18:00Z and
    // clear of "anterior", so only the length can refuse it. The limit itself, 7200 seconds, is
    // accepted.
    QTest::newRow("focus over 2 hours") << Json{{"started_at", "2026-03-20T14:00:00Z"}, {"duration_seconds", 7201}}
                                        << QStringLiteral("Sessão acima de 2 horas não entra no histórico.");
    QTest::newRow("focus of 2 hours") << Json{{"started_at", "2026-03-20T14:00:00Z"}, {"duration_seconds", 7200}} << QString();
    QTest::newRow("focus under 5 minutes") << Json{{"duration_seconds", 299}} << QStringLiteral("Menos de 5 minutos não entra no histórico.");
    // A pause has its own lower limit of one minute; 59 seconds is one short of it, as 299 is one
    // short of the five minutes for focus.
    QTest::newRow("a pause under a minute") << Json{{"activity_type", "pausa"}, {"duration_seconds", 59}}
                                            << QStringLiteral("Menos de 1 minuto não entra no histórico.");
    QTest::newRow("an activity nobody has") << Json{{"activity_type", "xadrez"}}
                                            << QStringLiteral("Essa atividade não existe mais. Escolha outra.");
    // Accepted only because rules() stores "leitura" among the student's own activities first;
    // "xadrez" above is never stored.
    QTest::newRow("an own activity") << Json{{"activity_type", "leitura"}} << QString();
    QTest::newRow("six tags") << Json{{"tags", Json::array({"a", "b", "c", "d", "e", "f"})}}
                              << QStringLiteral("As tags precisam ter de 1 a 30 caracteres, no máximo 5.");
    QTest::newRow("an empty tag") << Json{{"tags", Json::array({""})}} << QStringLiteral("As tags precisam ter de 1 a 30 caracteres, no máximo 5.");
    QTest::newRow("a tag of 31") << Json{{"tags", Json::array({QString(tag30 + QLatin1Char('u'))})}}
                                 << QStringLiteral("As tags precisam ter de 1 a 30 caracteres, no máximo 5.");
    // "física" and 24 letters make 30 characters but 31 bytes in UTF-8, so the row fails if the
    // limit is ever counted in bytes.
    QTest::newRow("five tags, up to 30 each") << Json{{"tags", Json::array({tag30, QString(QStringLiteral("física") + QString(24, QLatin1Char('x'))), "b", "c", "d"})}}
                                              << QString();
    QTest::newRow("notes of 501") << Json{{"notes", QString(501, QLatin1Char('n'))}} << QStringLiteral("A anotação passou de 500 caracteres.");
    // 500 times "ç" is 1000 bytes in UTF-8, yet exactly at the limit in characters.
    QTest::newRow("notes of 500 accented") << Json{{"notes", QString(500, QChar(0x00E7))}} << QString();
}

void TestTimerSessionRules::rules()
{
    QFETCH(Json, change);
    QFETCH(QString, shown);
    // Has to be stored before "nova", since the overlap rows of the table are measured against it.
    QVERIFY(!upsertRows(ruleRow(QStringLiteral("anterior"), QStringLiteral("2026-03-20T10:00:00Z"))));
    auto activity = SupabaseBackend::client().from(QStringLiteral("user_activities"));
    activity.upsert(Json{{"key", "leitura"}, {"label", "Leitura"}, {"icon_name", "bookOpen"}}, QStringLiteral("user_id,key"));
    QVERIFY(!runTask(activity.execute()).failed());

    Json row = ruleRow(QStringLiteral("nova"));
    // A key in the change replaces the default of the same name; the keys it leaves out keep their
    // plain values.
    for (auto it = change.begin(); it != change.end(); ++it)
        row[it.key()] = it.value();
    const auto refusal = upsertRows(row);
    QCOMPARE(refusal.has_value(), !shown.isEmpty());
    const Json stored = ownRows();
    // "anterior" is already there, so a stored "nova" makes two rows and a refused one leaves a
    // single row.
    QCOMPARE(stored.size(), size_t(shown.isEmpty() ? 2 : 1));
    if (!refusal)
        return;
    // P0001 is PostgreSQL's code for an exception raised by a function. It is the same for each of
    // these rules, so the message has to tell them apart, and describeRejection() turns it into
    // the app's text.
    QCOMPARE(refusal->code(), QStringLiteral("P0001"));
    QCOMPARE(TimerSyncService::describeRejection(refusal->message()), shown);
    // A refusal inside a batch refuses the batch, with nothing of it kept.
    const auto batch = upsertRows(Json::array({ruleRow(QStringLiteral("boa"), QStringLiteral("2026-03-20T08:00:00Z")), row}));
    // "boa" runs from 08:00Z to 08:25Z, clear of "anterior" and of each refused row, so the
    // refusal can only come from the other row in the batch.
    QVERIFY(batch && batch->code() == QLatin1String("P0001"));
    QCOMPARE(ownRows().size(), size_t(1));
}

void TestTimerSessionRules::xpOnceForARepeatedOrEditedId()
{
    // The ledger is compared as a difference, so credits already paid around the sign-in do not
    // count towards the case.
    const qint64 before = readInt(ledger(m_uid), "xp");
    QVERIFY(!upsertRows(ruleRow(QStringLiteral("s"))));
    // An identical repeat, as after a lost answer, has to be accepted: a row must not count as
    // overlapping its own stored version.
    QVERIFY(!upsertRows(ruleRow(QStringLiteral("s"))));
    // The same id grows from 25 minutes to an hour. If an edit were credited again, the ledger
    // would show more than the first 25.
    Json edited = ruleRow(QStringLiteral("s"), QStringLiteral("2026-03-20T12:00:00.000Z"), 3600);
    edited["notes"] = "mais longa";
    QVERIFY(!upsertRows(edited));
    // A known id and a new one in a single batch: only "t", with 600 seconds, may add XP, namely
    // 10.
    QVERIFY(!upsertRows(Json::array({edited, ruleRow(QStringLiteral("t"), QStringLiteral("2026-03-20T14:00:00Z"), 600)})));
    const Json book = ledger(m_uid);
    Json focus = Json::array();
    // Other sources may have entries in the same ledger, so only the focus credits are picked out,
    // in the order the ledger lists them.
    for (const Json &r : book.at("rows"))
        if (readString(r, "source") == QLatin1String("focus_session"))
            focus.push_back(readInt(r, "amount"));
    QCOMPARE(toJsonText(focus), QStringLiteral("[25,10]")); // 25 minutes, then 10: each id once
    // The total has to agree with the two amounts, 25 + 10, which also shows that no other source
    // paid anything meanwhile.
    QCOMPARE(readInt(book, "xp") - before, 35);
    const Json rows = ownRows();
    QCOMPARE(readInt(rows[0], "duration_seconds"), 3600); // the edit itself is kept
    QCOMPARE(readString(rows[0], "notes"), QStringLiteral("mais longa"));
}

void TestTimerSessionRules::theSixteenHourDay()
{
    // Eight sessions of two hours on 19 March in Brasília (03:00Z to 03:00Z): 16 hours.
    Json rows = Json::array();
    // Each start is two hours after the last, so the sessions touch without overlapping: k = 0
    // starts at 03:00Z, k = 7 at 17:00Z and ends at 19:00Z. Each has the greatest length a focus
    // session may have.
    for (int k = 0; k < 8; ++k) {
        const QDateTime start = QDateTime(QDate(2026, 3, 19), QTime(3, 0), Qt::UTC).addSecs(qint64(k) * 7200);
        rows.push_back(ruleRow(QStringLiteral("d%1").arg(k), start.toString(Qt::ISODateWithMs), 7200));
    }
    const qint64 before = readInt(ledger(m_uid), "xp");
    QVERIFY(!upsertRows(rows));
    // 19:30Z to 19:35Z is free, long enough and still on the same Brasília day, so only the daily
    // limit is left to refuse it.
    const auto over = upsertRows(ruleRow(QStringLiteral("mais"), QStringLiteral("2026-03-19T19:30:00Z"), 300));
    QVERIFY(over);
    QCOMPARE(TimerSyncService::describeRejection(over->message()), QStringLiteral("Você já registrou 16 horas hoje, que é o limite por dia."));
    // A pause still fits, and the next Brasília day starts at 03:00Z.
    QVERIFY(!upsertRows(ruleRow(QStringLiteral("pausa"), QStringLiteral("2026-03-19T19:10:00Z"), 600, QStringLiteral("pausa"))));
    QVERIFY(!upsertRows(ruleRow(QStringLiteral("outro-dia"), QStringLiteral("2026-03-20T03:00:00Z"), 300)));
    // 3 hours at 1 XP a minute, 13 at 1 XP every two minutes; then 5 minutes of a new day.
    QCOMPARE(readInt(ledger(m_uid), "xp") - before, 180 + 390 + 5);
}

void TestTimerSessionRules::deletedSessionsKeepTheirDaysCredit()
{
    const qint64 before = readInt(ledger(m_uid), "xp");
    // Both sessions fall on 20 March in Brasília. "a" earns 120; "b" earns 60 for its first hour,
    // which completes the three full-rate hours, and 30 for its second.
    QVERIFY(!upsertRows(Json::array({ruleRow(QStringLiteral("a"), QStringLiteral("2026-03-20T04:00:00Z"), 7200),
                                     ruleRow(QStringLiteral("b"), QStringLiteral("2026-03-20T06:00:00Z"), 7200)})));
    QCOMPARE(readInt(ledger(m_uid), "xp") - before, 120 + 60 + 30); // 3 hours at the full rate, then half
    auto remove = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
    remove.remove().in(QStringLiteral("id"), Json::array({"a", "b"}));
    QVERIFY(!runTask(remove.execute()).failed());
    // The rows have to be really gone, or "c" would be refused for overlapping "a".
    QCOMPARE(ownRows().size(), size_t(0));
    // The same hours again under a new id: the day already had its 4 hours credited.
    QVERIFY(!upsertRows(ruleRow(QStringLiteral("c"), QStringLiteral("2026-03-20T04:00:00Z"), 3600)));
    // The hour is paid at half rate, 30. Had the deletion given the day its full-rate hours back,
    // it would be 60.
    QCOMPARE(readInt(ledger(m_uid), "xp") - before, 210 + 30);
}

void TestTimerSessionRules::aLinkedSessionCreditsItsTopicOnce()
{
    // Gives the student a study cycle to link to, so it has to run before the state is read.
    QCOMPARE(m_session.control(QStringLiteral("study_cycle_fixture"), Json{{"user_id", m_uid}, {"preset", "small"}}), 200);
    // Looks through groups, subjects and topics for the id. A missing topic and a missing field
    // both give -1, and that cannot pass unnoticed: not found both times would compare -1 with
    // 1799.
    auto topicWeek = [](const Json &state, const QString &id) -> qint64 {
        for (const Json &g : state.value("groups", Json::array()))
            for (const Json &s : g.value("subjects", Json::array()))
                for (const Json &t : s.value("topics", Json::array()))
                    if (readString(t, "id") == id)
                        return readInt(t, "invested_seconds_week", -1);
        return -1;
    };
    const Json state = runTask(SupabaseBackend::client().rpc(QStringLiteral("get_study_cycle_state"))).value();
    const QString topic = readString(state.at("groups").at(0).at("subjects").at(0).at("topics").at(0), "id");
    QVERIFY(!topic.isEmpty());
    const qint64 before = topicWeek(state, topic);

    Json linked = ruleRow(QStringLiteral("ligada"), QStringLiteral("2026-03-20T12:00:00Z"), 1800);
    linked["study_group_topic_id"] = topic;
    linked["study_cycle_block_id"] = "bloco-que-nao-existe"; // the topic is still credited
    QVERIFY(!upsertRows(linked));
    // The second send has the same id, so the topic must gain 1800 seconds in total, not 3600.
    QVERIFY(!upsertRows(linked));
    const Json after = runTask(SupabaseBackend::client().rpc(QStringLiteral("get_study_cycle_state"))).value();
    QCOMPARE(topicWeek(after, topic), before + 1800);
}

void TestTimerSessionRules::otherStudentsRowsAreOutOfReach()
{
    Json mine = ruleRow(QStringLiteral("da-ana"));
    mine["notes"] = "original";
    QVERIFY(!upsertRows(mine));
    const QString ana = m_uid;

    // Signing up switches the session to the new student; from here on currentUserId(), and with
    // it ruleRow(), stands for the second one.
    QVERIFY(!m_session.signUp(LocalSession::email("intruso")).isEmpty());
    // Uses the first student's row id with the second student's own user_id, at an hour where the
    // newcomer has nothing stored, so it is ownership that refuses it. 42501 is PostgreSQL's code
    // for insufficient privilege.
    Json takeover = ruleRow(QStringLiteral("da-ana"), QStringLiteral("2026-03-20T08:00:00Z"));
    takeover["notes"] = "trocada";
    const auto overwrite = upsertRows(takeover);
    QVERIFY(overwrite);
    QCOMPARE(overwrite->code(), QStringLiteral("42501"));
    // The reverse case: an unused id, but a row that claims to belong to the first student.
    Json forHer = ruleRow(QStringLiteral("para-ela"));
    forHer["user_id"] = ana;
    const auto writeFor = upsertRows(forHer);
    QVERIFY(writeFor);
    QCOMPARE(writeFor->code(), QStringLiteral("42501"));
    auto remove = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
    remove.remove().eq(QStringLiteral("id"), QStringLiteral("da-ana"));
    // Deleting somebody else's row is no error; the request succeeds without touching it. Whether
    // the row survived is only seen after signing back in below.
    QVERIFY(!runTask(remove.execute()).failed());
    QVERIFY(ownRows().empty());
    // Neither refused write may have paid XP. The check is on the plain total, not a difference,
    // as this account has stored no session.
    QCOMPARE(readInt(ledger(SupabaseBackend::currentUserId()), "xp"), 0);

    // Only its owner can read the row, so the first student has to return to show that it was
    // neither replaced nor deleted.
    QVERIFY(m_session.signIn(LocalSession::email("regras")));
    const Json rows = ownRows();
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(readString(rows[0], "notes"), QStringLiteral("original"));
}

KELVRA_TEST_CLASS(TestTimerSessionRules)
#include "tst_timer_session_rules.moc"
