// The guardian status against the local backend: reading the status record, the
// permissions that follow from the age bracket and the status (with the locked default
// where a status opens nothing by itself), the shared fetch and the dropped reply of a
// switched account, and the student's invitation actions through the signed guardian
// API with every way they fail.

#include "core/user/age/age_notifier.h"
#include "core/user/guardian/ai_access.h"
#include "core/user/guardian/guardian_link_exception.h"
#include "core/user/guardian/guardian_status_service.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "user_test_support.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::runTask;
using kelvra::test::startTask;

namespace {
// The bare name is for counting calls in the log; the full path below is for injecting answers and
// delays on the same call.
constexpr char kStatusRpc[] = "me_guardian_status";
const QString kStatusPath = QStringLiteral("/rest/v1/rpc/me_guardian_status");

// One instance serves the whole process, so its state can carry over between steps and tests;
// permissions() clears it for that reason.
GuardianStatusService &guardian()
{
    return GuardianStatusService::instance();
}

AgeBracket bracketNamed(const QString &name)
{
    return ageBracketFromWire(name);
}

// The record in one line: what each key was read as.
QString summary(const std::optional<TeenGuardianStatus> &s)
{
    // Keeps a failed or missing read apart from a record whose fields are all at their defaults.
    if (!s)
        return QStringLiteral("none");
    // Absent parts add nothing to the line, so a missing link or invitation cannot be confused
    // with one filled with default values.
    QStringList parts{QStringLiteral("required=%1").arg(s->required)};
    if (s->controls) {
        // Five flags come first, each a letter or a dash when off: supervised, rankings, profile
        // details, AI, reminders. "SR-AN" therefore means everything but profile details.
        const MinorControls &c = *s->controls;
        parts << QStringLiteral("controls=%1%2%3%4%5/%6/%7")
                     .arg(c.supervised ? "S" : "-", c.rankings ? "R" : "-", c.profileDetails ? "P" : "-", c.ai ? "A" : "-",
                          c.reminders ? "N" : "-", c.purchases,
                          c.dailyLimitMinutes ? QString::number(*c.dailyLimitMinutes) : QStringLiteral("none"));
    }
    // Times are printed in UTC, so the expected text does not depend on the zone of the machine or
    // the offset in the wire text.
    if (s->link)
        parts << QStringLiteral("link=%1/%2/%3")
                     .arg(s->link->guardianName, s->link->guardianEmailMasked.value_or(QStringLiteral("none")),
                          s->link->since.toUTC().toString(Qt::ISODate));
    if (s->invite)
        parts << QStringLiteral("invite=%1/%2/%3/%4")
                     .arg(s->invite->emailMasked.value_or(QStringLiteral("none")),
                          s->invite->expiresAt.toUTC().toString(Qt::ISODate))
                     .arg(s->invite->sendsLeft)
                     .arg(s->invite->emailFailed);
    if (s->lastEndedReason)
        parts << QStringLiteral("ended=") + *s->lastEndedReason;
    parts << QStringLiteral("usage=%1").arg(s->usageTodaySeconds);
    return parts.join(QLatin1Char(' '));
}
} // namespace

// The tests come in three kinds: pure reading of wire records and messages, permissions computed
// from a canned status, and full exchanges with the local backend. The last two begin with
// startSignedUp(), which leaves a signed-in account with its first status already loaded; link()
// and cannedStatus() then shape what the next refresh sees.
class TestGuardianStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void statusFromWire_data();
    void statusFromWire();
    void permissions_data();
    void permissions();
    void backendStatusFollowsTheLink();
    void refreshSharesOneFetch();
    void replyForASwitchedAccountIsDropped();
    void invitationFailures_data();
    void invitationFailures();
    void invitationSentResentAndCancelled();
    void messages_data();
    void messages();

private:
    // Without a birth month the profile is left as signing up made it; the year is ignored in that
    // case.
    bool startSignedUp(const char *name, int birthMonth = 0, int birthYear = 0);
    // Takes the controls in wire form. Whatever accompanies the link, such as the guardian's name
    // or the daily limit, goes into extra.
    bool link(const Json &controls, const Json &extra = Json::object());
    // Replaces the backend's next status reply. With the default status of 200 it is an ordinary
    // success with a chosen body, although it goes through the failure injection.
    bool cannedStatus(const Json &body, int status = 200);

    test::UserWorld m_world;
    // Set by startSignedUp() and sent by link(), so link() acts on the account created there even
    // if another has signed in since.
    QString m_uid;
};

void TestGuardianStatus::cleanup()
{
    // Runs after each row, also for tests that never started the world, such as statusFromWire().
    m_world.stop();
    m_uid.clear();
}

bool TestGuardianStatus::startSignedUp(const char *name, int birthMonth, int birthYear)
{
    if (!m_world.start())
        return false;
    // Waiting for the first status keeps that automatic read out of what follows: it would
    // otherwise consume a canned reply meant for the test or raise a call count.
    m_uid = m_world.signUp(name);
    // The session guard's own forced read comes last in its preparation.
    if (m_uid.isEmpty() || !kelvra::test::waitUntil([] { return guardian().status().has_value(); }, 10000))
        return false;
    // The birth date is written after the first status was read, so a test that needs the status
    // to reflect it must refresh with force.
    if (birthMonth > 0 && !m_world.session().setProfileColumns(Json{{"birth_month", birthMonth}, {"birth_year", birthYear}}))
        return false;
    return true;
}

bool TestGuardianStatus::link(const Json &controls, const Json &extra)
{
    // The extras are copied first, so user_id and controls overwrite any key of the same name.
    Json body = extra;
    body["user_id"] = m_uid;
    body["controls"] = controls;
    return m_world.session().control(QStringLiteral("guardian_link"), body) == 204;
}

bool TestGuardianStatus::cannedStatus(const Json &body, int status)
{
    // A count of 1 limits the injected answer to one request; later reads reach the real backend
    // answer again.
    return m_world.session().control(QStringLiteral("failures"),
                                     Json{{"path", kStatusPath}, {"count", 1}, {"status", status}, {"body", body}}, "POST")
        == 204;
}

void TestGuardianStatus::statusFromWire_data()
{
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("expected");

    // Fractions are cut off, not rounded: 45.9 becomes 45, 1.7 becomes 1 and 612.8 becomes 612.
    // The unparsable resend_available_at does no harm, unlike a bad since or expires_at.
    QTest::newRow("everything") << QByteArray(R"({"required": true,
        "controls": {"supervised": true, "rankings": true, "profile_details": false, "ai": true, "reminders": true,
                     "purchases": "ask", "daily_limit_minutes": 45.9},
        "link": {"guardian_name": "Ana", "guardian_email_masked": "a***@x.com", "since": "2026-03-01T12:00:00Z",
                 "controls_updated_at": "2026-03-02T12:00:00Z"},
        "invite": {"email_masked": "b***@y.com", "expires_at": "2026-03-08T12:00:00.000+00:00", "sends_left": 1.7,
                   "email_failed": true, "resend_available_at": "x"},
        "last_ended": {"reason": "guardian_unlinked", "ended_at": "2026-02-01T00:00:00Z"},
        "usage_today_seconds": 612.8})")
                                << "required=1 controls=SR-AN/ask/45 link=Ana/a***@x.com/2026-03-01T12:00:00Z "
                                   "invite=b***@y.com/2026-03-08T12:00:00Z/1/1 ended=guardian_unlinked usage=612";
    // The text "true", the number 1 and null all read as off. Present objects get defaults for
    // what they lack: no_guardian for purchases, a generic guardian name and zero sends left.
    QTest::newRow("only exact trues count, defaults fill in")
        << QByteArray(R"({"required": "true", "controls": {"ai": 1, "reminders": "true", "rankings": null},
                          "link": {"since": "2026-03-01T12:00:00Z"}, "invite": {"expires_at": "2026-03-08T12:00:00Z"}})")
        << "required=0 controls=-----/no_guardian/none link=Responsável/none/2026-03-01T12:00:00Z "
           "invite=none/2026-03-08T12:00:00Z/0/0 usage=0";
    // A part of the wrong kind is dropped and the rest of the record survives, in contrast to the
    // rows below, where a present object without its required time spoils everything.
    QTest::newRow("objects of the wrong kind read as absent")
        << QByteArray(R"({"required": true, "controls": [], "link": "Ana", "invite": 3, "last_ended": "x"})")
        << "required=1 usage=0";
    // The result is no status at all, not a status without a link, so a broken link cannot pass
    // for an unlinked account.
    QTest::newRow("a link without its start fails the whole read")
        << QByteArray(R"({"required": true, "link": {"guardian_name": "Ana"}})") << "none";
    QTest::newRow("a link whose start does not parse fails it")
        << QByteArray(R"({"link": {"since": "ontem"}})") << "none";
    QTest::newRow("an invitation without its expiry fails it")
        << QByteArray(R"({"invite": {"email_masked": "b***@y.com", "sends_left": 2}})") << "none";
    QTest::newRow("not an object") << QByteArray(R"([{"required": true}])") << "none";
}

void TestGuardianStatus::statusFromWire()
{
    QFETCH(QByteArray, wire);
    QFETCH(QString, expected);
    const auto json = parseJson(wire);
    QVERIFY(json);
    // Compares the one-line text, so a mismatch shows the whole record at once.
    QCOMPARE(summary(TeenGuardianStatus::fromJson(*json)), expected);
}

void TestGuardianStatus::permissions_data()
{
    QTest::addColumn<QString>("bracket");
    QTest::addColumn<QByteArray>("status"); // empty: no status loaded
    QTest::addColumn<QString>("expected");  // ai reminders rankings profile supervised controls, then AiAccess

    // Spliced into the rows that have a link, because a link without its start would make the
    // whole record unreadable.
    const QByteArray since = R"("since": "2026-03-01T12:00:00Z")";
    // With nothing loaded the bracket decides: the two younger ones are locked and the two older
    // ones open.
    QTest::newRow("14-15, nothing loaded: locked default") << "14_15" << QByteArray() << "0000 unsupervised locked ai=0";
    QTest::newRow("under 14, nothing loaded: locked") << "under_14" << QByteArray() << "0000 unsupervised locked ai=0";
    QTest::newRow("16-17, nothing loaded: open") << "16_17" << QByteArray() << "1111 unsupervised none ai=1";
    QTest::newRow("adult, nothing loaded: open") << "18_plus" << QByteArray() << "1111 unsupervised none ai=1";
    QTest::newRow("not required and no controls: open")
        << "16_17" << QByteArray(R"({"required": false})") << "1111 unsupervised none ai=1";
    // The record arrived but says nothing about controls; being required is enough to fall back to
    // the locked default.
    QTest::newRow("required but no controls: locked, not open")
        << "14_15" << QByteArray(R"({"required": true})") << "0000 unsupervised locked ai=0";
    // Here the bracket would be open and nothing is required, so the link alone causes the lock.
    // It also makes the account supervised, which affects the lock note.
    QTest::newRow("linked but no controls: locked, not open")
        << "16_17" << QByteArray(R"({"link": {)" + since + "}}") << "0000 supervised locked ai=0";
    // Rankings and profile details are missing from the controls and therefore off, which gives
    // 1100.
    QTest::newRow("linked with AI and reminders allowed")
        << "14_15" << QByteArray(R"({"required": true, "link": {)" + since + R"(}, "controls": {"ai": true, "reminders": true}})")
        << "1100 supervised loaded ai=1";
    // The first digit is 1 while ai=0: the service reports what the guardian allowed, and AiAccess
    // adds the age rule on top. Code that opens AI features has to ask AiAccess, since aiAllowed()
    // alone would say yes here.
    QTest::newRow("under 14 stays without AI though the guardian allows it")
        << "under_14" << QByteArray(R"({"required": true, "link": {)" + since + R"(}, "controls": {"ai": true, "rankings": true, "profile_details": true}})")
        << "1011 supervised loaded ai=0";
}

void TestGuardianStatus::permissions()
{
    QFETCH(QString, bracket);
    QFETCH(QByteArray, status);
    QFETCH(QString, expected);
    QVERIFY2(startSignedUp("perm"), qPrintable(m_world.error()));
    // Signing up already loaded a status; without this the rows marked as nothing loaded would
    // test the backend's answer instead.
    guardian().clear();
    if (!status.isEmpty()) {
        QVERIFY(cannedStatus(*parseJson(status)));
        // Forced, so that the canned reply is really fetched and no cached status is used.
        KELVRA_AWAIT(read, guardian().refresh(true));
        QVERIFY(read.value().has_value());
    }
    // Sets the bracket directly, which spares the rows a birth date and keeps them independent of
    // today's date.
    AgeNotifier::instance().update(bracketNamed(bracket));

    // An empty result means that no controls apply and everything is open; otherwise these are
    // either the loaded controls or the locked default.
    const auto controls = guardian().controls();
    // The test for an empty row comes before the dereference because status() holds nothing in
    // those rows.
    const QString kind = !controls ? QStringLiteral("none")
                         : status.isEmpty() || !guardian().status()->controls ? QStringLiteral("locked")
                                                                              : QStringLiteral("loaded");
    // A locked state has to equal the shared default in each field, not just in the four
    // permissions printed below.
    if (kind == QLatin1String("locked"))
        QCOMPARE(controls->toJson(), MinorControls::locked().toJson());
    const QString got = QStringLiteral("%1%2%3%4 %5 %6 ai=%7")
                            .arg(int(guardian().aiAllowed()))
                            .arg(int(guardian().remindersAllowed()))
                            .arg(int(guardian().rankingsAllowed()))
                            .arg(int(guardian().profileDetailsAllowed()))
                            .arg(guardian().supervised() ? "supervised" : "unsupervised", kind)
                            .arg(int(AiAccess::allowed()));
    QCOMPARE(got, expected);
    // The note follows supervision only, not the lock itself: a linked student is told that the
    // guardian can change it, anyone else that linking an account would open it.
    QCOMPARE(guardianLockNote(), guardian().supervised()
                                     ? QStringLiteral("Seu responsável deixou isso protegido. Ele muda no painel dele.")
                                     : QStringLiteral("Fica protegido até você ligar a conta a um responsável, em "
                                                      "Configurações, Responsável."));
}

// The backend's own answer through the link's life: required and locked while
// unlinked, the guardian's controls and limit while linked, the ending reason after.
void TestGuardianStatus::backendStatusFollowsTheLink()
{
    // Born in January fifteen years back, the student is 14 or 15 in whatever month the test runs,
    // which keeps the account in the 14-15 bracket.
    const int year = Clock::now().toUTC().date().year() - 15;
    QVERIFY2(startSignedUp("vida", 1, year), qPrintable(m_world.error()));
    // Forced because the cached status predates the birth date.
    KELVRA_AWAIT(unlinked, guardian().refresh(true));
    QCOMPARE(summary(unlinked.value()), QStringLiteral("required=1 controls=-----/no_guardian/none usage=0"));

    // The daily limit is sent beside the controls but comes back inside them, as the comparison
    // below shows.
    QVERIFY(link(Json{{"ai", true}, {"reminders", true}}, Json{{"guardian_name", "Marta"}, {"daily_limit_minutes", 90},
                                                                  {"guardian_email", "marta@kelvra.test"}}));
    QVERIFY(m_world.session().control(QStringLiteral("usage_today"), Json{{"user_id", m_uid}, {"seconds", 125}}) == 204);
    KELVRA_AWAIT(linked, guardian().refresh(true));
    QVERIFY(linked.value() && linked.value()->link);
    QCOMPARE(linked.value()->link->guardianName, QStringLiteral("Marta"));
    QCOMPARE(linked.value()->link->guardianEmailMasked, std::optional<QString>(QStringLiteral("m***@kelvra.test")));
    // Only ai and reminders were set, so this also pins what a link brings by itself: supervised
    // on, rankings and profile details off, purchases at guardian_approval.
    QCOMPARE(linked.value()->controls->toJson(),
             (Json{{"supervised", true}, {"rankings", false}, {"profile_details", false}, {"ai", true}, {"reminders", true},
                   {"purchases", "guardian_approval"}, {"daily_limit_minutes", 90}}));
    QCOMPARE(linked.value()->usageTodaySeconds, qint64(125));
    QVERIFY(guardian().supervised());

    // Calls the control route directly because link() sends controls each time and so can only
    // create or change a link.
    QVERIFY(m_world.session().control(QStringLiteral("guardian_link"), Json{{"user_id", m_uid}, {"remove", true}}) == 204);
    KELVRA_AWAIT(ended, guardian().refresh(true));
    QVERIFY(ended.value() && !ended.value()->link);
    // Once the link is gone, the reason it ended is what remains of it in the record.
    QCOMPARE(ended.value()->lastEndedReason, std::optional<QString>(QStringLiteral("guardian_unlinked")));
    QVERIFY(!guardian().supervised());
}

void TestGuardianStatus::refreshSharesOneFetch()
{
    // Fixed before signing up, so the very first fetch is already stamped with this clock. Time
    // then moves only through advance(), and slow requests do not age the status.
    const ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
    QVERIFY2(startSignedUp("fetch"), qPrintable(m_world.error()));
    KELVRA_AWAIT(first, guardian().refresh(true));
    // Taken after the forced read; the later counts are relative to it.
    const int calls = m_world.log().count(kStatusRpc);

    Clock::advance(90s);
    KELVRA_AWAIT(cached, guardian().refresh());
    QCOMPARE(m_world.log().count(kStatusRpc), calls); // 90 s old: still fresh

    // A burst of callers, one of them forcing, shares one request.
    QVERIFY(m_world.delay(kStatusPath, 150));
    // The injected delay holds the reply back long enough for all three callers to start while the
    // request is out. Even the second forced call joins it instead of sending its own.
    auto a = startTask(guardian().refresh(true));
    auto b = startTask(guardian().refresh(true));
    auto c = startTask(guardian().refresh());
    QTRY_VERIFY(a.finished() && b.finished() && c.finished());
    QCOMPARE(m_world.log().count(kStatusRpc), calls + 1);
    QVERIFY(a.value() && b.value() && c.value());

    // Counted from the burst's fetch, 121 s is too old, while 90 s was still fresh, so the
    // freshness limit lies between the two.
    Clock::advance(121s);
    KELVRA_AWAIT(stale, guardian().refresh());
    QCOMPARE(m_world.log().count(kStatusRpc), calls + 2);

    // A failed fetch keeps the last good status.
    QVERIFY(m_world.failNext(kStatusPath));
    KELVRA_AWAIT(failed, guardian().refresh(true));
    // The caller gets the earlier record back and not an empty result, so a short outage does not
    // change the permissions.
    QCOMPARE(summary(failed.value()), summary(stale.value()));
}

void TestGuardianStatus::replyForASwitchedAccountIsDropped()
{
    QVERIFY2(startSignedUp("primeira"), qPrintable(m_world.error()));
    // The first account gets a link and the second none, so any trace of a guardian at the end
    // must come from the wrong account.
    QVERIFY(link(Json{{"ai", true}}, Json{{"guardian_name", "Da Primeira"}}));
    QVERIFY(m_world.signOut());
    // Both accounts are created beforehand, so the switch below is a plain sign-in that can happen
    // while the delayed reply is pending.
    const QString second = m_world.signUp("segunda");
    QVERIFY(!second.isEmpty());
    QVERIFY(m_world.signOut());

    QVERIFY(m_world.signIn("primeira"));
    QVERIFY(m_world.delay(kStatusPath, 300));
    // Started but not awaited: the account has to change between this request and its answer.
    auto stale = startTask(guardian().refresh(true));
    QVERIFY(m_world.signOut());
    QVERIFY(m_world.signIn("segunda"));
    QTRY_VERIFY(stale.finished());
    // The caller waiting across the switch gets nothing, not the first account's record and not
    // the second's.
    QVERIFY(!stale.value().has_value());
    // Not forced, so a stale record wrongly kept as fresh would show up in the checks that follow.
    KELVRA_AWAIT(own, guardian().refresh());
    QVERIFY(own.value().has_value());
    QVERIFY(!own.value()->link);
    QVERIFY(!guardian().supervised());
    QVERIFY(!guardian().guardianName());
}

void TestGuardianStatus::invitationFailures_data()
{
    // A setup is a keyword, or canned or raw followed by a status and a body, separated by colons.
    // An action is either resend or invite with the address after the colon.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("code");

    QTest::newRow("signed out") << "signed-out" << "invite:mae@kelvra.test" << "unauthorized";
    QTest::newRow("no connection") << "backend-down" << "invite:mae@kelvra.test" << "network";
    // A code given by the service reaches the caller unchanged; the next two rows have no usable
    // text code in the reply and end as unknown.
    QTest::newRow("the service's code") << "canned:429:{\"error\":\"rate_limited_email\"}" << "invite:mae@kelvra.test"
                                        << "rate_limited_email";
    QTest::newRow("an HTML error page") << "raw:500:<html><body>erro</body></html>" << "invite:mae@kelvra.test"
                                        << "unknown";
    QTest::newRow("an error that is not text") << "canned:400:{\"error\":42}" << "resend" << "unknown";
    QTest::newRow("an address that is not one") << "" << "invite:mae-sem-arroba" << "invalid_email";
    // Surrounding spaces and letter case do not disguise the student's own address.
    QTest::newRow("the student's own address") << "" << "invite:  Convida@Kelvra.test " << "guardian_email_is_yours";
    QTest::newRow("already linked") << "linked" << "invite:mae@kelvra.test" << "already_linked";
    QTest::newRow("old enough to need nobody") << "adult" << "invite:mae@kelvra.test" << "guardian_not_required";
    QTest::newRow("resend without an invitation") << "" << "resend" << "resend_unavailable";
    // The invitation is only moments old, so the wait before a resend has not passed. The row
    // above gets the same code with no invitation at all.
    QTest::newRow("resend before the wait") << "invited" << "resend" << "resend_unavailable";
    QTest::newRow("a fourth invitation to one address in a day") << "invited-thrice" << "invite:mae@kelvra.test"
                                                                 << "rate_limited_email";
}

void TestGuardianStatus::invitationFailures()
{
    QFETCH(QString, setup);
    QFETCH(QString, action);
    QFETCH(QString, code);
    // Gives an age of 13 or 14 depending on the month, young enough to need a guardian.
    const int year = Clock::now().toUTC().date().year() - 14;
    QVERIFY2(startSignedUp("convida", 1, year), qPrintable(m_world.error()));
    if (setup == QLatin1String("signed-out")) {
        QVERIFY(m_world.signOut());
    } else if (setup == QLatin1String("backend-down")) {
        // Only the backend goes away and the session stays, so the failure is a network one and
        // not a missing sign-in.
        m_world.session().backend().stop();
    } else if (setup.startsWith(QLatin1String("canned:")) || setup.startsWith(QLatin1String("raw:"))) {
        const QStringList parts = setup.split(QLatin1Char(':'));
        // The body may itself contain colons, as JSON does, so everything from the third field on
        // is taken as one piece and not from the split parts.
        const QString payload = setup.section(QLatin1Char(':'), 2);
        Json failure{{"path", "/guardian/*"}, {"count", 1}, {"status", parts.at(1).toInt()}};
        // A raw body goes out as given under an HTML content type; a canned one is parsed and sent
        // as JSON.
        if (parts.first() == QLatin1String("raw")) {
            failure["raw"] = payload;
            failure["content_type"] = "text/html";
        } else {
            failure["body"] = *parseJson(payload);
        }
        QVERIFY(m_world.session().control(QStringLiteral("failures"), failure, "POST") == 204);
    } else if (setup == QLatin1String("linked")) {
        QVERIFY(link(Json{{"ai", true}}));
    } else if (setup == QLatin1String("adult")) {
        // Ten years earlier than before, which makes the account 23 or 24.
        QVERIFY(m_world.session().setProfileColumns(Json{{"birth_month", 1}, {"birth_year", year - 10}}));
    } else if (setup.startsWith(QLatin1String("invited"))) {
        // The plain setup sends one invitation; the other sends three, so the invitation under
        // test is the fourth to that address.
        for (int i = setup.endsWith(QLatin1String("thrice")) ? 3 : 1; i > 0; --i) {
            KELVRA_AWAIT(sent, guardian().invite(QStringLiteral("mae@kelvra.test")));
        }
    }
    // Counted after the setup, because successful invitations there refresh the status on their
    // own.
    const int statusCalls = m_world.log().count(kStatusRpc);

    // Keeps everything after the first colon, including the spaces that one row relies on.
    auto task = action == QLatin1String("resend") ? runTask(guardian().resendInvite())
                                                  : runTask(guardian().invite(action.section(QLatin1Char(':'), 1)));
    QVERIFY(task.finished());
    QVERIFY(task.failed());
    try {
        // Rethrown so that the exception's type and code can be checked; the task's error text
        // alone would not show that it is a GuardianLinkException.
        std::rethrow_exception(task.outcome->error);
    } catch (const GuardianLinkException &e) {
        QCOMPARE(e.code(), code);
        // The text shown to the student has to be the one that belongs to the code.
        QCOMPARE(e.message(), GuardianStatusService::messageFor(code));
    } catch (...) {
        QFAIL("not a GuardianLinkException");
    }
    QCOMPARE(m_world.log().count(kStatusRpc), statusCalls); // no refresh after a failure
}

void TestGuardianStatus::invitationSentResentAndCancelled()
{
    // With time standing still, the expiry can be compared exactly, and the wait before a resend
    // passes only when the test moves the clock.
    const ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
    QVERIFY2(startSignedUp("manda", 6, 2012), qPrintable(m_world.error()));

    KELVRA_AWAIT(sent, guardian().invite(QStringLiteral("  Mae.Da.Bia@Kelvra.test ")));
    // Kept in a variable because the iterator found below points into this list.
    const auto posted = m_world.log().entries();
    const auto post = std::find_if(posted.begin(), posted.end(), [](const auto &e) { return e.path == QLatin1String("/guardian/link/invite"); });
    QVERIFY(post != posted.end());
    // The address is trimmed but its letter case is kept; the masked form that comes back is in
    // lower case.
    QCOMPARE(post->body, QByteArray(R"({"email":"Mae.Da.Bia@Kelvra.test"})"));
    QCOMPARE(post->status, 200);
    // No refresh is called here: a successful invitation updates the status itself.
    QVERIFY(guardian().status() && guardian().status()->invite);
    QCOMPARE(guardian().status()->invite->emailMasked, std::optional<QString>(QStringLiteral("m***@kelvra.test")));
    QCOMPARE(guardian().status()->invite->sendsLeft, 2);
    // Seven days from the fixed moment, so 11 May 2026 at 15:00 UTC.
    QCOMPARE(guardian().status()->invite->expiresAt, Clock::now().addDays(7));

    // Passes the wait that the failure row about an early resend runs into.
    Clock::advance(61s);
    KELVRA_AWAIT(resent, guardian().resendInvite());
    // One send fewer than after the invitation: 2 becomes 1.
    QCOMPARE(guardian().status()->invite->sendsLeft, 1);

    QNetworkAccessManager net;
    // Asks the backend's test outbox through a plain network manager, apart from the signed
    // guardian API. The address is given in lower case although the invitation was typed in mixed
    // case.
    QNetworkReply *reply = net.get(QNetworkRequest(m_world.session().backend().baseUrl().resolved(
        QUrl(QStringLiteral("/__test/outbox?email=mae.da.bia@kelvra.test")))));
    QTRY_VERIFY(reply->isFinished());
    const Json mails = parseJson(reply->readAll()).value_or(Json()).value("messages", Json::array());
    reply->deleteLater();
    // One mail from the invitation and one from the resend.
    QCOMPARE(mails.size(), size_t(2));
    for (const Json &mail : mails) {
        QCOMPARE(readString(mail, "kind"), QStringLiteral("guardian_invite"));
        QVERIFY(readString(mail, "link").contains(QStringLiteral("/responsavel/convite?t=")));
    }
    QVERIFY(readString(mails[0], "link") != readString(mails[1], "link")); // a resend replaces the link

    const int statusCalls = m_world.log().count(kStatusRpc);
    KELVRA_AWAIT(cancelled, guardian().cancelInvite());
    // Exactly one read follows the cancellation, and that read is what removes the invitation from
    // the status.
    QCOMPARE(m_world.log().count(kStatusRpc), statusCalls + 1);
    QVERIFY(guardian().status() && !guardian().status()->invite);

    // The invitation is already gone, so a second cancellation is an error and not a silent
    // success.
    auto again = runTask(guardian().cancelInvite());
    QVERIFY(again.failed());
    QVERIFY(again.error().contains(QStringLiteral("no_pending_invite")));
}

void TestGuardianStatus::messages_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("invalid_email") << "invalid_email" << "Esse e-mail não parece certo. Confere e tenta de novo.";
    QTest::newRow("resend_unavailable") << "resend_unavailable"
                                        << "Espera um pouquinho para reenviar. Se já reenviou 2 vezes, manda um convite novo.";
    // This code and unauthorized share one text, since the student has to sign in again in both
    // cases.
    QTest::newRow("invalid_session") << "invalid_session" << "Sua sessão expirou. Entra de novo para continuar.";
    QTest::newRow("unauthorized") << "unauthorized" << "Sua sessão expirou. Entra de novo para continuar.";
    QTest::newRow("network") << "network" << "Sem conexão agora. Tenta de novo em instantes.";
    QTest::newRow("unknown") << "unknown" << "Não deu para mandar o convite agora. Tenta de novo.";
    // A code without a text of its own gets the same wording as unknown, so a new code from the
    // service still shows something readable.
    QTest::newRow("anything else") << "invalid_signature" << "Não deu para mandar o convite agora. Tenta de novo.";
}

void TestGuardianStatus::messages()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    // messageFor() needs neither an instance nor a backend, so this test signs nobody up.
    QCOMPARE(GuardianStatusService::messageFor(code), message);
}

KELVRA_TEST_CLASS(TestGuardianStatus)
#include "tst_guardian.moc"
