// A minor's limits in the whole application over the local backend: the AI tutor by age,
// the guardian's daily limit sending a linked student to the time-up screen and back once
// the guardian unlinks, and the one-time dialog after the sign-in that follows a
// birthday, shown over the application root.

#include "e2e_support.h"
#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "shell/my_app.h"
#include "core/router/app_router.h"
#include "core/supabase/auth_guard_provider.h"
#include "core/user/age/age_service.h"
#include "core/user/age/age_unlock_overlay.h"
#include "core/user/guardian/guardian_status_service.h"
#include "core/user/guardian/usage_tracker.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/custom_dialog_button.h"
#include "platform/async/clock.h"
#include "platform/router/router.h"
#include "platform/ui/motion.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/paint_warnings.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QTest>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::LocalSession;
using kelvra::test::runTask;

namespace {

// Counts only visible dialogs, because a closed one may remain a child of the window until it is
// deleted.
QList<CustomDialog *> dialogsShown(QWidget *root)
{
    QList<CustomDialog *> out;
    for (CustomDialog *d : root->findChildren<CustomDialog *>()) {
        if (d->isVisible())
            out << d;
    }
    return out;
}

QDateTime utc(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toUTC();
}

} // namespace

// Each test builds its own clock, backend and application through startAt() and drops them in
// cleanup(). The shared steps return false instead of asserting, so callers must wrap them in
// QVERIFY; otherwise a failed step would let the test run on.
class TestMinorLimits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        kelvra::test::useBuildData();
    }
    void init() { kelvra::test::failOnPaintWarnings(); }
    void cleanup()
    {
        // The reverse of startAt(): the application goes while its backend still answers, and the
        // fixed time is lifted last, so no part of the application sees the real date on its way
        // out.
        m_app.reset();
        m_session.stop();
        m_clock.reset();
    }
    void aiTutorFollowsTheAge_data();
    void aiTutorFollowsTheAge();
    void dailyLimitBlocksUntilTheGuardianUnlinks();
    void unlockDialogOnceAfterTheBirthdaySignIn();
    void twoNotificationsInOneTurnShowOneDialog();

private:
    bool startAt(const QDateTime &now);
    // A student past the first profile, signed in, in the home shell.
    bool onboardedStudent(const char *name, int birthMonth, int birthYear);
    void openApp(QSize size = {1440, 900})
    {
        m_app = std::make_unique<MyApp>();
        m_app->resize(size);
        m_app->show();
    }

    // The dialog kit's fade under an opacity effect is not what these flows test.
    ui::ScopedReducedMotion m_motion;
    // The order of these members matters too: destruction runs from the application back to the
    // clock, as in cleanup().
    std::unique_ptr<ScopedFixedClock> m_clock;
    LocalSession m_session;
    std::unique_ptr<MyApp> m_app;
};

// Fixes the time before anything starts, so the application never reads the real date. True means
// that the router has settled on the sign-in screen, from which onboardedStudent() can go on.
bool TestMinorLimits::startAt(const QDateTime &now)
{
    m_clock = std::make_unique<ScopedFixedClock>(now);
    if (!m_session.start())
        return false;
    openApp();
    return kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/auth"); }, 15000);
}

// Signs up, waits for onboarding to appear, then writes the finished profile straight to the
// backend instead of filling in the screens. It needs startAt() to have succeeded, and returns
// true only once the router is at the home screen.
bool TestMinorLimits::onboardedStudent(const char *name, int birthMonth, int birthYear)
{
    if (m_session.signUp(LocalSession::email(name)).isEmpty()
        || !kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/onboarding"); }, 10000))
        return false;
    if (!m_session.setProfileColumns(Json{{"name", "Bia Souza"}, {"username", QString::fromLatin1(name)},
                                          {"onboarding_completed", true}, {"birth_month", birthMonth},
                                          {"birth_year", birthYear}}))
        return false;
    // The profile changed behind the application's back, so the guard has to read it again before
    // the router can be expected to leave onboarding.
    auto refreshed = runTask(authGuardProvider().refresh());
    return refreshed.finished() && !refreshed.failed()
        && kelvra::test::waitUntil([] { return appRouter().location() == QLatin1String("/hoje"); }, 10000);
}

void TestMinorLimits::aiTutorFollowsTheAge_data()
{
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("offered");
    // Where a direct visit to the tutor's route ends: on the route itself when it is offered,
    // otherwise back at the home screen.
    QTest::addColumn<QString>("aiLeadsTo");
    QTest::newRow("13: no tutor anywhere") << 13 << false << "/hoje";
    QTest::newRow("18: the tutor is there") << 18 << true << "/ai-chat";
}

void TestMinorLimits::aiTutorFollowsTheAge()
{
    QFETCH(int, age);
    QFETCH(bool, offered);
    QFETCH(QString, aiLeadsTo);
    QVERIFY2(startAt(utc("2026-05-04T15:00:00Z")), qPrintable(m_session.error()));
    // A January birth makes the subtraction exact, as the birthday has passed by 4 May: 2026 - 13
    // gives 2013 and 2026 - 18 gives 2008. A later month could leave the student a year younger
    // than the row says.
    QVERIFY(onboardedStudent("idade", 1, 2026 - age));
    // The home entry is awaited first, so that a missing tutor entry in the next check means it is
    // not offered, not that the shell is still being drawn.
    QTRY_VERIFY(test::visibleNamed(m_app.get(), QStringLiteral("Hoje")));
    QCOMPARE(test::visibleNamed(m_app.get(), QStringLiteral("Kelvra AI")) != nullptr, offered);
    // Hiding the entry is not enough: the route is also tried directly, as a typed address or a
    // stored link would do.
    appRouter().go(QStringLiteral("/ai-chat"));
    QTRY_COMPARE(appRouter().location(), aiLeadsTo);
}

void TestMinorLimits::dailyLimitBlocksUntilTheGuardianUnlinks()
{
    QVERIFY2(startAt(utc("2026-05-04T15:00:00Z")), qPrintable(m_session.error()));
    // Born in January 2012, the student is 14 on this date.
    QVERIFY(onboardedStudent("limite", 1, 2012));
    const QString uid = SupabaseBackend::currentUserId();

    // The guardian links with an hour a day, of which the student has used all but 10 s.
    QCOMPARE(m_session.control(QStringLiteral("guardian_link"),
                               Json{{"user_id", uid}, {"guardian_name", "Marta"}, {"daily_limit_minutes", 60}}),
             204);
    QCOMPARE(m_session.control(QStringLiteral("usage_today"), Json{{"user_id", uid}, {"seconds", 3590}}), 204);
    (void)runTask(GuardianStatusService::instance().refresh(true));
    // Tracking has to be running before the clock moves, or the advance below would count for
    // nothing. The location check after it shows that a link with time left does not block yet.
    QVERIFY(UsageTracker::instance().isTracking());
    QCOMPARE(appRouter().location(), QStringLiteral("/hoje"));

    // An hour is 3600 s and 3590 are used, so a step of 30 s is well past the 10 s that remain.
    Clock::advance(30s); // the next tick
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/tempo-esgotado"));
    QTRY_VERIFY(test::visibleNamed(m_app.get(), QStringLiteral("Conferir de novo")));
    // Navigating away must end on the time-up screen again: the block holds for later visits, not
    // just at the moment the limit is reached.
    appRouter().go(QStringLiteral("/hoje"));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/tempo-esgotado"));

    // Unlinked on the guardian's side; the student checks again.
    QCOMPARE(m_session.control(QStringLiteral("guardian_link"), Json{{"user_id", uid}, {"remove", true}}), 204);
    // The unlink happened only on the backend; this button is what makes the application ask
    // again.
    QTest::mouseClick(test::visibleNamed(m_app.get(), QStringLiteral("Conferir de novo")), Qt::LeftButton);
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    // Being back home is not enough: with no guardian left, the counting must have stopped and the
    // block must be lifted.
    QVERIFY(!UsageTracker::instance().isTracking());
    QVERIFY(!UsageTracker::instance().blocked());
}

void TestMinorLimits::unlockDialogOnceAfterTheBirthdaySignIn()
{
    // Born in March 2012: 14 on 31 March 2026.
    QVERIFY2(startAt(utc("2026-03-29T15:00:00Z")), qPrintable(m_session.error()));
    // The profile holds a month and a year but no day, so the age changes only at the end of the
    // birth month. On 29 March the student still counts as 13, and on 1 April as 14, with no
    // dialog due before that.
    QVERIFY(onboardedStudent("aniversario", 3, 2012));
    QVERIFY(dialogsShown(m_app.get()).isEmpty());
    QVERIFY(m_session.signOut());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));

    // The date moves while the student is signed out, so it is the next sign-in that finds the new
    // age.
    Clock::setFixed(utc("2026-04-01T15:00:00Z"));
    QVERIFY(m_session.signIn(LocalSession::email("aniversario")));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    QTRY_COMPARE(dialogsShown(m_app.get()).size(), 1);
    // The pointer is taken before the resize and used after it, so the same dialog must survive
    // the change to the narrow layout. It is not touched again once the button has closed it.
    CustomDialog *dialog = dialogsShown(m_app.get()).first();
    kelvra::test::saveSnapshot(m_app.get(), QStringLiteral("age-unlock-1440"));
    m_app->resize(390, 844);
    // Gives the narrow layout time to settle before the picture is taken.
    QTest::qWait(100);
    kelvra::test::saveSnapshot(m_app.get(), QStringLiteral("age-unlock-390"));

    QTest::mouseClick(dialog->primaryButton(), Qt::LeftButton);
    QTRY_COMPARE(appRouter().currentState().location, QStringLiteral("/config"));
    QTRY_VERIFY(dialogsShown(m_app.get()).isEmpty());

    // The unlock was reported once; the next sign-in is a plain one.
    QVERIFY(m_session.signOut());
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/auth"));
    QVERIFY(m_session.signIn(LocalSession::email("aniversario")));
    QTRY_COMPARE(appRouter().location(), QStringLiteral("/hoje"));
    // Taking the pending unlocks proves more than an absent dialog: nothing was queued to be shown
    // later either.
    QVERIFY(!AgeService::instance().consumePendingUnlocks());
    QVERIFY(!m_app->findChild<AgeUnlockOverlay *>()->isShowing());
    QVERIFY(dialogsShown(m_app.get()).isEmpty());
}

// A second notification with new unlocks arriving while the first dialog is on its way
// shows nothing more and leaves those unlocks for later.
void TestMinorLimits::twoNotificationsInOneTurnShowOneDialog()
{
    QVERIFY2(startAt(utc("2026-05-04T15:00:00Z")), qPrintable(m_session.error()));
    QVERIFY(onboardedStudent("duas", 1, 2010));
    // Uses the failure control to plant a single answer with status 200, which the sync right
    // after it consumes, so the test chooses the unlocks without changing the student's age. A
    // failed QCOMPARE in here leaves only the lambda; the test function itself continues.
    const auto syncWith = [this](const char *keys) {
        QCOMPARE(m_session.control(QStringLiteral("failures"),
                                   Json{{"path", "/rest/v1/rpc/fn_get_age_unlocks"}, {"count", 1}, {"status", 200},
                                        {"body", Json{{"bracket", "16_17"}, {"newly_unlocked", Json::array({keys})}}}},
                                   "POST"),
                 204);
        (void)runTask(AgeService::instance().syncOnStartup());
    };
    syncWith("public_name");
    Q_EMIT authGuardProvider().changed();
    syncWith("ai_chat");
    Q_EMIT authGuardProvider().changed();
    QTRY_COMPARE(dialogsShown(m_app.get()).size(), 1);
    // The secondary button closes the dialog without navigating, which is why the location is
    // still the home screen at the end.
    QTest::mouseClick(dialogsShown(m_app.get()).first()->secondaryButton(), Qt::LeftButton);
    QTRY_VERIFY(dialogsShown(m_app.get()).isEmpty());
    // The overlay keeps its own showing state beside the dialog's visibility, and both have to
    // clear.
    QTRY_VERIFY(!m_app->findChild<AgeUnlockOverlay *>()->isShowing());
    QCOMPARE(appRouter().location(), QStringLiteral("/hoje"));
    // Only the second key is left, so the first was used up by the dialog. With nothing pending
    // the fallback is an empty list, which fails the comparison.
    QCOMPARE(AgeService::instance().consumePendingUnlocks().value_or(QStringList()), QStringList{QStringLiteral("ai_chat")});
}

KELVRA_TEST_CLASS(TestMinorLimits)
#include "tst_minor_limits.moc"
