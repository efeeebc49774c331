/*
 * Drives the routing decision through a table of app states and locations. Each row's flag string
 * is turned into the decision's inputs, and the decision answers with a new location or with
 * nothing, meaning stay. It also works on a pending deep link that it may fill or use up, so each
 * row checks that link as well as the answer. The numbers in the row names follow the order of the
 * rules: where several apply, the earlier one wins. The last case keeps one pending link across
 * several calls, which the table cannot show.
 */
#include "core/router/app_redirect.h"

#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {
// Flags: init, in (signed in), rec (recovery), seen (presentation seen), onb (profile with
// onboarding done), prof (profile, onboarding not done), guardian, teen (age 14–15),
// down (whole app), down:<feature key>, susp, blocked, noai.
RedirectInputs inputs(const QString &flags)
{
    // Flags only depart from the defaults, so an empty string means an app that is not initialised
    // and has nobody signed in.
    RedirectInputs in;
    QStringList down;
    // "down" alone takes the whole app down, while "down:timer" is cut after its fifth character
    // and adds "timer" to the list. An unknown flag aborts the run, so a mistyped row cannot
    // quietly test another state.
    for (const QString &f : flags.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (f == "init") in.isInitialized = true;
        else if (f == "in") in.isLoggedIn = true;
        else if (f == "rec") in.isPasswordRecovery = true;
        else if (f == "seen") in.presentationSeen = true;
        else if (f == "onb") in.hasProfile = in.onboardingCompleted = true;
        else if (f == "prof") in.hasProfile = true;
        else if (f == "guardian") in.isGuardianUser = true;
        else if (f == "teen") in.ageBracket = AgeBracket::age14to15;
        else if (f == "down") in.fullyDown = true;
        else if (f.startsWith("down:")) down << f.mid(5);
        else if (f == "susp") in.suspended = true;
        else if (f == "blocked") in.usageBlocked = true;
        else if (f == "noai") in.aiAllowed = false;
        else qFatal("unknown flag %s", qPrintable(f));
    }
    // The list is captured by value because the function outlives this call. With no "down:" flag
    // the member keeps its default.
    if (!down.isEmpty())
        in.featureDown = [down](MaintenanceFeature f) { return down.contains(maintenanceFeatureKey(f)); };
    return in;
}
} // namespace

class TestAppRedirect : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decides_data();
    void decides();
    void onlyTheFirstDeepLinkIsKept();
};

void TestAppRedirect::decides_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("pendingBefore");
    QTest::addColumn<QString>("expected");     // "" = stay
    QTest::addColumn<QString>("pendingAfter");

    // The ordinary signed-in user. "teen" matters for the AI rows: without it the default age
    // bracket is turned away from /ai-chat, as the "ai under 14" row shows.
    const QString ready = "init,in,teen,onb";
    // 1. Maintenance.
    QTest::newRow("1.1 whole app down") << "down," + ready << "/hoje" << "" << "/manutencao" << "";
    // The maintenance page stays whatever follows it in the path, even though no single feature is
    // listed as down here. Sending it to /manutencao again would gain nothing.
    QTest::newRow("1.1 down, maintenance page stays") << "down" << "/manutencao/timer" << "" << "" << "";
    QTest::newRow("1.1 splash is never sent to maintenance") << "down" << "/" << "" << "" << "";
    QTest::newRow("1.2 feature page while down") << "down:timer," + ready << "/manutencao/timer" << "" << "" << "";
    QTest::newRow("1.2 feature page after it ended") << ready << "/manutencao/timer" << "" << "/hoje" << "";
    QTest::newRow("1.2 bare maintenance page") << ready << "/manutencao" << "" << "/hoje" << "";
    // A key that matches no feature counts as not down, even while another feature is, so the page
    // does not trap the user.
    QTest::newRow("1.2 unknown feature key") << "down:timer," + ready << "/manutencao/xyz" << "" << "/hoje" << "";
    // The query plays no part in the match and is not carried over to the maintenance page.
    QTest::newRow("1.3 timer with query") << "down:timer," + ready << "/timer?x=1" << "" << "/manutencao/timer" << "";
    // Not initialised, yet the answer is the maintenance page and nothing is remembered: this rule
    // comes before the readiness check in group 5.
    QTest::newRow("1.3 enem is questions") << "down:questions" << "/enem/12" << "" << "/manutencao/questions" << "";
    QTest::newRow("1.3 other feature unaffected") << "down:ai," + ready << "/timer" << "" << "" << "";
    // 2. Splash and presentation.
    QTest::newRow("2 splash") << "" << "/" << "" << "" << "";
    QTest::newRow("2 presentation") << "rec" << "/presentation" << "" << "" << "";
    // 3. Guardian accounts, before the public rule.
    QTest::newRow("3 guardian on olympiads") << "init,in,guardian" << "/olimpiadas" << "" << "/responsavel" << "";
    QTest::newRow("3 guardian area stays") << "init,in,guardian" << "/responsavel/convite?t=1" << "" << "" << "";
    // 4. Public locations.
    QTest::newRow("4 public signed out") << "init" << "/olimpiadas/obmep" << "" << "" << "";
    // A used-up time limit does not close public pages; the same flags on /questions lead to
    // /tempo-esgotado in group 7.
    QTest::newRow("4 public while blocked") << "blocked," + ready << "/calendario-olimpico" << "" << "" << "";
    QTest::newRow("4 join link") << "" << "/simulations/join/ABC" << "" << "" << "";
    // 5. Guard not ready: remember and show the splash.
    QTest::newRow("5 room link remembered") << "" << "/simulations/room/r1" << "" << "/" << "/simulations/room/r1";
    QTest::newRow("5 second link ignored") << "" << "/timer" << "/questions" << "/" << "/questions";
    QTest::newRow("5 auth not remembered") << "" << "/auth/signup" << "" << "/" << "";
    // Only /onboarding itself is left out of the pending link, whereas /auth/signup shows that
    // paths below /auth are left out too.
    QTest::newRow("5 onboarding exactly not remembered") << "" << "/onboarding" << "" << "/" << "";
    QTest::newRow("5 below onboarding remembered") << "" << "/onboarding/x" << "" << "/" << "/onboarding/x";
    // 6. Password recovery, signed in or not.
    QTest::newRow("6 recovery signed in") << "rec," + ready << "/hoje" << "" << "/reset-password" << "";
    QTest::newRow("6 recovery signed out") << "init,rec" << "/timer" << "" << "/reset-password" << "";
    QTest::newRow("6 recovery page stays") << "init,rec" << "/reset-password" << "" << "" << "";
    // 7. Signed in.
    QTest::newRow("7.1 suspended") << "susp," + ready << "/hoje" << "" << "/conta-suspensa" << "";
    QTest::newRow("7.1 suspended stays") << "susp," + ready << "/conta-suspensa" << "" << "" << "";
    QTest::newRow("7.2 suspension ended") << ready << "/conta-suspensa" << "" << "/hoje" << "";
    QTest::newRow("7.3 no profile") << "init,in" << "/hoje" << "" << "/onboarding" << "";
    // Pending onboarding is checked before the rule that leads away from /auth, otherwise this
    // user would land on /hoje.
    QTest::newRow("7.3 onboarding pending") << "init,in,prof" << "/auth" << "" << "/onboarding" << "";
    QTest::newRow("7.3 onboarding stays") << "init,in,prof" << "/onboarding" << "" << "" << "";
    // Opening the pending link uses it up: "/timer" goes in and nothing is left after. Without
    // one, the next row falls back to /hoje.
    QTest::newRow("7.4 auth to deep link") << ready << "/auth" << "/timer" << "/timer" << "";
    QTest::newRow("7.4 onboarding done") << ready << "/onboarding" << "" << "/hoje" << "";
    QTest::newRow("7.4 reset page after recovery") << ready << "/reset-password" << "" << "/hoje" << "";
    QTest::newRow("7.5 blocked") << "blocked," + ready << "/questions" << "" << "/tempo-esgotado" << "";
    QTest::newRow("7.5 time-up stays") << "blocked," + ready << "/tempo-esgotado" << "" << "" << "";
    QTest::newRow("7.6 limit lifted") << ready << "/tempo-esgotado" << "" << "/hoje" << "";
    QTest::newRow("7.7 ai under 14") << "init,in,onb" << "/ai-chat" << "" << "/hoje" << "";
    QTest::newRow("7.7 ai not allowed") << "noai," + ready << "/ai-chat" << "" << "/hoje" << "";
    QTest::newRow("7.7 ai allowed") << ready << "/ai-chat" << "" << "" << "";
    QTest::newRow("7.8 stay") << ready << "/timer/history" << "" << "" << "";
    // 8. Signed out.
    QTest::newRow("8 auth stays") << "init" << "/auth/signup" << "" << "" << "";
    // The location is remembered whichever page is shown first, so the link survives both the
    // presentation and the sign-in.
    QTest::newRow("8 presentation first") << "init" << "/timer" << "" << "/presentation" << "/timer";
    QTest::newRow("8 presentation seen") << "init,seen" << "/timer" << "" << "/auth" << "/timer";
}

void TestAppRedirect::decides()
{
    QFETCH(QString, flags);
    QFETCH(QString, location);
    QFETCH(QString, pendingBefore);
    QFETCH(QString, expected);
    QFETCH(QString, pendingAfter);
    PendingDeepLink pending;
    // An empty column means that nothing is pending, so it must not be saved as an empty link.
    if (!pendingBefore.isEmpty())
        pending.save(pendingBefore);
    // The decision may change the pending link, so it has to run before the link is checked.
    // Below, value_or turns "stay" into the empty string used in the table.
    const auto to = appRedirect(location, inputs(flags), pending);
    QCOMPARE(to.value_or(QString()), expected);
    QCOMPARE(pending.peek().value_or(QString()), pendingAfter);
}

void TestAppRedirect::onlyTheFirstDeepLinkIsKept()
{
    // Two deep links before sign-in, then sign-in with onboarding done: the first one opens.
    PendingDeepLink pending;
    // "seen" sends the signed-out user straight to /auth instead of the presentation.
    const RedirectInputs out = inputs("init,seen");
    QCOMPARE(appRedirect("/simulations/room/a", out, pending).value_or(QString()), QStringLiteral("/auth"));
    QCOMPARE(appRedirect("/timer", out, pending).value_or(QString()), QStringLiteral("/auth"));
    const RedirectInputs in = inputs("init,in,teen,onb");
    // The first link, room "a", wins over the later /timer. Taking it empties the slot, so the
    // same call repeated below gives /hoje.
    QCOMPARE(appRedirect("/auth", in, pending).value_or(QString()), QStringLiteral("/simulations/room/a"));
    QVERIFY(!pending.peek());
    QCOMPARE(appRedirect("/auth", in, pending).value_or(QString()), QStringLiteral("/hoje"));
}

#include "tst_app_redirect.moc"
KELVRA_TEST_CLASS(TestAppRedirect)
