// Maintenance and moderation on the local backend: the status file beside the data file,
// the operators who pass a whole-application window, suspension cases with their appeal,
// warnings and the notice of their end, and the refusal of a suspended account's requests.

#include "backend_fixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The token signs the requests a test sends as this student; the id goes as user_id into the
// control calls that act on the account.
struct Student {
    QString token;
    QString id;
};

Reply edgeStatus(BackendFixture &f)
{
    // The request goes out with withKey off, so the status route has to answer callers that
    // present no key. Each call asks the server anew and sees the current clock, file and test
    // document.
    Call c{"GET", QStringLiteral("/edge/status")};
    c.withKey = false;
    return f.client->send(c);
}

// Sends a test-only command under /__test/. The reply is returned unchecked because success
// differs by command: the clock answers 200, edge/status 204, and some replies carry an id or rows
// the test reads.
Reply control(BackendFixture &f, const char *name, const Json &body)
{
    return f.client->send({"PUT", QStringLiteral("/__test/") + QLatin1String(name), toJsonBytes(body)});
}

// Calls a database procedure with the student's own token, so the server judges the caller by the
// session. The whole reply comes back, since some tests look at the status and others at the JSON.
Reply rpc(BackendFixture &f, const char *name, const Json &params, const Student &who)
{
    return f.client->post(QStringLiteral("/rest/v1/rpc/") + QLatin1String(name), params, who.token);
}

Student student(BackendFixture &f, const char *name)
{
    const Json session = f.signUp(QStringLiteral("%1@kelvra.test").arg(QLatin1String(name)));
    return {BackendFixture::accessToken(session), BackendFixture::userId(session)};
}

// The tests compare served timestamps to the millisecond, so the server has to stay at the given
// instant until the next call here.
void setClock(BackendFixture &f, const char *iso)
{
    QCOMPARE(control(f, "clock", Json{{"now", iso}}).status, 200);
}

// Builds a status document with a whole-application window and no feature windows. The id is fixed
// at g1, which the tests look for to tell that this window is the one served.
Json fullWindow(const char *starts, const char *ends)
{
    return Json{{"full", Json{{"id", "g1"}, {"starts_at", starts}, {"ends_at", ends}}}, {"features", Json::object()}};
}

// The text holds no white space, so its length is the same before and after trimming and a test
// can aim at an exact limit.
QString body(int length)
{
    return QString(length, QLatin1Char('a'));
}

} // namespace

// Each slot starts its own backend, so no test depends on what another left behind. The program's
// main picks suites by class name when it runs on PostgreSQL, so a rename here has to be made in
// its list too.
class TestModeration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusFileBesideTheDataFile();
    void operatorsPassAWholeApplicationWindow();
    void suspendedAccountReachesOnlyItsProcedures();
    void appealThroughTheCase();
    // Qt Test pairs this slot with appealRefusals by the _data suffix and runs the test once for
    // each row.
    void appealRefusals_data();
    void appealRefusals();
    void timedCaseEndsAtTheServerClock();
    void warningsAcknowledgedByTheirOwnerOnly();
    void adminDialogsReachOnlyTheirStudent();
};

void TestModeration::statusFileBesideTheDataFile()
{
    // Declared before the fixture so that it is destroyed after it: the folder has to outlive the
    // backend that keeps its data file there.
    QTemporaryDir dir;
    auto options = BackendFixture::defaultOptions();
    // The status file is looked for beside the data file, so placing the data file here decides
    // where the test must write.
    options.dataFile = dir.filePath(QStringLiteral("backend.sqlite3"));
    BackendFixture f(options);
    QVERIFY(f.started);
    setClock(f, "2026-07-01T12:00:00Z");
    // With no status file the route still answers a complete document: version 1, the server's
    // time with milliseconds, a null window and no features.
    QCOMPARE(edgeStatus(f).json(), Json::parse(R"({"v":1,"now":"2026-07-01T12:00:00.000Z","full":null,"features":{}})"));

    // Written by hand while the backend runs: read on the next request, with the server's "now".
    QFile file(dir.filePath(QString::fromLatin1(backend::kStatusFileName)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file carries a false "now" of 1999 and has neither "v" nor "features". The checks below
    // show that the server puts in its own time and the version, and takes the window from the
    // file.
    file.write(toJsonBytes(Json{{"now", "1999-01-01T00:00:00Z"}, {"full", fullWindow("2026-07-01T11:00:00Z", "2026-07-01T13:00:00Z")["full"]}}));
    file.close();
    Json served = edgeStatus(f).json();
    QCOMPARE(readString(served, "now"), QStringLiteral("2026-07-01T12:00:00.000Z"));
    QCOMPARE(readString(readObject(served, "full"), "id"), QStringLiteral("g1"));
    QCOMPARE(readInt(served, "v"), qint64(1));

    // A test's document comes first; without it the file is served again.
    QCOMPARE(control(f, "edge/status", Json{{"features", Json::object()}}).status, 204);
    // The test's document names no window, so "full" may be null or left out; either way the
    // window in the file must not show through.
    QVERIFY(edgeStatus(f).json()["full"].is_null() || !edgeStatus(f).json().contains("full"));
    // Deleting the test's document uncovers the file, which was not touched meanwhile, so g1 is
    // back.
    QCOMPARE(f.client->send({"DELETE", QStringLiteral("/__test/edge/status")}).status, 204);
    QCOMPARE(readString(readObject(edgeStatus(f).json(), "full"), "id"), QStringLiteral("g1"));

    // A broken file is skipped; a removed one ends the window.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The object is cut off after its key and cannot be parsed. The window read earlier must not
    // linger in its place.
    file.write("{\"full\": ");
    file.close();
    QVERIFY(edgeStatus(f).json()["full"].is_null());
    QVERIFY(file.remove());
    QVERIFY(edgeStatus(f).json()["full"].is_null());
}

void TestModeration::operatorsPassAWholeApplicationWindow()
{
    BackendFixture f;
    setClock(f, "2026-07-01T12:00:00Z");
    const Student ana = student(f, "ana");
    const Student ops = student(f, "ops");
    // Being an operator comes from the grant below, so before it the answer is false for this
    // account too.
    QCOMPARE(rpc(f, "ops_am_i_maintenance_admin", Json::object(), ops).json(), Json(false));
    QCOMPARE(control(f, "maintenance_operator", Json{{"user_id", ops.id}}).status, 204);
    QCOMPARE(rpc(f, "ops_am_i_maintenance_admin", Json::object(), ops).json(), Json(true));
    QCOMPARE(rpc(f, "ops_am_i_maintenance_admin", Json::object(), ana).json(), Json(false));
    // Dividing by 100 accepts any 4xx status. A student must not be able to make herself an
    // operator through the table, and the next line checks that nothing was written.
    QCOMPARE(f.client->post(QStringLiteral("/rest/v1/maintenance_operators"), Json{{"user_id", ana.id}}, ana.token).status / 100, 4);
    QCOMPARE(rpc(f, "ops_am_i_maintenance_admin", Json::object(), ana).json(), Json(false));

    // The same unsigned request serves for both students and both times, so a different answer can
    // only come from who asks and when.
    const auto invite = [&](const Student &who) {
        return f.client->send({"POST", QStringLiteral("/guardian/link/invite"), toJsonBytes(Json{{"email", "mae@kelvra.test"}}),
                               {{"Content-Type", "application/json"}}, false, who.token});
    };
    // The clock stands at 12:00, inside this window of 11:00 to 12:30.
    QCOMPARE(control(f, "edge/status", fullWindow("2026-07-01T11:00:00Z", "2026-07-01T12:30:00Z")).status, 204);
    // The window is checked before the signature: otherwise this unsigned request would get
    // invalid_signature instead of 503.
    const Reply refused = invite(ana);
    QCOMPARE(refused.status, 503);
    QCOMPARE(refused.json(), Json::parse(R"({"error":"maintenance_active"})"));
    // The operator goes on to the route's own checks (this request carries no signature).
    QCOMPARE(invite(ops).text("error"), QStringLiteral("invalid_signature"));
    // At the window's end the route is open again.
    setClock(f, "2026-07-01T12:30:00Z");
    // The end is exclusive. The clock equals ends_at, 12:30:00, and the request already reaches
    // the signature check.
    QCOMPARE(invite(ana).text("error"), QStringLiteral("invalid_signature"));
}

void TestModeration::suspendedAccountReachesOnlyItsProcedures()
{
    BackendFixture f;
    setClock(f, "2026-07-01T12:00:00Z");
    const Student ana = student(f, "ana");
    // The same request succeeds before the suspension, so the 403 below is due to the case and not
    // to the route or the token.
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"), ana.token).status, 200);
    // The reasons mix a text and a number on purpose: the status has to give both back in their
    // order and with their types.
    const Reply opened = control(f, "account_suspension", Json{{"user_id", ana.id}, {"code", "SUS-1"}, {"ends_at", "2026-07-03T12:00:00Z"},
                                                               {"reasons", Json::array({"spam", 2})}, {"username_reset", true},
                                                               {"public_message", "Mensagens repetidas"}});
    QCOMPARE(opened.status, 200);

    // Two different tables must give the same refusal, with a code the client can recognise, since
    // the block concerns the account and not one table.
    for (const QString &path : {QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"), QStringLiteral("/rest/v1/user_profiles?select=*")}) {
        const Reply r = f.client->get(path, ana.token);
        QCOMPARE(r.status, 403);
        QCOMPARE(r.json(), Json::parse(R"({"code":"account_suspended","message":"account_suspended"})"));
    }
    QCOMPARE(rpc(f, "fn_my_age_bracket", Json::object(), ana).status, 403);
    // The account procedures stay open during a suspension even with nothing to acknowledge: there
    // is no ended case here, and "x" is no warning's id, yet both answer 200.
    QCOMPARE(rpc(f, "me_account_ack_return", Json::object(), ana).status, 200);
    QCOMPARE(rpc(f, "me_account_ack_warning", Json{{"p_warning_id", "x"}}, ana).status, 200);

    const Json status = rpc(f, "me_account_status", Json::object(), ana).json();
    QCOMPARE(readString(status, "now"), QStringLiteral("2026-07-01T12:00:00.000Z"));
    QVERIFY(readBool(status, "suspended"));
    QCOMPARE(status["case"], Json::parse(R"({"code":"SUS-1","starts_at":"2026-07-01T12:00:00.000Z","ends_at":"2026-07-03T12:00:00.000Z",)"
                                         R"("public_message":"Mensagens repetidas","reasons":["spam",2],"username_reset":true})"));
    // No deadline was given, so the default applies: seven days from the start, 1 July 12:00 to 8
    // July 12:00. It does not follow the case's end on 3 July.
    QCOMPARE(status["appeal"], Json::parse(R"({"can_appeal":true,"deadline":"2026-07-08T12:00:00.000Z","last":null,"next_review_at":null})"));
    QVERIFY(status["returned"].is_null() && status["warning"].is_null());

    // Another student is untouched; a permanent case has no end.
    const Student bia = student(f, "bia");
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"), bia.token).status, 200);
    // Only the user is given. Without ends_at the case is permanent, and the status shows that as
    // a null end rather than a far date.
    QCOMPARE(control(f, "account_suspension", Json{{"user_id", bia.id}}).status, 200);
    const Json permanent = rpc(f, "me_account_status", Json::object(), bia).json();
    QVERIFY(readBool(permanent, "suspended"));
    QVERIFY(permanent["case"]["ends_at"].is_null());
}

void TestModeration::appealThroughTheCase()
{
    BackendFixture f;
    setClock(f, "2026-07-01T12:00:00Z");
    const Student ana = student(f, "ana");
    QCOMPARE(control(f, "account_suspension", Json{{"user_id", ana.id}, {"code", "SUS-2"}}).status, 200);
    const auto appeal = [&](const QString &text) { return rpc(f, "me_account_appeal", Json{{"p_body", text}}, ana).json(); };
    // The length is counted after trimming: 3 + 29 + 2 makes 34 characters as sent, but 29 remain,
    // one short of the 30 that pass below.
    QCOMPARE(appeal(QStringLiteral("   ") + body(29) + QStringLiteral("  ")), Json::parse(R"({"success":false,"error":"body_too_short"})"));
    QCOMPARE(appeal(body(2001)), Json::parse(R"({"success":false,"error":"body_too_long"})"));
    // Exactly 30 letters once the spaces are gone, the shortest text accepted. The two refusals
    // before it must not have used up the appeal.
    QCOMPARE(appeal(QStringLiteral("  ") + body(30) + QStringLiteral(" ")), Json::parse(R"({"success":true})"));
    // This text has a valid length, so the refusal comes from the appeal already open on the case.
    QCOMPARE(appeal(body(40)), Json::parse(R"({"success":false,"error":"appeal_exists"})"));

    Json status = rpc(f, "me_account_status", Json::object(), ana).json();
    QVERIFY(!readBool(status["appeal"], "can_appeal"));
    QCOMPARE(status["appeal"]["last"], Json::parse(R"({"status":"open","channel":"app","created_at":"2026-07-01T12:00:00.000Z","decision_message":null})"));

    setClock(f, "2026-07-01T12:40:00Z");
    // Accepting the appeal also ends the suspension, at the server's time of the decision. No
    // separate lift is sent.
    QCOMPARE(control(f, "account_appeal/decide", Json{{"user_id", ana.id}, {"status", "accepted"}, {"decision_message", "Foi engano."}}).status, 200);
    status = rpc(f, "me_account_status", Json::object(), ana).json();
    QVERIFY(!readBool(status, "suspended"));
    QVERIFY(status["case"].is_null() && status["appeal"].is_null());
    // The decision's message does not become the lift's message, which stays null; only lift_kind
    // tells that an appeal ended the case.
    QCOMPARE(status["returned"], Json::parse(R"({"code":"SUS-2","ended_at":"2026-07-01T12:40:00.000Z","lifted":true,)"
                                             R"("lift_kind":"appeal_accepted","lift_message":null,"username_reset":false})"));
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"), ana.token).status, 200);

    // The notice of return stays in the status until the student acknowledges it, and then goes
    // away. Access came back before that, as the request above shows.
    QCOMPARE(rpc(f, "me_account_ack_return", Json::object(), ana).status, 200);
    QVERIFY(rpc(f, "me_account_status", Json::object(), ana).json()["returned"].is_null());
}

void TestModeration::appealRefusals_data()
{
    QTest::addColumn<QString>("caseJson"); // empty: no case
    QTest::addColumn<QString>("error");
    QTest::newRow("no case") << "" << "not_suspended";
    // One second before the clock's 12:00:00, so the deadline has just gone by.
    QTest::newRow("deadline passed") << R"({"appeal_deadline":"2026-07-01T11:59:59Z"})" << "appeal_deadline_passed";
    // An explicit null is not the same as leaving the field out: left out, the default deadline
    // applies; null closes the appeal and gives the same error as a late one.
    QTest::newRow("no appeal through the app") << R"({"appeal_deadline":null})" << "appeal_deadline_passed";
    // "lift" is a mark for the test itself, which opens the case and then lifts it before
    // appealing.
    QTest::newRow("lifted case") << R"({"lift":true})" << "not_suspended";
}

void TestModeration::appealRefusals()
{
    QFETCH(QString, caseJson);
    QFETCH(QString, error);
    BackendFixture f;
    setClock(f, "2026-07-01T12:00:00Z");
    const Student ana = student(f, "ana");
    if (!caseJson.isEmpty()) {
        Json c = *parseJson(caseJson);
        const bool lift = c.contains("lift");
        // Taken out before the body is sent, as it steers this test and is not a field of the
        // case.
        c.erase("lift");
        c["user_id"] = ana.id;
        QCOMPARE(control(f, "account_suspension", c).status, 200);
        if (lift)
            QCOMPARE(control(f, "account_suspension/lift", Json{{"user_id", ana.id}, {"lift_kind", "error"}}).status, 200);
    }
    // A hundred letters lie within the length limits, so the refusal can only come from the state
    // of the case.
    const Json reply = rpc(f, "me_account_appeal", Json{{"p_body", body(100)}}, ana).json();
    QCOMPARE(readString(reply, "error"), error);
    QVERIFY(!readBool(reply, "success"));
    // Only the two deadline rows still have an open case, whose status carries an appeal part.
    // There can_appeal must agree with the refusal just received.
    if (!caseJson.isEmpty() && !caseJson.contains(QLatin1String("lift")))
        QVERIFY(!readBool(rpc(f, "me_account_status", Json::object(), ana).json()["appeal"], "can_appeal"));
}

void TestModeration::timedCaseEndsAtTheServerClock()
{
    BackendFixture f;
    setClock(f, "2026-07-01T12:00:00Z");
    const Student ana = student(f, "ana");
    QCOMPARE(control(f, "account_suspension", Json{{"user_id", ana.id}, {"code", "SUS-3"}, {"ends_at", "2026-07-01T12:00:30Z"}}).status, 200);
    // One millisecond before the end the case still holds, both in the status and for ordinary
    // requests.
    setClock(f, "2026-07-01T12:00:29.999Z");
    QVERIFY(readBool(rpc(f, "me_account_status", Json::object(), ana).json(), "suspended"));
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"), ana.token).status, 403);
    // At exactly ends_at the case is over. Nothing lifts it: moving the clock is enough, and the
    // next request has to notice.
    setClock(f, "2026-07-01T12:00:30Z");
    const Json status = rpc(f, "me_account_status", Json::object(), ana).json();
    QVERIFY(!readBool(status, "suspended"));
    QCOMPARE(readString(status["returned"], "ended_at"), QStringLiteral("2026-07-01T12:00:30.000Z"));
    // A case that ran out is told apart from one that was lifted: lifted is false and there is no
    // kind, while the return notice is shown all the same.
    QVERIFY(!readBool(status["returned"], "lifted"));
    QVERIFY(status["returned"]["lift_kind"].is_null());
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/olympiads?select=slug&limit=1"), ana.token).status, 200);
}

void TestModeration::warningsAcknowledgedByTheirOwnerOnly()
{
    BackendFixture f;
    setClock(f, "2026-07-01T12:00:00Z");
    const Student ana = student(f, "ana");
    const Student bia = student(f, "bia");
    const QString id = readString(control(f, "account_warning", Json{{"user_id", ana.id}, {"message", "Respeite os colegas."}}).json(), "id");
    QVERIFY(!id.isEmpty());
    QCOMPARE(rpc(f, "me_account_status", Json::object(), ana).json()["warning"],
             Json({{"id", id}, {"message", "Respeite os colegas."}, {"created_at", "2026-07-01T12:00:00.000Z"}}));
    QVERIFY(rpc(f, "me_account_status", Json::object(), bia).json()["warning"].is_null());

    // Another student's attempt gets success false and must leave the warning pending; the owner's
    // success on the next line proves that it did.
    QCOMPARE(rpc(f, "me_account_ack_warning", Json{{"p_warning_id", id}}, bia).json(), Json::parse(R"({"success":false})"));
    QCOMPARE(rpc(f, "me_account_ack_warning", Json{{"p_warning_id", id}}, ana).json(), Json::parse(R"({"success":true})"));
    // Repeating the acknowledgement finds nothing pending, so it reports false instead of
    // succeeding twice.
    QCOMPARE(rpc(f, "me_account_ack_warning", Json{{"p_warning_id", id}}, ana).json(), Json::parse(R"({"success":false})"));
    QVERIFY(rpc(f, "me_account_status", Json::object(), ana).json()["warning"].is_null());
}

void TestModeration::adminDialogsReachOnlyTheirStudent()
{
    BackendFixture f;
    setClock(f, "2026-07-01T12:00:00Z");
    const Student ana = student(f, "ana");
    const Student bia = student(f, "bia");
    // Every new student account starts with the welcome dialog, two buttons, the primary
    // one opening the news page.
    const Json welcome = rpc(f, "me_dialog_next", Json::object(), ana).json();
    QCOMPARE(readInt(welcome, "button_count"), qint64(2));
    QCOMPARE(welcome["primary"], Json::parse(R"({"label":"Ver novidades","action":"ROUTER","route":"/noticias-e-avisos"})"));
    QCOMPARE(readString(welcome["secondary"], "label"), QStringLiteral("Agora não"));
    QCOMPARE(welcome["force"], Json(false));
    const QString welcomeId = readString(welcome, "id");

    // Five minutes later, so that the queued dialog is plainly newer than the welcome one and the
    // order by age has one right answer.
    setClock(f, "2026-07-01T12:05:00Z");
    // Only a primary button is given, which must later count as one button with no secondary part
    // in the reply.
    const QString queued = readString(control(f, "admin_dialog", Json{{"user_id", ana.id}, {"title", "Prova"}, {"body", "Amanhã"},
                                                                      {"force", true}, {"primary", Json{{"label", "Ok"}}}})
                                          .json(),
                                      "id");
    QVERIFY(!queued.isEmpty());
    // Oldest first; another student neither sees nor answers it.
    QCOMPARE(readString(rpc(f, "me_dialog_next", Json::object(), ana).json(), "id"), welcomeId);
    QCOMPARE(readString(rpc(f, "me_dialog_next", Json::object(), bia).json(), "title"), QStringLiteral("Novidades e avisos em um só lugar"));
    // Each account has its own copy of the welcome dialog with its own id, so one student's answer
    // cannot settle it for another.
    QVERIFY(readString(rpc(f, "me_dialog_next", Json::object(), bia).json(), "id") != welcomeId);
    // One body serves three calls: refused when bia sends it for ana's dialog, refused with a
    // changed choice, and accepted from ana.
    const Json foreign{{"p_dialog_id", welcomeId}, {"p_choice", "primary"}, {"p_platform", "windows"}, {"p_app_version", "4.5.0"}};
    QCOMPARE(rpc(f, "me_dialog_answer", foreign, bia).json()["message"], Json("dialog_not_found"));
    Json badChoice = foreign;
    badChoice["p_choice"] = "maybe";
    QCOMPARE(rpc(f, "me_dialog_answer", badChoice, ana).json()["message"], Json("invalid_choice"));
    // The call answers with success although the dialog is not bia's, but it must not be counted;
    // the shown_count of 1 at the end checks that.
    QCOMPARE(rpc(f, "me_dialog_shown", Json{{"p_dialog_id", welcomeId}}, bia).status / 100, 2);

    QCOMPARE(rpc(f, "me_dialog_shown", Json{{"p_dialog_id", welcomeId}}, ana).status / 100, 2);
    QCOMPARE(rpc(f, "me_dialog_answer", foreign, ana).json(), Json::parse(R"({"success":true})"));
    // An answered dialog never comes back, and a second answer changes nothing.
    Json again = foreign;
    // A different choice from the first, so the stored row below would show it if the second
    // answer had overwritten anything.
    again["p_choice"] = "dismiss";
    QCOMPARE(rpc(f, "me_dialog_answer", again, ana).json(), Json::parse(R"({"success":false})"));
    // With the welcome dialog answered, the queued one is next in line, and its force flag arrives
    // as it was set.
    const Json next = rpc(f, "me_dialog_next", Json::object(), ana).json();
    QCOMPARE(readString(next, "id"), queued);
    QCOMPARE(next["force"], Json(true));
    QCOMPARE(readInt(next, "button_count"), qint64(1));
    QVERIFY(!next.contains("secondary"));
    // Reads the stored rows through the test control. The first is the welcome dialog, answered,
    // and the second the queued one, still without an answer.
    const Json rows = control(f, "admin_dialogs", Json{{"user_id", ana.id}}).json()["dialogs"];
    QCOMPARE(readString(rows[0], "choice"), QStringLiteral("primary"));
    QCOMPARE(readString(rows[0], "platform"), QStringLiteral("windows"));
    QCOMPARE(readString(rows[0], "app_version"), QStringLiteral("4.5.0"));
    // One showing, ana's own: bia's call before it left no trace.
    QCOMPARE(readInt(rows[0], "shown_count"), qint64(1));
    QVERIFY(rows[1]["answered_at"].is_null());
    // The table itself is closed.
    QCOMPARE(f.client->get(QStringLiteral("/rest/v1/admin_dialogs?select=*"), ana.token).status / 100, 4);
}

namespace kelvra::test {
// The test program's main declares this function itself, so the class can stay in this source
// file. The caller owns the suite and runs it through QObject; name and signature must match that
// declaration.
std::unique_ptr<QObject> makeModerationTests()
{
    return std::make_unique<TestModeration>();
}
} // namespace kelvra::test

#include "tst_moderation.moc"
