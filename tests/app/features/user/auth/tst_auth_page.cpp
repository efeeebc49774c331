// The e-mail sign-in page as a person uses it: typing, clicking, reading what it says,
// against the local backend and the real router.

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "features/user/auth/auth_page.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/local_session.h"
#include "support/snapshot.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

// Works the form through its widgets: fillAndSubmit() types and clicks, shownError() reads the
// answer, and the router's location tells whether the sign-in went through. page() is looked up
// afresh for each use because a route change can replace the widget, so a test waits for it after
// every move before touching the form. Each test has its own session and navigator, set up in
// init().
class TestAuthPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void emptyFieldsAreRefusedWithoutACall();
    void wrongPasswordIsExplainedAndKeepsTheForm();
    void createAccountFromTheSignInPage();

private:
    // The page on screen, once in place (a replaced one may still wait for its deletion).
    AuthPage *page() const
    {
        // Null while no page is visible, as in the middle of a route change. The helpers below use
        // the result unchecked, so wait with QTRY_VERIFY(page()) first.
        for (AuthPage *p : m_nav->findChildren<AuthPage *>()) {
            if (p->isVisible())
                return p;
        }
        return nullptr;
    }
    void fillAndSubmit(const QString &mail, const QString &password);
    [[nodiscard]] QString shownError() const;
    void snapshot(const QString &name);

    LocalSession m_session;
    std::unique_ptr<Navigator> m_nav;
};

void TestAuthPage::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QTRY_VERIFY(authGuardProvider().isInitialized());
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(390, 844);
    m_nav->show();
    appRouter().go(QStringLiteral("/auth"));
    // Waits for the page and not just the location, since the tests go straight to its fields.
    QTRY_VERIFY(page());
}

void TestAuthPage::cleanup()
{
    m_nav.reset();
    m_session.stop();
}

void TestAuthPage::fillAndSubmit(const QString &mail, const QString &password)
{
    // Relies on the page creating the mail field before the password field; the count catches a
    // field added later.
    const auto fields = page()->findChildren<QLineEdit *>();
    QCOMPARE(fields.size(), 2);
    fields[0]->setText(mail);
    fields[1]->setText(password);
    auto *submit = page()->findChild<QPushButton *>(QStringLiteral("AuthSubmit"));
    // A click on a disabled button does nothing, so that case is caught here and not as a timeout
    // further on.
    QVERIFY(submit && submit->isEnabled());
    QTest::mouseClick(submit, Qt::LeftButton);
}

// Once the page transitions have ended: only the top page's slot is left on screen.
void TestAuthPage::snapshot(const QString &name)
{
    const auto visibleSlots = [this] {
        int n = 0;
        // During a transition the old and the new slot are both visible and the count is 2; at 1
        // the picture is steady.
        for (QWidget *w : m_nav->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            n += w->isVisible() ? 1 : 0;
        return n;
    };
    QTRY_COMPARE(visibleSlots(), 1);
    kelvra::test::saveSnapshot(m_nav.get(), name);
}

QString TestAuthPage::shownError() const
{
    const auto *label = page()->findChild<QLabel *>(QStringLiteral("AuthError"));
    // A hidden label counts as no error, even if it still holds an earlier text.
    return label && label->isVisible() ? label->text() : QString();
}

// Blanks alone count as an empty address. The message is compared without waiting, so it has to
// come from the form itself, before any request.
void TestAuthPage::emptyFieldsAreRefusedWithoutACall()
{
    fillAndSubmit(QStringLiteral("   "), QStringLiteral("x"));
    QCOMPARE(shownError(), QStringLiteral("Preencha o e-mail e a senha."));
    QVERIFY(!page()->controller()->isBusy());
}

void TestAuthPage::wrongPasswordIsExplainedAndKeepsTheForm()
{
    QVERIFY(!m_session.signUp(LocalSession::email("lia")).isEmpty());
    // The sign-up leaves the account signed in, and the form is needed signed out.
    QVERIFY(m_session.signOut());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));
    QTRY_VERIFY(page());

    fillAndSubmit(LocalSession::email("lia"), QStringLiteral("errada-123"));
    QTRY_COMPARE(shownError(), QStringLiteral("E-mail ou senha incorretos"));
    QCOMPARE(page()->findChildren<QLineEdit *>().at(0)->text(), LocalSession::email("lia"));
    snapshot(QStringLiteral("auth-error-390"));

    // Same page, second try: an error must not block the next submission.
    fillAndSubmit(LocalSession::email("lia"), QString::fromLatin1(LocalSession::kPassword));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));
}

void TestAuthPage::createAccountFromTheSignInPage()
{
    m_nav->resize(1440, 900);
    snapshot(QStringLiteral("auth-login-1440"));
    auto *toSignUp = page()->findChild<QPushButton *>(QStringLiteral("AuthSwitch"));
    QVERIFY(toSignUp);
    QTest::mouseClick(toSignUp, Qt::LeftButton);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth/signup"));
    // Checks the mode too, because the sign-in page is also an AuthPage and may still be the
    // visible one.
    QTRY_VERIFY(page() && page()->controller()->mode() == AuthMode::signup);

    // Three characters, below the six the message asks for; the same address then works, so the
    // refusal created no account.
    fillAndSubmit(LocalSession::email("rui"), QStringLiteral("123"));
    QTRY_COMPARE(shownError(), QStringLiteral("Senha fraca. Use ao menos 6 caracteres e misture letras e números"));
    snapshot(QStringLiteral("auth-signup-error-1440"));

    fillAndSubmit(LocalSession::email("rui"), QString::fromLatin1(LocalSession::kPassword));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));
    m_session.remember(SupabaseBackend::currentUserId());
}

QTEST_MAIN(TestAuthPage)
#include "tst_auth_page.moc"
