// The sign-in page, the recovery sheet and dialog and the reset screen as a person meets
// them, found through their accessible names: the layouts on both sides of 900 and of
// 700, what is disabled while a request runs (the guardian button and the terms links
// keep working), the Enter rules, and a mode switch that keeps what was typed.

#include "auth_test_support.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "features/user/auth/auth_controller.h"
#include "features/user/auth/auth_page.h"
#include "features/user/auth/reset_password_screen.h"
#include "features/user/auth/widgets/auth_button.h"
#include "features/user/auth/widgets/auth_card.h"
#include "features/user/auth/widgets/auth_text_field.h"
#include "features/user/auth/widgets/forgot_password_bottom_sheet.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/url_opener.h"
#include "platform/ui/animation.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {

// The visible widget of that type under root that announces name (a title and a button
// may read the same).
template <class T = QWidget>
T *named(QWidget *root, const QString &name)
{
    // The search covers all descendants and returns the first visible match. Hidden widgets are
    // skipped, so a control that is kept but not shown counts as absent.
    for (T *w : root->findChildren<T *>()) {
        if (!w->isVisible())
            continue;
        // A widget may have no accessible interface, so the pointer is tested before its name is
        // read.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        // The match is exact and case-sensitive, and the tests rely on it: "Criar Conta" is the
        // submit button of the sign-up form, while "Criar conta" is the footer switch on the
        // sign-in form.
        if (a && a->text(QAccessible::Name) == name)
            return w;
    }
    // Null is a normal answer: several tests assert that a control is not there.
    return nullptr;
}

// Restricting the type to QLineEdit keeps a label that reads "E-mail" or "Senha" from being
// returned in place of the field.
QLineEdit *namedEdit(QWidget *root, const QString &name)
{
    return named<QLineEdit>(root, name);
}

QAbstractButton *button(QWidget *root, const QString &name)
{
    return named<QAbstractButton>(root, name);
}

} // namespace

// Every test runs against its own local session and navigator, made in init() and dropped in
// cleanup(). Most go through open(), which returns once the page is at rest, and then look widgets
// up by name from page().
class TestAuthScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Runs once, before the first init(), so the data folder and the fonts are in place before
        // any page is built.
        AppPaths::setDataFolder(kelvra::test::buildDataPath());
        (void)registerPackedFonts(kelvra::test::buildDataPath());
    }
    void init();
    void cleanup();
    void layoutFollowsTheWidth_data();
    void layoutFollowsTheWidth();
    void whileGoogleWaitsOnlyTheGuardianAndTermsWork();
    void enterRules();
    void enterSubmitsSignUp();
    void modeSwitchKeepsWhatWasTyped();
    void invalidInputWarnsAndFocusesTheField();
    void recoveryFormFollowsTheWidth_data();
    void recoveryFormFollowsTheWidth();
    void recoveryFormStartsWithTheTypedAddress_data();
    void recoveryFormStartsWithTheTypedAddress();
    void resetScreenEnterAndEyes();

private:
    // Looks the page up afresh on each call, since navigation can replace it. It gives null when
    // no sign-in page is visible, which the sign-in and sign-up tests read as having moved on.
    AuthPage *page() const
    {
        for (AuthPage *p : m_nav->findChildren<AuthPage *>()) {
            if (p->isVisible())
                return p;
        }
        return nullptr;
    }
    void open(const QString &location, QSize size);
    // Jumps running animations to their end, so that checks on geometry and visibility do not
    // depend on timing.
    void settle() { ui::AnimationDriver::instance().finishAll(); }
    void snapshot(const QString &name)
    {
        settle();
        // Gives the event loop time for pending layout and paint work before the picture is taken.
        QTest::qWait(50);
        kelvra::test::saveSnapshot(m_nav.get(), name);
    }

    LocalSession m_session;
    // Declared after the session, so it is destroyed first, the same order that cleanup() follows.
    std::unique_ptr<Navigator> m_nav;
};

void TestAuthScreens::init()
{
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    // The guard becomes ready asynchronously, so the navigator is built only after it reports that
    // it is initialized.
    QTRY_VERIFY(authGuardProvider().isInitialized());
    // The web site of a build that names none: the local backend's base.
    qApp->setProperty("kelvraLocalBackendUrl", m_session.backend().baseUrl().toString());
    m_nav = std::make_unique<Navigator>(&appRouter());
}

void TestAuthScreens::cleanup()
{
    // The pages go before the backend they talk to is stopped.
    m_nav.reset();
    m_session.stop();
}

// Brings the window to the given location and size and returns when the page can be used. The size
// is set before the window is shown, so the first layout already has the width under test.
void TestAuthScreens::open(const QString &location, QSize size)
{
    m_nav->resize(size);
    m_nav->show();
    appRouter().go(location);
    // A redirect to any other path makes this wait fail, so a test cannot go on from the wrong
    // screen.
    QTRY_COMPARE(appRouter().location(), location);
    QTRY_VERIFY(page());
    // During a transition the page may still be moving, which would upset clicks and position
    // checks.
    QTRY_VERIFY(!m_nav->isTransitioning());
    QApplication::setActiveWindow(m_nav.get());
    // Qt reports hasFocus() only for a widget in the active window, so the focus checks in the
    // tests need this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
    settle();
}

// The wide layout starts above 900, not at it: 900 is still narrow and 901 is wide. The remaining
// sizes stand for a phone and for common desktop windows.
void TestAuthScreens::layoutFollowsTheWidth_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wide");
    QTest::newRow("sign-in, phone") << "/auth" << QSize(390, 844) << false;
    QTest::newRow("sign-in, exactly 900") << "/auth" << QSize(900, 800) << false;
    QTest::newRow("sign-in, 901") << "/auth" << QSize(901, 800) << true;
    QTest::newRow("sign-in, 1024") << "/auth" << QSize(1024, 768) << true;
    QTest::newRow("sign-in, 1440") << "/auth" << QSize(1440, 900) << true;
    QTest::newRow("sign-up, phone") << "/auth/signup" << QSize(390, 844) << false;
    QTest::newRow("sign-up, 1024") << "/auth/signup" << QSize(1024, 768) << true;
    QTest::newRow("sign-up, 1440") << "/auth/signup" << QSize(1440, 900) << true;
}

void TestAuthScreens::layoutFollowsTheWidth()
{
    QFETCH(QString, location);
    QFETCH(QSize, size);
    QFETCH(bool, wide);
    open(location, size);
    const bool signup = location.endsWith(QLatin1String("signup"));
    QCOMPARE(page()->isWide(), wide);
    // The page and the card each report their own layout, and the two must agree.
    QCOMPARE(page()->card()->isWide(), wide);
    // A wide card is held to its fixed maximum; a narrow one may use the full window width.
    QVERIFY(page()->card()->width() <= (wide ? AuthCard::kWideMaxWidth : size.width()));
    QVERIFY(named(page(), signup ? QStringLiteral("Criar conta com Google") : QStringLiteral("Entrar com Google")));
    // Comparing two booleans checks both directions: the recovery link must be there at sign-in
    // and must be missing at sign-up.
    QCOMPARE(named(page(), QStringLiteral("Esqueceu a senha?")) != nullptr, !signup);
    // The switch names the other mode. At sign-in "Entrar" is the submit button, and at sign-up it
    // is the footer switch.
    QVERIFY(named(page(), signup ? QStringLiteral("Entrar") : QStringLiteral("Criar conta"))); // the footer switch
    QVERIFY(named(page(), QStringLiteral("Sou mãe, pai ou responsável")));
    QVERIFY(page()->card()->geometry().bottom() > 0);
    // The card lies inside the window, whatever the layout.
    const QRect card(page()->card()->mapTo(m_nav.get(), QPoint(0, 0)), page()->card()->size());
    // Only a strip one pixel high along the card's top edge has to fit, so a card taller than the
    // window still passes while one that sticks out to the left, right or top does not.
    QVERIFY2(QRect(QPoint(0, 0), size).contains(QRect(card.topLeft(), QSize(card.width(), 1))), qPrintable(QString::number(card.x())));
    // Mode and width make the name unique per row, for example auth-login-390 or auth-signup-1440.
    snapshot(QStringLiteral("auth-%1-%2").arg(signup ? QStringLiteral("signup") : QStringLiteral("login")).arg(size.width()));
}

void TestAuthScreens::whileGoogleWaitsOnlyTheGuardianAndTermsWork()
{
    // Addresses the page opens are collected here instead of reaching a real browser. The recorder
    // is declared before the seam, so it outlives the seam that refers to it.
    system::RecordingUrlOpener browser;
    system::ScopedSeam<system::UrlOpener> seam(browser);
    open(QStringLiteral("/auth"), QSize(1024, 768));
    test::ToastLog toasts(m_nav.get());
    QTest::mouseClick(named(page(), QStringLiteral("Entrar com Google")), Qt::LeftButton);
    // The one recorded address shows that the Google request has started; the waiting state is
    // checked only after that.
    QTRY_COMPARE(browser.opened.size(), 1);
    QTRY_VERIFY(named(page(), QStringLiteral("Cancelar")));
    // Found by object name because that lookup depends neither on visibility nor on the announced
    // name. The same pointer is used again after the cancel.
    auto *google = page()->findChild<QPushButton *>(QStringLiteral("GoogleSignInButton"));
    QVERIFY(!google->isEnabled());
    for (const QString &name : {QStringLiteral("E-mail"), QStringLiteral("Senha"), QStringLiteral("Mostrar senha"),
                                QStringLiteral("Esqueceu a senha?"), QStringLiteral("Entrar"), QStringLiteral("Criar conta")}) {
        QWidget *w = named(page(), name);
        // A control that is missing fails as well as one left enabled, and the message tells which
        // name it was.
        QVERIFY2(w && !w->isEnabled(), qPrintable(name));
    }
    snapshot(QStringLiteral("auth-google-waiting-1024"));

    // The terms links and the guardian button still work.
    auto *terms = page()->findChild<QLabel *>(QStringLiteral("AuthTermsNotice"));
    // Emitting the label's signal runs the link handler without having to hit the link's position
    // inside the text.
    Q_EMIT terms->linkActivated(QStringLiteral("/termos"));
    Q_EMIT terms->linkActivated(QStringLiteral("/privacidade"));
    // One address from Google and two from the links make three, so indexes 1 and 2 below are the
    // links in the order they were followed.
    QCOMPARE(browser.opened.size(), 3);
    QCOMPARE(browser.opened.at(1).path(), QStringLiteral("/termos"));
    QCOMPARE(browser.opened.at(2).path(), QStringLiteral("/privacidade"));
    QCOMPARE(test::probeGet(browser.opened.at(1)).status, 200); // the placeholder page answers
    auto *guardian = named(page(), QStringLiteral("Sou mãe, pai ou responsável"));
    QVERIFY(guardian->isEnabled());

    QTest::mouseClick(named(page(), QStringLiteral("Cancelar")), Qt::LeftButton);
    QTRY_VERIFY(google->isEnabled());
    QVERIFY(!named(page(), QStringLiteral("Cancelar")));
    QVERIFY(named(page(), QStringLiteral("E-mail"))->isEnabled());
    // A toast that must not appear cannot be polled for, so the test waits a moment and then
    // checks that none came.
    QTest::qWait(100);
    QVERIFY(toasts.shown.empty()); // a cancel shows nothing

    // Comes last because it leaves the page that the checks above need.
    QTest::mouseClick(guardian, Qt::LeftButton);
    QTRY_VERIFY(appRouter().location().startsWith(QLatin1String("/responsavel")));
}

// Enter in the address field moves on only when something was typed, and Enter in the password
// field submits.
void TestAuthScreens::enterRules()
{
    open(QStringLiteral("/auth"), QSize(390, 844));
    QLineEdit *email = namedEdit(page(), QStringLiteral("E-mail"));
    QLineEdit *password = namedEdit(page(), QStringLiteral("Senha"));
    email->setFocus();
    QTest::keyClick(email, Qt::Key_Return);
    QVERIFY(email->hasFocus()); // empty: stays
    QTest::keyClicks(email, QStringLiteral("gil@kelvra.test"));
    QTest::keyClick(email, Qt::Key_Return);
    QTRY_VERIFY(password->hasFocus());

    // The account is created only now, then signed out, so that the password step below has
    // something to sign in to.
    QVERIFY(!m_session.signUp(LocalSession::email("gil")).isEmpty());
    QVERIFY(m_session.signOut());
    QTRY_VERIFY(page());
    // The earlier pointer may belong to a page that was replaced while the session changed, so the
    // field is looked up again.
    password = namedEdit(page(), QStringLiteral("Senha"));
    password->setText(QString::fromLatin1(LocalSession::kPassword));
    QTest::keyClick(password, Qt::Key_Return);
    // How far the sign-in has come by now depends on timing: the page may be gone, still loading,
    // or the student already signed in. The null test stands first so that the controller is not
    // reached through a missing page.
    QTRY_VERIFY(page() == nullptr || page()->controller()->isLoading() || authGuardProvider().isLoggedIn());
    // The sign-in counts as complete when the router has left /auth for the onboarding path.
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));
}

void TestAuthScreens::enterSubmitsSignUp()
{
    open(QStringLiteral("/auth/signup"), QSize(1440, 900));
    test::ToastLog toasts(m_nav.get());
    // The mode comes from the path alone; nothing has been clicked yet.
    QCOMPARE(page()->controller()->mode(), AuthMode::signup);
    QLineEdit *email = namedEdit(page(), QStringLiteral("E-mail"));
    QLineEdit *password = namedEdit(page(), QStringLiteral("Senha"));
    email->setFocus();
    QTest::keyClicks(email, QStringLiteral("nova@kelvra.test"));
    QTest::keyClick(email, Qt::Key_Return);
    QTRY_VERIFY(password->hasFocus());
    QTest::keyClicks(password, QString::fromLatin1(LocalSession::kPassword));
    QTest::keyClick(password, Qt::Key_Return);
    // Sent as the button sends it: the account exists, or the mail to confirm it is on its way.
    QTRY_VERIFY(!toasts.shown.empty() || authGuardProvider().isLoggedIn());
    // By now a request must have ended. A page that has already gone, or a student who is signed
    // in, satisfies the check too.
    QVERIFY(!page() || !page()->controller()->isLoading() || authGuardProvider().isLoggedIn());
}

void TestAuthScreens::modeSwitchKeepsWhatWasTyped()
{
    open(QStringLiteral("/auth"), QSize(1440, 900));
    // Kept so that the check further down can tell whether the switch left the same page object in
    // place.
    AuthPage *shown = page();
    namedEdit(shown, QStringLiteral("E-mail"))->setText(QStringLiteral("ivo@kelvra.test"));
    namedEdit(shown, QStringLiteral("Senha"))->setText(QStringLiteral("segredo-1"));
    // The password is made visible before the switch, so the state of the eye has to survive along
    // with the two texts.
    QTest::mouseClick(named(shown, QStringLiteral("Mostrar senha")), Qt::LeftButton);
    QCOMPARE(namedEdit(shown, QStringLiteral("Senha"))->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(named(shown, QStringLiteral("Criar conta")), Qt::LeftButton);
    QCOMPARE(shown->controller()->mode(), AuthMode::signup);
    // Ends the animation of the switch, so the lookups below see the sign-up form in its final
    // state.
    settle();
    QTRY_VERIFY(named(shown, QStringLiteral("Criar conta com Google")));
    QCOMPARE(appRouter().location(), QStringLiteral("/auth")); // the path stays
    QCOMPARE(page(), shown);
    QCOMPARE(namedEdit(shown, QStringLiteral("E-mail"))->text(), QStringLiteral("ivo@kelvra.test"));
    QCOMPARE(namedEdit(shown, QStringLiteral("Senha"))->text(), QStringLiteral("segredo-1"));
    QCOMPARE(namedEdit(shown, QStringLiteral("Senha"))->echoMode(), QLineEdit::Normal);
    // The eye names the action it would do next, so with the password showing it reads "Ocultar".
    QVERIFY(named(shown, QStringLiteral("Ocultar senha")));
    QVERIFY(!named(shown, QStringLiteral("Esqueceu a senha?")));
}

void TestAuthScreens::invalidInputWarnsAndFocusesTheField()
{
    open(QStringLiteral("/auth/signup"), QSize(390, 844));
    test::ToastLog toasts(m_nav.get());
    // Both inputs are wrong: the address has an accented letter and no dot in its domain, and the
    // password has three characters where six are needed.
    namedEdit(page(), QStringLiteral("E-mail"))->setText(QStringLiteral("joão@kelvra"));
    namedEdit(page(), QStringLiteral("Senha"))->setText(QStringLiteral("123"));
    QTest::mouseClick(button(page(), QStringLiteral("Criar Conta")), Qt::LeftButton);
    // The list holds exactly one message, so checking stops at the address and the short password
    // is not reported on top of it.
    QTRY_COMPARE(toasts.messages(), QStringList{QStringLiteral("E-mail inválido")});
    QCOMPARE(toasts.shown.front().kind, ui::ToastKind::Warning);
    QTRY_VERIFY(namedEdit(page(), QStringLiteral("E-mail"))->hasFocus());
    // The refusal is local: no request was left running.
    QVERIFY(!page()->controller()->isLoading());

    // A confirmation-needing sign-up empties both fields and stays in sign-up mode.
    QVERIFY(m_session.control(QStringLiteral("auth_settings"), Json{{"auto_confirm", false}}) == 200);
    // Takes the warning off the screen at once. The log still holds it, which is why the next
    // count is two and not one.
    ui::ToastPresenter::of(m_nav.get())->dismissAll(ui::Animated::No);
    namedEdit(page(), QStringLiteral("E-mail"))->setText(QStringLiteral("jana@kelvra.test"));
    namedEdit(page(), QStringLiteral("Senha"))->setText(QString::fromLatin1(LocalSession::kPassword));
    QTest::mouseClick(button(page(), QStringLiteral("Criar Conta")), Qt::LeftButton);
    QTRY_COMPARE(toasts.shown.size(), size_t(2));
    QCOMPARE(toasts.shown.back().message, QStringLiteral("Conta criada! Verifique seu e-mail para confirmar"));
    // This message stays for 5 seconds.
    QCOMPARE(toasts.shown.back().durationMs, 5000);
    QVERIFY(namedEdit(page(), QStringLiteral("E-mail"))->text().isEmpty());
    QVERIFY(namedEdit(page(), QStringLiteral("Senha"))->text().isEmpty());
    QCOMPARE(page()->controller()->mode(), AuthMode::signup);
}

// This limit falls the other way from the page's own: exactly 700 already gives the dialog, while
// exactly 900 still gives the narrow page.
void TestAuthScreens::recoveryFormFollowsTheWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dialog");
    QTest::newRow("phone: sheet") << 390 << false;
    QTest::newRow("699: sheet") << 699 << false;
    QTest::newRow("700: dialog") << 700 << true;
    QTest::newRow("1024: dialog") << 1024 << true;
}

void TestAuthScreens::recoveryFormFollowsTheWidth()
{
    QFETCH(int, width);
    QFETCH(bool, dialog);
    // The recovery mail checked at the end needs an existing account, and the sign-in page needs
    // the student signed out again.
    QVERIFY(!m_session.signUp(LocalSession::email("lu")).isEmpty());
    QVERIFY(m_session.signOut());
    open(QStringLiteral("/auth"), QSize(width, 820));
    test::ToastLog toasts(m_nav.get());
    QTest::mouseClick(named(page(), QStringLiteral("Esqueceu a senha?")), Qt::LeftButton);
    ForgotPasswordBottomSheet *sheet = nullptr;
    // The assignment sits inside the condition so that every retry searches again. The search
    // starts at the window, because the form need not be a child of the page.
    QTRY_VERIFY((sheet = m_nav->window()->findChild<ForgotPasswordBottomSheet *>()) && sheet->isVisible());
    QCOMPARE(sheet->isDialog(), dialog);
    settle();
    QLineEdit *field = sheet->field()->edit();
    // The dialog puts the cursor in its field by itself, so that is waited for; the sheet must
    // leave the field without focus.
    if (dialog)
        QTRY_VERIFY(field->hasFocus()); // after the dialog's first frame
    else
        QVERIFY(!field->hasFocus());
    snapshot(dialog ? QStringLiteral("recovery-dialog-%1").arg(width) : QStringLiteral("recovery-sheet-%1").arg(width));

    // Empty: a warning, and the form stays.
    QTest::mouseClick(sheet->sendButton(), Qt::LeftButton);
    QTRY_COMPARE(toasts.messages(), QStringList{QStringLiteral("Por favor, digite seu e-mail")});
    QCOMPARE(toasts.shown.back().kind, ui::ToastKind::Warning);
    QVERIFY(sheet->isVisible());

    // Sent: the form closes first, then the success shows for 5 s.
    ui::ToastPresenter::of(m_nav.get())->dismissAll(ui::Animated::No);
    field->setText(LocalSession::email("lu"));
    QTest::keyClick(field, Qt::Key_Return);
    // Closing may hide the form or delete it. The guarded pointer turns null on deletion, so the
    // wait below handles both without touching a dead object.
    const QPointer<ForgotPasswordBottomSheet> watched(sheet);
    QTRY_VERIFY(!watched || !watched->isVisible());
    // The warning from the empty attempt is still in the log, so the success is the second entry.
    QTRY_COMPARE(toasts.shown.size(), size_t(2));
    QCOMPARE(toasts.shown.back().message, QStringLiteral("E-mail de recuperação enviado! Verifique sua caixa de entrada"));
    QCOMPARE(toasts.shown.back().durationMs, 5000);
    // The toast alone would not prove delivery; the recovery link must also have arrived for that
    // address.
    QVERIFY(!test::newestMailLink(m_session, LocalSession::email("lu"), QStringLiteral("recovery")).isEmpty());
}

// One width on each side of 700, so both forms of the sheet are covered.
void TestAuthScreens::recoveryFormStartsWithTheTypedAddress_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("sheet") << 390;
    QTest::newRow("dialog") << 1024;
}

void TestAuthScreens::recoveryFormStartsWithTheTypedAddress()
{
    QFETCH(int, width);
    open(QStringLiteral("/auth"), QSize(width, 820));
    // Two spaces before and one after: the recovery form must receive the address trimmed.
    namedEdit(page(), QStringLiteral("E-mail"))->setText(QStringLiteral("  lia@kelvra.test "));
    QTest::mouseClick(named(page(), QStringLiteral("Esqueceu a senha?")), Qt::LeftButton);
    ForgotPasswordBottomSheet *sheet = nullptr;
    QTRY_VERIFY((sheet = m_nav->window()->findChild<ForgotPasswordBottomSheet *>()) && sheet->isVisible());
    QCOMPARE(sheet->field()->text(), QStringLiteral("lia@kelvra.test"));
}

void TestAuthScreens::resetScreenEnterAndEyes()
{
    m_nav->resize(390, 844);
    m_nav->show();
    // The screen has no parent, so it is a window of its own and the test has to delete it at the
    // end.
    auto *screen = new ResetPasswordScreen;
    appRouter().go(QStringLiteral("/auth")); // any page below: the screen is shown on its own here
    screen->resize(390, 844);
    screen->show();
    settle();
    QLineEdit *first = namedEdit(screen, QStringLiteral("Nova Senha"));
    QLineEdit *second = namedEdit(screen, QStringLiteral("Confirmar Senha"));
    QVERIFY(first && second);
    QTest::mouseClick(named(screen, QStringLiteral("Mostrar nova senha")), Qt::LeftButton);
    QCOMPARE(first->echoMode(), QLineEdit::Normal);
    QCOMPARE(second->echoMode(), QLineEdit::Password); // each eye is its own
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("abcdef"));
    QTest::keyClick(first, Qt::Key_Return);
    QTRY_VERIFY(second->hasFocus());
    // Toasts are logged and dismissed on the screen itself here, since it does not live inside the
    // navigator.
    test::ToastLog toasts(screen);
    // Both texts have six characters and differ only in the last one, so the length rule passes
    // and the mismatch is the only possible refusal.
    QTest::keyClicks(second, QStringLiteral("abcdeg"));
    QTest::keyClick(second, Qt::Key_Return);
    QTRY_COMPARE(toasts.messages(), QStringList{QStringLiteral("As senhas não coincidem")});
    // A mismatch shows as an error, whereas the refusals on the sign-in page and in the recovery
    // form are warnings.
    QCOMPARE(toasts.shown.front().kind, ui::ToastKind::Error);
    settle();
    // Removes the toast so that it does not appear in the pictures.
    ui::ToastPresenter::of(screen)->dismissAll(ui::Animated::No);
    settle();
    kelvra::test::saveSnapshot(screen, QStringLiteral("reset-password-390"));
    // The same screen is resized rather than built again, so these pictures also cover a change of
    // layout while it is open.
    for (const QSize size : {QSize(1024, 768), QSize(1440, 900)}) {
        screen->resize(size);
        QTest::qWait(30);
        kelvra::test::saveSnapshot(screen, QStringLiteral("reset-password-%1").arg(size.width()));
    }
    delete screen;
}

KELVRA_TEST_CLASS(TestAuthScreens)
#include "tst_auth_screens.moc"
