// GuardianPanelService against the local backend in-process: each call's success and
// refusals, the status-200 rule over canned answers, transport failures, both sign-ins
// and the signed account deletion.

#include "guardian_test_support.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/guardian/guardian_status_service.h"
#include "features/user/guardian/services/guardian_panel_service.h"
#include "support/multi_test.h"
#include "support/request_log.h"

#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// The service is one shared object, so a base URL set in one test would carry over into the next
// if cleanup() did not take it back.
GuardianPanelService &panel()
{
    return GuardianPanelService::instance();
}

// The refusal a task ended with: "code|message", "decode" for a decoding failure,
// "other: …" for anything else, "" when it succeeded.
template <typename T>
QString refusalOf(const kelvra::test::TaskResult<T> &r)
{
    // An unfinished task has no outcome to look into. Giving it a word of its own makes the
    // comparison fail with a readable text, and keeps it from passing as "", which means success.
    if (!r.finished())
        return QStringLiteral("unfinished");
    if (!r.failed())
        return {};
    // The error is kept as an exception pointer, so its type can only be told by throwing it
    // again. Handlers are tried in order, so the std::exception one has to stay below the two
    // specific ones.
    try {
        std::rethrow_exception(r.outcome->error);
    } catch (const GuardianPanelException &e) {
        return e.code() + QLatin1Char('|') + e.message();
    } catch (const GuardianDecodeError &) {
        return QStringLiteral("decode");
    } catch (const std::exception &e) {
        return QStringLiteral("other: ") + QString::fromUtf8(e.what());
    }
    return QStringLiteral("other");
}

// Keeps what stands before the first bar: "invalid_name|…" gives "invalid_name". A text with no
// bar, such as "decode", comes back whole, and "" stays "", so a call that succeeded never matches
// an expected code.
QString codeOf(const QString &refusal)
{
    return refusal.section(QLatin1Char('|'), 0, 0);
}

} // namespace

// Qt Test runs init() before and cleanup() after each test slot, and around each data row as well,
// so every case gets its own started session. A failed QCOMPARE or QVERIFY returns from the
// function it stands in, so later lines may rely on what was checked before them.
class TestGuardianService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // When this check fails, Qt Test does not run the test body, and the session's own error text
    // is what gets reported.
    void init() { QVERIFY2(m_session.start(), qPrintable(m_session.error())); }
    void cleanup()
    {
        // Needed even though transportFailures() resets the address itself: a failed check there
        // returns early, before its reset is reached.
        panel().setBaseUrlForTests(std::nullopt);
        m_session.stop();
    }

    void invitationFromViewToSignIn();
    void statusOtherThan200Fails_data();
    void statusOtherThan200Fails();
    void transportFailures();
    void codeSignIn();
    void proceduresAndTheirRefusals();
    void controlsReachTheStudentsStatus();
    void accountDeletionIsSignedWithTheSession();

private:
    // A 13-year-old signed in who invited the address; the mailed token.
    QString invitedBy(const char *teen, const QString &email);

    // Started and stopped around each test. Several tests sign up the same "bia" or "caio"
    // address, which relies on no account being left over from the test before.
    LocalSession m_session;
};

// Returns "" as soon as a step fails, so callers check the token before using it. On success the
// student is still signed in, and callers that need the student's id read it before signing out.
QString TestGuardianService::invitedBy(const char *teen, const QString &email)
{
    if (m_session.signUp(LocalSession::email(teen)).isEmpty()
        || !m_session.setProfileColumns(Json{{"username", teen}, {"birth_month", 1}, {"birth_year", 2013}, {"onboarding_completed", true}}))
        return {};
    auto sent = runTask(GuardianStatusService::instance().invite(email));
    if (!sent.finished() || sent.failed())
        return {};
    return kelvra::test::newestMail(m_session, email).value("t");
}

void TestGuardianService::invitationFromViewToSignIn()
{
    const QString token = invitedBy("bia", QStringLiteral("mae@kelvra.test"));
    // The made-up tokens further down are also 43 characters long, so that they have the length of
    // a real one.
    QCOMPARE(token.size(), 43);
    // From here to verifyTokenHash() nobody is signed in, so viewing, accepting and declining are
    // shown to work without a session.
    QVERIFY(m_session.signOut());
    auto view = runTask(panel().viewInvite(token));
    QCOMPARE(refusalOf(view), QString());
    QVERIFY(view.value().isOpen());
    QCOMPARE(view.value().username, QStringLiteral("bia"));
    QCOMPARE(view.value().account, QStringLiteral("none"));
    QVERIFY(view.value().expiresAt);
    QVERIFY(!view.value().consentText.isEmpty());

    // The name is trimmed and consent always sent.
    QCOMPARE(codeOf(refusalOf(runTask(panel().acceptInvite(QStringLiteral(" M "), token)))), QStringLiteral("invalid_name"));
    // The refusal of the one-letter name did not use up the invitation, as the same token is
    // accepted here. This success is what closes it for the second accept and the decline below.
    auto accepted = runTask(panel().acceptInvite(QStringLiteral("  Marta Souza "), token));
    QCOMPARE(refusalOf(accepted), QString());
    // Success alone does not mean there is a hash: the value can be empty, and it is dereferenced
    // below to sign in.
    QVERIFY(accepted.value());
    QCOMPARE(refusalOf(runTask(panel().acceptInvite(QStringLiteral("Marta"), token))),
             QStringLiteral("invite_closed|Esse convite já foi usado, recusado ou venceu. Peça um novo pelo app."));
    QCOMPARE(refusalOf(runTask(panel().declineInvite(token))).section('|', 0, 0), QStringLiteral("invite_closed"));
    QCOMPARE(codeOf(refusalOf(runTask(panel().viewInvite(QString(43, QLatin1Char('x')))))), QStringLiteral("invite_not_found"));

    auto signedIn = runTask(panel().verifyTokenHash(*accepted.value()));
    QCOMPARE(refusalOf(signedIn), QString());
    QVERIFY(isGuardianUser(SupabaseBackend::client().auth()->currentUser()));
    m_session.remember(SupabaseBackend::currentUserId());
    // The hash works once. The same value that signed in a few lines above is now refused.
    QCOMPARE(refusalOf(runTask(panel().verifyTokenHash(*accepted.value()))),
             QStringLiteral("invalid_link|Esse link venceu ou já foi usado. Entra com o seu e-mail para receber um código novo."));
}

// viewStatus is only compared in rows that expect success, so the failing rows leave it empty.
void TestGuardianService::statusOtherThan200Fails_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("refusal"); // "" for success
    QTest::addColumn<QString>("viewStatus");
    // With status 200 a body that is not a JSON object is no failure: the view falls back to
    // "expired" and account "none", so it does not count as open.
    QTest::newRow("200, not JSON") << 200 << "<html>oi</html>" << "" << "expired";
    QTest::newRow("200, a list") << 200 << "[1]" << "" << "expired";
    // The body is well formed and says "pending", yet the call fails: the status decides before
    // the body counts.
    QTest::newRow("201") << 201 << "{\"status\":\"pending\"}" << "unknown|Não deu certo agora. Tenta de novo." << "";
    QTest::newRow("204 empty") << 204 << "" << "unknown|Não deu certo agora. Tenta de novo." << "";
    QTest::newRow("429") << 429 << "{\"error\":\"rate_limited\"}"
                         << "rate_limited|Muitos pedidos de código seguidos. Espera um pouco e tenta de novo." << "";
    // An error code that is not a string is treated like a missing one and ends as "unknown".
    QTest::newRow("500 with a number for the code") << 500 << "{\"error\":7}" << "unknown|Não deu certo agora. Tenta de novo." << "";
}

// Queues one canned answer for the view path, then makes one call that receives it. The queueing
// has to come first, and the 204 check shows that the backend took it.
void TestGuardianService::statusOtherThan200Fails()
{
    QFETCH(int, status);
    QFETCH(QString, raw);
    QFETCH(QString, refusal);
    QFETCH(QString, viewStatus);
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/guardian/invite/view"}, {"count", 1}, {"status", status}, {"raw", raw}}, "POST"),
             204);
    // No invitation stands behind this token, so an "expired" view can only come from the canned
    // answer.
    auto view = runTask(panel().viewInvite(QString(43, QLatin1Char('a'))));
    QCOMPARE(refusalOf(view), refusal);
    // A failed task has no value to read, so the view is looked at only when the row expects
    // success.
    if (refusal.isEmpty()) {
        QCOMPARE(view.value().status, viewStatus);
        QCOMPARE(view.value().account, QStringLiteral("none"));
        QVERIFY(!view.value().isOpen());
    }
}

// Three ways of getting no answer: a port where nothing listens, an empty address and a stopped
// backend. The code is "network" each time but the texts differ, so whole refusals are compared
// here and not just their codes.
void TestGuardianService::transportFailures()
{
    // Nothing listens there: the unauthenticated calls and the deletion say so apart.
    panel().setBaseUrlForTests(QUrl(QStringLiteral("http://127.0.0.1:1")));
    const QString longText = QStringLiteral("network|Sem conexão agora. Tenta de novo em instantes.");
    QCOMPARE(refusalOf(runTask(panel().viewInvite(QString(43, QLatin1Char('a'))))), longText);
    QCOMPARE(refusalOf(runTask(panel().requestLoginCode(QStringLiteral("mae@kelvra.test")))), longText);
    QCOMPARE(refusalOf(runTask(panel().deleteAccount())), QStringLiteral("network|Sem conexão agora."));
    // An empty URL still counts as an override, unlike nullopt, which removes it. It has to end in
    // the same network refusal.
    panel().setBaseUrlForTests(QUrl());
    QCOMPARE(refusalOf(runTask(panel().declineInvite(QString(43, QLatin1Char('a'))))), longText);
    // The override goes before the backend is stopped, so that the next failure comes from the
    // stopped backend alone.
    panel().setBaseUrlForTests(std::nullopt);
    // A procedure without an answer.
    m_session.backend().stop();
    QCOMPARE(refusalOf(runTask(panel().fetchMe())), QStringLiteral("network|Sem conexão agora."));
}

void TestGuardianService::codeSignIn()
{
    // A guardian account made by the link control.
    const QString teen = m_session.signUp(LocalSession::email("caio"));
    QVERIFY(!teen.isEmpty());
    // Creates the guardian's account directly, with no invitation or acceptance, so the mail read
    // below is the one with the sign-in code.
    QCOMPARE(m_session.control(QStringLiteral("guardian_link"), Json{{"user_id", teen}, {"guardian_email", "pai@kelvra.test"}}), 204);
    QVERIFY(m_session.signOut());

    QCOMPARE(codeOf(refusalOf(runTask(panel().requestLoginCode(QStringLiteral("sem-arroba"))))), QStringLiteral("invalid_email"));
    // The padded address is accepted, and the mail is then found under the trimmed one.
    QCOMPARE(refusalOf(runTask(panel().requestLoginCode(QStringLiteral("  pai@kelvra.test  ")))), QString());
    const QString code = kelvra::test::newestMail(m_session, QStringLiteral("pai@kelvra.test")).code;
    QCOMPARE(code.size(), 8);
    // A wrong code is tried as "email", then as "magiclink" with the same address and
    // code, and refused.
    kelvra::test::RequestLog log(m_session.backend());
    QCOMPARE(refusalOf(runTask(panel().verifyCode(QStringLiteral("pai@kelvra.test"), QStringLiteral("00000000")))),
             QStringLiteral("invalid_code|Código errado ou vencido. Confere o e-mail ou pede outro."));
    QStringList tries;
    // Gathered before the good code is tried, so only the wrong code's requests are in the list. A
    // body that cannot be parsed still adds an entry and so breaks the comparison instead of being
    // passed over.
    for (const auto &e : log.entries()) {
        if (e.path == QLatin1String("/auth/v1/verify")) {
            const Json b = parseJson(e.body).value_or(Json());
            tries << readString(b, "type") + QLatin1Char(' ') + readString(b, "email") + QLatin1Char(' ') + readString(b, "token");
        }
    }
    // Compares order and number as well: a third try, or "magiclink" first, would fail.
    QCOMPARE(tries, (QStringList{"email pai@kelvra.test 00000000", "magiclink pai@kelvra.test 00000000"}));
    // The address is verified lower-cased and trimmed, the code trimmed.
    auto verified = runTask(panel().verifyCode(QStringLiteral("  PAI@Kelvra.test "), QStringLiteral(" %1 ").arg(code)));
    // The two refused tries did not spend the mailed code, which still signs in after them.
    QCOMPARE(refusalOf(verified), QString());
    QVERIFY(isGuardianUser(SupabaseBackend::client().auth()->currentUser()));
    m_session.remember(SupabaseBackend::currentUserId());
    QCOMPARE(SupabaseBackend::client().auth()->currentUser()->email, QStringLiteral("pai@kelvra.test"));
}

// Runs through the procedures in three stages: as the student, who is refused, as the linked
// guardian, and after the link has ended. The order matters, since the last birth date change
// closes the link that the calls before it need.
void TestGuardianService::proceduresAndTheirRefusals()
{
    const QString token = invitedBy("bia", QStringLiteral("mae@kelvra.test"));
    QVERIFY(!token.isEmpty());
    // Read while the student is signed in; after the guardian signs in, currentUserId() gives the
    // guardian's id.
    const QString teen = SupabaseBackend::currentUserId();
    // A student is no guardian.
    QCOMPARE(codeOf(refusalOf(runTask(panel().fetchMe()))), QStringLiteral("not_guardian"));
    QCOMPARE(refusalOf(runTask(panel().fetchTeen(teen))),
             QStringLiteral("not_guardian|Entre com a conta de responsável para continuar."));
    QVERIFY(m_session.signOut());
    auto accepted = runTask(panel().acceptInvite(QStringLiteral("Marta"), token));
    // The checks run left to right, so the value is only read once the task is known to have
    // finished without an error.
    QVERIFY(accepted.finished() && !accepted.failed() && accepted.value());
    QCOMPARE(refusalOf(runTask(panel().verifyTokenHash(*accepted.value()))), QString());
    m_session.remember(SupabaseBackend::currentUserId());

    auto me = runTask(panel().fetchMe());
    QCOMPARE(refusalOf(me), QString());
    QCOMPARE(me.value().teens.size(), 1);
    auto detail = runTask(panel().fetchTeen(teen));
    QCOMPARE(refusalOf(detail), QString());
    // Nothing was studied in this test, yet the list has 14 entries, so its length does not depend
    // on activity.
    QCOMPARE(detail.value().usage.size(), 14);
    // A new link starts with the default controls. This has to come before the first
    // updateControls().
    QCOMPARE(detail.value().controls, GuardianControls());

    auto limit = runTask(panel().updateControls(teen, Json{{"daily_limit_minutes", 90}}));
    QCOMPARE(refusalOf(limit), QString());
    QCOMPARE(limit.value().dailyLimitMinutes, std::optional<qint64>(90));
    // 5 is below the lower bound of 15 minutes and is refused, while the 90 above lies between 15
    // and 720.
    QCOMPARE(refusalOf(runTask(panel().updateControls(teen, Json{{"daily_limit_minutes", 5}}))),
             QStringLiteral("invalid_limit|O limite precisa ficar entre 15 minutos e 12 horas."));
    // Month 13 is refused as a date, January 2016 as too young. Neither changes the link, as the
    // next call for the same student succeeds.
    QCOMPARE(codeOf(refusalOf(runTask(panel().setTeenBirthDate(teen, 13, 2012)))), QStringLiteral("implausible_date"));
    QCOMPARE(codeOf(refusalOf(runTask(panel().setTeenBirthDate(teen, 1, 2016)))), QStringLiteral("age_below_minimum"));
    auto stillLinked = runTask(panel().setTeenBirthDate(teen, 2, 2012));
    QCOMPARE(refusalOf(stillLinked), QString());
    // The value tells whether the change ended the link: false for February 2012, true for January
    // 2010 further down.
    QCOMPARE(stillLinked.value(), false);
    QCOMPARE(codeOf(refusalOf(runTask(panel().updateName(QStringLiteral(" x "))))), QStringLiteral("invalid_name"));
    QCOMPARE(refusalOf(runTask(panel().updateName(QStringLiteral(" Marta Souza ")))), QString());
    QCOMPARE(codeOf(refusalOf(runTask(panel().fetchTeen(QStringLiteral("outro"))))), QStringLiteral("link_not_found"));

    // A reply that is not an object, or of the wrong shape, is a decoding failure.
    QCOMPARE(m_session.control(QStringLiteral("failures"), Json{{"path", "/rest/v1/rpc/guardian_me"}, {"count", 1}, {"status", 200}, {"raw", "[]"}},
                               "POST"),
             204);
    // Uses up the single canned answer, so the next body is queued only after this call. Unlike
    // viewInvite(), which accepts a list at status 200, a procedure reports it as a decoding
    // failure.
    QCOMPARE(refusalOf(runTask(panel().fetchMe())), QStringLiteral("decode"));
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/rest/v1/rpc/guardian_me"}, {"count", 1}, {"status", 200}, {"raw", "{\"name\": 3}"}}, "POST"),
             204);
    QCOMPARE(refusalOf(runTask(panel().fetchMe())), QStringLiteral("decode"));

    // Kept for the end: once this date closes the link, endLink() for the same student finds
    // nothing to end.
    auto ended = runTask(panel().setTeenBirthDate(teen, 1, 2010));
    QCOMPARE(refusalOf(ended), QString());
    QCOMPARE(ended.value(), true);
    QCOMPARE(codeOf(refusalOf(runTask(panel().endLink(teen)))), QStringLiteral("link_not_found"));
}

void TestGuardianService::controlsReachTheStudentsStatus()
{
    const QString token = invitedBy("caio", QStringLiteral("pai@kelvra.test"));
    QVERIFY(!token.isEmpty());
    const QString teen = SupabaseBackend::currentUserId();
    auto before = runTask(GuardianStatusService::instance().refresh(true));
    QVERIFY(before.finished() && !before.failed());
    // The starting point: rankings are closed before the guardian acts, so finding them open later
    // is the work of the control.
    QVERIFY(!GuardianStatusService::instance().rankingsAllowed());
    QVERIFY(m_session.signOut());
    auto accepted = runTask(panel().acceptInvite(QStringLiteral("Paulo"), token));
    QVERIFY(accepted.finished() && !accepted.failed() && accepted.value());
    QCOMPARE(refusalOf(runTask(panel().verifyTokenHash(*accepted.value()))), QString());
    m_session.remember(SupabaseBackend::currentUserId());
    // Each control is sent in a call of its own. The status read afterwards shows both the 45
    // minutes and the open rankings, so an update leaves the controls it does not name as they
    // were.
    QCOMPARE(refusalOf(runTask(panel().updateControls(teen, Json{{"daily_limit_minutes", 45}}))), QString());
    QCOMPARE(refusalOf(runTask(panel().updateControls(teen, Json{{"allow_rankings", true}}))), QString());
    QCOMPARE(refusalOf(runTask(panel().updateControls(teen, Json{{"allow_ai", true}}))), QString());

    // What the guardian set is what the student's own status reads next.
    QVERIFY(m_session.signOut());
    QVERIFY(m_session.signIn(LocalSession::email("caio")));
    auto after = runTask(GuardianStatusService::instance().refresh(true));
    QVERIFY(after.finished() && !after.failed() && after.value());
    QVERIFY(GuardianStatusService::instance().supervised());
    // The student's side holds the limit as optional<int>, the panel's as optional<qint64>, so the
    // expected value is typed differently from the one in proceduresAndTheirRefusals().
    QCOMPARE(GuardianStatusService::instance().controls()->dailyLimitMinutes, std::optional<int>(45));
    QVERIFY(GuardianStatusService::instance().rankingsAllowed());
    // The tutor stays closed at 13 whatever the guardian allows.
    QVERIFY(!GuardianStatusService::instance().aiAllowed());
    // This is the name given on accepting the invitation.
    QCOMPARE(GuardianStatusService::instance().guardianName(), std::optional<QString>(QStringLiteral("Paulo")));
}

// Tries the deletion with a student's session, with none and with the guardian's. The two refusals
// come first and must leave the invitation usable, since it is accepted right after them.
void TestGuardianService::accountDeletionIsSignedWithTheSession()
{
    const QString token = invitedBy("bia", QStringLiteral("mae@kelvra.test"));
    QVERIFY(!token.isEmpty());
    // A student's session is refused.
    QCOMPARE(codeOf(refusalOf(runTask(panel().deleteAccount()))), QStringLiteral("not_guardian"));
    QVERIFY(m_session.signOut());
    // Without a session the bearer is empty and the call refused.
    QCOMPARE(codeOf(refusalOf(runTask(panel().deleteAccount()))), QStringLiteral("invalid_session"));
    auto accepted = runTask(panel().acceptInvite(QStringLiteral("Marta"), token));
    QVERIFY(accepted.finished() && !accepted.failed() && accepted.value());
    QCOMPARE(refusalOf(runTask(panel().verifyTokenHash(*accepted.value()))), QString());
    m_session.remember(SupabaseBackend::currentUserId());
    QCOMPARE(refusalOf(runTask(panel().deleteAccount())), QString());
    // The account and its link are gone: a new code request mails nothing.
    QCOMPARE(refusalOf(runTask(panel().requestLoginCode(QStringLiteral("mae@kelvra.test")))), QString());
    // The request above succeeds even though the account is gone, so only the mail can show the
    // difference. The invitation had already gone to this address, which is why the code is
    // checked and not whether there is any mail.
    QVERIFY(kelvra::test::newestMail(m_session, QStringLiteral("mae@kelvra.test")).code.isEmpty());
}

// The class is declared with Q_OBJECT in a .cpp file, so the .moc include below has to stay for
// its meta-object code to be built in.
KELVRA_TEST_CLASS(TestGuardianService)
#include "tst_guardian_service.moc"
