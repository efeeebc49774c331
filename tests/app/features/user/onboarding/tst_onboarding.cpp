// The first profile: the answers the backend is sent, its refusals as the student reads
// them, and the six pages at "/onboarding" that take a new account to the home shell.

#include "core/app/app_paths.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/streak/streak_notifier.h"
#include "features/user/onboarding/onboarding_controller.h"
#include "features/user/onboarding/onboarding_desktop_screen.h"
#include "features/user/onboarding/onboarding_draft_service.h"
#include "features/user/onboarding/onboarding_mobile_screen.h"
#include "features/user/onboarding/onboarding_screen.h"
#include "features/user/onboarding/widgets/onboarding_card_panel.h"
#include "core/widgets/birth_dropdown.h"
#include "features/user/onboarding/steps/identity_field.h"
#include "features/user/onboarding/steps/identity_step.h"
#include "features/user/onboarding/preparing/preparing_profile_screen.h"
#include "core/widgets/choice_surface.h"
#include "features/user/onboarding/widgets/onboarding_primary_button.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "core/widgets/athlete_card/athlete_card.h"
#include "core/widgets/athlete_card/athlete_card_row.h"
#include "features/user/onboarding/card/athlete_card_strip.h"
#include "platform/ui/page_view.h"
#include "platform/ui/toast_card.h"
#include "platform/ui/toast_presenter.h"
#include "core/widgets/app_message.h"
#include "core/widgets/onboarding_palette.h"
#include "features/user/onboarding/widgets/journey_bar.h"
#include "features/user/onboarding/widgets/journey_track.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/database.h"
#include "support/request_log.h"

#include <QApplication>
#include <QPointer>
#include "features/user/onboarding/onboarding_service.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kelvra;
using kelvra::test::LocalSession;

namespace {
// The preparing screen paces its stages on the application's clock: a test that reaches it
// fixes the clock and moves it on a quarter second at a time, letting each step's turns
// run, until done holds (at most a minute of the clock).
template<typename Done>
bool paceClockUntil(Done done)
{
    // The condition is asked before the clock moves, so one that already holds costs no time. The
    // bound is 240 steps of 250 ms, which makes 60 000 ms, the minute promised above. A wait that
    // ends without the condition is normal here: the next step simply moves the clock on again.
    for (int step = 0; step < 240 && !done(); ++step) {
        Clock::advance(std::chrono::milliseconds(250));
        (void)kelvra::test::waitUntil(done, 20);
    }
    // Asked once more because the loop can also end on its step count. A condition that came true
    // during the last step still counts, and one that never did reaches the caller's QVERIFY as
    // false.
    return done();
}
} // namespace

// Widget tests driven against a local backend. A typical test signs up an account, opens a window
// with openOnboarding(), fills the pages through type(), choose() and tap(), and turns them with
// next(). Pages are counted from 0 in the code and from 1 in the texts the student reads, so page
// 2 is "passo 3".
class TestOnboarding : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs these slots in the order they are declared, apart from init() and cleanup(),
    // which it calls around every test and every data row. A slot ending in _data fills the table
    // for the test of the same name, so the two must be renamed together.
    void parametersKeepTheirShape();
    void refusalsReadAsTheStudentSeesThem_data();
    void refusalsReadAsTheStudentSeesThem();
    void init();
    void cleanup();
    void withoutASessionNothingIsSent();
    void theSixPagesLandOnToday();
    void aHalfDoneOnboardingComesBackForItsAccountOnly();
    void keys_data();
    void keys();
    void aRepeatedEnterOnTheLastPageCompletesOnce();
    void systemBackGoesAPageBackButNeverLeaves();
    void aStoppedBackendKeepsTheDraft();
    void aLateRefusalGoesBackToItsField_data();
    void aLateRefusalGoesBackToItsField();
    void cardFollowsTheWindow_data();
    void cardFollowsTheWindow();
    void aDraftOnAnyPageComesBackWithItsToast_data();
    void aDraftOnAnyPageComesBackWithItsToast();
    void theStripDoesNotTakeThePlaceOfAField();
    void crossingTheWidthKeepsPageAndAnswers();
    void everyPageFitsItsShell_data();
    void everyPageFitsItsShell();

private:
    // Looked up afresh on each call rather than stored. The result belongs to the window in m_nav,
    // so a pointer kept across openOnboarding() or m_nav.reset() would point at a screen that is
    // gone.
    OnboardingScreen *screen() const;
    IdentityStep *identity() const;
    void openOnboarding(QSize size);
    // The helpers from here down check with QVERIFY and QTRY macros, which by default return from
    // the helper alone. The failure is recorded and the calling test carries on with its next
    // line, so the first failure in a log is the one to read.
    void type(IdentityField *field, const QString &text) const;
    void choose(BirthDropdown *list, int value) const;
    void tap(const QString &label) const;
    void next(int expected) const;
    void settleOn(int expected) const;

    LocalSession m_session;
    // Declared after the session, so it is destroyed before it, the same order cleanup() follows.
    std::unique_ptr<Navigator> m_nav;
};

void TestOnboarding::parametersKeepTheirShape()
{
    // One id is a number and the other a text on purpose: both must come out as objects holding a
    // text id, 7 as "7" and "obmep" unchanged. Goals, by contrast, stay a plain list of texts.
    const Json p = OnboardingService::parametersFor(Json{{"selected_olympics", Json::array({7, "obmep"})}, {"main_goals", {"medalha"}}});
    QCOMPARE(readString(p, "p_name"), QString()); // absent texts go as empty, not null
    // The type is checked apart from the value, because an empty text and a null are different
    // arguments to the backend. The month and the bio below are the opposite case: left out, they
    // must arrive as null.
    QVERIFY(p["p_name"].is_string() && p["p_username"].is_string());
    QCOMPARE(p["p_selected_olympics"], (Json::array({Json{{"id", "7"}}, Json{{"id", "obmep"}}})));
    QCOMPARE(p["p_main_goals"], Json::array({"medalha"}));
    QVERIFY(p["p_birth_month"].is_null() && p["p_bio"].is_null());
    // Two answers go in and eleven arguments come out, so the unanswered ones are sent too. An
    // argument added to or dropped from the call fails here and has to be changed on purpose.
    QCOMPARE(p.size(), size_t(11));
}

void TestOnboarding::refusalsReadAsTheStudentSeesThem_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("step"); // -1: no page fixes it
    QTest::addColumn<int>("field"); // OnboardingField, where a page fixes it
    // In the three rows with step -1 this only fills the column, since the test reads the field
    // solely when there is a refusal. In the state and daily time rows it is a real expectation.
    const int choice = int(OnboardingField::choice);
    QTest::newRow("name") << "invalid_name" << "Falta ajustar uma coisa" << 0 << int(OnboardingField::name);
    QTest::newRow("@ taken") << "username_taken" << "Falta ajustar uma coisa" << 0 << int(OnboardingField::username);
    QTest::newRow("age") << "age_below_minimum" << "Falta ajustar uma coisa" << 0 << int(OnboardingField::birthDate);
    QTest::newRow("bio") << "bio_contact_info" << "Falta ajustar uma coisa" << 0 << int(OnboardingField::bio);
    QTest::newRow("state") << "invalid_state" << "Falta ajustar uma coisa" << 1 << choice;
    QTest::newRow("daily time") << "invalid_daily_time" << "Falta ajustar uma coisa" << 5 << choice;
    QTest::newRow("rate limit") << "rate_limited" << "Calma aí" << -1 << choice;
    QTest::newRow("session") << "not_authenticated" << "Sua sessão expirou" << -1 << choice;
    QTest::newRow("unknown code") << "shrug" << "Ops! Algo deu errado" << -1 << choice;
}

void TestOnboarding::refusalsReadAsTheStudentSeesThem()
{
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(int, step);
    QFETCH(int, field);
    const OnboardingException e(code);
    QCOMPARE(e.title(), title);
    // An absent step is turned into -1 to match the table. The step and the refusal have to agree:
    // "username_taken" gives step 0 and a refusal on the username field, while "rate_limited"
    // gives no step and no refusal at all.
    QCOMPARE(e.fixableAtStep().value_or(-1), step);
    QCOMPARE(e.refusal().has_value(), step >= 0);
    if (const auto refusal = e.refusal()) {
        QCOMPARE(refusal->step, step);
        QCOMPARE(int(refusal->field), field);
        QCOMPARE(refusal->message, e.message());
    }
    // The wording is pinned for the unknown code only. It is the general sentence a student gets
    // when the backend answers with a code the application has no text for.
    if (code == QLatin1String("shrug"))
        QCOMPARE(e.message(), QStringLiteral("Não foi possível salvar seu perfil. Tente novamente."));
}

void TestOnboarding::init()
{
    // The tests of plain values need no backend and are recognised by the start of their names.
    // Renaming one makes it start a session it does not use, and a new test whose name starts with
    // "parameters" or "refusals" would run without one.
    if (QString::fromLatin1(QTest::currentTestFunction()).startsWith(QLatin1String("parameters"))
        || QString::fromLatin1(QTest::currentTestFunction()).startsWith(QLatin1String("refusals")))
        return;
    // An olympiad taken off the list while a student has it chosen.
    m_session.beforeStart([](backend::LocalBackend &backend) {
        // Adds a control that a test can call by name through m_session.control(). It switches off
        // the olympiad named in the body and leaves its row in place, so an answer that already
        // holds its id still points at something. It is registered before start() below.
        backend.catalogue().addTestControl(QStringLiteral("olympiad_withdrawn"), [](backend::Database &db, const Json &body, const QDateTime &) {
            db.exec(QStringLiteral("UPDATE olympiads SET active = 0 WHERE name = ?"), {readString(body, "name")});
            return Json();
        });
    });
    // A failure in init() makes Qt Test skip the test function itself, so a backend that does not
    // start is reported here with its own error and not as a string of failing widget checks.
    QVERIFY2(m_session.start(), qPrintable(m_session.error()));
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    // The guard becomes ready over some turns of the event loop. Waiting here lets every test that
    // follows sign up and navigate without first asking whether the guard has settled.
    QTRY_VERIFY(authGuardProvider().isInitialized());
}

void TestOnboarding::cleanup()
{
    // The window goes first, so no screen is left open on a session that has already been stopped.
    m_nav.reset();
    m_session.stop();
}

void TestOnboarding::withoutASessionNothingIsSent()
{
    OnboardingService service;
    auto r = kelvra::test::runTask(service.completeOnboarding(Json{{"name", "Ana"}}));
    // Checked before the rethrow, because std::rethrow_exception must not be given an empty
    // pointer. The task keeps its exception as a pointer, and throwing it again is the way to get
    // at its type and read the code.
    QVERIFY(r.failed());
    try {
        std::rethrow_exception(r.outcome->error);
    } catch (const OnboardingException &e) {
        QCOMPARE(e.code(), QStringLiteral("not_authenticated"));
    } catch (...) {
        QFAIL("expected the refusal of a missing session");
    }
}

OnboardingScreen *TestOnboarding::screen() const
{
    // More than one onboarding screen may hang under the navigator while routes or shells change.
    // The one wanted is visible and rests at its parent's origin; a screen that is hidden or
    // displaced is passed over. Until one qualifies the result is null, which is why
    // openOnboarding() waits on it.
    for (auto *s : m_nav->findChildren<OnboardingScreen *>()) {
        if (s->isVisible() && s->pos() == QPoint(0, 0))
            return s;
    }
    return nullptr;
}

IdentityStep *TestOnboarding::identity() const
{
    // Step 0 can be reached whichever page is showing, so tests read the restored name and birth
    // date while the view rests on page 2 or 5. There must be a current screen, as the pointer is
    // not checked.
    return qobject_cast<IdentityStep *>(screen()->step(0));
}

void TestOnboarding::openOnboarding(QSize size)
{
    m_nav = std::make_unique<Navigator>(&appRouter());
    m_nav->resize(size);
    m_nav->show();
    // Asks for the home page and expects to be sent to the onboarding, so each test also passes
    // through the redirect of an account whose profile is not complete. The caller must have
    // signed one up first, or the wait for "/onboarding" runs out.
    appRouter().go(QStringLiteral("/hoje"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/onboarding"));
    QTRY_VERIFY(screen());
}

void TestOnboarding::type(IdentityField *field, const QString &text) const
{
    auto *edit = qobject_cast<QLineEdit *>(field->editor());
    QVERIFY(edit);
    // Selecting all makes the keys replace what the field holds. Without it, typing "nina_s2" over
    // "nina_s" would leave "nina_snina_s2" in the field.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void TestOnboarding::choose(BirthDropdown *list, int value) const
{
    // The value is looked up in the items' data and not by position, so 5 is the month 5 wherever
    // it stands in the list. findData gives -1 for a value the list does not offer, and the next
    // line fails on it.
    const int at = list->findData(value);
    QVERIFY(at >= 0);
    list->setCurrentIndex(at);
    // A combo box emits activated only when the user picks an entry, not when the index is set
    // from code. The signal is sent by hand so that whatever listens for a real choice hears this
    // one.
    Q_EMIT list->activated(at);
}

// Taps the choice of the page on screen whose announced name starts with label.
void TestOnboarding::tap(const QString &label) const
{
    StepPage *page = screen()->step(screen()->controller()->currentPage());
    ChoiceSurface *found = nullptr;
    // The macro evaluates the whole lambda again on each try, so a choice that appears late, such
    // as an olympiad from a list still loading, is found once it is there. The return line stores
    // the match and yields true in one go. The label need only be the start of the name.
    QTRY_VERIFY2([&] {
        for (ChoiceSurface *s : page->findChildren<ChoiceSurface *>()) {
            if (s->isVisible() && s->accessibleName().startsWith(label))
                return (found = s) != nullptr;
        }
        return false;
    }(), qPrintable(label));
    // A choice far down the list may lie outside the scrolled view, so it is brought in before the
    // click. Tapping an olympiad that is already chosen takes it off again, which
    // aLateRefusalGoesBackToItsField() relies on.
    page->ensureWidgetVisible(found);
    QTest::mouseClick(found, Qt::LeftButton, {}, found->rect().center());
}

// "Continuar", then the page view at rest on the next page.
void TestOnboarding::next(int expected) const
{
    OnboardingPrimaryButton *button = screen()->continueButton();
    // The button may need a few turns after the last answer before it lets the student on, so it
    // is waited for. If it stays inactive the test fails here, on the page whose answers are
    // short, rather than later on a page that never came.
    QTRY_VERIFY(button->isActive());
    QTest::mouseClick(button, Qt::LeftButton);
    settleOn(expected);
}

// The controller on the page, then the page turn run to its end: what these tests check is
// where the turn lands, not how it moves, so they do not wait out its duration.
void TestOnboarding::settleOn(int expected) const
{
    // The order matters. The controller changes page first and the turn starts from that, so
    // finishing the animations any earlier would find nothing to finish. Where no turn is
    // expected, as in some rows of keys(), this passes at once on the page already shown.
    QTRY_COMPARE(screen()->controller()->currentPage(), expected);
    ui::AnimationDriver::instance().finishAll();
    QTRY_COMPARE(screen()->pageView()->position(), double(expected));
}

void TestOnboarding::theSixPagesLandOnToday()
{
    // Holds the clock at the present moment until the test ends. From here it moves only when
    // paceClockUntil() pushes it, so the stages of the preparing screen do not depend on how fast
    // the machine is.
    ScopedFixedClock clock(Clock::now());
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding(QSize(1024, 768));
    QVERIFY(!screen()->continueButton()->isActive());
    type(identity()->nameField(), QStringLiteral("Nina Souza"));
    // Typed with capitals on purpose: the profile checked at the end must carry "nina_s".
    type(identity()->usernameField(), QStringLiteral("Nina_S"));
    choose(identity()->monthList(), 5);
    QVERIFY(!screen()->continueButton()->isActive()); // the year is still missing
    choose(identity()->yearList(), 2009);
    QTRY_VERIFY(screen()->continueButton()->isActive());
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-walk-0"));
    next(1);
    tap(QStringLiteral("Paraíba"));
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-walk-1"));
    next(2);
    QVERIFY(!screen()->continueButton()->isActive()); // at least one olympiad
    // The page says why it is blocked. The same sentence is the toast that keys() expects when
    // Enter is pressed here.
    QCOMPARE(screen()->blockedHint(), std::optional<QString>(QStringLiteral("Escolha pelo menos uma competição.")));
    tap(QStringLiteral("Olimpíada Mandacaru de Matemática"));
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-walk-2"));
    next(3);
    tap(QStringLiteral("Já competi"));
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-walk-3"));
    next(4);
    tap(QStringLiteral("Dominar a teoria"));
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-walk-4"));
    next(5);
    tap(QStringLiteral("Intensivo"));
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-walk-5"));
    // "Voltar" and forth keeps every answer.
    QTest::mouseClick(screen()->desktop()->backButton(), Qt::LeftButton);
    // next(5) clicks "Continuar" with no new tap on page 4, so it gets through only if the goal
    // chosen there is still held.
    QTRY_COMPARE(screen()->controller()->currentPage(), 4);
    next(5);

    QTest::mouseClick(screen()->continueButton(), Qt::LeftButton);
    QTRY_VERIFY(m_nav->findChild<PreparingProfileScreen *>());
    // A field's late word while the answers are completed (the @ check answering again)
    // schedules no draft for after the completion has cleared it.
    {
        OnboardingController *c = screen()->controller();
        const OnboardingData answers = c->data();
        // The answers go back exactly as they were read, so only the call itself is under test. A
        // draft scheduled at this point could be written after the completion had removed it, and
        // the finished account would find its onboarding waiting again.
        c->setNameUsernameAndBio(answers.name, answers.username, answers.bio, true);
        QVERIFY(!c->hasPendingDraftSave());
    }
    QVERIFY(paceClockUntil([] { return appRouter().location() == QLatin1String("/hoje"); }));
    // The local mark opens the shell at once; the refreshed profile follows.
    const auto &profile = authGuardProvider().profile();
    QVERIFY(profile && profile->onboardingCompleted);
    // The name is what shows that the refreshed profile has arrived, so it is waited for. The
    // fields below are compared without waiting and have to stay after this line.
    QTRY_COMPARE(authGuardProvider().profile()->name, QStringLiteral("Nina Souza"));
    QCOMPARE(profile->username, QStringLiteral("nina_s"));
    QCOMPARE(profile->birthYear, std::optional<int>(2009));
    QCOMPARE(profile->stateCode, std::optional<QString>(QStringLiteral("PB")));
    // Completing the profile counts the first study day, and the draft is gone.
    QTRY_COMPARE(StreakNotifier::instance().displayStreak(0), 1);
    QVERIFY(!AppStorage::settings().contains(QStringLiteral("onboarding_draft_v2")));
}

namespace {
// The messages of the toasts on screen in window.
QStringList visibleToasts(QWidget *window)
{
    // Reads what is on screen at this moment, unlike Toasts further down, which gathers messages
    // as they come. An id whose card no longer exists is skipped.
    QStringList out;
    ui::ToastPresenter *presenter = ui::ToastPresenter::of(window);
    for (quint64 id : presenter->visibleIds()) {
        if (ui::ToastCard *card = presenter->card(id))
            out << card->toast().message;
    }
    return out;
}
} // namespace

void TestOnboarding::aHalfDoneOnboardingComesBackForItsAccountOnly()
{
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding(QSize(390, 844));
    type(identity()->nameField(), QStringLiteral("Nina Souza"));
    type(identity()->usernameField(), QStringLiteral("nina"));
    choose(identity()->monthList(), 5);
    choose(identity()->yearList(), 2009);
    next(1);
    next(2); // the state is optional
    // The window is closed before the application restarts, so the second opening can take the
    // page and the answers only from the stored draft.
    m_nav.reset();
    QVERIFY(m_session.restartApp());
    QTRY_VERIFY(authGuardProvider().isInitialized());
    openOnboarding(QSize(390, 844));
    QCOMPARE(screen()->controller()->currentPage(), 2);
    QTRY_COMPARE(screen()->pageView()->position(), 2.0);
    QTRY_VERIFY(visibleToasts(m_nav->window()).contains(QStringLiteral("Você parou no passo 3. Seguimos de lá.")));
    QCOMPARE(identity()->nameField()->text(), QStringLiteral("Nina Souza"));
    QCOMPARE(identity()->monthList()->value(), std::optional<int>(5));
    QCOMPARE(identity()->yearList()->value(), std::optional<int>(2009));

    // Another account on this machine, its session started without the sign-out wipe.
    m_nav.reset();
    // Signing up over the running session replaces the account but leaves the first one's draft in
    // the settings, which is the case wanted here. The restart then brings the application up as
    // the second account.
    QVERIFY(!m_session.signUp(LocalSession::email("bia")).isEmpty());
    QVERIFY(m_session.restartApp());
    QTRY_VERIFY(authGuardProvider().isInitialized());
    // Clears the toasts left by the first opening, so none of them is carried into the second
    // account's window.
    AppMessage::dismissAll();
    openOnboarding(QSize(390, 844));
    QCOMPARE(screen()->controller()->currentPage(), 0);
    QCOMPARE(identity()->nameField()->text(), QString());
    QCOMPARE(identity()->monthList()->value(), std::nullopt);
    // The other account's draft is removed, not just passed over: its key is gone from the
    // settings once the second account has opened the onboarding.
    QVERIFY(!AppStorage::settings().contains(QStringLiteral("onboarding_draft_v2")));
}

namespace {

// The messages of the toasts shown in a window from now on.
struct Toasts {
    explicit Toasts(QWidget *window) : presenter(ui::ToastPresenter::of(window))
    {
        // The presenter is also the context of the connection, so the link ends with it. The
        // lambda fills the object it was made in, so a Toasts must be used where it was built: a
        // copy would keep an empty list.
        QObject::connect(presenter, &ui::ToastPresenter::shown, presenter, [this](quint64 id) {
            if (ui::ToastCard *card = presenter->card(id))
                shown << card->toast().message;
        });
    }
    QPointer<ui::ToastPresenter> presenter;
    QStringList shown;
};

} // namespace

void TestOnboarding::keys_data()
{
    // The page is where the key is pressed and expected is where the student must be afterwards.
    // An empty hint means that toasts are not checked in that row, not that none may appear.
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("inField"); // the focus in the @ field, else on the page
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("hint");
    QTest::newRow("enter in a field stays with the field") << 0 << true << int(Qt::Key_Return) << 0 << 0 << "";
    QTest::newRow("enter on a ready page goes on") << 0 << false << int(Qt::Key_Return) << 0 << 1 << "";
    QTest::newRow("keypad enter too") << 1 << false << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 2 << "";
    // Page 2 is blocked because keys() turns the pages without choosing an olympiad. The page must
    // stay and the hint must be the only toast.
    QTest::newRow("enter on a blocked page explains") << 2 << false << int(Qt::Key_Return) << 0 << 2
                                                      << "Escolha pelo menos uma competição.";
    QTest::newRow("alt+left on the first page does nothing") << 0 << false << int(Qt::Key_Left) << int(Qt::AltModifier) << 0 << "";
    QTest::newRow("alt+left goes back") << 2 << false << int(Qt::Key_Left) << int(Qt::AltModifier) << 1 << "";
    QTest::newRow("left alone is not ours") << 2 << false << int(Qt::Key_Left) << 0 << 2 << "";
}

void TestOnboarding::keys()
{
    QFETCH(int, page);
    QFETCH(bool, inField);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expected);
    QFETCH(QString, hint);
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding(QSize(1024, 768));
    type(identity()->nameField(), QStringLiteral("Nina Souza"));
    type(identity()->usernameField(), QStringLiteral("nina_k"));
    choose(identity()->monthList(), 5);
    choose(identity()->yearList(), 2009);
    // Waited for even when the key is pressed on page 0, since Enter moves on only from a page
    // that is ready, and the row for that case turns no page beforehand.
    QTRY_VERIFY(screen()->controller()->canAdvance());
    for (int p = 0; p < page; ++p)
        next(p + 1);
    // Built after the pages are turned, so it holds only what the key itself brings up. That is
    // what lets the hint be compared with the whole list.
    Toasts toasts(m_nav->window());
    QWidget *target = inField ? identity()->usernameField()->editor() : screen()->step(page);
    target->setFocus();
    // The key must not be sent before the focus has really moved, or the row for a field and the
    // row for a page would test the same thing.
    QTRY_COMPARE(QApplication::focusWidget(), target);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    settleOn(expected);
    if (!hint.isEmpty())
        QTRY_COMPARE(toasts.shown, QStringList{hint});
}

void TestOnboarding::aRepeatedEnterOnTheLastPageCompletesOnce()
{
    ScopedFixedClock clock(Clock::now());
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    kelvra::test::RequestLog log(m_session.backend());
    openOnboarding(QSize(1024, 768));
    // Jumps over the pages and answers only the last one. That is enough to press Enter there, and
    // it leaves the backend a profile it has to refuse, which keeps the test on the onboarding.
    screen()->controller()->goToStep(5);
    screen()->controller()->setDailyTime(QStringLiteral("30-60"));
    QWidget *page = screen()->step(5);
    page->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), page);
    QTest::keyClick(page, Qt::Key_Return);
    // Sent with no wait between the two, so the second arrives while the first completion is under
    // way. The checks below allow one preparing screen and one request for the pair.
    QTest::keyClick(page, Qt::Key_Return);
    QTRY_VERIFY(m_nav->findChild<PreparingProfileScreen *>());
    QVERIFY(screen()->isCompleting());
    // The answers are incomplete: the backend refuses, once, and the page to fix is named.
    PreparingProfileScreen *preparing = m_nav->findChild<PreparingProfileScreen *>();
    QVERIFY(paceClockUntil([&] { return preparing->showsError(); }));
    QCOMPARE(m_nav->findChildren<PreparingProfileScreen *>().size(), 1);
    QCOMPARE(log.count(QStringLiteral("rpc/complete_onboarding")), 1);
    QVERIFY(preparing->fixStep().has_value());
    // The step is copied before the click because the click closes the preparing screen, and its
    // pointer is not to be used after that.
    const int fix = *preparing->fixStep();
    preparing->errorPrimary()->click();
    QTRY_COMPARE(screen()->controller()->currentPage(), fix);
    QVERIFY(!screen()->isCompleting());
    QTRY_VERIFY(!m_nav->findChild<PreparingProfileScreen *>());
}

void TestOnboarding::aStoppedBackendKeepsTheDraft()
{
    ScopedFixedClock clock(Clock::now());
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding(QSize(1024, 768));
    type(identity()->nameField(), QStringLiteral("Nina Souza"));
    screen()->controller()->goToStep(5);
    screen()->controller()->setDailyTime(QStringLiteral("30-60"));
    // The draft must exist before the backend stops. Otherwise the same check at the end would not
    // show that the failed completion left it alone.
    QVERIFY(AppStorage::settings().contains(QStringLiteral("onboarding_draft_v2")));
    m_session.backend().stop();
    QTest::mouseClick(screen()->continueButton(), Qt::LeftButton);
    PreparingProfileScreen *preparing = nullptr;
    // The assignment sits inside the waited condition, so the pointer is set by the very try that
    // finds the screen. The extra parentheses mark it as meant.
    QTRY_VERIFY((preparing = m_nav->findChild<PreparingProfileScreen *>()));
    QVERIFY(paceClockUntil([&] { return preparing->showsError(); }));
    QCOMPARE(preparing->errorTitle(), QStringLiteral("Sem conexão"));
    QCOMPARE(preparing->errorPrimary()->text(), QStringLiteral("Tentar de novo"));
    // With no connection there is no answer to correct, so trying again is the one action offered.
    QVERIFY(!preparing->errorSecondary()->isVisible());
    // Nothing after the refused call ran: the answers wait in the draft.
    QVERIFY(AppStorage::settings().contains(QStringLiteral("onboarding_draft_v2")));
    QCOMPARE(appRouter().location(), QStringLiteral("/onboarding"));
}

void TestOnboarding::aLateRefusalGoesBackToItsField_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("late"); // what changes on the backend once the student is on the last page
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("message");
    const QString taken = QStringLiteral("Esse username já está em uso. Escolha outro.");
    const QString withdrawn = QStringLiteral("Escolha de 1 a 20 olimpíadas.");
    // The widths pick the shell: 420 is below the 820 limit and gives the phone layout, while 1280
    // and 1024 give the desktop one. Each kind of refusal is run in both.
    QTest::newRow("@ taken meanwhile, phone") << QSize(420, 844) << "username" << 0 << taken;
    QTest::newRow("@ taken meanwhile, desktop") << QSize(1280, 720) << "username" << 0 << taken;
    QTest::newRow("olympiad withdrawn, phone") << QSize(420, 844) << "olympiad" << 2 << withdrawn;
    QTest::newRow("olympiad withdrawn, desktop") << QSize(1024, 768) << "olympiad" << 2 << withdrawn;
}

// "Concluir" refused for an answer no page could know was wrong: "Voltar e corrigir" lands
// on the field itself, marked with the backend's reason, every other answer and every
// passed page's check kept; fixed, the onboarding completes.
void TestOnboarding::aLateRefusalGoesBackToItsField()
{
    QFETCH(QSize, size);
    QFETCH(QString, late);
    QFETCH(int, page);
    QFETCH(QString, message);
    ScopedFixedClock clock(Clock::now());
    // This account is signed up first so that the second sign-up leaves "nina" as the one in use.
    // Its id is kept to hand it the contested username later.
    const QString other = m_session.signUp(LocalSession::email("tomado"));
    QVERIFY(!other.isEmpty());
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding(size);
    type(identity()->nameField(), QStringLiteral("Nina Souza"));
    type(identity()->usernameField(), QStringLiteral("nina_s"));
    choose(identity()->monthList(), 5);
    choose(identity()->yearList(), 2009);
    next(1);
    tap(QStringLiteral("Paraíba"));
    next(2);
    tap(QStringLiteral("Olimpíada Mandacaru de Matemática"));
    next(3);
    tap(QStringLiteral("Já competi"));
    next(4);
    tap(QStringLiteral("Dominar a teoria"));
    next(5);
    tap(QStringLiteral("Intensivo"));
    // Taken before anything goes wrong, and compared whole after the return, so an answer lost or
    // altered on the way back fails whichever page it belongs to.
    const Json answered = screen()->controller()->getFinalData();
    // The change is made only now, when the first pages have already accepted the answer, so only
    // the completion can discover it. The profile control must answer exactly 204; for the other
    // any status from 200 to 299 will do, as the whole division by 100 gives 2.
    if (late == QLatin1String("username"))
        QCOMPARE(m_session.control(QStringLiteral("user_profile"), Json{{"user_id", other}, {"username", "nina_s"}}), 204);
    else
        QVERIFY(m_session.control(QStringLiteral("olympiad_withdrawn"), Json{{"name", "Olimpíada Mandacaru de Matemática"}}) / 100 == 2);

    QTest::mouseClick(screen()->continueButton(), Qt::LeftButton);
    PreparingProfileScreen *preparing = nullptr;
    QTRY_VERIFY((preparing = m_nav->findChild<PreparingProfileScreen *>()));
    QVERIFY(paceClockUntil([&] { return preparing->showsError(); }));
    QCOMPARE(preparing->errorMessage(), message);
    preparing->errorPrimary()->click();
    settleOn(page);
    QTRY_VERIFY(!m_nav->findChild<PreparingProfileScreen *>());
    QVERIFY(!screen()->isCompleting());
    QCOMPARE(screen()->controller()->getFinalData(), answered);

    // The field marked with the reason, and the keyboard in it.
    StepPage *step = screen()->step(page);
    if (page == 0) {
        IdentityField *field = identity()->usernameField();
        QCOMPARE(field->lineText(), message);
        QCOMPARE(field->mark(), IdentityField::Mark::Alert);
        QTRY_COMPARE(QApplication::focusWidget(), field->editor());
        // The button stays shut until the username is changed, although everything else on the
        // page is in order.
        QVERIFY(!screen()->continueButton()->isActive()); // not past the same refusal again
    } else {
        QCOMPARE(step->refusalText(), message);
        // Here any widget within the page may hold the focus, as a list of choices has no single
        // field to return to.
        QTRY_VERIFY(QApplication::focusWidget() && step->isAncestorOf(QApplication::focusWidget()));
    }
    // Every page passed keeps its check; only the ones before the page take you back.
    for (int i = 0; i < 6; ++i) {
        // The page being corrected is left out, since it is marked and not done. With the refusal
        // on page 2, pages 0, 1, 3, 4 and 5 are all done but only 0 and 1 can be tapped; with it
        // on page 0, none can.
        if (i == page)
            continue;
        if (OnboardingDesktopScreen *desktop = screen()->desktop()) {
            QCOMPARE(desktop->track()->nodeState(i), JourneyNodeState::done);
            QCOMPARE(desktop->track()->isTappable(i), i < page);
        } else {
            QCOMPARE(screen()->mobile()->bar()->segmentTarget(i), QColor(onboarding_palette::Gold));
        }
    }
    ui::AnimationDriver::instance().finishAll();
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-refused-%1-%2").arg(late).arg(size.width()));

    // Fixed where it was refused, the rest goes on as answered.
    if (page == 0) {
        type(identity()->usernameField(), QStringLiteral("nina_s2"));
    } else {
        // The withdrawn olympiad is still chosen, so this tap takes it off. The next one chooses
        // another, and the refusal text must then be gone.
        tap(QStringLiteral("Olimpíada Mandacaru de Matemática"));
        tap(QStringLiteral("Olimpíada Brasileira de Matemática"));
        QVERIFY(step->refusalText().isEmpty());
    }
    // Goes forward with no further answers: from page 2 it calls next(3), next(4) and next(5),
    // from page 0 it calls next(1) to next(5). Each step needs the answer kept on the page it
    // leaves.
    for (int p = page; p < 5; ++p)
        next(p + 1);
    QTest::mouseClick(screen()->continueButton(), Qt::LeftButton);
    QVERIFY(paceClockUntil([] { return appRouter().location() == QLatin1String("/hoje"); }));
    QTRY_COMPARE(authGuardProvider().profile()->username, page == 0 ? QStringLiteral("nina_s2") : QStringLiteral("nina_s"));
    QCOMPARE(authGuardProvider().profile()->stateCode, std::optional<QString>(QStringLiteral("PB")));
    QTRY_COMPARE(StreakNotifier::instance().displayStreak(0), 1); // the completion ran to its end
}

void TestOnboarding::systemBackGoesAPageBackButNeverLeaves()
{
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding(QSize(390, 844));
    // False means the router took nothing off its stack. On the first page nothing moves; from
    // page 2 the same call answers false as well, but the screen has used it to go back to page 1.
    QVERIFY(!appRouter().maybePop());
    QCOMPARE(appRouter().location(), QStringLiteral("/onboarding"));
    QCOMPARE(screen()->controller()->currentPage(), 0);
    screen()->controller()->goToStep(2);
    QVERIFY(!appRouter().maybePop());
    QCOMPARE(screen()->controller()->currentPage(), 1);
    QCOMPARE(appRouter().location(), QStringLiteral("/onboarding"));
}

void TestOnboarding::cardFollowsTheWindow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("panel");
    // The sizes stand one pixel to either side of each limit: 820 brings the wide shell and 1080
    // adds the card panel beside it. The height stays the same, so only the width decides.
    QTest::newRow("819: narrow") << QSize(819, 900) << false << false;
    QTest::newRow("820: wide, no panel") << QSize(820, 900) << true << false;
    QTest::newRow("1079") << QSize(1079, 900) << true << false;
    QTest::newRow("1080: the card beside") << QSize(1080, 900) << true << true;
}

void TestOnboarding::cardFollowsTheWindow()
{
    QFETCH(QSize, size);
    QFETCH(bool, wide);
    QFETCH(bool, panel);
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding(size);
    QCOMPARE(screen()->isWide(), wide);
    // Exactly one of the two shells exists at a time and the other accessor gives null, so the
    // code below must ask for the one that matches the width.
    QCOMPARE(screen()->desktop() != nullptr, wide);
    QCOMPARE(screen()->mobile() != nullptr, !wide);
    if (wide)
        QCOMPARE(screen()->desktop()->cardPanel()->isVisible(), panel);
    else
        QVERIFY(!screen()->mobile()->strip()->isVisible()); // nothing filled yet
    type(identity()->nameField(), QStringLiteral("Nina Souza"));
    type(identity()->usernameField(), QStringLiteral("nina_k"));
    if (!wide) {
        identity()->monthList()->setFocus(Qt::OtherFocusReason); // no field typed in
        QTRY_VERIFY(screen()->mobile()->strip()->isVisible());
        // The strip shows the first name alone, while the desktop card below carries the full
        // "Nina Souza".
        QCOMPARE(screen()->mobile()->strip()->titleText(), QStringLiteral("Nina"));
    } else if (panel) {
        // The card is checked only where its panel shows. At 820 and 1079 the shell is wide
        // without it, and these rows end with the shell checks and the snapshot.
        QCOMPARE(screen()->desktop()->card()->nameText(), QStringLiteral("Nina Souza"));
        QVERIFY(screen()->desktop()->card()->identityLit());
    }
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-shell-%1").arg(size.width()));
}

void TestOnboarding::aDraftOnAnyPageComesBackWithItsToast_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("toast");
    QTest::newRow("first page") << 0 << "Você parou no passo 1. Seguimos de lá.";
    QTest::newRow("page 3") << 3 << "Você parou no passo 4. Seguimos de lá.";
    QTest::newRow("last page") << 5 << "Você parou no passo 6. Seguimos de lá.";
}

void TestOnboarding::aDraftOnAnyPageComesBackWithItsToast()
{
    QFETCH(int, page);
    QFETCH(QString, toast);
    const QString user = m_session.signUp(LocalSession::email("nina"));
    QVERIFY(!user.isEmpty());
    // Written straight through the draft service, with most answers missing. The screen must
    // return to the saved page all the same, so the page comes from the draft and is not worked
    // out from the answers.
    OnboardingDraftService(user).save(page, Json{{"name", "Nina Souza"}, {"daily_time", "30-60"}});
    // The same draft is opened twice, first in the phone shell and then in the desktop one, so
    // opening it must not use it up. Toasts are dismissed each time, or the first opening's
    // message could satisfy the second check.
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        AppMessage::dismissAll();
        openOnboarding(size);
        QCOMPARE(screen()->controller()->currentPage(), page);
        QTRY_COMPARE(screen()->pageView()->position(), double(page));
        QTRY_VERIFY(visibleToasts(m_nav->window()).contains(toast));
        QCOMPARE(identity()->nameField()->text(), QStringLiteral("Nina Souza"));
        m_nav.reset();
    }
}

// On the narrow shell the card's strip waits while the student types: what lay under the
// pointer (each field of the page down to the bottom of the view) is still there after
// the name is typed, so a click meant for a field lands on it. Once no field is typed in,
// the strip comes.
void TestOnboarding::theStripDoesNotTakeThePlaceOfAField()
{
    QVERIFY(!m_session.signUp(LocalSession::email("lara")).isEmpty());
    openOnboarding(QSize(390, 844));
    QVERIFY(screen()->mobile());
    QWidget *window = m_nav->window();
    struct Spot {
        QWidget *field;
        QPoint at;
    };
    std::vector<Spot> spots;
    // The element type is spelled out because the list mixes two kinds of field, and a bare braced
    // list could not settle on one pointer type.
    for (QWidget *field : std::initializer_list<QWidget *>{identity()->usernameField(), identity()->monthList(),
                                                          identity()->yearList(), identity()->bioField()}) {
        const QPoint centre = field->rect().center();
        // Only what the student can reach on screen now.
        if (field->isVisible() && field->visibleRegion().contains(centre))
            spots.push_back({field, field->mapTo(window, centre)});
    }
    // With no spot recorded, the loop further down would pass without testing anything.
    QVERIFY(!spots.empty());
    m_nav->activateWindow();
    // Qt reports a focus widget only for the active window, so the focus checks below would wait
    // in vain without this.
    QVERIFY(QTest::qWaitForWindowActive(m_nav.get()));
    // The user name first: with the name the card has its identity, and the strip would
    // come in but for the field being typed in.
    type(identity()->usernameField(), QStringLiteral("lara_s"));
    identity()->nameField()->editor()->setFocus(Qt::OtherFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), identity()->nameField()->editor());
    type(identity()->nameField(), QStringLiteral("Lara"));
    // Waiting for the title shows that the strip has received the name. Looking for moved fields
    // before then could pass only because nothing had reached the strip yet.
    QTRY_COMPARE(screen()->mobile()->strip()->titleText(), QStringLiteral("Lara"));
    ui::AnimationDriver::instance().finishAll();
    // Finished animations may leave layout work queued, so the events are run before positions are
    // read.
    QCoreApplication::processEvents();
    for (const Spot &spot : spots) {
        // childAt gives the deepest widget at the point, often the editor inside a field, so a
        // child of the recorded field counts as a hit. Null means nothing lies there any more.
        QWidget *hit = window->childAt(spot.at);
        QVERIFY2(hit && (hit == spot.field || spot.field->isAncestorOf(hit)),
                 qPrintable(QStringLiteral("%1 at (%2, %3) now under %4")
                                .arg(QString::fromLatin1(spot.field->metaObject()->className()))
                                .arg(spot.at.x())
                                .arg(spot.at.y())
                                .arg(hit ? QString::fromLatin1(hit->metaObject()->className()) : QStringLiteral("nothing"))));
    }
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-typing-390"));
    // Moving the focus to a list leaves no field being typed in, and with the identity already
    // filled this is all the strip was waiting for.
    identity()->monthList()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(screen()->mobile()->strip()->isVisible());
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
    kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-strip-390"));
}

void TestOnboarding::crossingTheWidthKeepsPageAndAnswers()
{
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding(QSize(390, 844));
    type(identity()->nameField(), QStringLiteral("Nina Souza"));
    type(identity()->usernameField(), QStringLiteral("nina_w"));
    choose(identity()->monthList(), 5);
    choose(identity()->yearList(), 2009);
    next(1);
    next(2);
    QVERIFY(screen()->mobile());
    m_nav->resize(1440, 900);
    // Crossing 820 swaps the shell, so the screen and its parts are asked for again instead of
    // being kept from before the resize.
    QTRY_VERIFY(screen() && screen()->desktop());
    QCOMPARE(screen()->controller()->currentPage(), 2);
    QTRY_COMPARE(screen()->pageView()->position(), 2.0);
    QVERIFY(screen()->step(2)->isVisible());
    QCOMPARE(screen()->desktop()->stepCountText(), QStringLiteral("Passo 3 de 6"));
    QCOMPARE(screen()->desktop()->card()->nameText(), QStringLiteral("Nina Souza"));
    QVERIFY(screen()->desktop()->card()->row(2)->isLit());
    // The pages answer in the new shell, and go back across the width again.
    tap(QStringLiteral("Olimpíada Mandacaru de Matemática"));
    next(3);
    // 600 is below the limit again, now from page 3 and with an answer given in the wide shell, so
    // the way back has to carry both.
    m_nav->resize(600, 900);
    QTRY_VERIFY(screen() && screen()->mobile());
    QTRY_COMPARE(screen()->pageView()->position(), 3.0);
    QCOMPARE(screen()->mobile()->caption(), QStringLiteral("Nível · 4 de 6"));
    QCOMPARE(screen()->controller()->data().selectedOlympics.size(), 1);
}

void TestOnboarding::everyPageFitsItsShell_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("phone") << QSize(390, 844);
    QTest::newRow("900") << QSize(900, 800);
    QTest::newRow("1024") << QSize(1024, 768);
    QTest::newRow("1440") << QSize(1440, 900);
}

void TestOnboarding::everyPageFitsItsShell()
{
    QFETCH(QSize, size);
    QVERIFY(!m_session.signUp(LocalSession::email("nina")).isEmpty());
    openOnboarding(size);
    OnboardingController *c = screen()->controller();
    type(identity()->nameField(), QStringLiteral("Nina Souza"));
    type(identity()->usernameField(), QStringLiteral("nina_p"));
    choose(identity()->monthList(), 5);
    choose(identity()->yearList(), 2009);
    // The page 2 branch below takes the first olympiad, and first() on an empty list is not
    // allowed, so the list must have arrived.
    QTRY_VERIFY(!c->olympiads().isEmpty());
    for (int page = 0; page < c->pageCount(); ++page) {
        // next() leaves the page before, which the previous round has answered. Page 0 is filled
        // above and needs no turn.
        if (page > 0)
            next(page);
        if (page == 1)
            c->setState(QStringLiteral("Paraíba"), QStringLiteral("PB"));
        // From here the answers go in through the controller and not by taps, as this test is
        // about sizes. The button must still become active at the end of each round, so the screen
        // has to follow the controller.
        if (page == 2)
            c->toggleOlympic(c->olympiads().first().id);
        if (page == 3)
            c->setExperience(QStringLiteral("base"));
        if (page == 4)
            c->toggleMainGoal(QStringLiteral("learn"));
        if (page == 5)
            c->setDailyTime(QStringLiteral("60+"));
        ui::AnimationDriver::instance().finishAll();
        // The page fills the page view, and the button sits whole inside the window.
        QWidget *shown = screen()->step(page);
        QCOMPARE(shown->mapTo(screen()->pageView(), QPoint(0, 0)), QPoint(0, 0));
        // Equal origin and equal size together mean the page covers the view exactly, with no
        // strip of a neighbouring page showing.
        QCOMPARE(shown->size(), screen()->pageView()->size());
        // The button's corner is mapped into the window's coordinates, since its own position
        // counts from its parent. contains() then asks for the whole rectangle, so a button cut
        // off at the bottom edge fails.
        const QRect button(screen()->continueButton()->mapTo(m_nav.get(), QPoint(0, 0)), screen()->continueButton()->size());
        QVERIFY2(m_nav->rect().contains(button), qPrintable(QStringLiteral("page %1").arg(page)));
        QTRY_VERIFY(screen()->continueButton()->isActive());
        QCoreApplication::processEvents(); // a value view added to the card is shown
        ui::AnimationDriver::instance().finishAll();
        kelvra::test::saveSnapshot(m_nav.get(), QStringLiteral("onboarding-%1-page-%2").arg(size.width()).arg(page));
    }
}

KELVRA_TEST_CLASS(TestOnboarding)
#include "tst_onboarding.moc"
