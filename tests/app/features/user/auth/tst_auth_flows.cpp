// The sign-in area's controllers against the local backend in-process: every outcome of
// an e-mail attempt (auto-confirm on and off, the server's refusals, the mail rate limit),
// the Google sign-in through the consent page with a recording browser (and a cancel
// while it waits), and the links of the mails coming back into the app through the
// system inbox: the confirmed sign-up and the recovery round trip up to the new password.

#include "auth_test_support.h"
#include "core/app/app_paths.h"
#include "shell/login_callback_links.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "features/user/auth/auth_controller.h"
#include "features/user/auth/forgot_password_controller.h"
#include "features/user/auth/reset_password_controller.h"
#include "features/user/auth/reset_password_screen.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/auth/widgets/forgot_password_bottom_sheet.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/deep_link_inbox.h"
#include "platform/system/url_opener.h"
#include "support/coro_test.h"
#include "support/json_metatype.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;
using kelvra::test::startTask;

namespace {

// Plays the sign-in area end to end in one process. init() gives each test, and each data row, a
// started backend session and a navigator on /auth, and cleanup() takes both down, while the
// router, the auth guard and the deep-link inbox are shared by all of them. Mail tests have a
// controller send, read the link from the outbox, open it with followMailLink() and deliver the
// resulting address to the inbox, then wait for guard and router to react. Google tests start the
// task without waiting for its end, because the browser's answer must arrive while it is pending.
enum class Account { none, confirmed, unconfirmed };

// The browser's answer to a mail link: the address it is sent on to.
QUrl followMailLink(const QUrl &link)
{
    // The redirect itself is the result, so it is read and not followed: a 302 gives its Location,
    // a 200 or a 404 gives an empty QUrl.
    const auto answer = test::probeGet(link);
    return answer.status >= 300 && answer.status < 400 ? QUrl(QString::fromLatin1(answer.location)) : QUrl();
}

} // namespace

// Qt Test calls init() and cleanup() around every test slot, once per row where a slot has a
// table; a slot ending in _data fills the table for the slot of the same name.
class TestAuthFlows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, ahead of the first init(), so the data folder is set before any session starts
    // and the link handler is in place before a test delivers a link.
    void initTestCase()
    {
        AppPaths::setDataFolder(kelvra::test::buildDataPath());
        LoginCallbackLinks::install();
    }
    void init();
    void cleanup();
    void emailAttemptOutcomes_data();
    void emailAttemptOutcomes();
    void confirmationLinkSignsTheNewAccountIn();
    void googleThroughTheConsentPage_data();
    void googleThroughTheConsentPage();
    void googleCancelledWhileWaiting();
    void recoveryRoundTrip();
    void recoveredStudentRoutesAsAtSignIn_data();
    void recoveredStudentRoutesAsAtSignIn();
    void recoveryRefusals();
    void spentRecoveryLinkIsToldAndChangesNothing();

private:
    // True only for a 200. Callers wrap it in QVERIFY, so a refused setting shows up there and not
    // later as a puzzling sign-in outcome.
    bool setAuth(const Json &settings) { return m_session.control(QStringLiteral("auth_settings"), settings) == 200; }
    void makeAccount(const QString &email, Account kind);

    // Declared before m_nav, so that if both are still alive at the end the navigator is destroyed
    // first, as in cleanup().
    LocalSession m_session;
    std::unique_ptr<Navigator> m_nav;
};

// The router outlives each test and may still stand on /onboarding or /reset-password from the one
// before, so it is sent to /auth explicitly and the test begins only once it has arrived.
void TestAuthFlows::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The guard gets ready through the event loop; QTRY keeps that loop running, where a plain
    // QVERIFY would look once and fail.
    QTRY_VERIFY(authGuardProvider().isInitialized());
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(390, 844);
    m_nav->show();
    appRouter().go(QStringLiteral("/auth"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));
}

// Also runs after a failed test. Taking the pending link out of the shared inbox keeps an unread
// one from reaching the next test.
void TestAuthFlows::cleanup()
{
    (void)system::DeepLinkInbox::instance().takePending();
    // The screens go before the backend they talk to.
    m_nav.reset();
    m_session.stop();
}

// Leaves nobody signed in, whatever the kind, with the address in the wanted state. The backend
// decides that state at sign-up from auto_confirm, so the setting has to be made first.
void TestAuthFlows::makeAccount(const QString &email, Account kind)
{
    // Returns before touching any setting, so the row "sign-up, confirmed at once" runs with
    // auto_confirm as the session starts with it.
    if (kind == Account::none)
        return;
    QVERIFY(setAuth(Json{{"auto_confirm", kind == Account::confirmed}}));
    QVERIFY(!m_session.signUp(email).isEmpty());
    // A confirmed sign-up is signed in at once and has to be signed out again; the guard learns of
    // it a little later, hence the wait. An unconfirmed one never got a session.
    if (kind == Account::confirmed) {
        QVERIFY(m_session.signOut());
        QTRY_VERIFY(!authGuardProvider().isLoggedIn());
    }
    // Switched back on for the attempt that follows. In "address not confirmed" the refusal
    // therefore comes from the account's own state, not from the setting in force at the time of
    // the sign-in.
    QVERIFY(setAuth(Json{{"auto_confirm", true}}));
}

// Mode and account travel as int and are cast back in the test, so the two enums need no metatype
// of their own.
void TestAuthFlows::emailAttemptOutcomes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("account");
    QTest::addColumn<QString>("password");
    QTest::addColumn<Json>("auth");       // backend settings for the attempt
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("needsConfirmation");
    QTest::addColumn<QString>("location"); // where the router is afterwards
    const int login = int(AuthMode::login), signup = int(AuthMode::signup);
    const QString good = QString::fromLatin1(LocalSession::kPassword);
    // An empty object means no settings call at all for the row.
    const Json none = Json::object();
    QTest::newRow("sign-in") << login << int(Account::confirmed) << good << none << true
                             << "Login realizado com sucesso!" << false << "/onboarding";
    // This row and the next expect the same words, so the message does not tell whether an address
    // has an account.
    QTest::newRow("wrong password") << login << int(Account::confirmed) << "errada-123" << none << false
                                    << "E-mail ou senha incorretos" << false << "/auth";
    QTest::newRow("unknown address") << login << int(Account::none) << good << none << false
                                     << "E-mail ou senha incorretos" << false << "/auth";
    QTest::newRow("address not confirmed") << login << int(Account::unconfirmed) << good << none << false
                                           << "Confirme seu e-mail antes de entrar" << false << "/auth";
    QTest::newRow("sign-up, confirmed at once") << signup << int(Account::none) << good << none << true
                                                << "Conta criada com sucesso!" << false << "/onboarding";
    // Success without a session: the account exists, but the router has to stay on /auth until the
    // mail's link is opened.
    QTest::newRow("sign-up needing confirmation") << signup << int(Account::none) << good << Json{{"auto_confirm", false}}
                                                  << true << "Conta criada! Verifique seu e-mail para confirmar" << true << "/auth";
    QTest::newRow("address taken") << signup << int(Account::confirmed) << good << none << false
                                   << "Este e-mail já está cadastrado" << false << "/auth";
    // With zero mails per window the very first confirmation mail is over the limit, so no earlier
    // attempt is needed to use it up. Auto-confirm is off so that the sign-up calls for a mail.
    QTest::newRow("confirmation mails used up")
        << signup << int(Account::none) << good << Json{{"auto_confirm", false}, {"mails_per_window", 0}} << false
        << "Muitas tentativas seguidas. Espere um pouco e tente de novo" << false << "/auth";
}

void TestAuthFlows::emailAttemptOutcomes()
{
    QFETCH(int, mode);
    QFETCH(int, account);
    QFETCH(QString, password);
    QFETCH(Json, auth);
    QFETCH(bool, success);
    QFETCH(QString, message);
    QFETCH(bool, needsConfirmation);
    QFETCH(QString, location);
    const QString email = LocalSession::email("bia");
    // The order matters: makeAccount() ends by switching auto_confirm on, which would undo a row's
    // own settings if they were made first.
    makeAccount(email, Account(account));
    if (!auth.empty())
        QVERIFY(setAuth(auth));

    AuthController controller{AuthMode(mode)};
    // The spy is attached before submit(), since the first change comes as the attempt starts.
    QSignalSpy changes(&controller, &AuthController::changed);
    // Two blanks before and one after the address, so the sign-in rows also show that the
    // controller trims it: untrimmed, it would not match the account.
    const auto result = runTask(controller.submit(QStringLiteral("  ") + email + QStringLiteral(" "), password));
    QVERIFY(result.finished());
    const AuthResult &r = result.value();
    QCOMPARE(r.success, success);
    QCOMPARE(r.message, message);
    // Every refusal in the table is the server's answer, not a complaint about one input, so no
    // field is named for the focus.
    QVERIFY(!r.focusField);
    QCOMPARE(r.requiresEmailConfirmation, needsConfirmation);
    // Compared with the same column on purpose: the form is emptied only when the person has to go
    // to their mail, and a refused attempt keeps what was typed.
    QCOMPARE(r.shouldClearForm, needsConfirmation);
    QCOMPARE(changes.size(), 2); // loading on, loading off
    QVERIFY(!controller.isLoading());
    // The controller made this sign-in, not the session helper, so the helper is told the user's
    // id.
    if (SupabaseBackend::currentUser())
        m_session.remember(SupabaseBackend::currentUserId());
    // The router follows the guard and may arrive after the result does. Rows that expect /auth
    // are already there and pass at once.
    QTRY_COMPARE(appRouter().location(), location);
}

// The sign-up alone must not sign in; only the link from the mail may do that, and it has to
// travel the whole way from outbox to browser to inbox.
void TestAuthFlows::confirmationLinkSignsTheNewAccountIn()
{
    QVERIFY(setAuth(Json{{"auto_confirm", false}}));
    AuthController controller(AuthMode::signup);
    const auto signedUp = runTask(controller.submit(LocalSession::email("caio"), QString::fromLatin1(LocalSession::kPassword)));
    QVERIFY(signedUp.finished() && signedUp.value().requiresEmailConfirmation);
    QVERIFY(!authGuardProvider().isLoggedIn());

    const QUrl link = test::newestMailLink(m_session, LocalSession::email("caio"), QStringLiteral("signup"));
    const QUrl back = followMailLink(link);
    QVERIFY2(LoginCallbackLinks::isLoginCallback(back), qPrintable(link.toString() + QStringLiteral(" → ") + back.toString()));
    // Stands in for the system handing the address to the running app.
    system::DeepLinkInbox::instance().deliver(back);
    QTRY_VERIFY(authGuardProvider().isLoggedIn());
    m_session.remember(SupabaseBackend::currentUserId());
    // A recovery link comes back through the same inbox. Were this one taken for a recovery, the
    // redirect would hold the new student on /reset-password.
    QVERIFY(!authGuardProvider().isPasswordRecovery());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));
}

void TestAuthFlows::googleThroughTheConsentPage_data()
{
    QTest::addColumn<bool>("pick");
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("location");
    QTest::newRow("an account is picked") << true << true << "/onboarding";
    QTest::newRow("access refused") << false << false << "/auth";
}

// The task finishes only after the browser has answered, so it is started and left pending while
// the test plays the browser's part.
void TestAuthFlows::googleThroughTheConsentPage()
{
    QFETCH(bool, pick);
    QFETCH(bool, success);
    QFETCH(QString, location);
    // Declared before the seam that refers to it, so it is still alive when the seam is undone at
    // the end of the scope.
    system::RecordingUrlOpener browser;
    system::ScopedSeam<system::UrlOpener> seam(browser);
    AuthController controller(AuthMode::login);
    auto google = startTask(controller.signInWithGoogle());
    // The recorded address is the signal that the sign-in has got as far as the browser; before
    // that there is nothing to answer.
    QTRY_COMPARE(browser.opened.size(), 1);
    QVERIFY(controller.isLoading() && controller.canCancelGoogle());
    QVERIFY(test::answerGoogleConsent(browser.opened.first(), pick));
    QTRY_VERIFY(google.finished());
    QCOMPARE(google.value().success, success);
    // Refusing on the consent page is not the same as cancelling in the app: it counts as a failed
    // attempt and has to come with a message.
    QVERIFY(!google.value().cancelled);
    if (success)
        QCOMPARE(google.value().message, QStringLiteral("Pronto, você entrou!"));
    else
        QVERIFY(!google.value().message.isEmpty());
    QVERIFY(!controller.isLoading() && !controller.canCancelGoogle());
    if (SupabaseBackend::currentUser())
        m_session.remember(SupabaseBackend::currentUserId());
    QTRY_COMPARE(appRouter().location(), location);
}

// Nobody answers the consent page here, so cancelGoogleSignIn() is the one thing that can end the
// wait within this test.
void TestAuthFlows::googleCancelledWhileWaiting()
{
    system::RecordingUrlOpener browser;
    system::ScopedSeam<system::UrlOpener> seam(browser);
    AuthController controller(AuthMode::signup);
    QSignalSpy changes(&controller, &AuthController::changed);
    auto google = startTask(controller.signInWithGoogle());
    QTRY_COMPARE(browser.opened.size(), 1);
    QVERIFY(controller.canCancelGoogle());
    controller.cancelGoogleSignIn();
    QTRY_VERIFY(google.finished());
    QVERIFY(google.value().cancelled);
    QVERIFY(!google.value().success);
    // The person asked for this end, so there is nothing to tell them.
    QVERIFY(google.value().message.isEmpty());
    QVERIFY(!controller.isLoading() && !controller.canCancelGoogle());
    // Loading on and loading off, as in an ordinary attempt; cancelling adds no third signal.
    QCOMPARE(changes.size(), 2);
    QVERIFY(!SupabaseBackend::currentUser().has_value());
}

// Follows one account from the request to the sign-in with its new password. The recovery state
// has to survive a refused password and end only with an accepted one.
void TestAuthFlows::recoveryRoundTrip()
{
    const QString email = LocalSession::email("duda");
    makeAccount(email, Account::confirmed);
    ForgotPasswordController forgot;
    const auto sent = runTask(forgot.sendRecoveryEmail(QStringLiteral(" ") + email));
    QVERIFY(sent.finished());
    QCOMPARE(sent.value().message, QStringLiteral("E-mail de recuperação enviado! Verifique sua caixa de entrada"));
    QVERIFY(sent.value().success);

    // The mail's link, opened in the browser, comes back as our own address.
    const QUrl back = followMailLink(test::newestMailLink(m_session, email, QStringLiteral("recovery")));
    QVERIFY2(LoginCallbackLinks::isLoginCallback(back), qPrintable(back.toString()));
    system::DeepLinkInbox::instance().deliver(back);
    QTRY_VERIFY(authGuardProvider().isPasswordRecovery());
    m_session.remember(SupabaseBackend::currentUserId());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/reset-password"));
    appRouter().go(QStringLiteral("/hoje")); // the redirect keeps every location here
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/reset-password"));

    ResetPasswordScreen *screen = nullptr;
    // The location changes before the screen is sure to be up, so both its existence and its
    // visibility are awaited before its fields are used.
    QTRY_VERIFY((screen = m_nav->findChild<ResetPasswordScreen *>()) && screen->isVisible());
    // Records from here on, so the counts below cover just the toasts of the two submissions.
    test::ToastLog toasts(m_nav.get());
    const auto fill = [screen](const QString &a, const QString &b) {
        screen->passwordField()->edit()->setText(a);
        screen->confirmField()->edit()->setText(b);
        screen->submit();
    };
    // The two entries match, so the refusal is about reusing the current password. The recovery
    // must stay open for another try.
    fill(QString::fromLatin1(LocalSession::kPassword), QString::fromLatin1(LocalSession::kPassword));
    QTRY_COMPARE(toasts.messages(), QStringList{QStringLiteral("A nova senha deve ser diferente da atual")});
    QCOMPARE(toasts.shown.back().kind, ui::ToastKind::Error);
    QVERIFY(authGuardProvider().isPasswordRecovery());
    QCOMPARE(appRouter().location(), QStringLiteral("/reset-password"));

    // Clears the error at once so the success need not wait behind it. The log keeps its first
    // entry, which is why two are expected below.
    ui::ToastPresenter::of(m_nav.get())->dismissAll(ui::Animated::No);
    fill(QStringLiteral("nova-senha-77"), QStringLiteral("nova-senha-77"));
    QTRY_VERIFY(!authGuardProvider().isPasswordRecovery());
    // Awaited separately, as the guard may leave recovery before the toast is on screen.
    QTRY_COMPARE(toasts.shown.size(), size_t(2));
    QCOMPARE(toasts.shown.back().message, QStringLiteral("Senha atualizada com sucesso!"));
    QCOMPARE(toasts.shown.back().kind, ui::ToastKind::Success);
    QCOMPARE(toasts.shown.back().durationMs, 3000);
    // Through the splash onwards: this account has not done its onboarding yet.
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));

    QVERIFY(m_session.signOut());
    // Asks the service directly, past any screen or controller: the old password failing and the
    // new one working show that the change reached the backend.
    AuthService auth;
    auto old = runTask(auth.loginWithEmail(email, QString::fromLatin1(LocalSession::kPassword)));
    QVERIFY(old.failed());
    KELVRA_AWAIT(fresh, auth.loginWithEmail(email, QStringLiteral("nova-senha-77")));
}

void TestAuthFlows::recoveredStudentRoutesAsAtSignIn_data()
{
    QTest::addColumn<bool>("onboarded");
    QTest::addColumn<QString>("location");
    QTest::newRow("onboarding done") << true << "/hoje";
    QTest::newRow("onboarding not done") << false << "/onboarding";
}

// The recovery link signs in without the sign-in's preparation; after the new password the
// student goes where a sign-in would take them, and a refusal's toast does not linger.
void TestAuthFlows::recoveredStudentRoutesAsAtSignIn()
{
    QFETCH(bool, onboarded);
    QFETCH(QString, location);
    const QString email = LocalSession::email("eva");
    // Written out instead of calling makeAccount(), which signs out before the profile could be
    // filled in.
    QVERIFY(setAuth(Json{{"auto_confirm", true}}));
    QVERIFY(!m_session.signUp(email).isEmpty());
    if (onboarded) {
        QVERIFY(m_session.setProfileColumns(Json{{"onboarding_completed", true}, {"name", "Eva"}, {"username", "eva"},
                                                 {"birth_month", 3}, {"birth_year", 2008}}));
    }
    QVERIFY(m_session.signOut());
    QTRY_VERIFY(!authGuardProvider().isLoggedIn());
    // The sign-up may have moved the router, so the wait makes sure the later arrival at
    // /reset-password comes from the link.
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));

    ForgotPasswordController forgot;
    QVERIFY(runTask(forgot.sendRecoveryEmail(email)).value().success);
    system::DeepLinkInbox::instance().deliver(followMailLink(test::newestMailLink(m_session, email, QStringLiteral("recovery"))));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/reset-password"));
    // Signed in, yet without a profile: the final route depends on onboarding, so the profile has
    // to be loaded after the password change. The checks at the end look for it.
    QVERIFY(!authGuardProvider().profile().has_value());

    ResetPasswordScreen *screen = nullptr;
    QTRY_VERIFY((screen = m_nav->findChild<ResetPasswordScreen *>()) && screen->isVisible());
    ui::ToastPresenter *presenter = ui::ToastPresenter::of(m_nav.get());
    test::ToastLog toasts(m_nav.get());
    // 88 against 89: the mismatch is refused first, to leave an error toast standing when the
    // success arrives.
    screen->passwordField()->edit()->setText(QStringLiteral("nova-senha-88"));
    screen->confirmField()->edit()->setText(QStringLiteral("nova-senha-89"));
    screen->submit();
    QTRY_COMPARE(toasts.messages(), QStringList{QStringLiteral("As senhas não coincidem")});

    // Only the second field is corrected, so the retry also relies on the first one having kept
    // its text.
    screen->confirmField()->edit()->setText(QStringLiteral("nova-senha-88"));
    screen->submit();
    QTRY_COMPARE(appRouter().location(), location);
    QVERIFY(!authGuardProvider().isPasswordRecovery());
    QVERIFY(authGuardProvider().profile().has_value());
    QCOMPARE(authGuardProvider().profile()->onboardingCompleted, onboarded);
    QTRY_COMPARE(toasts.shown.size(), size_t(2));
    QCOMPARE(toasts.shown.back().message, QStringLiteral("Senha atualizada com sucesso!"));
    // The refusal left at once instead of holding the success behind its six seconds.
    const auto standing = [presenter] {
        QStringList out;
        for (quint64 id : presenter->visibleIds()) {
            // A card that is animating out can still be among the visible ids, so those on their
            // way out are left out.
            if (ui::ToastCard *card = presenter->card(id); card && !card->leaving())
                out << card->toast().message;
        }
        return out;
    };
    // Compared without waiting: by the time the success shows, the refusal must already be
    // leaving.
    QCOMPARE(standing(), QStringList{QStringLiteral("Senha atualizada com sucesso!")});
}

// Walks through the refusals in one session, so each step builds on the mails already counted by
// the ones before it.
void TestAuthFlows::recoveryRefusals()
{
    const QString email = LocalSession::email("edu");
    makeAccount(email, Account::confirmed);
    // One mail per window: the first request uses it up and the second is refused, with the outbox
    // still at one.
    QVERIFY(setAuth(Json{{"mails_per_window", 1}}));
    ForgotPasswordController forgot;
    auto first = runTask(forgot.sendRecoveryEmail(email));
    QVERIFY(first.finished() && first.value().success);
    auto second = runTask(forgot.sendRecoveryEmail(email));
    QVERIFY(second.finished());
    QVERIFY(!second.value().success);
    QCOMPARE(second.value().message, QStringLiteral("Muitas tentativas. Aguarde alguns minutos"));
    QCOMPARE(test::mailCount(m_session, email), 1);

    // An address without an account is answered as one with an account: no mail, no hint.
    auto unknown = runTask(forgot.sendRecoveryEmail(LocalSession::email("ninguem")));
    QVERIFY(unknown.finished() && unknown.value().success);
    // Zero and not -1, which mailCount() returns when the outbox cannot be read, so this is a real
    // answer with no mail in it.
    QCOMPARE(test::mailCount(m_session, LocalSession::email("ninguem")), 0);
    // The limit is counted per address: edu's was used up already, yet the first request for this
    // address went through. It counts without an account too, so the refusal gives nothing away
    // either.
    auto unknownAgain = runTask(forgot.sendRecoveryEmail(LocalSession::email("ninguem")));
    QCOMPARE(unknownAgain.value().message, QStringLiteral("Muitas tentativas. Aguarde alguns minutos"));

    // Makes one recovery request fail with a 500; the 204 confirms that the backend has taken the
    // order.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/auth/v1/recover"}, {"count", 1}, {"status", 500}}, "POST"), 204);
    // Without more room the used-up limit could answer in place of the planned failure, and the
    // wrong message would be tested.
    QVERIFY(setAuth(Json{{"mails_per_window", 5}}));
    auto broken = runTask(forgot.sendRecoveryEmail(email));
    QCOMPARE(broken.value().message, QStringLiteral("Erro ao enviar e-mail. Tente novamente"));

    // Without a recovery session the new password cannot be set.
    ResetPasswordController reset;
    // The two entries match, so the refusal comes from the missing session and not from the form's
    // own check.
    auto orphan = runTask(reset.updatePassword(QStringLiteral("outra-senha-1"), QStringLiteral("outra-senha-1")));
    QVERIFY(orphan.finished());
    QVERIFY(!orphan.value().success);
    QCOMPARE(orphan.value().message, QStringLiteral("Não foi possível concluir. Tente novamente."));
}

// A spent link still leads back into the app, so the app has to explain it and must neither sign
// in nor open a recovery.
void TestAuthFlows::spentRecoveryLinkIsToldAndChangesNothing()
{
    const QString email = LocalSession::email("fabi");
    makeAccount(email, Account::confirmed);
    ForgotPasswordController forgot;
    QVERIFY(runTask(forgot.sendRecoveryEmail(email)).value().success);
    const QUrl link = test::newestMailLink(m_session, email, QStringLiteral("recovery"));
    QVERIFY(!followMailLink(link).isEmpty()); // spent by a first opening
    const QUrl again = followMailLink(link);
    QVERIFY2(LoginCallbackLinks::isLoginCallback(again), qPrintable(again.toString()));
    // Set up before the link is delivered, since the toast may appear as soon as the inbox passes
    // it on.
    test::ToastLog toasts(m_nav.get());
    system::DeepLinkInbox::instance().deliver(again);
    QTRY_COMPARE(toasts.shown.size(), size_t(1));
    QCOMPARE(toasts.shown.front().kind, ui::ToastKind::Error);
    QCOMPARE(toasts.shown.front().message, QStringLiteral("Este link expirou ou já foi usado. Peça um novo."));
    QVERIFY(!authGuardProvider().isPasswordRecovery());
    QVERIFY(!authGuardProvider().isLoggedIn());
    QCOMPARE(appRouter().location(), QStringLiteral("/auth"));

    // The toast's action opens the recovery form, which sends a fresh link.
    ui::ToastCard *card = toasts.presenter->card(toasts.presenter->visibleIds().value(0));
    QVERIFY(card && card->toast().action);
    QCOMPARE(card->toast().action->label, QStringLiteral("Pedir novo link"));
    // Called directly in place of a click on the toast's button.
    card->toast().action->callback();
    ForgotPasswordBottomSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = m_nav->window()->findChild<ForgotPasswordBottomSheet *>()) && sheet->isVisible());
    sheet->field()->edit()->setText(email);
    sheet->send();
    // The outbox still holds the spent mail, and newestMailLink() takes the last of its kind, so
    // the result moves away from the old link once the new mail is in.
    QTRY_VERIFY(test::newestMailLink(m_session, email, QStringLiteral("recovery")) != link);
}

KELVRA_TEST_CLASS(TestAuthFlows)
#include "tst_auth_flows.moc"
