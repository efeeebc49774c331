// The guardian entry screens as a person meets them. Without a backend: the home's cases
// by session and age bracket, the magic link that waits for the session's start and the
// invitation tokens that are never sent. Against the local backend: the code sign-in
// from the e-mail step to the panel host (the countdown on a fixed clock, the refusals,
// another guardian's fresh host), the magic link (refused, a guardian already in, a
// student who signs out first) and the invitation (each status and account, the order
// of the checks, acceptance with and without a sign-in, the decline).

#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/supabase/supabase_backend.h"
#include "core/user/age/age_notifier.h"
#include "core/user/guardian/guardian_status_service.h"
#include "features/user/guardian/controllers/guardian_panel_controller.h"
#include "features/user/guardian/screens/guardian_home_screen.h"
#include "features/user/guardian/screens/guardian_invite_screen.h"
#include "features/user/guardian/screens/guardian_login_view.h"
#include "features/user/guardian/screens/guardian_panel_desktop_screen.h"
#include "features/user/guardian/screens/guardian_panel_host.h"
#include "features/user/guardian/screens/guardian_verify_screen.h"
#include "features/user/guardian/services/guardian_panel_service.h"
#include "core/user/guardian/guardian_button.h"
#include "features/user/guardian/widgets/guardian_code_input.h"
#include "core/user/guardian/guardian_ui.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "guardian_screen_support.h"
#include "guardian_test_support.h"
#include "platform/async/clock.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/request_log.h"
#include "support/toast_log.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace kelvra;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// Sizes for the pictures. Only the width goes into a picture's name, so two entries of the same
// width would share one name.
const QList<QSize> kGuardianSizes{{390, 844}, {1024, 768}, {1440, 900}};

// Every text the widget's visible labels show, joined.
QString shownText(QWidget *root)
{
    // A label counts only if it and its parents are visible, so the widget must have been shown
    // first. Labels are joined by line breaks, so a searched text has to lie within one label.
    QStringList out;
    for (QLabel *l : root->findChildren<QLabel *>()) {
        if (l->isVisible())
            out << l->text();
    }
    return out.join(QLatin1Char('\n'));
}

// Looks once and does not wait. Callers wrap it in QTRY_VERIFY where the button may still be on
// its way.
bool hasButton(QWidget *root, const char *label)
{
    return kelvra::test::buttonNamed(root, QString::fromUtf8(label)) != nullptr;
}

// Waits for the button to show, then clicks it; false when it never showed.
bool clickNamed(QWidget *root, const QString &name)
{
    // The condition assigns the button it finds, so after a successful wait this points to the one
    // found by the last look.
    QAbstractButton *button = nullptr;
    if (!kelvra::test::waitUntil([&] { return (button = kelvra::test::buttonNamed(root, name)) != nullptr; }, 5000))
        return false;
    kelvra::test::clickWidget(button);
    return true;
}

// Does nothing unless pictures were asked for, so no check may depend on it. The window gets its
// old size back at the end, because cases go on measuring and clicking in it.
void pictures(QWidget *window, const QString &name)
{
    if (!kelvra::test::snapshotsWanted())
        return;
    const QSize before = window->size();
    for (const QSize &size : kGuardianSizes) {
        window->resize(size);
        kelvra::test::snapshotAt(window, QStringLiteral("%1-%2").arg(name).arg(size.width()));
    }
    window->resize(before);
}

// Counts requests whose path is exactly this one. The log keeps growing through a case, so a count
// covers everything since the log was made or last cleared.
int requestsTo(const kelvra::test::RequestLog &log, const QString &path)
{
    return int(std::count_if(log.entries().cbegin(), log.entries().cend(), [&](const auto &e) { return e.path == path; }));
}

// The guard states the cases need: guardState(false) is an app still starting, guardState(true) a
// visitor and guardState(true, true) a signed-in student.
AuthGuardProvider::State guardState(bool initialized, bool loggedIn = false)
{
    AuthGuardProvider::State state;
    state.isInitialized = initialized;
    state.isLoggedIn = loggedIn;
    return state;
}

// The navigator may hold more than one page of a type, for instance around a transition, so hidden
// ones are passed over. Returns null when none is visible.
template <class T>
T *visibleScreen(QWidget *root)
{
    for (T *s : root->findChildren<T *>()) {
        if (s->isVisible())
            return s;
    }
    return nullptr;
}

} // namespace

// ---- Without a backend: the session as the guard states it.

class TestGuardianEntryStates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { kelvra::test::loadGuardianFonts(); }
    // Runs after each data row, not only after each case. The age bracket and the router are
    // shared by the whole process and would otherwise carry over into the next row. The guard's
    // state is not reset here, so each case sets it first.
    void cleanup()
    {
        AgeNotifier::instance().reset();
        resetAppRouterForTests();
    }
    void homeFollowsTheSession_data();
    void homeFollowsTheSession();
    void magicLinkWaitsForTheStart();
    void invitationTokenOfAnotherLengthIsNotRead_data();
    void invitationTokenOfAnotherLengthIsNotRead();
};

void TestGuardianEntryStates::homeFollowsTheSession_data()
{
    QTest::addColumn<QString>("session"); // "starting", "visitor", "student"
    QTest::addColumn<int>("bracket");
    QTest::addColumn<int>("shows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("guardianButton");
    // An empty text means that the row has no sentence to look for.
    QTest::newRow("starting") << "starting" << 0 << int(GuardianHomeScreen::Shows::Waiting) << "" << false;
    QTest::newRow("visitor") << "visitor" << 0 << int(GuardianHomeScreen::Shows::SignIn) << "" << false;
    // The line runs at 16. The two younger brackets are told to invite a guardian from the app and
    // can open their guardian's page, while the two older ones are told to sign out first.
    QTest::newRow("student under 14") << "student" << int(AgeBracket::under14) << int(GuardianHomeScreen::Shows::Student)
                                      << "Para ligar a sua conta a um responsável, mande o convite pelo app." << true;
    QTest::newRow("student 14-15") << "student" << int(AgeBracket::age14to15) << int(GuardianHomeScreen::Shows::Student)
                                   << "Para ligar a sua conta a um responsável, mande o convite pelo app." << true;
    QTest::newRow("student 16-17") << "student" << int(AgeBracket::age16to17) << int(GuardianHomeScreen::Shows::Student)
                                   << "Para entrar como responsável, saia desta conta primeiro." << false;
    QTest::newRow("adult student") << "student" << int(AgeBracket::adult) << int(GuardianHomeScreen::Shows::Student)
                                   << "Para entrar como responsável, saia desta conta primeiro." << false;
}

void TestGuardianEntryStates::homeFollowsTheSession()
{
    QFETCH(QString, session);
    QFETCH(int, bracket);
    QFETCH(int, shows);
    QFETCH(QString, text);
    QFETCH(bool, guardianButton);
    const ui::ScopedReducedMotion motion;
    AuthGuardProvider &guard = authGuardProvider();
    // Each row begins before the session is known, so the screen is built in its waiting state and
    // must follow the guard's later change by itself.
    guard.setStateForTests(guardState(false));
    AgeNotifier::instance().update(AgeBracket(bracket));
    QWidget window;
    window.resize(1024, 768);
    // Adding it to the layout makes the window its parent, so the window on the stack deletes it
    // at the end of the row.
    auto *home = new GuardianHomeScreen;
    auto *frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(home);
    window.show();
    QCOMPARE(home->shows(), GuardianHomeScreen::Shows::Waiting);
    // The "starting" row skips this change, so its home must still be waiting at the next check.
    if (session != QLatin1String("starting"))
        guard.setStateForTests(guardState(true, session == QLatin1String("student")));
    QCOMPARE(int(home->shows()), shows);
    // The sentence may appear a moment after the state changes, so it is waited for. The button
    // checks below look only once and rely on this wait for the student rows.
    if (!text.isEmpty())
        QTRY_VERIFY2(shownText(home).contains(text), qPrintable(shownText(home)));
    QCOMPARE(hasButton(home, "Ver o meu responsável"), guardianButton);
    QCOMPARE(hasButton(home, "Voltar para o app"), session == QLatin1String("student"));
    if (session == QLatin1String("student")) {
        // The row's name becomes part of the picture's name, with dashes for spaces: "student
        // under 14" gives "guardian-student-student-under-14".
        pictures(&window, QStringLiteral("guardian-student-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    }
}

void TestGuardianEntryStates::magicLinkWaitsForTheStart()
{
    const ui::ScopedReducedMotion motion;
    AuthGuardProvider &guard = authGuardProvider();
    guard.setStateForTests(guardState(false));
    QWidget window;
    window.resize(390, 844);
    // Opened without a token hash, so the screen has nothing to send and the outcome depends only
    // on when the check runs.
    auto *screen = new GuardianVerifyScreen(std::nullopt);
    auto *frame = new QVBoxLayout(&window);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(screen);
    window.show();
    QTest::qWait(0); // the first frame's check
    QCoreApplication::processEvents();
    // The screen has had a frame and its events by now, so only the unfinished start of the
    // session can be holding it back.
    QVERIFY(!screen->started());
    QCOMPARE(screen->shows(), GuardianVerifyScreen::Shows::Verifying);
    // The start's notification runs the check: no token hash, so the link is incomplete.
    guard.setStateForTests(guardState(true));
    QVERIFY(screen->started());
    QCOMPARE(screen->error(), std::optional<QString>(QStringLiteral("Link incompleto.")));
    QTRY_VERIFY(hasButton(screen, "Entrar com o e-mail"));
    pictures(&window, QStringLiteral("guardian-link-incomplete"));
    // Later notifications change nothing.
    guard.setStateForTests(guardState(true, true));
    // The last notification reports a signed-in student, a state in which a link not yet checked
    // would wait for the sign-out. The check has already run, so its error stays.
    QCOMPARE(screen->shows(), GuardianVerifyScreen::Shows::Error);
}

void TestGuardianEntryStates::invitationTokenOfAnotherLengthIsNotRead_data()
{
    QTest::addColumn<int>("length"); // -1: no token
    // The tokens the backend mails are 43 characters long, as the invitation cases below check. 42
    // and 44 are the nearest lengths on either side.
    QTest::newRow("none") << -1;
    QTest::newRow("empty") << 0;
    QTest::newRow("42") << 42;
    QTest::newRow("44") << 44;
}

void TestGuardianEntryStates::invitationTokenOfAnotherLengthIsNotRead()
{
    QFETCH(int, length);
    // The session is already started, so the screen has no reason to wait and its decision rests
    // on the token alone.
    authGuardProvider().setStateForTests(guardState(true));
    // Length -1 gives no token, while 0 gives a token that is present but empty. The two reach the
    // screen as different values and must end the same way.
    const std::optional<QString> token = length < 0 ? std::nullopt : std::optional<QString>(QString(length, QLatin1Char('a')));
    // No event is processed between this line and the check below it, so the state has to be
    // decided while the screen is being built.
    GuardianInviteScreen screen(token);
    // Decided at once: nothing was sent, nothing is loading.
    QCOMPARE(screen.shows(), GuardianInviteScreen::Shows::Unavailable);
    screen.resize(390, 844);
    screen.show();
    QTRY_VERIFY(shownText(&screen).contains(QStringLiteral("Convite indisponível")));
    QVERIFY(shownText(&screen).contains(
        QStringLiteral("Esse convite não existe mais. Peça para o adolescente mandar outro pelo app.")));
    // No invitation was read, so there is no username for the title and the general one is shown.
    QCOMPARE(screen.layoutPage()->title(), QStringLiteral("Convite de responsável"));
}

// ---- Against the local backend.

// A local backend per case, the application's router in a navigator, and the accounts
// the cases start from.
class GuardianScreensFixture : public QObject {
    Q_OBJECT
protected:
    // Waits until the guard has finished its start, because the screens and helpers act on its
    // state. Qt Test does not run the case itself when this fails during init().
    void startCase()
    {
        QVERIFY2(m_session.start(), qPrintable(m_session.error()));
        QTRY_VERIFY(authGuardProvider().isInitialized());
        qApp->setProperty("kelvraLocalBackendUrl", m_session.backend().baseUrl().toString());
    }
    // Undoes a case in an order that matters: the navigator and its screens go while the backend
    // still runs, and the backend stops last.
    void endCase()
    {
        // The service is shared by the process, so a case that stopped halfway with another
        // address set would pass it on to the next one.
        GuardianPanelService::instance().setBaseUrlForTests(std::nullopt);
        m_nav.reset();
        m_session.stop();
    }

    // A teen linked to the guardian address by the backend's control; signed out after.
    QString linkedTeen(const char *teen, const QString &guardianEmail, int birthYear = 2013);
    // A 13-year-old who invited the address; signed out after. The mailed token.
    QString invitation(const char *teen, const QString &guardianEmail);
    // Unlike the two helpers above, this one leaves its account signed in. It returns once the
    // guard reports a guardian.
    bool signInGuardian(const QString &email);
    // The router's page for location, in a navigator window of that size.
    template <class T>
    T *open(const QString &location, QSize size = {1024, 768});

    // Declared before the navigator and therefore destroyed after it, the same order that endCase
    // keeps.
    LocalSession m_session;
    std::unique_ptr<Navigator> m_nav;
};

class TestGuardianSignInScreens : public GuardianScreensFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { kelvra::test::loadGuardianFonts(); }
    // The fixture's startCase and endCase are not slots, so Qt Test does not take them for cases.
    // These two slots forward to them and give every case its own backend.
    void init() { startCase(); }
    void cleanup() { endCase(); }
    void codeSignInFromEmailToPanel();
    void magicLinkCases();
    void panelAgainstTheBackend();
    void seededGuardianSeesBothTeens();
};

class TestGuardianInviteScreens : public GuardianScreensFixture {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { kelvra::test::loadGuardianFonts(); }
    // Also runs for each row of invitationViewCases, so a reply prepared for one row cannot be
    // used up by the next.
    void init() { startCase(); }
    void cleanup() { endCase(); }
    void invitationViewCases_data();
    void invitationViewCases();
    void invitationFormAcceptsAndSignsIn();
    void invitationWithoutSignInAndDecline();
};

// The steps depend on each other: the sign-up opens the session that the profile is written with,
// and the link needs the new id. The first step that fails ends the chain and gives an empty id,
// which callers must check. Signing out at the end leaves the device free for the next account.
QString GuardianScreensFixture::linkedTeen(const char *teen, const QString &guardianEmail, int birthYear)
{
    const QString id = m_session.signUp(LocalSession::email(teen));
    if (id.isEmpty()
        || !m_session.setProfileColumns(Json{{"username", teen}, {"name", "Teste"}, {"birth_month", 1}, {"birth_year", birthYear},
                                             {"onboarding_completed", true}})
        || m_session.control(QStringLiteral("guardian_link"), Json{{"user_id", id}, {"guardian_email", guardianEmail}}) != 204
        || !m_session.signOut())
        return {};
    return id;
}

// Goes the way a teen would: sign up, complete the profile, refresh the guard so that it knows
// that profile, send the invitation. An empty result means that one of the steps failed.
QString GuardianScreensFixture::invitation(const char *teen, const QString &guardianEmail)
{
    if (m_session.signUp(LocalSession::email(teen)).isEmpty()
        || !m_session.setProfileColumns(Json{{"username", teen}, {"birth_month", 1}, {"birth_year", 2013}, {"onboarding_completed", true}}))
        return {};
    (void)runTask(authGuardProvider().refresh());
    // The invitation is sent in the teen's name, so the sign-out has to come after it.
    auto sent = runTask(GuardianStatusService::instance().invite(guardianEmail));
    if (!sent.finished() || sent.failed() || !m_session.signOut())
        return {};
    // The mail's "t" is the same token that the invitation screen's location takes after "?t=".
    return kelvra::test::newestMail(m_session, guardianEmail).value("t");
}

// Takes the sign-in through the service, without a screen: ask for a code, read it from the mail,
// verify it.
bool GuardianScreensFixture::signInGuardian(const QString &email)
{
    GuardianPanelService &service = GuardianPanelService::instance();
    if (auto asked = runTask(service.requestLoginCode(email)); !asked.finished() || asked.failed())
        return false;
    // Read only after the request has finished. The address may have older mails, and only the
    // newest holds the code just asked for.
    const QString code = kelvra::test::newestMail(m_session, email).code;
    if (auto in = runTask(service.verifyCode(email, code)); !in.finished() || in.failed())
        return false;
    m_session.remember(SupabaseBackend::currentUserId());
    // A finished verification does not mean that the guard has heard of the new session. When
    // another guardian was signed in before, this condition can be true already, so a caller that
    // swaps guardians must wait for the new user itself.
    return kelvra::test::waitUntil([] { return authGuardProvider().isLoggedIn() && authGuardProvider().isGuardianAccount(); }, 10000);
}

// Goes to the location and waits until the router is there, a T is visible and the transition is
// over, so the caller can click at once. Gives null after 10 seconds. A location that redirects
// elsewhere also ends in null, because the router's location has to equal the one asked for.
template <class T>
T *GuardianScreensFixture::open(const QString &location, QSize size)
{
    // One navigator serves the whole case. Later calls resize it and move it on, so a page
    // returned earlier should not be used after the next call.
    if (!m_nav)
        m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(size);
    m_nav->show();
    appRouter().go(location);
    if (!kelvra::test::waitUntil([&] { return appRouter().location() == location && visibleScreen<T>(m_nav.get())
                                              && !m_nav->isTransitioning(); },
                                 10000))
        return nullptr;
    return visibleScreen<T>(m_nav.get());
}

void TestGuardianSignInScreens::codeSignInFromEmailToPanel()
{
    const ui::ScopedReducedMotion motion;
    QVERIFY(!linkedTeen("caio", QStringLiteral("pai@kelvra.test")).isEmpty());
    // A second teen with a different guardian, so that the panel can be shown to list only its own
    // guardian's teens.
    QVERIFY(!linkedTeen("duda", QStringLiteral("mae@kelvra.test")).isEmpty());
    QTRY_VERIFY(!authGuardProvider().isLoggedIn());
    const ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
    // The countdown runs on these timers, so a minute passes through advance() without any real
    // waiting.
    kelvra::test::ManualTimers timers(true);
    const QString notice = GuardianInviteScreen::kLinkedNotice;
    QWidget window;
    window.resize(1024, 768);
    auto *root = new QVBoxLayout(&window);
    root->setContentsMargins(0, 0, 0, 0);
    // Built directly and not through the router, because the case has to hand in both the notice
    // and its own timers.
    auto *home = new GuardianHomeScreen(notice, {.timers = &timers});
    root->addWidget(home);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(home->shows(), GuardianHomeScreen::Shows::SignIn);
    GuardianLoginView *view = home->loginView();
    QCOMPARE(view->noticeShows(), GuardianLoginView::NoticeShows::Notice);
    QCOMPARE(view->noticeBox()->text(), notice);
    pictures(&window, QStringLiteral("guardian-email-notice"));

    // Without an "@" nothing is sent.
    kelvra::test::RequestLog log(m_session.backend());
    // The log was made just before this, so the count of 0 below covers exactly this attempt.
    view->emailEdit()->setText(QStringLiteral("pai.kelvra.test"));
    kelvra::test::clickWidget(view->sendButton());
    QCOMPARE(view->error(), std::optional<QString>(QStringLiteral("Digite o e-mail que recebeu o convite.")));
    QCOMPARE(view->noticeShows(), GuardianLoginView::NoticeShows::Error);
    QCOMPARE(requestsTo(log, QStringLiteral("/guardian/login")), 0);
    pictures(&window, QStringLiteral("guardian-email-error"));

    // A refusal keeps the step.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/guardian/login"}, {"count", 1}, {"status", 429}, {"raw", "{\"error\":\"rate_limited\"}"}},
                               "POST"),
             204);
    // The spaces are there for the trimming checked further down. The forced 429 applies to one
    // request, so this click is refused and the next one reaches the backend's own answer.
    view->emailEdit()->setText(QStringLiteral("  pai@kelvra.test  "));
    kelvra::test::clickWidget(view->sendButton());
    // Checked before any event is processed: the view turns busy within the click itself, not when
    // the answer arrives.
    QVERIFY(view->isBusy());
    QTRY_VERIFY(!view->isBusy());
    QCOMPARE(view->error(), std::optional<QString>(QStringLiteral("Muitos pedidos de código seguidos. Espera um pouco e tenta de novo.")));
    QVERIFY(!view->codeSent());

    // The address is sent trimmed; the resend waits 60 s, counted in whole seconds.
    kelvra::test::clickWidget(view->sendButton());
    QTRY_VERIFY(view->codeSent());
    // The log holds the refused request as well as the accepted one, and the loop keeps the last.
    // A body that does not parse becomes null and fails the comparison.
    Json sentBody;
    for (const auto &e : log.entries()) {
        if (e.path == QLatin1String("/guardian/login"))
            sentBody = parseJson(e.body).value_or(Json());
    }
    QCOMPARE(sentBody, (Json{{"email", "pai@kelvra.test"}}));
    QVERIFY(!view->error());
    QCOMPARE(view->noticeShows(), GuardianLoginView::NoticeShows::Notice);
    QCOMPARE(view->resendButton()->label(), QStringLiteral("Reenviar em 60s"));
    QVERIFY(!view->resendButton()->isEnabled());
    timers.advance(1000);
    QCOMPARE(view->resendButton()->label(), QStringLiteral("Reenviar em 59s"));
    // Brings the total to 59.5 seconds. The half second that remains is rounded up, so the label
    // says 1s and the button stays off until the full 60 have passed.
    timers.advance(58500);
    QCOMPARE(view->resendButton()->label(), QStringLiteral("Reenviar em 1s"));
    QVERIFY(!view->resendButton()->isEnabled());
    timers.advance(500);
    QCOMPARE(view->resendButton()->label(), QStringLiteral("Reenviar"));
    QVERIFY(view->resendButton()->isEnabled());
    QCOMPARE(timers.pendingCount(), 0); // the countdown ended itself
    pictures(&window, QStringLiteral("guardian-code-notice"));

    // A code too short is not sent; typing clears the error and the notice returns. An
    // error in the notice's place never moves the cells.
    const auto cellsAt = [&] {
        // A change of message only posts a request for a new layout. Delivering it first makes the
        // measured position the one the person would see.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return view->codeInput()->mapTo(&window, QPoint(0, 0));
    };
    // The reference position, taken while the notice is showing. The later measurements are made
    // with an error in its place.
    const QPoint cells = cellsAt();
    QLineEdit *code = view->codeInput()->edit();
    // Seven digits, one short of a full code.
    QTest::keyClicks(code, QStringLiteral("1234567"));
    kelvra::test::clickWidget(view->verifyButton());
    QCOMPARE(view->error(), std::optional<QString>(QStringLiteral("O código tem 8 números.")));
    QCOMPARE(cellsAt(), cells);
    QCOMPARE(requestsTo(log, QStringLiteral("/auth/v1/verify")), 0);
    // The eighth digit clears the error and also completes a code of the right length, 12345670,
    // which the next step sends to be refused.
    QTest::keyClicks(code, QStringLiteral("0"));
    QVERIFY(!view->error());
    QCOMPARE(view->noticeShows(), GuardianLoginView::NoticeShows::Notice);

    // A refused code turns the cells red until the code changes.
    kelvra::test::clickWidget(view->verifyButton());
    QTRY_VERIFY(!view->isBusy());
    QCOMPARE(view->error(), std::optional<QString>(QStringLiteral("Código errado ou vencido. Confere o e-mail ou pede outro.")));
    QVERIFY(view->codeInput()->cells().first().error);
    QCOMPARE(cellsAt(), cells);
    pictures(&window, QStringLiteral("guardian-code-error"));
    // One digit fewer is enough of a change: both the red cells and the error go, without a new
    // request.
    QTest::keyClick(code, Qt::Key_Backspace);
    QVERIFY(!view->codeInput()->cells().first().error);
    QCOMPARE(view->noticeShows(), GuardianLoginView::NoticeShows::Notice);

    // "Trocar e-mail" keeps the address; a new request restarts the countdown.
    kelvra::test::clickWidget(view->changeEmailButton());
    QVERIFY(!view->codeSent());
    // The field keeps what was typed, spaces included. The trimming applies to the address that is
    // sent.
    QCOMPARE(view->emailEdit()->text(), QStringLiteral("  pai@kelvra.test  "));
    // The seven digits left over must be gone, because the mailed code is typed into this same
    // field below.
    QVERIFY(view->codeInput()->text().isEmpty());
    kelvra::test::clickWidget(view->sendButton());
    QTRY_VERIFY(view->codeSent());
    QCOMPARE(view->secondsLeft(), 60);

    // The mailed code: the session's change replaces the view with the panel host.
    QTest::keyClicks(code, kelvra::test::newestMail(m_session, QStringLiteral("pai@kelvra.test")).code);
    kelvra::test::clickWidget(view->verifyButton());
    QTRY_COMPARE(home->shows(), GuardianHomeScreen::Shows::Panel);
    m_session.remember(SupabaseBackend::currentUserId());
    GuardianPanelHost *host = home->panelHost();
    QCOMPARE(host->userId(), SupabaseBackend::currentUserId());
    // The host appears first and loads afterwards, so its own state is waited for separately.
    QTRY_COMPARE(host->shows(), GuardianPanelHost::Shows::Panel);
    QTRY_VERIFY(shownText(host).contains(QStringLiteral("@caio")));
    // Looks once, which is enough after the wait for "@caio": the list of teens is on screen by
    // then.
    QVERIFY(!shownText(host).contains(QStringLiteral("@duda")));
    pictures(&window, QStringLiteral("guardian-panel-standin"));

    // Another guardian on this device gets a new host and a new load.
    const QString firstId = host->userId();
    // Signs in over the first guardian without a sign-out, so the home goes straight from one
    // guardian to the other.
    QVERIFY(signInGuardian(QStringLiteral("mae@kelvra.test")));
    // The guard already reported a guardian before this sign-in, so only the changed user id
    // proves that the new host is there. The old pointer belongs to the replaced host and is
    // fetched again below.
    QTRY_VERIFY(home->panelHost() && home->panelHost()->userId() != firstId);
    host = home->panelHost();
    QTRY_COMPARE(host->shows(), GuardianPanelHost::Shows::Panel);
    QCOMPARE(host->controller()->overview()->email, QStringLiteral("mae@kelvra.test"));
    QTRY_VERIFY(shownText(host).contains(QStringLiteral("@duda")));

    // "Sair" asks first: "Cancelar" keeps the panel, "Sair" in the dialog brings the
    // sign-in view back.
    QVERIFY(clickNamed(host, QStringLiteral("Sair")));
    CustomDialog *ask = nullptr;
    // Searched from the window and not from the host, since the dialog opens over the whole
    // window. The assignment inside the condition repeats the search on each try.
    QTRY_VERIFY((ask = host->window()->findChild<CustomDialog *>()));
    QTRY_VERIFY(ui::ModalRoute::of(ask)->isVisible());
    kelvra::test::clickWidget(ask->secondaryButton());
    // The first dialog must be gone before the second "Sair", or the next search could find the
    // old one and click its button.
    QTRY_VERIFY(!host->window()->findChild<CustomDialog *>());
    QVERIFY(authGuardProvider().isLoggedIn());
    QCOMPARE(home->shows(), GuardianHomeScreen::Shows::Panel);
    QVERIFY(clickNamed(host, QStringLiteral("Sair")));
    QTRY_VERIFY((ask = host->window()->findChild<CustomDialog *>()));
    QTRY_VERIFY(ui::ModalRoute::of(ask)->isVisible());
    kelvra::test::clickWidget(ask->primaryButton());
    QTRY_COMPARE(home->shows(), GuardianHomeScreen::Shows::SignIn);
}

void TestGuardianSignInScreens::magicLinkCases()
{
    const ui::ScopedReducedMotion motion;
    QVERIFY(!linkedTeen("caio", QStringLiteral("pai@kelvra.test")).isEmpty());
    QTRY_VERIFY(!authGuardProvider().isLoggedIn());

    // A refused link says so, with the way to the e-mail sign-in.
    auto *refused = open<GuardianVerifyScreen>(QStringLiteral("/responsavel/entrar?th=usado"), {390, 844});
    QVERIFY(refused);
    QTRY_COMPARE(refused->shows(), GuardianVerifyScreen::Shows::Error);
    // The code "usado" was not issued by this backend. The message covers a link that is too old
    // and one already used, without telling them apart.
    QCOMPARE(refused->error(),
             std::optional<QString>(QStringLiteral("Esse link venceu ou já foi usado. Entra com o seu e-mail para receber um código novo.")));
    pictures(m_nav.get(), QStringLiteral("guardian-link-refused"));
    QVERIFY(clickNamed(refused, QStringLiteral("Entrar com o e-mail")));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/responsavel"));

    // A student signed in here: the link waits; the sign-out starts it, once.
    QVERIFY(runTask(GuardianPanelService::instance().requestLoginCode(QStringLiteral("pai@kelvra.test"))).finished());
    // The mail carries the link's token hash under "th", the name that the screen's location uses
    // as well.
    const QString tokenHash = kelvra::test::newestMail(m_session, QStringLiteral("pai@kelvra.test")).value("th");
    QVERIFY(!tokenHash.isEmpty());
    QVERIFY(m_session.signIn(LocalSession::email("caio")));
    QTRY_VERIFY(authGuardProvider().isLoggedIn());
    // Made after the student's sign-in, so that it holds only what the link screen and the
    // sign-out cause.
    kelvra::test::RequestLog log(m_session.backend());
    auto *waiting = open<GuardianVerifyScreen>(QStringLiteral("/responsavel/entrar?th=") + tokenHash, {1440, 900});
    QVERIFY(waiting);
    QTRY_COMPARE(waiting->shows(), GuardianVerifyScreen::Shows::Student);
    // The token must not be spent while the student is still signed in, since the person may
    // decide to stay.
    QVERIFY(!waiting->started());
    pictures(m_nav.get(), QStringLiteral("guardian-link-student"));
    QVERIFY(clickNamed(waiting, QStringLiteral("Sair desta conta")));
    // Nobody opens the link again: the sign-out alone starts the verification, and the guard then
    // reports the guardian.
    QTRY_VERIFY(authGuardProvider().isLoggedIn() && authGuardProvider().isGuardianAccount());
    m_session.remember(SupabaseBackend::currentUserId());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/responsavel"));
    // The sign-out and the new sign-in both notify the screen, yet the token is sent once. A
    // second attempt with the same token would be refused.
    QCOMPARE(requestsTo(log, QStringLiteral("/auth/v1/verify")), 1);

    // A guardian already signed in: straight on, the link unused.
    log.clear();
    // (Not open<>: that waits for the link's own location, which the redirect never shows.)
    appRouter().go(QStringLiteral("/responsavel/entrar?th=outro"));
    // A guardian who is already in needs no verification, so the screen passes on to the panel.
    QTRY_VERIFY(appRouter().location() == QStringLiteral("/responsavel") && !m_nav->isTransitioning());
    QVERIFY(runTask(authGuardProvider().refresh()).finished()); // another notification
    // Neither opening the link nor the refresh after it may send "outro", so the count since the
    // log was cleared stays at 0.
    QCOMPARE(requestsTo(log, QStringLiteral("/auth/v1/verify")), 0);
}

void TestGuardianInviteScreens::invitationViewCases_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<int>("shows");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("toPanel");
    QTest::newRow("expired") << R"({"status":"expired","username":"bia"})" << int(GuardianInviteScreen::Shows::Closed)
                             << "Este convite não vale mais" << false;
    // Only an accepted invitation offers the way to the panel, since a guardian exists for it by
    // then.
    QTest::newRow("accepted") << R"({"status":"accepted","username":"bia"})" << int(GuardianInviteScreen::Shows::Closed)
                              << "Este convite não vale mais" << true;
    // The status is still "pending" here. The existing link is looked at as well and closes the
    // invitation.
    QTest::newRow("teen already linked") << R"({"status":"pending","teen_linked":true,"username":"bia"})"
                                         << int(GuardianInviteScreen::Shows::Closed) << "Essa conta já tem responsável" << false;
    QTest::newRow("a student's address") << R"({"status":"pending","account":"student","username":"bia"})"
                                         << int(GuardianInviteScreen::Shows::StudentAddress)
                                         << "Esse e-mail é de uma conta de aluno" << false;
    QTest::newRow("a guardian's address") << R"({"status":"pending","account":"guardian","email":"mae@kelvra.test","username":"bia","consent_text":"Declaro."})"
                                          << int(GuardianInviteScreen::Shows::Form)
                                          << "Você já tem conta de responsável com mae@kelvra.test. Esta conta entra no mesmo painel."
                                          << false;
    // Without an expiry the form cannot name a last day and says "Convite aberto" where it would
    // otherwise say until when the invitation is valid.
    QTest::newRow("no expiry") << R"({"status":"pending","account":"none","email":"mae@kelvra.test","username":"bia"})"
                               << int(GuardianInviteScreen::Shows::Form) << "Convite aberto" << false;
    // The empty reply means that none is prepared: the backend looks for the invented token itself
    // and does not find it.
    QTest::newRow("not found") << "" << int(GuardianInviteScreen::Shows::Unavailable)
                               << "Esse convite não existe mais. Peça para o adolescente mandar outro pelo app." << false;
}

void TestGuardianInviteScreens::invitationViewCases()
{
    QFETCH(QString, view);
    QFETCH(int, shows);
    QFETCH(QString, text);
    QFETCH(bool, toPanel);
    const ui::ScopedReducedMotion motion;
    // Has to be in place before the screen opens, because the screen reads the invitation at once.
    // The count of 1 uses it up on that read.
    if (!view.isEmpty())
        QCOMPARE(m_session.control(QStringLiteral("failures"),
                                   Json{{"path", "/guardian/invite/view"}, {"count", 1}, {"status", 200}, {"raw", view}}, "POST"),
                 204);
    // The token is invented but has the right length of 43. With any of the lengths in
    // invitationTokenOfAnotherLengthIsNotRead the screen would stop before asking the backend.
    auto *screen = open<GuardianInviteScreen>(QStringLiteral("/responsavel/convite?t=") + QString(43, QLatin1Char('k')));
    QVERIFY(screen);
    // Waits only for the loading to end. The comparison that follows then fails at once and shows
    // the state reached, without running into a timeout.
    QTRY_VERIFY(screen->shows() != GuardianInviteScreen::Shows::Loading);
    QCOMPARE(int(screen->shows()), shows);
    QTRY_VERIFY2(shownText(screen).contains(text), qPrintable(shownText(screen)));
    QCOMPARE(hasButton(screen, "Ir para o painel"), toPanel);
    QCOMPARE(screen->layoutPage()->title(),
             view.isEmpty() ? QStringLiteral("Convite de responsável") : QStringLiteral("@bia quer você como responsável"));
    if (toPanel) {
        pictures(m_nav.get(), QStringLiteral("guardian-invite-accepted"));
        QVERIFY(clickNamed(screen, QStringLiteral("Ir para o painel")));
        QTRY_COMPARE(appRouter().location(), QStringLiteral("/responsavel"));
    }
    if (view.isEmpty())
        pictures(m_nav.get(), QStringLiteral("guardian-invite-unavailable"));
}

void TestGuardianInviteScreens::invitationFormAcceptsAndSignsIn()
{
    const ui::ScopedReducedMotion motion;
    const QString token = invitation("bia", QStringLiteral("mae@kelvra.test"));
    // Also catches a failed invitation(), whose result is empty.
    QCOMPARE(token.size(), 43);
    // A student signed in on this device: the form comes after the sign-out, without a new read.
    QVERIFY(m_session.signIn(LocalSession::email("bia")));
    // The screen names the student by username, so the profile is waited for as well as the
    // session.
    QTRY_VERIFY(authGuardProvider().isLoggedIn() && authGuardProvider().profile());
    kelvra::test::RequestLog log(m_session.backend());
    auto *screen = open<GuardianInviteScreen>(QStringLiteral("/responsavel/convite?t=") + token);
    QVERIFY(screen);
    QTRY_COMPARE(screen->shows(), GuardianInviteScreen::Shows::StudentHere);
    QTRY_VERIFY(shownText(screen).contains(QStringLiteral("A conta @bia está conectada aqui.")));
    pictures(m_nav.get(), QStringLiteral("guardian-invite-student-here"));
    QVERIFY(clickNamed(screen, QStringLiteral("Sair desta conta")));
    QTRY_COMPARE(screen->shows(), GuardianInviteScreen::Shows::Form);
    // One read in all: the invitation read before the sign-out is kept and fills the form after
    // it.
    QCOMPARE(requestsTo(log, QStringLiteral("/guardian/invite/view")), 1);
    QCOMPARE(screen->layoutPage()->title(), QStringLiteral("@bia quer você como responsável"));
    QTRY_VERIFY(shownText(screen).contains(QStringLiteral("A sua conta de responsável vai usar mae@kelvra.test.")));
    QVERIFY(shownText(screen).contains(QStringLiteral("Convite vale até ")));
    pictures(m_nav.get(), QStringLiteral("guardian-invite-form"));

    // The name is checked before the consent; a word typed starts capitalised.
    QLineEdit *name = screen->nameEdit();
    // With the spaces trimmed one letter is left, which is too short for a name. The consent is
    // not ticked either, so the message also shows which check comes first.
    QTest::keyClicks(name, QStringLiteral(" m "));
    QVERIFY(clickNamed(screen, QStringLiteral("Confirmar e abrir o painel")));
    QCOMPARE(screen->formError(), std::optional<QString>(QStringLiteral("Digite seu nome.")));
    name->clear();
    QTest::keyClicks(name, QStringLiteral("marta souza"));
    QCOMPARE(name->text(), QStringLiteral("Marta Souza"));
    QVERIFY(clickNamed(screen, QStringLiteral("Confirmar e abrir o painel")));
    // With the name accepted, the same click now stops at the next check, the consent.
    QCOMPARE(screen->formError(), std::optional<QString>(QStringLiteral("Marque a declaração para continuar.")));
    pictures(m_nav.get(), QStringLiteral("guardian-invite-form-error"));

    // Cancelling the decline sends nothing.
    QVERIFY(clickNamed(screen, QStringLiteral("Não reconheço este convite")));
    CustomDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = m_nav->window()->findChild<CustomDialog *>()));
    QTRY_VERIFY(ui::ModalRoute::of(dialog)->isVisible());
    kelvra::test::clickWidget(dialog->secondaryButton());
    QTRY_VERIFY(!m_nav->window()->findChild<CustomDialog *>());
    // Opening the dialog and leaving it with the second button must not have told the backend
    // anything.
    QCOMPARE(requestsTo(log, QStringLiteral("/guardian/invite/decline")), 0);
    QCOMPARE(screen->shows(), GuardianInviteScreen::Shows::Form);

    // Accepted with the answered sign-in: the guardian lands on the panel.
    screen->consentBox()->click();
    QVERIFY(clickNamed(screen, QStringLiteral("Confirmar e abrir o painel")));
    QTRY_VERIFY(authGuardProvider().isLoggedIn() && authGuardProvider().isGuardianAccount());
    m_session.remember(SupabaseBackend::currentUserId());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/responsavel"));
    auto *home = visibleScreen<GuardianHomeScreen>(m_nav.get());
    // The panel's page is looked up again on each try, because it may still be appearing while the
    // router leaves the invitation.
    QTRY_VERIFY((home = visibleScreen<GuardianHomeScreen>(m_nav.get())) && home->shows() == GuardianHomeScreen::Shows::Panel);
    QTRY_COMPARE(home->panelHost()->shows(), GuardianPanelHost::Shows::Panel);
    // The name comes back from the backend, which shows that the one typed in the form was sent
    // and stored.
    QCOMPARE(home->panelHost()->controller()->overview()->name, QStringLiteral("Marta Souza"));
}

void TestGuardianInviteScreens::invitationWithoutSignInAndDecline()
{
    const ui::ScopedReducedMotion motion;
    const QString first = invitation("bia", QStringLiteral("mae@kelvra.test"));
    QCOMPARE(first.size(), 43);
    // The helper's sign-out may reach the guard a little later. A student still signed in would
    // get the sign-out step and not the form.
    QTRY_VERIFY(!authGuardProvider().isLoggedIn());
    // An acceptance answered without a sign-in: the sign-in view with the teal notice.
    QCOMPARE(m_session.control(QStringLiteral("failures"),
                               Json{{"path", "/guardian/invite/accept"}, {"count", 1}, {"status", 200}, {"raw", "{}"}}, "POST"),
             204);
    auto *screen = open<GuardianInviteScreen>(QStringLiteral("/responsavel/convite?t=") + first, {390, 844});
    QVERIFY(screen);
    QTRY_COMPARE(screen->shows(), GuardianInviteScreen::Shows::Form);
    QTest::keyClicks(screen->nameEdit(), QStringLiteral("Marta"));
    screen->consentBox()->click();
    QVERIFY(clickNamed(screen, QStringLiteral("Confirmar e abrir o painel")));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/responsavel"));
    GuardianHomeScreen *home = nullptr;
    // The sign-in view exists only while the home shows it, so both the page and the view are
    // waited for.
    QTRY_VERIFY((home = visibleScreen<GuardianHomeScreen>(m_nav.get())) && home->loginView());
    QCOMPARE(home->loginView()->noticeShows(), GuardianLoginView::NoticeShows::Notice);
    QCOMPARE(home->loginView()->noticeBox()->text(), GuardianInviteScreen::kLinkedNotice);

    // The decline of another invitation: a failure is a toast and keeps the form;
    // confirmed, the block.
    const QString second = invitation("duda", QStringLiteral("tia@kelvra.test"));
    QCOMPARE(second.size(), 43);
    QTRY_VERIFY(!authGuardProvider().isLoggedIn());
    // The same navigator moves on to the second invitation, so screen must be set again: the
    // pointer from the first one no longer applies.
    screen = open<GuardianInviteScreen>(QStringLiteral("/responsavel/convite?t=") + second, {390, 844});
    QVERIFY(screen);
    QTRY_COMPARE(screen->shows(), GuardianInviteScreen::Shows::Form);
    kelvra::test::ToastLog toasts(m_nav->window());
    // Nothing answers the guardian service for the first try.
    GuardianPanelService::instance().setBaseUrlForTests(QUrl(QStringLiteral("http://127.0.0.1:1")));
    // Used for both tries. It captures by reference and so works on the current screen, and it
    // clicks only once the dialog's route is visible.
    const auto confirmDecline = [&] {
        QVERIFY(clickNamed(screen, QStringLiteral("Não reconheço este convite")));
        CustomDialog *dialog = nullptr;
        QVERIFY(kelvra::test::waitUntil([&] { return (dialog = m_nav->window()->findChild<CustomDialog *>())
                                                      && ui::ModalRoute::of(dialog)->isVisible(); }, 5000));
        kelvra::test::clickWidget(dialog->primaryButton());
    };
    // The form was loaded before the address changed, so only the decline meets the port where
    // nothing answers.
    confirmDecline();
    // The text is the one messageFor gives for "network": a connection that fails is told apart
    // from a refusal by the backend.
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Sem conexão agora. Tenta de novo em instantes.")});
    QCOMPARE(screen->shows(), GuardianInviteScreen::Shows::Form);
    GuardianPanelService::instance().setBaseUrlForTests(std::nullopt);
    // Without this wait the second try could find the first dialog still closing and click that
    // one.
    QTRY_VERIFY(!m_nav->window()->findChild<CustomDialog *>());
    confirmDecline();
    QTRY_COMPARE(screen->shows(), GuardianInviteScreen::Shows::Declined);
    QTRY_VERIFY(shownText(screen).contains(QStringLiteral("Convite recusado")));
    pictures(m_nav.get(), QStringLiteral("guardian-invite-declined"));
}

// The panel over the local backend: a protection turned on shows in the history at once,
// a birth date of 16 or more ends that link and selects the remaining teen, and ending
// the last link shows both under "Encerrados há pouco".
void TestGuardianSignInScreens::panelAgainstTheBackend()
{
    const ui::ScopedReducedMotion motion;
    // Birth years are counted from the current date, so the ages in this case stay in their
    // brackets whatever year it runs in.
    const int year = QDate::currentDate().year();
    const QString caio = linkedTeen("caio", QStringLiteral("pai@kelvra.test"));
    // Born in January of 15 years ago, bia is 14 or 15 on any day of this year, and both ages fall
    // in the bracket checked below.
    const QString bia = linkedTeen("bia", QStringLiteral("pai@kelvra.test"), year - 15);
    QVERIFY(!caio.isEmpty() && !bia.isEmpty());
    QVERIFY(signInGuardian(QStringLiteral("pai@kelvra.test")));
    auto *home = open<GuardianHomeScreen>(QStringLiteral("/responsavel"), {1440, 900});
    QVERIFY(home);
    GuardianPanelHost *host = nullptr;
    QTRY_VERIFY((host = home->panelHost()) && host->controller()->detail());
    GuardianPanelController *controller = host->controller();
    QCOMPARE(controller->overview()->teens.size(), 2);
    (void)runTask(controller->select(bia));
    // Until the new detail arrives the controller may hold none or another teen's, so the id is
    // part of the condition.
    QTRY_VERIFY(controller->detail() && controller->detail()->teenId == bia);
    QCOMPARE(controller->detail()->bracket, AgeBracket::age14to15);
    pictures(m_nav.get(), QStringLiteral("guardian-panel-backend"));

    // "Kelvra AI" turned on: the backend records it and the history shows it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QAbstractButton *ai = nullptr;
    // The deferred deletions delivered above remove the switches of the panel shown before.
    // Without that this search could find one of them and click a widget about to go.
    QTRY_VERIFY((ai = kelvra::test::announced<QAbstractButton>(host, QStringLiteral("Kelvra AI"))) && ai->isEnabled());
    ai->click();
    // Waits for the key being saved to clear as well as for the new value, so the change counts as
    // finished only when no save is pending.
    QTRY_VERIFY(controller->detail() && controller->detail()->controls.allowAi && !controller->savingKey());
    QTRY_VERIFY(shownText(host).contains(QStringLiteral("Controles: Kelvra AI: liberado")));

    // A birth date of 16 or more ends the link; the remaining teen is selected.
    const auto [error, ended] = runTask(controller->setBirthDate(1, year - 17)).value();
    // The call returns two things: an error, if there was one, and whether the new date ended the
    // link. Born 17 years ago the teen is 16 or 17 at any time of this year, so the link must end.
    QVERIFY(!error);
    QVERIFY(ended);
    // Nothing selects caio here. The controller has to move on by itself when the selected teen is
    // gone.
    QTRY_VERIFY(controller->detail() && controller->detail()->teenId == caio);
    QCOMPARE(controller->overview()->teens.size(), 1);

    // Ending the last link: the empty state lists both endings.
    QVERIFY(!runTask(controller->endLink()).value());
    QTRY_VERIFY(controller->overview() && controller->overview()->teens.isEmpty());
    QTRY_VERIFY(shownText(host).contains(QStringLiteral("Encerrados há pouco")));
    // The two endings carry different reasons: bia's link ended through the corrected date, caio's
    // through the guardian.
    QVERIFY(shownText(host).contains(QStringLiteral("@bia: a data corrigida passou de 16")));
    QVERIFY(shownText(host).contains(QStringLiteral("@caio: encerrado por você")));
    pictures(m_nav.get(), QStringLiteral("guardian-panel-backend-empty"));
}

void TestGuardianSignInScreens::seededGuardianSeesBothTeens()
{
    const ui::ScopedReducedMotion motion;
    // The demo guardian that a local data folder gets, seeded into this case's backend.
    QCOMPARE(m_session.control(QStringLiteral("guardian_seed"), Json::object()), 200);
    QVERIFY(signInGuardian(QStringLiteral("responsavel.demo@kelvra.test")));
    auto *home = open<GuardianHomeScreen>(QStringLiteral("/responsavel"), {1440, 900});
    QVERIFY(home);
    GuardianPanelHost *host = nullptr;
    QTRY_VERIFY((host = home->panelHost()) && host->controller()->detail());
    GuardianPanelController *controller = host->controller();

    // Both teens, each with today's use in its tile.
    QCOMPARE(controller->overview()->teens.size(), 2);
    QString younger, older;
    for (const GuardianTeenSummary &teen : controller->overview()->teens) {
        // At least a full minute, so that the tiles below can show a time and not the "menos de"
        // wording.
        QVERIFY(teen.usageTodaySeconds >= 60);
        (teen.username == QLatin1String("lucas.ribeiro") ? younger : older) = teen.teenId;
    }
    QVERIFY(!younger.isEmpty() && !older.isEmpty());
    // Tiles of an earlier build of the panel may still wait to be deleted and would be counted
    // too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto tiles = host->findChildren<GuardianTeenTile *>();
    QCOMPARE(tiles.size(), 2);
    for (GuardianTeenTile *tile : tiles)
        QVERIFY2(tile->subtitle().startsWith(QStringLiteral("Hoje: ")) && !tile->subtitle().contains(QStringLiteral("menos de")),
                 qPrintable(tile->subtitle()));

    // The 13-year-old: fourteen days of bars and the link's history.
    (void)runTask(controller->select(younger));
    QTRY_VERIFY(controller->detail() && controller->detail()->teenId == younger);
    QCOMPARE(controller->detail()->bracket, AgeBracket::under14);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto *bars = host->findChild<GuardianUsageBars *>();
    QVERIFY(bars);
    // The count comes first for a reason: std::all_of is true for an empty list, so the check of
    // the heights means nothing without it.
    QCOMPARE(bars->geometry().heights.size(), 14);
    QVERIFY(std::all_of(bars->geometry().heights.cbegin(), bars->geometry().heights.cend(), [](qreal h) { return h > 3; }));
    QTRY_VERIFY(shownText(host).contains(QStringLiteral("Vínculo confirmado")));
    QVERIFY(shownText(host).contains(QStringLiteral("Controles: limite diário: 2 h")));
    pictures(m_nav.get(), QStringLiteral("guardian-panel-seeded"));

    // The 15-year-old: "Kelvra AI" turned on shows in the history at once.
    (void)runTask(controller->select(older));
    QTRY_VERIFY(controller->detail() && controller->detail()->teenId == older);
    QCOMPARE(controller->detail()->bracket, AgeBracket::age14to15);
    // This and the next check fix the state before the click, so the history line found at the end
    // can only come from this change.
    QVERIFY(!controller->detail()->controls.allowAi);
    QVERIFY(!shownText(host).contains(QStringLiteral("Controles: Kelvra AI: liberado")));
    QAbstractButton *ai = nullptr;
    QTRY_VERIFY((ai = kelvra::test::announced<QAbstractButton>(host, QStringLiteral("Kelvra AI"))) && ai->isEnabled());
    ai->click();
    // The same pair of conditions as in panelAgainstTheBackend: the new value is there and the
    // save is over.
    QTRY_VERIFY(controller->detail() && controller->detail()->controls.allowAi && !controller->savingKey());
    QTRY_VERIFY(shownText(host).contains(QStringLiteral("Controles: Kelvra AI: liberado")));
    pictures(m_nav.get(), QStringLiteral("guardian-panel-seeded-ai"));
}

KELVRA_TEST_CLASS(TestGuardianEntryStates)
KELVRA_TEST_CLASS(TestGuardianSignInScreens)
KELVRA_TEST_CLASS(TestGuardianInviteScreens)
#include "tst_guardian_screens.moc"
