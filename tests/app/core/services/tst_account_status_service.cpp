// The account-status service against the local backend on a fixed clock and a manual
// timer source: merged and throttled refreshes, the user switch, the skew, the boundary
// timer, the acknowledgements, the appeal with every reply mapping, and the suspended
// responses seen by the backend client's transport.

#include "core/services/account_status_service.h"
#include "core/supabase/supabase_backend.h"
#include "platform/async/clock.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::runTask;
using kelvra::test::startTask;

namespace {

QDateTime utcInstant(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODateWithMs).toUTC();
}

QString isoText(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

} // namespace

class TestAccountStatusService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void mergedAndThrottledFromTheAttempt();
    void userSwitchDropsTheHeldStatusFirst();
    void serverClockDecidesTheEnd();
    void boundaryTimerNotifiesThenRefreshes();
    void noticesHiddenWhileSuspended();
    void acknowledgements();
    void dismissedNoticeOutlivesAnEarlierRead();
    void appeal_data();
    void appeal();
    void suspendedResponsesTriggerOneRefreshPerFiveSeconds();
    void clearNotifiesOnlyWithAStatus();

private:
    // A signed-in student whose first status (the session guard's) has landed.
    bool signedInStudent(const char *name);
    int statusRequests() const { return m_log->count(QStringLiteral("me_account_status")); }
    bool openCase(const Json &fields)
    {
        Json body = fields;
        body["user_id"] = m_uid;
        return m_session.control(QStringLiteral("account_suspension"), body) == 200;
    }
    bool failNext(const char *procedure, int count, int status, const Json &body = Json())
    {
        const QString path = QStringLiteral("/rest/v1/rpc/") + QLatin1String(procedure);
        Json failure{{"path", path}, {"count", count}, {"status", status}};
        if (!body.is_null())
            failure["body"] = body;
        return test::callControl(m_session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), failure).status == 204;
    }
    AccountStatusService &service() { return AccountStatusService::instance(); }
    // Reads the status as the server has it now. A forced refresh joins a read already in
    // flight (the app's own, started before the test changed the case), so that one ends first.
    bool freshStatus()
    {
        auto settled = test::runTask(service().refresh());
        auto read = test::runTask(service().refresh(true));
        return settled.finished() && read.finished() && !read.failed();
    }

    std::unique_ptr<ScopedFixedClock> m_clock;
    std::unique_ptr<test::ManualTimers> m_timers;
    std::unique_ptr<test::RequestLog> m_log;
    test::LocalSession m_session;
    QString m_uid;
};

void TestAccountStatusService::init()
{
    m_clock = std::make_unique<ScopedFixedClock>(utcInstant("2026-05-04T12:00:00Z"));
    m_timers = std::make_unique<test::ManualTimers>(true);
    service().resetForTests();
    service().setTimerSource(m_timers.get());
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    m_log = std::make_unique<test::RequestLog>(m_session.backend());
}

void TestAccountStatusService::cleanup()
{
    m_log.reset();
    m_session.stop();
    service().resetForTests();
    m_timers.reset();
    m_clock.reset();
}

bool TestAccountStatusService::signedInStudent(const char *name)
{
    m_uid = m_session.signUp(test::LocalSession::email(name));
    // The guard's preparation of the session reads the status too: a read of its that
    // answered after a case's own forced refresh would put back the status before it.
    if (m_uid.isEmpty() || !test::LocalSession::waitForTheGuard()
        || !test::waitUntil([this] { return service().status().has_value(); }, 10000))
        return false;
    (void)test::waitUntil([this] { return statusRequests() >= 1; }, 2000);
    m_log->clear();
    return true;
}

void TestAccountStatusService::mergedAndThrottledFromTheAttempt()
{
    QVERIFY(signedInStudent("ana"));
    QCOMPARE(m_session.control(QStringLiteral("account_warning"), Json{{"user_id", m_uid}, {"message", "Cuidado"}}), 200);
    m_timers->advance(60'000);
    auto a = startTask(service().refresh());
    auto b = startTask(service().refresh(true));
    QTRY_VERIFY(a.finished() && b.finished());
    QCOMPARE(statusRequests(), 1);
    QCOMPARE(service().warning()->message, QStringLiteral("Cuidado"));

    // 59 s after that attempt nothing; at 60 s one; a failed attempt counts for the rule too.
    m_timers->advance(59'000);
    KELVRA_AWAIT(early, service().refresh());
    QCOMPARE(statusRequests(), 1);
    m_timers->advance(1000);
    QVERIFY(failNext("me_account_status", 1, 500));
    KELVRA_AWAIT(failed, service().refresh());
    QCOMPARE(statusRequests(), 2);
    QVERIFY(service().warning()); // the last good status stays
    m_timers->advance(59'000);
    KELVRA_AWAIT(afterFailure, service().refresh());
    QCOMPARE(statusRequests(), 2);

    // An unreadable reply (a text field of another type) keeps the previous status too.
    QVERIFY(failNext("me_account_status", 1, 200, Json{{"suspended", false}, {"warning", Json{{"id", "w"}, {"message", 3}}}}));
    KELVRA_AWAIT(unreadable, service().refresh(true));
    QCOMPARE(statusRequests(), 3);
    QCOMPARE(service().warning()->message, QStringLiteral("Cuidado"));
}

void TestAccountStatusService::userSwitchDropsTheHeldStatusFirst()
{
    QVERIFY(signedInStudent("ana"));
    QVERIFY(openCase(Json::object()));
    QVERIFY(freshStatus());
    QVERIFY(service().isSuspended());

    // The next account's first status fails: nothing of the previous one is left.
    QVERIFY(failNext("me_account_status", 50, 500));
    const QString bia = m_session.signUp(test::LocalSession::email("bia"));
    QVERIFY(!bia.isEmpty());
    KELVRA_AWAIT(second, service().refresh());
    QVERIFY(!service().status());
    QVERIFY(!service().isSuspended());
}

void TestAccountStatusService::serverClockDecidesTheEnd()
{
    QVERIFY(signedInStudent("ana"));
    // The device runs ten minutes fast; the case ends 30 s after the server's now.
    const QDateTime server = Clock::now().addSecs(-600);
    QVERIFY(m_session.setServerClock(isoText(server)));
    QVERIFY(openCase(Json{{"ends_at", isoText(server.addSecs(30))}}));
    QVERIFY(freshStatus());
    QCOMPARE(service().skew(), std::chrono::microseconds(-600'000'000));
    QCOMPARE(service().now(), server);
    QVERIFY(service().isSuspended());
    Clock::advance(29'999ms);
    QVERIFY(service().isSuspended());
    Clock::advance(1ms);
    QVERIFY(!service().isSuspended());
}

void TestAccountStatusService::boundaryTimerNotifiesThenRefreshes()
{
    QVERIFY(signedInStudent("ana"));
    // The app's own requests refused while suspended would force refreshes of their own;
    // a trigger now holds them off for 5 s of the manual clock.
    service().onSuspendedResponse();
    QVERIFY(openCase(Json{{"ends_at", isoText(Clock::now().addSecs(30))}}));
    QVERIFY(freshStatus());
    QCOMPARE(m_timers->pendingCount(), 1);
    QSignalSpy changed(&service(), &AccountStatusService::changed);
    const int before = statusRequests();
    m_timers->advance(31'999);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(statusRequests(), before);
    m_timers->advance(1);
    QVERIFY(changed.count() >= 1);
    QVERIFY(!service().isSuspended());
    QTRY_VERIFY(statusRequests() > before); // the forced refresh, which sees the return notice
    QTRY_VERIFY(service().returnNotice().has_value());

    // Three days ahead: no timer; the refresh that finds it within 48 h arms one.
    QVERIFY(openCase(Json{{"ends_at", isoText(Clock::now().addDays(3))}}));
    QVERIFY(freshStatus());
    QVERIFY(service().isSuspended());
    QCOMPARE(m_timers->pendingCount(), 0);
    QCOMPARE(m_session.control(QStringLiteral("account_suspension/lift"), Json{{"user_id", m_uid}}), 200);
    QVERIFY(openCase(Json{{"ends_at", isoText(Clock::now().addSecs(172'798))}}));
    QVERIFY(freshStatus());
    QCOMPARE(m_timers->pendingCount(), 1);
}

void TestAccountStatusService::noticesHiddenWhileSuspended()
{
    QVERIFY(signedInStudent("ana"));
    QVERIFY(openCase(Json{{"code", "OLD"}}));
    QCOMPARE(m_session.control(QStringLiteral("account_suspension/lift"), Json{{"user_id", m_uid}, {"lift_kind", "error"}}), 200);
    QCOMPARE(m_session.control(QStringLiteral("account_warning"), Json{{"user_id", m_uid}, {"message", "Cuidado"}}), 200);
    QVERIFY(openCase(Json{{"code", "NEW"}}));
    QVERIFY(freshStatus());
    QVERIFY(service().isSuspended());
    QVERIFY(service().status()->warning && service().status()->returned);
    QVERIFY(!service().warning());
    QVERIFY(!service().returnNotice());

    QCOMPARE(m_session.control(QStringLiteral("account_suspension/lift"), Json{{"user_id", m_uid}}), 200);
    QVERIFY(freshStatus());
    QCOMPARE(service().warning()->message, QStringLiteral("Cuidado"));
    QVERIFY(service().returnNotice());
}

void TestAccountStatusService::acknowledgements()
{
    QVERIFY(signedInStudent("ana"));
    QCOMPARE(m_session.control(QStringLiteral("account_warning"), Json{{"user_id", m_uid}, {"message", "Cuidado"}}), 200);
    Clock::advance(1s);
    QCOMPARE(m_session.control(QStringLiteral("account_warning"), Json{{"user_id", m_uid}, {"message", "De novo"}}), 200);
    QVERIFY(openCase(Json{{"ends_at", isoText(Clock::now().addSecs(-1))}, {"starts_at", isoText(Clock::now().addSecs(-60))}}));
    QVERIFY(freshStatus());
    const QString lost = service().warning()->id;
    QVERIFY(service().returnNotice());

    // The reply is lost (the backend applied it): false, and the warning stays until the
    // next status says otherwise.
    QVERIFY(failNext("me_account_ack_warning", 1, 500));
    auto refused = runTask(service().acknowledgeWarning(lost));
    QVERIFY(refused.finished() && !refused.value());
    QCOMPARE(service().warning()->id, lost);
    auto unknown = runTask(service().acknowledgeWarning(QStringLiteral("outro")));
    QVERIFY(unknown.finished() && !unknown.value());
    QCOMPARE(service().warning()->id, lost);
    QVERIFY(freshStatus());
    const QString id = service().warning()->id;
    QCOMPARE(service().warning()->message, QStringLiteral("De novo"));

    QSignalSpy changed(&service(), &AccountStatusService::changed);
    const int before = statusRequests();
    auto confirmed = runTask(service().acknowledgeWarning(id));
    QVERIFY(confirmed.finished() && confirmed.value());
    QVERIFY(!service().warning());
    QVERIFY(changed.count() >= 1);
    QTRY_COMPARE(statusRequests(), before + 1);
    QTRY_VERIFY(!service().warning());

    // The return notice leaves at once, even when the call fails.
    QVERIFY(failNext("me_account_ack_return", 1, 500));
    KELVRA_AWAIT(returned, service().acknowledgeReturn());
    QVERIFY(!service().returnNotice());
    QCOMPARE(m_log->count(QStringLiteral("me_account_ack_return")), 1);
}

void TestAccountStatusService::dismissedNoticeOutlivesAnEarlierRead()
{
    QVERIFY(signedInStudent("ana"));
    QVERIFY(openCase(Json{{"ends_at", isoText(Clock::now().addSecs(-1))}, {"starts_at", isoText(Clock::now().addSecs(-60))}}));
    QVERIFY(freshStatus());
    QVERIFY(service().returnNotice());

    // A read that the server answered with the notice still in it reaches the device only
    // after the student dismissed the notice. The server holds that reply for a real
    // second, the one way to order a reply after a later request here.
    const QUrl base = m_session.backend().baseUrl();
    const QString statusPath = QStringLiteral("/rest/v1/rpc/me_account_status");
    QCOMPARE(test::callControl(base, "POST", QStringLiteral("/__test/latency"), Json{{"path", statusPath}, {"ms", 1000}}).status, 204);
    auto earlier = startTask(service().refresh(true));
    QTRY_COMPARE(statusRequests(), 2);
    QCOMPARE(test::callControl(base, "DELETE", QStringLiteral("/__test/latency"), Json()).status, 204);
    QVERIFY(!earlier.finished());
    auto dismissed = startTask(service().acknowledgeReturn());
    QVERIFY(!service().returnNotice());
    QTRY_VERIFY(earlier.finished() && dismissed.finished());
    QVERIFY(!service().returnNotice());
}

void TestAccountStatusService::appeal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cannedStatus"); // 0: the backend decides
    QTest::addColumn<QString>("cannedBody");
    QTest::addColumn<QString>("expected"); // "success" or the error's name
    QTest::addColumn<int>("calls");
    const QString ok = QString(30, QLatin1Char('x'));
    QTest::newRow("29 after trimming") << QStringLiteral("   ") + QString(29, QLatin1Char('x')) + QStringLiteral("\n") << 0 << "" << "AppealSubmitError.tooShort" << 0;
    QTest::newRow("2001") << QString(2001, QLatin1Char('x')) << 0 << "" << "AppealSubmitError.tooLong" << 0;
    QTest::newRow("exactly 30") << QStringLiteral("  ") + ok << 0 << "" << "success" << 1;
    QTest::newRow("exactly 2000") << QString(2000, QLatin1Char('x')) << 0 << "" << "success" << 1;
    QTest::newRow("15 emoji are 30 units") << QString::fromUtf8("😀").repeated(15) << 0 << "" << "success" << 1;
    QTest::newRow("server: too short") << ok << 200 << R"({"success":false,"error":"body_too_short"})" << "AppealSubmitError.tooShort" << 1;
    QTest::newRow("server: too long") << ok << 200 << R"({"success":false,"error":"body_too_long"})" << "AppealSubmitError.tooLong" << 1;
    QTest::newRow("server: not suspended") << ok << 200 << R"({"success":false,"error":"not_suspended"})" << "AppealSubmitError.notSuspended" << 1;
    QTest::newRow("server: other code") << ok << 200 << R"({"success":false,"error":"appeal_exists"})" << "AppealSubmitError.notAllowed" << 1;
    QTest::newRow("server: no code") << ok << 200 << R"({"success":false})" << "AppealSubmitError.notAllowed" << 1;
    QTest::newRow("server: not an object") << ok << 200 << R"([true])" << "AppealSubmitError.notAllowed" << 1;
    QTest::newRow("call failed") << ok << 500 << "" << "AppealSubmitError.network" << 1;
}

void TestAccountStatusService::appeal()
{
    QFETCH(QString, text);
    QFETCH(int, cannedStatus);
    QFETCH(QString, cannedBody);
    QFETCH(QString, expected);
    QFETCH(int, calls);
    QVERIFY(signedInStudent("ana"));
    QVERIFY(openCase(Json{{"code", "S-7"}}));
    QVERIFY(freshStatus());
    QVERIFY(service().status()->appeal.canAppeal);
    if (cannedStatus)
        QVERIFY(failNext("me_account_appeal", 1, cannedStatus, cannedBody.isEmpty() ? Json() : *parseJson(cannedBody)));
    const int before = statusRequests();
    auto run = runTask(service().submitAppeal(text));
    QVERIFY(run.finished() && !run.failed());
    QCOMPARE(run.value() ? appealSubmitErrorName(*run.value()) : QStringLiteral("success"), expected);
    QCOMPARE(m_log->count(QStringLiteral("me_account_appeal")), calls);
    if (calls)
        QCOMPARE(readString(m_log->bodies(QStringLiteral("me_account_appeal")).front(), "p_body"), text.trimmed());
    if (expected == QLatin1String("success")) {
        // Success is told after the forced refresh, which already shows the open appeal.
        QVERIFY(statusRequests() >= before + 1);
        QCOMPARE(service().status()->appeal.last->status, std::optional(AppealStatus::open));
        QVERIFY(!service().status()->appeal.canAppeal);
        auto again = runTask(service().submitAppeal(text));
        QCOMPARE(appealSubmitErrorName(*again.value()), QStringLiteral("AppealSubmitError.notAllowed"));
    }
}

void TestAccountStatusService::suspendedResponsesTriggerOneRefreshPerFiveSeconds()
{
    QVERIFY(signedInStudent("ana"));
    QVERIFY(!service().isSuspended());
    // Settled first: a trigger joins a refresh already in flight, which would read the
    // status from before the case.
    KELVRA_AWAIT(settled, service().refresh(true));
    m_timers->advance(5000); // past any trigger a late reply of an earlier case set
    m_log->clear();
    QVERIFY(openCase(Json::object()));
    for (int i = 0; i < 10; ++i) {
        auto refused = runTask(SupabaseBackend::client().rpc(QStringLiteral("fn_my_age_bracket")));
        QVERIFY(refused.failed()); // the caller still gets the backend's error
        m_timers->advance(400);
    }
    QTRY_VERIFY(service().isSuspended());
    QCOMPARE(statusRequests(), 1);
    QVERIFY(m_log->count(QStringLiteral("fn_my_age_bracket")) >= 10);
    m_timers->advance(1000); // 5 s after the first trigger
    auto later = runTask(SupabaseBackend::client().rpc(QStringLiteral("fn_my_age_bracket")));
    QVERIFY(later.failed());
    QTRY_COMPARE(statusRequests(), 2);
}

void TestAccountStatusService::clearNotifiesOnlyWithAStatus()
{
    QVERIFY(signedInStudent("ana"));
    QSignalSpy changed(&service(), &AccountStatusService::changed);
    service().clear();
    QCOMPARE(changed.count(), 1);
    service().clear();
    QCOMPARE(changed.count(), 1);
    QVERIFY(!service().status());
    // Forgotten with the status: the last attempt, so the next unforced refresh fetches.
    KELVRA_AWAIT(next, service().refresh());
    QCOMPARE(statusRequests(), 1);
}

KELVRA_TEST_CLASS(TestAccountStatusService)
#include "tst_account_status_service.moc"
