// The profile pages over the local backend: the controller's loading, follow and claim
// rules, its late revalidations and the own page's freshest numbers; the layout's sections
// and their order as a table of showcase fixtures on each side of 700 px, with the desktop
// pairs; the claim celebration
// with and without reduced motion; and the follow lists by whose list and which mode.

#include "core/app/app_fonts.h"
#include "core/motion/app_motion.h"
#include "core/user/streak/streak_notifier.h"
#include "core/utils/level_utils.h"
#include "core/utils/study_day.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "features/user/profile/layout/profile_layout.h"
#include "features/user/profile/models/profile_next_step.h"
#include "features/user/profile/layout/profile_sections.h"
#include "features/user/profile/screens/follow_list_screen.h"
#include "features/user/profile/screens/profile_body.h"
#include "features/user/profile/screens/profile_edit_screen.h"
#include "core/widgets/app_message.h"
#include "features/user/profile/screens/profile_screen.h"
#include "features/user/profile/screens/profile_view_screen.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "features/user/profile/widgets/boards/showcase_header.h"
#include "features/user/profile/widgets/pulse/next_step_card.h"
#include "platform/ui/confetti_emitter.h"
#include "profile_view_support.h"
#include "profile_world.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// The names serve twice: to count requests in the log and, joined to the REST path, to choose the
// call that is made to fail.
const QString kPagesShowcaseRpc = QStringLiteral("get_profile_showcase");
const QString kPagesBreakdownRpc = QStringLiteral("get_profile_performance_breakdown");
const QString kPagesComparisonRpc = QStringLiteral("get_xp_comparison");

// Both services live as long as the process, so a held showcase would otherwise be served to the
// next test. The test classes below run this before and after each test.
void resetProfileCaches()
{
    ProfileShowcaseService::instance().clear();
    ProfilePageService::instance().clearCache();
}

// A showcase fixture put into the service's memory under its username, as a fresh copy.
ProfileShowcase heldShowcase(const Json &reply)
{
    // Parsing yields an optional. A fixture that does not parse ends the run at once, because no
    // test built on it could mean anything.
    const auto s = ProfileShowcase::fromJson(reply);
    if (!s)
        qFatal("fixture does not read as a showcase");
    // The copy is filed under the username found in the reply. Tests that rename a fixture must
    // therefore edit the JSON before calling this, or the controller will look under another name.
    ProfileShowcaseService::instance().patch(s->identity.username, *s);
    return *s;
}

Json ownerFixture()
{
    return profileFixture("showcase_owner");
}

// Zeroes XP, questions and focus time together and leaves the other blocks alone. That is why the
// layout tables still expect missions, glory and records beneath the first steps.
Json emptyOwnerFixture()
{
    Json j = ownerFixture();
    j["identity"]["xp"] = 0;
    j["stats"]["questions"] = 0;
    j["focus"]["records"]["total_seconds"] = 0;
    return j;
}

// True means that the task ran to its end without an exception, not that a profile was found: an
// unknown username also returns true and leaves its message in error(). Events are processed once
// more so that what the load posted has been delivered.
bool loadAndSettle(ProfileController &c, const QString &username)
{
    auto r = runTask(c.loadProfile(username));
    QCoreApplication::processEvents();
    return r.finished() && !r.failed();
}

// An entry's name: its object name; a pair "a+b"; a stack "[a/b]".
QString entryName(QWidget *w)
{
    // Joins the names of the child widgets in the order of children(), skipping objects that are
    // not widgets, such as layouts. It calls back into entryName, so a stack inside a pair comes
    // out as "[WeekPulseBoard/MissionsSection]+GloryBoard".
    const auto kids = [](QWidget *parent) {
        QStringList names;
        for (QObject *o : parent->children())
            if (auto *c = qobject_cast<QWidget *>(o))
                names << entryName(c);
        return names;
    };
    if (w->objectName() == QLatin1String("ProfilePair"))
        return kids(w).join(QLatin1Char('+'));
    if (w->objectName() == QLatin1String("ProfileStack"))
        return QLatin1Char('[') + kids(w).join(QLatin1Char('/')) + QLatin1Char(']');
    return w->objectName();
}

// Gives one string for each entry of the layout, top to bottom, so a whole page compares with a
// list literal and a failure names the section that moved.
QStringList entryNames(const ProfileLayout &layout)
{
    QStringList out;
    for (QWidget *w : layout.entries())
        out << entryName(w);
    return out;
}

// eu_mesmo follows outro1; outro2 follows eu_mesmo and outro1.
bool follows(ProfileWorld &w)
{
    // Signs in as one user and follows each target in turn, stopping at the first failure. Targets
    // are usernames and are turned into ids through the world's table, since the call takes an id.
    const auto as = [&](const char *name, const QStringList &targets) {
        if (!w.session.signIn(LocalSession::email(name)))
            return false;
        for (const QString &t : targets)
            if (callRpc(QStringLiteral("follow_user"), Json{{"p_target_user_id", w.ids.value(t)}}).is_null())
                return false;
        return true;
    };
    // The order matters: eu signs in last, so the session is left with the account whose lists the
    // tests call their own, and holdProfile then runs for that account.
    return as("outro2", {QStringLiteral("eu_mesmo"), QStringLiteral("outro1")}) && as("eu", {QStringLiteral("outro1")}) &&
           w.holdProfile();
}

} // namespace

// The controller is tested without a page. Tests seed the service's memory or let the backend
// answer, then watch changed() and the request log.
class TestProfileController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Cleared before as well as after, so a test starts clean whatever ran ahead of it in the same
    // process.
    void init() { resetProfileCaches(); }
    void cleanup() { resetProfileCaches(); }

    // A copy in memory shows at once, whatever its age, and no skeleton ever shows.
    void memoryCopyShowsWithoutSkeleton()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        heldShowcase(profileFixture("showcase_visitor"));
        ProfileController c;
        // Records the loading flag at every notification, since a skeleton that shows for a moment
        // would be gone by the time the load has finished.
        QList<bool> loadingSeen;
        connect(&c, &ProfileController::changed, &c, [&] { loadingSeen << c.loading(); });
        QVERIFY(loadAndSettle(c, QStringLiteral("bia")));
        // Checked first, because an empty list would satisfy the next line without any
        // notification having come.
        QVERIFY(!loadingSeen.isEmpty());
        QVERIFY(!loadingSeen.contains(true));
        QCOMPARE(c.showcase()->identity.username, QStringLiteral("bia"));
        QCOMPARE(c.error(), std::nullopt);
    }

    // A forced refresh that fails keeps the page and sets no error; the first load of an
    // unknown user shows the not-found message.
    void failedLoads()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileController c;
        QVERIFY(loadAndSettle(c, QStringLiteral("outro1")));
        QVERIFY(c.showcase());
        // Armed after the first load, so that it is the refresh that meets the failure and not the
        // load that fills the page.
        QVERIFY(failNext(w.session, QStringLiteral("/rest/v1/rpc/") + kPagesShowcaseRpc, 500, Json{{"message", "boom"}}));
        // Connected here and not earlier: the first load of a profile that is not in memory may
        // show the skeleton, and just the refresh must not.
        QList<bool> loadingSeen;
        connect(&c, &ProfileController::changed, &c, [&] { loadingSeen << c.loading(); });
        // The refresh is expected to finish even though its request gets a 500. What became of the
        // failure is read from the controller's state below.
        QVERIFY(runTask(c.refresh()).finished());
        QVERIFY(!loadingSeen.contains(true));
        QVERIFY(c.showcase());
        QCOMPARE(c.error(), std::nullopt);

        ProfileController missing;
        // The load itself succeeds here; the absence of the user shows in the error message and in
        // loading() having gone back to false.
        QVERIFY(loadAndSettle(missing, QStringLiteral("ninguem_aqui")));
        QCOMPARE(missing.error(), std::optional<QString>(ProfileController::kNotFound));
        QVERIFY(!missing.loading());
    }

    // Which below-the-fold requests a visitor's view sends, by the owner's switches.
    void belowTheFoldFollowsVisibility_data()
    {
        // Read together, the rows say that the breakdown needs stats and performance, while the
        // comparison needs stats and a heatmap. Each row after the first switches off at most one
        // of the three.
        QTest::addColumn<bool>("stats");
        QTest::addColumn<bool>("performance");
        QTest::addColumn<bool>("heatmap");
        QTest::addColumn<int>("breakdowns");
        QTest::addColumn<int>("comparisons");
        QTest::newRow("stats hidden: neither") << false << true << true << 0 << 0;
        QTest::newRow("performance hidden: the comparison only") << true << false << true << 0 << 1;
        QTest::newRow("both on") << true << true << true << 1 << 1;
        QTest::newRow("no heatmap: no comparison") << true << true << false << 1 << 0;
    }
    void belowTheFoldFollowsVisibility()
    {
        QFETCH(bool, stats);
        QFETCH(bool, performance);
        QFETCH(bool, heatmap);
        QFETCH(int, breakdowns);
        QFETCH(int, comparisons);
        ProfileWorld w;
        QVERIFY(w.start());
        // The fixture takes on the name and id of a user who exists in the world, because the
        // requests counted below go to the real local backend.
        Json j = profileFixture("showcase_visitor");
        j["identity"]["username"] = "outro1";
        j["identity"]["user_id"] = w.ids.value(QStringLiteral("outro1")).toStdString();
        j["visibility"]["stats"] = stats;
        j["visibility"]["performance"] = performance;
        // An empty array is enough for the heatmap to count as present. Without this line the
        // block is missing from the reply, which is the case of the last row.
        if (heatmap)
            j["heatmap"] = Json::array();
        heldShowcase(j);
        // Opened once the copy is in memory, so it sees all that the load sends.
        RequestLog log(w.session.backend());
        ProfileController c;
        QVERIFY(loadAndSettle(c, QStringLiteral("outro1")));
        // These two requests follow the showcase and may go out after the load has finished, so
        // the counts are polled.
        QTRY_COMPARE(log.count(kPagesBreakdownRpc), breakdowns);
        QTRY_COMPARE(log.count(kPagesComparisonRpc), comparisons);
        // The copy was put in memory under the same clock, so it is fresh and the showcase itself
        // is not asked for again.
        QCOMPARE(log.count(kPagesShowcaseRpc), 0);
    }

    // The owner's chart: today and the 29 days before it, nothing older.
    void ownerSoloSeriesWindow()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        Json j = ownerFixture();
        // Today is 11 March, so 29 days back is 10 February and 30 back is 9 February. The window
        // of 30 days starts on the 10th: the entry of 5 falls out, and 7 and 9 stay.
        const QDate today = QDate(2026, 3, 11);
        j["heatmap"] = Json::array({Json::array({today.addDays(-30).toString(Qt::ISODate).toStdString(), 5}),
                                    Json::array({today.addDays(-29).toString(Qt::ISODate).toStdString(), 7}),
                                    Json::array({today.toString(Qt::ISODate).toStdString(), 9})});
        heldShowcase(j);
        ProfileController c;
        QVERIFY(loadAndSettle(c, QStringLiteral("ana.souza")));
        QVERIFY(c.xpComparison());
        QVERIFY(c.xpComparison()->isSolo);
        QCOMPARE(c.xpComparison()->mine.size(), 2);
        // The series runs from old to new, so its first point is the one on the very edge of the
        // window.
        QCOMPARE(c.xpComparison()->mine.front().xp, 7);
    }

    // Two taps send one request; the count and the flag are patched; unfollowing at 0 stays 0.
    void followSendsOneRequest()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileController c;
        QVERIFY(loadAndSettle(c, QStringLiteral("outro1")));
        const qint64 before = c.showcase()->identity.followers;
        RequestLog log(w.session.backend());
        // Both tasks are started before the event loop runs again, so the second toggle begins
        // while the first is still waiting for its reply. Were it not turned away, it would send a
        // request of its own.
        auto first = startTask(c.toggleFollow());
        auto second = startTask(c.toggleFollow());
        QTRY_VERIFY(first.finished() && second.finished());
        QCOMPARE(log.count(QStringLiteral("follow_user")), 1);
        QVERIFY(c.showcase()->identity.isFollowing);
        QCOMPARE(c.showcase()->identity.followers, before + 1);
        // The service's copy must change along with the controller's. Otherwise the next page
        // opened on this profile would show the old count from memory.
        QCOMPARE(ProfileShowcaseService::instance().peek(QStringLiteral("outro1"))->identity.followers, before + 1);
        QVERIFY(!c.followBusy());

        // Shown with 0 followers while following: the unfollow never goes below 0.
        Json j = profileFixture("showcase_visitor");
        j["identity"]["username"] = "outro1";
        j["identity"]["user_id"] = w.ids.value(QStringLiteral("outro1")).toStdString();
        // No followers and yet followed by the viewer: the two disagree on purpose, so that a
        // plain subtraction would give −1.
        j["identity"]["followers"] = 0;
        j["identity"]["is_following"] = true;
        heldShowcase(j);
        ProfileController zero;
        QVERIFY(loadAndSettle(zero, QStringLiteral("outro1")));
        QVERIFY(runTask(zero.toggleFollow()).finished());
        QCOMPARE(zero.showcase()->identity.followers, 0);
        QVERIFY(!zero.showcase()->identity.isFollowing);
    }

    // Which claims reach the backend, and what a successful one patches.
    void claimRules_data()
    {
        // The fixture holds the first and third codes, one unfinished and one ready to claim, and
        // does not hold the second. The controller settles the first two rows by itself, without
        // asking the backend.
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("requests");
        QTest::newRow("not completed") << "foco3h" << 0;
        QTest::newRow("unknown code") << "nada" << 0;
        QTest::newRow("completed and unclaimed") << "q30" << 1;
    }
    void claimRules()
    {
        QFETCH(QString, code);
        QFETCH(int, requests);
        ProfileWorld w;
        QVERIFY(w.start());
        Json j = ownerFixture();
        // Set to a round figure so that the sums further down are easy to follow: 600 and a reward
        // of 30 make 630.
        j["identity"]["xp"] = 600;
        heldShowcase(j);
        ProfileController c;
        QVERIFY(loadAndSettle(c, QStringLiteral("ana.souza")));
        // Armed for every row, although two of them send nothing and leave it unused. With the
        // reply fixed at 30 XP, the result does not depend on missions stored in the backend.
        QVERIFY(failNext(w.session, QStringLiteral("/rest/v1/rpc/claim_weekly_mission"), 200,
                         Json{{"claimed", true}, {"xp_gained", 30}}));
        RequestLog log(w.session.backend());
        // Started and not awaited, so the claim can be looked at while it is under way.
        auto claim = startTask(c.claimMission(code));
        // While one claim runs, another sends nothing.
        if (requests) {
            QCOMPARE(c.claimingCode(), std::optional<QString>(code));
            // Even the code that may be claimed is turned away while a claim runs. The task
            // finishes at once, because there is no request for it to wait on.
            auto again = startTask(c.claimMission(QStringLiteral("q30")));
            QVERIFY(again.finished());
        }
        QTRY_VERIFY(claim.finished());
        QCOMPARE(log.count(QStringLiteral("claim_weekly_mission")), requests);
        if (!requests) {
            // A claim that was never sent must not leave a reward behind, or the page would
            // celebrate it.
            QCOMPARE(c.claimReward(), std::nullopt);
            return;
        }
        QCOMPARE(c.showcase()->identity.xp, 630);
        // The level must follow the new XP within the same patch; patching the XP alone would
        // leave the fixture's level beside 630.
        QCOMPARE(c.showcase()->identity.level, 6);
        QCOMPARE(c.claimReward(), std::optional<qint64>(30));
        // Counts the flags over all missions, so that marking the wrong one as well, or the whole
        // list, would show.
        int claimed = 0;
        for (const WeeklyMission &m : c.showcase()->missions->missions)
            claimed += m.isClaimed ? 1 : 0;
        QCOMPARE(claimed, 1);
        QSignalSpy notified(&c, &ProfileController::changed);
        // The second call finds nothing left to consume and must not notify, hence one signal for
        // two calls.
        c.consumeClaimReward();
        c.consumeClaimReward();
        QCOMPARE(notified.size(), 1);
    }

    // The own page paints the freshest XP, level and streak it holds: the profile's when
    // it was read after the showcase copy, the copy's when the copy is the later one; and
    // it follows the profile and the streak while open. No paint shows the older figure.
    void ownNumbersPaintFreshestFirst_data()
    {
        // The rows differ in which source was read last. In neither may the page simply prefer one
        // source: the later reading has to win.
        QTest::addColumn<bool>("profileLater");
        QTest::newRow("profile read after the copy") << true;
        QTest::newRow("copy read after the profile") << false;
    }
    void ownNumbersPaintFreshestFirst()
    {
        QFETCH(bool, profileLater);
        ProfileWorld w;
        QVERIFY(w.start());
        // Gives the account new XP in the backend and reads the profile again, as happens when XP
        // is earned elsewhere in the app. The level is worked out from the XP, so the two always
        // agree.
        const auto earn = [&w](qint64 xp) {
            // The minute makes this reading later than whatever was held before. With equal times
            // there would be no telling which source is the fresher.
            w.clock->advance(std::chrono::minutes(1));
            QVERIFY(w.session.setProfileColumns(Json{{"xp", xp}, {"level", LevelUtils::levelFromXp(xp)}}));
            QVERIFY(w.holdProfile());
            QCOMPARE(UserProfileService::instance().cachedProfile()->xp, xp);
        };
        // The copy has to carry the signed-in user's id and name, or the controller would treat it
        // as someone else's profile and leave the held one out of it.
        Json j = ownerFixture();
        j["identity"]["user_id"] = w.uid.toStdString();
        j["identity"]["username"] = "eu_mesmo";
        j["identity"]["xp"] = 40;
        j["identity"]["level"] = LevelUtils::levelFromXp(40);
        // In one row the copy says 40 and the profile then says 90; in the other the profile says
        // 10 and the copy then says 40. The later figure is the larger one in both, as XP that was
        // earned.
        if (profileLater) {
            heldShowcase(j);
            earn(90);
        } else {
            earn(10);
            w.clock->advance(std::chrono::minutes(1));
            heldShowcase(j);
        }
        const qint64 freshest = profileLater ? 90 : 40;
        const qint64 older = profileLater ? 40 : 10;
        ProfileController c;
        // Collects the XP at each notification, so an older figure painted for an instant is
        // caught even when the final one is right.
        QList<qint64> painted;
        connect(&c, &ProfileController::changed, &c, [&] {
            if (c.showcase())
                painted << c.showcase()->identity.xp;
        });
        QVERIFY(loadAndSettle(c, QStringLiteral("eu_mesmo")));
        QVERIFY(!painted.isEmpty());
        QVERIFY2(!painted.contains(older), qPrintable(QStringLiteral("painted an older figure first")));
        QCOMPARE(painted.front(), freshest);
        QCOMPARE(c.showcase()->identity.level, qint64(LevelUtils::levelFromXp(freshest)));

        // While the page is open: the profile moves, then the streak is counted.
        earn(700);
        // Read with no wait: the page must take up the new profile as soon as it is held, without
        // a reload.
        QCOMPARE(c.showcase()->identity.xp, 700);
        QCOMPARE(c.showcase()->identity.level, qint64(LevelUtils::levelFromXp(700)));
        // Puts the streak later than the copy and the profile, by the same rule of the latest
        // reading.
        w.clock->advance(std::chrono::minutes(1));
        const QDateTime today = StreakData::dayKey(StudyDay::today());
        StreakNotifier::instance().setValue(StreakData{9, today, Clock::now()});
        QVERIFY(c.showcase()->streak);
        QCOMPARE(c.showcase()->streak->display(), 9);
        QVERIFY(c.showcase()->streak->studiedToday());
        // The notifier outlives the test, so the streak of 9 is taken back before other tests read
        // it.
        StreakNotifier::instance().setValue(std::nullopt);
    }

    // A background revalidation of another username is ignored; nothing notifies after dispose.
    void lateResults()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileController c;
        QVERIFY(loadAndSettle(c, QStringLiteral("outro1")));
        // The spy is attached after the load, so it counts nothing but what comes once the
        // controller has been disposed of.
        QSignalSpy notified(&c, &ProfileController::changed);
        c.dispose();
        // The refresh is called on the disposed controller and must still run to its end. It is
        // merely kept from announcing anything.
        QVERIFY(runTask(c.refresh()).finished());
        QCoreApplication::processEvents();
        QCOMPARE(notified.size(), 0);
    }
};

// Here the page is built over a controller, and sections are identified by object name. Those
// names are part of what the layout promises to these tests.
class TestProfileLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetProfileCaches(); }
    void cleanup()
    {
        resetProfileCaches();
        // Reduced motion is a setting for the whole process. It is restored here and not at the
        // end of a test, so a check that fails midway cannot leave it on.
        AppMotion::setReduced(false);
    }

    void sectionsByFixture_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("expected");
        // One list serves 390 and 699, which shows that the phone order holds right up to the
        // limit. It has no pairs or stacks, since each section takes the full width.
        const QStringList ownerPhone{"NextStepCard",  "PlayerCardEntryBanner", "EmblemShelf",     "WeekPulseBoard",
                                     "MissionsSection", "GloryBoard",          "OlympicsBoard",   "RecordsBoard",
                                     "AchievementsBoard", "ActivitySection",   "MemberSince"};
        QTest::newRow("owner, phone") << "owner" << 390 << ownerPhone;
        QTest::newRow("owner, 699") << "owner" << 699 << ownerPhone;
        // One pixel more brings the desktop order. It is more than the phone list folded in two:
        // records move ahead of the olympics, and the pulse and the missions are stacked to stand
        // beside glory.
        QTest::newRow("owner, 700: the desktop pairs")
            << "owner" << 700
            << QStringList{"NextStepCard+PlayerCardEntryBanner", "EmblemShelf", "[WeekPulseBoard/MissionsSection]+GloryBoard",
                           "RecordsBoard+OlympicsBoard", "AchievementsBoard", "ActivitySection", "MemberSince"};
        QTest::newRow("empty owner, phone: first steps, banner, no next step or pulse")
            << "empty" << 390
            << QStringList{"ProfileEmptyPath", "PlayerCardEntryBanner", "EmblemShelf", "MissionsSection", "GloryBoard",
                           "OlympicsBoard", "RecordsBoard", "AchievementsBoard", "ActivitySection", "MemberSince"};
        // Without a pulse there is nothing to stack, so the missions pair with glory directly and
        // no brackets appear. The banner has lost its partner as well and stands alone.
        QTest::newRow("empty owner, desktop: the banner takes the row")
            << "empty" << 1440
            << QStringList{"ProfileEmptyPath", "PlayerCardEntryBanner", "EmblemShelf", "MissionsSection+GloryBoard",
                           "RecordsBoard+OlympicsBoard", "AchievementsBoard", "ActivitySection", "MemberSince"};
        // A visitor gets none of the owner's tools: no next step, banner or missions. Empty boards
        // are left out too, and do not show as blanks.
        QTest::newRow("visitor without pins or heatmap, phone")
            << "visitor" << 390 << QStringList{"GloryBoard", "AchievementsBoard", "MemberSince"};
        // The same three entries as on the phone, because a section whose partner is missing is
        // listed plainly and not as a pair of one.
        QTest::newRow("visitor, desktop: glory alone") << "visitor" << 1440
                                                      << QStringList{"GloryBoard", "AchievementsBoard", "MemberSince"};
        // Next to the full owner, the pulse, glory and records are gone. Missions and olympics
        // lose their partners and stand alone, while the next step keeps its place beside the
        // banner.
        QTest::newRow("owner with zero records and no blocks of week or rank")
            << "bare" << 1440
            << QStringList{"NextStepCard+PlayerCardEntryBanner", "EmblemShelf", "MissionsSection", "OlympicsBoard",
                           "AchievementsBoard", "ActivitySection", "MemberSince"};
    }
    void sectionsByFixture()
    {
        QFETCH(QString, fixture);
        QFETCH(int, width);
        QFETCH(QStringList, expected);
        ProfileWorld w;
        QVERIFY(w.start());
        // Any other name falls through to the full owner. That covers "owner" itself and "bare",
        // which is cut down just below.
        Json j = fixture == QLatin1String("visitor") ? profileFixture("showcase_visitor")
                 : fixture == QLatin1String("empty") ? emptyOwnerFixture()
                                                      : ownerFixture();
        if (fixture == QLatin1String("bare")) {
            // The cuts leave the XP as it is. Questions and focus are zero here as for the empty
            // owner, but with XP on record the page still opens with the next step and not with
            // the first steps.
            j.erase("week");
            j.erase("rank");
            j["focus"] = Json{{"records", Json{{"total_seconds", 0}}}};
            j["records"] = Json::object();
            j["stats"] = Json{{"questions", 0}};
        }
        const ProfileShowcase s = heldShowcase(j);
        ProfileController c;
        QVERIFY(loadAndSettle(c, s.identity.username));
        ProfileLayout layout(&c);
        layout.resize(width, 844);
        showAndSettle(&layout);
        // Checked before the entries, so a failure tells a wrong limit from a wrong order. 700
        // itself already counts as wide.
        QCOMPARE(layout.isWide(), width >= 700);
        QCOMPARE(entryNames(layout), expected);
    }

    // A present but empty heatmap still shows the activity section; an absent one hides it.
    // The owner's hidden heatmap carries the only-you badge.
    void activityAndOnlyYou()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        Json j = ownerFixture();
        // The key stays and the list is empty, which is the case of an owner with no activity yet.
        // Erasing the key would be the absent block, for which no section is built.
        j["heatmap"] = Json::array();
        heldShowcase(j);
        ProfileController c;
        QVERIFY(loadAndSettle(c, QStringLiteral("ana.souza")));
        ProfileLayout layout(&c);
        layout.resize(390, 844);
        showAndSettle(&layout);
        QWidget *activity = layout.findChild<QWidget *>(QStringLiteral("ActivitySection"));
        QVERIFY(activity);
        QVERIFY(activity->findChild<OnlyYouBadge *>());
        QCOMPARE(activity->findChild<OnlyYouBadge *>()->toolTip(), OnlyYouBadge::kTooltip);
        QVERIFY(layout.findChild<QWidget *>(QStringLiteral("ProfileActivityHeatmap")));
    }

    // Each claim is celebrated once: confetti unless motion is reduced, the reward consumed.
    void claimCelebratesOnce_data()
    {
        // The motion setting may change the confetti and nothing else; the celebration is counted
        // and the reward consumed in both rows.
        QTest::addColumn<bool>("reduced");
        QTest::newRow("motion on") << false;
        QTest::newRow("reduced motion") << true;
    }
    void claimCelebratesOnce()
    {
        QFETCH(bool, reduced);
        // Set before the layout is built, so the page has the setting from the start.
        AppMotion::setReduced(reduced);
        ProfileWorld w;
        QVERIFY(w.start());
        heldShowcase(ownerFixture());
        ProfileController c;
        QVERIFY(loadAndSettle(c, QStringLiteral("ana.souza")));
        ProfileLayout layout(&c);
        layout.resize(390, 844);
        showAndSettle(&layout);
        // The reply is fixed at 40 XP, so the final sum is known without a matching mission in the
        // backend.
        QVERIFY(failNext(w.session, QStringLiteral("/rest/v1/rpc/claim_weekly_mission"), 200,
                         Json{{"claimed", true}, {"xp_gained", 40}}));
        // The next-step card carries the claim; pressing it while busy does nothing more.
        auto *next = layout.findChild<NextStepCard *>();
        QVERIFY(next);
        tapCentre(next);
        QTRY_COMPARE(layout.celebrations(), 1);
        // The layout itself consumes the reward. If it stayed, the next notification could set off
        // the same celebration again.
        QTRY_COMPARE(c.claimReward(), std::nullopt);
        QCOMPARE(layout.confetti()->isPlaying(), !reduced);
        // Gives any notification still pending the chance to celebrate a second time before the
        // count is read again.
        QCoreApplication::processEvents();
        QCOMPARE(layout.celebrations(), 1);
        // The owner fixture's 3100 plus the 40 just gained.
        QCOMPARE(c.showcase()->identity.xp, 3140);
    }

    // The emblem pick saves the chosen ids and says so; a refused save says it failed.
    void emblemPickSaves_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("saved") << false;
        QTest::newRow("refused") << true;
    }
    void emblemPickSaves()
    {
        QFETCH(bool, fails);
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileController c;
        auto own = runTask(c.loadOwnProfile());
        QVERIFY(own.finished());
        QVERIFY(c.showsOwn());
        QStringList offered;
        int slots = 0;
        // Replaces the picker dialog with one that notes what it was offered and answers at once
        // with an empty selection. It holds references to locals of this test, so it must not
        // outlive it; the last line of the test takes it out.
        ProfileLayout::setEmblemPicker([&](QWidget *, QStringList initial, int n) -> QCoro::Task<std::optional<QStringList>> {
            offered = initial;
            slots = n;
            co_return QStringList{};
        });
        ProfileLayout layout(&c);
        layout.resize(390, 844);
        showAndSettle(&layout);
        if (fails)
            QVERIFY(failNext(w.session, QStringLiteral("/rest/v1/rpc/save_profile_edits"), 500, Json{{"message", "boom"}}, 2));
        RequestLog log(w.session.backend());
        // The revision is the sign of a saved edit: it goes up by one when the save is accepted
        // and stays put when it is refused. Taking it beforehand keeps the test free of edits made
        // by earlier ones.
        const int revision = ProfilePageService::instance().revision();
        QWidget *pick = nullptr;
        // The button is found by its accessible name, as a screen reader would find it, so the
        // test is not tied to the shelf's inner widgets.
        for (auto *b : layout.findChildren<QWidget *>())
            if (b->accessibleName() == QLatin1String("Escolher"))
                pick = b;
        QVERIFY(pick);
        tapCentre(pick);
        // Waits until the pick has sent something. In the refused row the revision does not move,
        // so without this wait the comparison below would pass before the save was even tried.
        QTRY_VERIFY(!log.entries().empty());
        QCOMPARE(slots, 3);
        // A new account has no emblems on display, so the picker starts from an empty selection
        // with three places to fill.
        QVERIFY(offered.isEmpty());
        QTRY_COMPARE(ProfilePageService::instance().revision(), fails ? revision : revision + 1);
        ProfileLayout::setEmblemPicker({});
    }
};

// Whole screens, each with a controller of its own. They load without being shown, so several
// tests wait on the state and never open a window.
class TestProfileScreens : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { resetProfileCaches(); }
    void cleanup() { resetProfileCaches(); }

    // Edit on the own profile, report on another's, neither during the first load.
    void viewActionsByOwnership()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileViewScreen other(QStringLiteral("outro1"));
        other.resize(390, 844);
        QCOMPARE(other.title(), QStringLiteral("Perfil"));
        // Ownership is not known until the load is over, so neither action may be offered yet.
        // This has to be read before the event loop gets to run.
        QVERIFY(!other.offersEdit() && !other.offersReport());
        QTRY_VERIFY(!other.controller()->loading());
        QCOMPARE(other.title(), QStringLiteral("@outro1"));
        QVERIFY(other.offersReport());
        QVERIFY(!other.offersEdit());

        ProfileViewScreen own(QStringLiteral("eu_mesmo"));
        QTRY_VERIFY(!own.controller()->loading());
        QVERIFY(own.offersEdit());
        QVERIFY(!own.offersReport());
        QCOMPARE(own.body()->shown(), ProfileBody::Shown::layout);

        // An edit of the own profile refreshes the own page only.
        RequestLog log(w.session.backend());
        // Stands for a saved edit without going through the edit screen. Both screens are alive at
        // this point, so a single request that names the own user shows that the other one stayed
        // still.
        ProfilePageService::instance().bumpRevision();
        QTRY_COMPARE(log.count(kPagesShowcaseRpc), 1);
        QCOMPARE(QString::fromUtf8(log.to(kPagesShowcaseRpc).front().body).contains(QStringLiteral("eu_mesmo")), true);
    }

    // A new account's own tab over the backend: the first-steps card and the player card
    // banner come first; no next step and no week pulse yet.
    void newAccountTabShowsTheFirstSteps()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileScreen tab;
        tab.resize(390, 844);
        showAndSettle(&tab);
        QTRY_COMPARE(tab.body()->shown(), ProfileBody::Shown::layout);
        ProfileLayout *layout = tab.body()->layoutView();
        QVERIFY(layout);
        // The body may switch to the layout before its sections are in place, so the test waits
        // for two entries before it looks at their names.
        QTRY_VERIFY(entryNames(*layout).size() >= 2);
        const QStringList names = entryNames(*layout);
        QCOMPARE(names.mid(0, 2), (QStringList{"ProfileEmptyPath", "PlayerCardEntryBanner"}));
        QVERIFY(!names.contains(QStringLiteral("NextStepCard")));
        QVERIFY(!names.contains(QStringLiteral("WeekPulseBoard")));
    }

    void unknownProfileShowsTheError()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileViewScreen view(QStringLiteral("ninguem_aqui"));
        QTRY_COMPARE(view.body()->shown(), ProfileBody::Shown::error);
        // The message is read from the error view's accessible name, so it is also what assistive
        // technology announces.
        QCOMPARE(view.body()->current()->accessibleName(), ProfileController::kNotFound);
    }

    // The own tab: the layout once loaded, a revalidation only when coming back to the tab.
    void ownTabRevalidatesOnReturn()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileScreen tab;
        tab.resize(390, 844);
        // Becoming active for the first time belongs to the first load and is not a return to the
        // tab.
        tab.setActive(true);
        QTRY_COMPARE(tab.body()->shown(), ProfileBody::Shown::layout);
        QVERIFY(tab.controller()->showsOwn());
        // Marks the own copy as out of date, so a revalidation would have a reason to ask the
        // backend. The silence after the next call is then due to the tab never having been left.
        ProfileShowcaseService::instance().invalidateOwn();
        RequestLog log(w.session.backend());
        tab.setActive(true);
        QCoreApplication::processEvents();
        QCOMPARE(log.count(kPagesShowcaseRpc), 0);
        // Leaving and coming back is the change that counts; the same copy is now asked for once.
        tab.setActive(false);
        tab.setActive(true);
        QTRY_COMPARE(log.count(kPagesShowcaseRpc), 1);
    }

    // A focus session saved while the own tab is open reaches it without a reload: its
    // focus time counts the session, and the first-focus step ("AINDA NÃO TESTOU") goes.
    void aSavedSessionReachesTheOwnTab()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        // With some XP the account is no longer the all-zero one that gets the first steps.
        QVERIFY(w.session.setProfileColumns(Json{{"xp", 100}}));
        ProfileScreen tab;
        tab.resize(390, 844);
        tab.setActive(true);
        showAndSettle(&tab);
        QTRY_COMPARE(tab.body()->shown(), ProfileBody::Shown::layout);
        // Returns −1 while there are no stats, so that missing data cannot be taken for a true
        // zero in the check before the session.
        const auto focusSeconds = [&tab] {
            const std::optional<ProfileShowcase> &s = tab.controller()->showcase();
            return s && s->stats ? s->stats->focusSeconds : qint64(-1);
        };
        QCOMPARE(focusSeconds(), qint64(0));
        // Decides the step anew from the controller's present data at each call, so the calls
        // before and after the save can differ.
        const auto step = [&tab] {
            return ProfileNextStep::decide(tab.controller()->breakdown(), *tab.controller()->showcase()).kind;
        };
        QCOMPARE(step(), NextStepKind::focus);
        // No emblem near its target has reached it: a reached one is held.
        for (const Achievement &a : tab.controller()->showcase()->achievements->near)
            QVERIFY2(a.progressValue < a.requirementValue, qPrintable(a.code));

        // The times agree with each other: it began 1800 seconds ago and lasted 1500, so it ended
        // 300 seconds ago, which is when it was saved.
        TimerSessionEntry session;
        session.id = QStringLiteral("foco-do-perfil");
        session.startedAt = profileNow().addSecs(-1800).toLocalTime();
        session.durationSeconds = 1500;
        session.activityType = QStringLiteral("estudo");
        session.savedAt = profileNow().addSecs(-300).toLocalTime();
        auto saved = runTask(TimerSyncService().saveSession(session));
        QVERIFY(saved.finished() && !saved.failed());
        // The status tells that the session reached the backend during the save and was not merely
        // kept on the device.
        QCOMPARE(saved.value().status, SessionSaveStatus::synced);
        // Nothing reloads the tab or makes it active again in between, so the new figure can come
        // only from the page following the save.
        QTRY_COMPARE(focusSeconds(), qint64(1500));
        QVERIFY(step() != NextStepKind::focus);
    }
};

class TestFollowListScreen : public QObject {
    Q_OBJECT
private:
    // Turns each row into "username:button". A row without a button ends at the colon, and a
    // button without an accessible name shows as "…", so the two cannot be confused in a failure.
    static QStringList actions(const FollowListScreen &s)
    {
        QStringList out;
        for (FollowUserTile *t : s.tiles()) {
            QWidget *b = t->actionButton();
            out << t->user().username + QLatin1Char(':') + (b ? (b->accessibleName().isEmpty() ? QStringLiteral("…") : b->accessibleName()) : QString());
        }
        return out;
    }

private Q_SLOTS:
    void init() { resetProfileCaches(); }
    void cleanup() { resetProfileCaches(); }

    void rowsByListAndMode_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("own followers: Remover") << "eu_mesmo" << "seguidores" << QStringList{"outro2:Remover"};
        QTest::newRow("own following: Seguindo") << "eu_mesmo" << "seguindo" << QStringList{"outro1:Seguindo"};
        // Seen by eu_mesmo, who follows outro1 but not outro2, so outro2 offers "Seguir". The
        // viewer appears in this list too, and that row has nothing to press.
        QTest::newRow("another's followers: pills, never Remover, no button on the own row")
            << "outro1" << "seguidores" << QStringList{"outro2:Seguir", "eu_mesmo:"};
    }
    void rowsByListAndMode()
    {
        QFETCH(QString, username);
        QFETCH(QString, mode);
        QFETCH(QStringList, rows);
        ProfileWorld w;
        QVERIFY(w.start(2));
        QVERIFY(follows(w));
        FollowListScreen screen(username, mode);
        QTRY_VERIFY(!screen.loading());
        QStringList got = actions(screen);
        // Both sides are sorted because the table fixes which rows there are and what they offer,
        // not the order in which the backend returns them.
        std::sort(got.begin(), got.end());
        std::sort(rows.begin(), rows.end());
        QCOMPARE(got, rows);
    }

    // "Remover" removes at once and invalidates the list's profile; unfollowing keeps the
    // row as "Seguir"; a busy row ignores a second tap while another row can be busy too.
    void actionsOnRows()
    {
        ProfileWorld w;
        QVERIFY(w.start(2));
        QVERIFY(follows(w));
        FollowListScreen followers(QStringLiteral("eu_mesmo"), QStringLiteral("seguidores"));
        QTRY_VERIFY(!followers.loading());
        // Put in memory after the list has loaded, so that its absence at the end can be laid to
        // the removal.
        heldShowcase(Json{{"found", true}, {"is_owner", true}, {"identity", Json{{"username", "eu_mesmo"}, {"user_id", w.uid}}}});
        RequestLog log(w.session.backend());
        const QString outro2 = w.ids.value(QStringLiteral("outro2"));
        // Started without waiting, so the row is seen busy and the second call arrives while the
        // first is under way.
        auto first = startTask(followers.removeFollower(outro2));
        QVERIFY(followers.isBusy(outro2));
        auto second = startTask(followers.removeFollower(outro2));
        QTRY_VERIFY(first.finished() && second.finished());
        QCOMPARE(log.count(QStringLiteral("remove_follower")), 1);
        QVERIFY(followers.users().isEmpty());
        // The follower count in the held copy is out of date after a removal. The copy is dropped,
        // so the next visit has to read the profile again.
        QCOMPARE(ProfileShowcaseService::instance().peek(QStringLiteral("eu_mesmo")), std::nullopt);

        FollowListScreen following(QStringLiteral("eu_mesmo"), QStringLiteral("seguindo"));
        QTRY_VERIFY(!following.loading());
        QCOMPARE(following.tiles().size(), 1);
        tapCentre(following.tiles().front()->actionButton());
        // The row goes busy with the tap, and the wait covers the reply. The row is then still
        // listed, so a mistaken unfollow can be undone on the spot.
        QTRY_VERIFY(!following.isBusy(w.ids.value(QStringLiteral("outro1"))));
        QCOMPARE(actions(following), QStringList{QStringLiteral("outro1:Seguir")});
        QCOMPARE(log.count(QStringLiteral("unfollow_user")), 1);
    }
};

// With KELVRA_SNAPSHOT_DIR set: the pages as PNGs at the three window sizes.
class TestProfilePictures : public QObject {
    Q_OBJECT
private:
    // Takes a picture of a page inside a frame of the given size. The page must be on the heap and
    // is used up: the layout makes it a child of the frame, which deletes it on return. Callers
    // build a new page for each picture and do not touch it afterwards.
    static void shoot(QWidget *page, const QSize &size, const QString &name)
    {
        QWidget frame;
        // The frame paints the dark ground itself, so parts that the page leaves transparent do
        // not come out in the system's window colour.
        frame.setAutoFillBackground(true);
        QPalette palette = frame.palette();
        palette.setColor(QPalette::Window, QColor(0xFF1A1A1A));
        frame.setPalette(palette);
        auto *column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(page);
        frame.resize(size);
        showAndSettle(&frame);
        QTest::qWait(700); // the entrances finish
        const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
        // Name and size make up the file name, as in own_new_390x844.png, so the sizes do not
        // overwrite one another.
        frame.grab().save(QDir(dir).filePath(QStringLiteral("%1_%2x%3.png").arg(name).arg(size.width()).arg(size.height())));
    }

private Q_SLOTS:
    void pictures()
    {
        // The variable is both the switch and the target folder. Without it the test is reported
        // as skipped, and ordinary runs are spared the waits.
        if (qEnvironmentVariable("KELVRA_SNAPSHOT_DIR").isEmpty())
            QSKIP("pictures only on request (KELVRA_SNAPSHOT_DIR)");
        (void)registerPackedFonts(buildDataPath());
        const QList<QSize> sizes{{390, 844}, {1024, 768}, {1440, 900}};
        for (const QSize size : sizes) {
            // A new size starts over with empty caches and a new world. Otherwise the rich copy
            // held for the previous size would appear in the picture of the new account.
            resetProfileCaches();
            ProfileWorld w;
            QVERIFY(w.start(2));
            QVERIFY(follows(w));
            {
                auto *tab = new ProfileScreen;
                // The page loads before it is framed, so the picture cannot catch the skeleton.
                QTRY_COMPARE(tab->body()->shown(), ProfileBody::Shown::layout);
                shoot(tab, size, QStringLiteral("own_new"));
            }
            Json rich = ownerFixture();
            rich["identity"]["username"] = "eu_mesmo";
            rich["identity"]["user_id"] = w.uid.toStdString();
            // From here on the own name leads to this rich copy in memory, which the next tab
            // shows in place of the new account's bare one. The order of the two blocks therefore
            // matters.
            heldShowcase(rich);
            {
                auto *tab = new ProfileScreen;
                QTRY_COMPARE(tab->body()->shown(), ProfileBody::Shown::layout);
                shoot(tab, size, QStringLiteral("own_rich"));
            }
            Json visitor = profileFixture("showcase_visitor");
            visitor["identity"]["username"] = "outro1";
            visitor["identity"]["user_id"] = w.ids.value(QStringLiteral("outro1")).toStdString();
            heldShowcase(visitor);
            {
                auto *view = new ProfileViewScreen(QStringLiteral("outro1"));
                QTRY_COMPARE(view->body()->shown(), ProfileBody::Shown::layout);
                shoot(view, size, QStringLiteral("visitor"));
            }
            {
                auto *edit = new ProfileEditScreen(QStringLiteral("eu_mesmo"));
                QTRY_VERIFY(!edit->controller()->loading());
                shoot(edit, size, QStringLiteral("edit"));
                // Messages raised by the edit screen are cleared, so that none remains over the
                // pictures that follow.
                AppMessage::dismissAll();
            }
            for (const char *mode : {"seguidores", "seguindo"}) {
                auto *list = new FollowListScreen(QStringLiteral("outro1"), QString::fromLatin1(mode));
                QTRY_VERIFY(!list->loading());
                shoot(list, size, QStringLiteral("follow_") + QString::fromLatin1(mode));
            }
        }
    }

    // A seeded student of a first run's data file as a new account sees her.
    void seededStudentPictures()
    {
        if (qEnvironmentVariable("KELVRA_SNAPSHOT_DIR").isEmpty())
            QSKIP("pictures only on request (KELVRA_SNAPSHOT_DIR)");
        (void)registerPackedFonts(buildDataPath());
        // Declared before the session, so the folder is removed after the session object is gone
        // and not while its data file may still be open.
        QTemporaryDir dir;
        resetProfileCaches();
        LocalSession session;
        // The file has to be named before start(), which is what opens the backend and fills a new
        // file with the seeded students.
        session.useDataFile(dir.filePath(QStringLiteral("local_backend.sqlite3")));
        QVERIFY2(session.start(), qPrintable(session.error()));
        QVERIFY(!session.signUp(LocalSession::email("visitante")).isEmpty());
        // Completes the viewer's own profile, onboarding included, so the visits below are made by
        // an ordinary account.
        QVERIFY(session.setProfileColumns(Json{{"username", "visitante"}, {"name", "Visitante"}, {"birth_month", 5},
                                               {"birth_year", 2000}, {"onboarding_completed", true}}));
        for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
            // Built anew for each size, because shoot() deletes the page along with its frame.
            auto *view = new ProfileViewScreen(QStringLiteral("Ana_Silva"));
            QTRY_COMPARE(view->body()->shown(), ProfileBody::Shown::layout);
            shoot(view, size, QStringLiteral("seeded_visitor"));
        }
        // A student with a year of history, the whole page.
        {
            // This picture does not use shoot(), which grabs the frame and so no more than fits
            // the window.
            QWidget frame;
            auto *column = new QVBoxLayout(&frame);
            column->setContentsMargins(0, 0, 0, 0);
            auto *view = new ProfileViewScreen(QStringLiteral("lucas_pereira"));
            column->addWidget(view);
            frame.resize(1440, 900);
            showAndSettle(&frame);
            QTRY_COMPARE(view->body()->shown(), ProfileBody::Shown::layout);
            QTest::qWait(700); // the entrances finish
            // The widget inside the scroll area has the full height of the content, so grabbing it
            // brings in the parts that lie below the window's edge.
            QWidget *page = view->body()->layoutView()->scrollArea()->widget();
            page->grab().save(QDir(qEnvironmentVariable("KELVRA_SNAPSHOT_DIR")).filePath(QStringLiteral("seeded_year_1440_whole.png")));
        }
        session.stop();
    }
};

// As these Q_OBJECT classes live in a source file, their meta-object code comes in through the moc
// include at the end.
KELVRA_TEST_CLASS(TestProfileController)
KELVRA_TEST_CLASS(TestProfileLayout)
KELVRA_TEST_CLASS(TestProfileScreens)
KELVRA_TEST_CLASS(TestFollowListScreen)
KELVRA_TEST_CLASS(TestProfilePictures)
#include "tst_profile_pages.moc"
