// The @ availability check against the local backend: one request 400 ms after the last
// keystroke, answers for an older text dropped, refusals in the student's words.

#include "features/user/onboarding/steps/username_check.h"
#include "support/local_session.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

// Drives UsernameCheck against a local backend that is started and stopped around each test, and
// each data row, so names claimed in one run cannot leak into the next. Two kinds of evidence are
// combined: the check's own state (isChecking, available, message) and a request log showing what
// reached the backend. Where the wait itself matters, hand-driven timers replace real time;
// elsewhere the second argument of setText sends the request at once. Answers still arrive
// asynchronously, so results are polled for before they are compared.
class TestOnboardingUsernameCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void onlyTheLastTextIsAsked();
    void anOlderAnswerChangesNothing();
    void refusalsReadAsTheStudentSeesThem_data();
    void refusalsReadAsTheStudentSeesThem();

private:
    LocalSession m_session;
};

void TestOnboardingUsernameCheck::init()
{
    // The backend must run before either sign-up. The username goes in right after the first
    // sign-up, so "tomado" is held by an account other than the last one signed up.
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(!m_session.signUp(LocalSession::email("tomado")).isEmpty());
    QVERIFY(m_session.setProfileColumns(Json{{"username", "tomado"}}));
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
}

void TestOnboardingUsernameCheck::cleanup()
{
    m_session.stop();
}

void TestOnboardingUsernameCheck::onlyTheLastTextIsAsked()
{
    kelvra::test::RequestLog log(m_session.backend());
    kelvra::test::ManualTimers timers;
    UsernameCheck check(&timers);
    for (const char *typed : {"n", "ni", "nin", "nina_", "nina_K", "nina_K2"}) {
        check.setText(QString::fromLatin1(typed));
        // "n" and "ni" are under the three-character minimum and get a message at once; from "nin"
        // on, the check reports itself as pending.
        QVERIFY(check.isChecking() || check.message());
        // Stops one millisecond short of the wait, so the next keystroke has to restart it. If it
        // did not, an intermediate text such as "nin" would be sent and the log would not stay
        // empty.
        timers.advance(UsernameCheck::kDebounce.count() - 1); // typed before the wait ran out
    }
    QVERIFY(check.isChecking());
    QVERIFY(!check.available());
    QCoreApplication::processEvents();
    // Events were processed just before, so a request sent too early had a chance to show up in
    // the log.
    QVERIFY(log.to(QStringLiteral("rpc/check_username_available")).empty());
    timers.advance(1);
    // Only the wait is hand-driven; the answer comes from the backend in real time and has to be
    // polled for.
    QTRY_VERIFY(!check.isChecking());
    QCOMPARE(check.available(), std::optional<bool>(true));
    QCOMPARE(check.message(), std::nullopt);
    const auto asked = log.to(QStringLiteral("rpc/check_username_available"));
    QCOMPARE(asked.size(), size_t(1));
    QVERIFY2(asked.front().body.contains("nina_k2"), asked.front().body.constData()); // sent in lower case
}

void TestOnboardingUsernameCheck::anOlderAnswerChangesNothing()
{
    kelvra::test::RequestLog log(m_session.backend());
    UsernameCheck check;
    QStringList seen;
    // Every change is recorded, with "-" for no message, because a stale refusal could appear
    // briefly and be gone from the final state.
    connect(&check, &UsernameCheck::changed, this, [&] { seen << check.message().value_or(QStringLiteral("-")); });
    check.setText(QStringLiteral("tomado"), true); // asked at once
    check.setText(QStringLiteral("to"));           // before its answer arrives
    // Compared without polling: the length rule must replace the pending state at once, without
    // waiting for any answer.
    QCOMPARE(check.message(), std::optional<QString>(QStringLiteral("Mínimo de 3 caracteres")));
    check.setText(QStringLiteral("livre_1"), true); // a newer text, asked after it
    // Both requests must be seen, otherwise the test could pass simply because "tomado" was never
    // asked.
    QTRY_COMPARE(log.to(QStringLiteral("rpc/check_username_available")).size(), size_t(2));
    QTRY_VERIFY(!check.isChecking());
    QCOMPARE(check.available(), std::optional<bool>(true));
    QVERIFY2(!seen.contains(QStringLiteral("Nome de usuário já em uso")), qPrintable(seen.join(u'|')));
}

void TestOnboardingUsernameCheck::refusalsReadAsTheStudentSeesThem_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The capital letter shows that a name is taken regardless of case: init stored "tomado".
    QTest::newRow("taken") << "Tomado" << "Nome de usuário já em uso";
    // No account made by init holds this name, so the refusal cannot come from the taken-name
    // case.
    QTest::newRow("reserved") << "admin" << "Esse nome de usuário é reservado";
}

void TestOnboardingUsernameCheck::refusalsReadAsTheStudentSeesThem()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    UsernameCheck check;
    check.setText(typed, true);
    QTRY_VERIFY(!check.isChecking());
    QCOMPARE(check.available(), std::optional<bool>(false));
    QCOMPARE(check.message(), std::optional<QString>(message));
}

KELVRA_TEST_CLASS(TestOnboardingUsernameCheck)

#include "tst_onboarding_username_check.moc"
