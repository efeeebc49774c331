// The profile page and showcase services over the local backend's request log, on a fixed
// clock: the shared load, memory and disk freshness with background revalidation, the
// eviction that spares the own entry, the fall-backs when calls fail (through the test
// controls), the codes read from replies and database errors, the revision count, and the
// generation rule of clear.

#include "core/db/app_storage.h"
#include "features/user/profile/services/profile_cache_service.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/services/profile_showcase_service.h"
#include "profile_world.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// The same constant serves to queue a canned reply through failRpc and to count calls in the log,
// so both are sure to mean one procedure.
const QString kShowcaseRpc = QStringLiteral("get_profile_showcase");
const QString kBreakdownRpc = QStringLiteral("get_profile_performance_breakdown");

// Three outcomes fold into nullopt: the task did not finish, it failed, or it answered none. A
// bare !loadShowcase(...) therefore cannot tell them apart.
std::optional<ProfileShowcase> loadShowcase(const QString &username, bool force = false,
                                            ProfileShowcaseService::Revalidated onRevalidated = {})
{
    // The callback may run after this helper has returned, when the refresh goes on in the
    // background. Whatever it captures by reference must live until then, so callers wait on their
    // counter before leaving scope.
    auto r = runTask(ProfileShowcaseService::instance().load(username, force, std::move(onRevalidated)));
    return r.finished() && !r.failed() ? r.value() : std::nullopt;
}

// Queues the next replies of one procedure. With status 200 it is no failure but a canned answer,
// which the tests use for odd bodies. The count of 1 means the call after it reaches the backend's
// own procedure again.
bool failRpc(ProfileWorld &w, const QString &procedure, int status, const Json &body, int count = 1)
{
    return failNext(w.session, QStringLiteral("/rest/v1/rpc/") + procedure, status, body, count);
}

// Asks the settings store directly, so neither the memory entry nor a load can influence the
// answer. The tests pass the lower-case name.
bool onDisk(const QString &kind, const QString &key)
{
    return AppStorage::settings().contains(ProfileCacheService::entryKey(kind, key));
}

} // namespace

// The services are singletons shared by all tests, so each test builds and starts its own
// ProfileWorld before touching them. A slot with a _data twin runs once per row, with a new world
// each time.
class TestProfileServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void concurrentLoadsOfOneUserShareTheRequest()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        // Made after the world has started, and in other tests after the warming load, because a
        // log counts only the calls that follow its creation.
        RequestLog log(w.session.backend());
        // startTask leaves the task running, where runTask would drive it to its end. Both loads
        // must be under way together, or the second would be answered from memory and prove
        // nothing about sharing.
        auto first = startTask(ProfileShowcaseService::instance().load(QStringLiteral("Outro1")));
        auto second = startTask(ProfileShowcaseService::instance().load(QStringLiteral("outro1")));
        QTRY_VERIFY(first.finished() && second.finished());
        QCOMPARE(log.count(kShowcaseRpc), 1);
        // The name is lower-cased before it is sent, which is also why "Outro1" and "outro1" meet
        // in one request.
        QCOMPARE(readString(log.bodies(kShowcaseRpc).front(), "p_username"), QStringLiteral("outro1"));
        QVERIFY(first.value() && second.value());
        QCOMPARE(first.value()->identity.userId, w.ids["outro1"]);
        QCOMPARE(second.value()->identity.userId, w.ids["outro1"]);
        // A forced load joins one in flight too.
        log.clear();
        // The order matters: the forced load has to find the plain one already in flight. Two
        // calls in the log would mean that force had skipped the join.
        auto plain = startTask(ProfileShowcaseService::instance().load(QStringLiteral("eu_mesmo")));
        auto forced = startTask(ProfileShowcaseService::instance().load(QStringLiteral("eu_mesmo"), true));
        QTRY_VERIFY(plain.finished() && forced.finished());
        QCOMPARE(log.count(kShowcaseRpc), 1);
    }

    // The own showcase: memory for 120 s, then answered and refreshed once in the
    // background, and after a day fetched and awaited.
    void ownShowcaseAgesThroughMemory_data()
    {
        // awaitedCalls are those made by the time the load returns; backgroundCalls are those that
        // follow once it has answered.
        QTest::addColumn<int>("afterSecs");
        QTest::addColumn<int>("awaitedCalls");
        QTest::addColumn<int>("backgroundCalls");
        // At 100 s the copy is within its 120 s and nothing is sent. At 200 s it is answered first
        // and fetched afterwards. 86'400 s is exactly one day, so the limit itself already counts
        // as too old and the caller waits for the fetch.
        QTest::newRow("100 s") << 100 << 0 << 0;
        QTest::newRow("200 s") << 200 << 0 << 1;
        QTest::newRow("a day") << 86'400 << 1 << 0;
    }
    void ownShowcaseAgesThroughMemory()
    {
        QFETCH(int, afterSecs);
        QFETCH(int, awaitedCalls);
        QFETCH(int, backgroundCalls);
        ProfileWorld w;
        QVERIFY(w.start());
        QVERIFY(loadShowcase(QStringLiteral("eu_mesmo")));
        // The own entry is written to disk but kept out of the recency list, which does not even
        // exist yet. Since eviction works from that list, the own copy can never be pushed out by
        // visits to others.
        QVERIFY(onDisk(ProfileCacheService::kShowcase, QStringLiteral("eu_mesmo")));
        QVERIFY(!AppStorage::settings().getStringList(QString::fromLatin1(ProfileCacheService::kRecencyKey)).has_value());
        RequestLog log(w.session.backend());
        w.clock->advance(std::chrono::seconds(afterSecs));
        int revalidated = 0;
        // A QVERIFY that fails in here leaves only the lambda, before the increment, so a copy
        // that is not the owner's also shows up as a missing count below.
        const auto got = loadShowcase(QStringLiteral("eu_mesmo"), false, [&](const ProfileShowcase &s) {
            QVERIFY(s.isOwner);
            ++revalidated;
        });
        QVERIFY(got && got->isOwner);
        // Must be checked before the wait below lets the event loop run. In the 200 s row the log
        // still stands at 0 here, which shows that the caller did not wait for the refresh.
        QCOMPARE(log.count(kShowcaseRpc), awaitedCalls);
        QTRY_COMPARE(revalidated, backgroundCalls);
        // The total catches a second refresh: for 200 s it is 0 + 1, for a day 1 + 0.
        QCOMPARE(log.count(kShowcaseRpc), awaitedCalls + backgroundCalls);
    }

    // After a restart another user's copy from 15 minutes ago is answered from disk with its
    // own time, and refreshed once in the background.
    void anotherUsersCopyOpensFromDisk()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        QVERIFY(loadShowcase(QStringLiteral("outro1")));
        // Unlike the own profile, another user's load enters the recency list.
        QCOMPARE(AppStorage::settings().getStringList(QString::fromLatin1(ProfileCacheService::kRecencyKey)).value(),
                 QStringList{"outro1"});
        ProfileShowcaseService::instance().clear(); // what a restart leaves: the disk alone
        // The age is counted from the fetch, not from the reading of the disk copy. If reading
        // made the copy new, it would pass for fresh and no refresh would follow.
        w.clock->advance(15min);
        RequestLog log(w.session.backend());
        int revalidated = 0;
        QVERIFY(loadShowcase(QStringLiteral("outro1"), false, [&](const ProfileShowcase &) { ++revalidated; }));
        // Zero calls at this point prove that the answer came from disk, as memory was cleared
        // above; the single call comes only afterwards.
        QCOMPARE(log.count(kShowcaseRpc), 0);
        QTRY_COMPARE(revalidated, 1);
        QCOMPARE(log.count(kShowcaseRpc), 1);
    }

    void memoryKeepsSixAndSparesTheOwnEntry()
    {
        ProfileWorld w;
        // Seven others and the own profile make eight entries for six places, so two must go.
        QVERIFY(w.start(7));
        // The own profile is loaded first on purpose. As the oldest entry it would be the first to
        // leave by age alone, yet outro1 and outro2 go in its stead.
        QVERIFY(loadShowcase(QStringLiteral("eu_mesmo")));
        for (const QString &other : std::as_const(w.others))
            QVERIFY(loadShowcase(other));
        ProfileShowcaseService &service = ProfileShowcaseService::instance();
        QCOMPARE(service.memoryEntryCount(), 6);
        // peek reads memory only and starts no request, so it can be used to look without changing
        // the log. It ignores case as load does.
        QVERIFY(service.peek(QStringLiteral("EU_MESMO")));
        QVERIFY(!service.peek(QStringLiteral("outro1")));
        QVERIFY(!service.peek(QStringLiteral("outro2")));
        QVERIFY(service.peek(QStringLiteral("outro3")));
        // The disk list keeps five others and evicts the two oldest.
        QCOMPARE(AppStorage::settings().getStringList(QString::fromLatin1(ProfileCacheService::kRecencyKey)).value(),
                 (QStringList{"outro3", "outro4", "outro5", "outro6", "outro7"}));
        // Eviction removes the stored entry as well as its name in the list; otherwise copies
        // would pile up on disk with nothing left to find them by.
        QVERIFY(!onDisk(ProfileCacheService::kShowcase, QStringLiteral("outro2")));
    }

    // A failed request answers the held entry whatever its age, none without one; "not
    // found" answers none and leaves the older entry in place.
    void failedRequestsFallBack()
    {
        ProfileWorld w;
        QVERIFY(w.start(2));
        QVERIFY(loadShowcase(QStringLiteral("outro1")));
        w.clock->advance(std::chrono::hours(24 * 4));
        // A queued reply is used up by one request, so it is queued anew before each load that has
        // to fail.
        QVERIFY(failRpc(w, kShowcaseRpc, 500, Json()));
        const auto held = loadShowcase(QStringLiteral("outro1"));
        QVERIFY(held);
        QCOMPARE(held->identity.username, QStringLiteral("outro1"));
        // outro2 has not been loaded yet, so there is no entry to fall back on.
        QVERIFY(failRpc(w, kShowcaseRpc, 500, Json()));
        QVERIFY(!loadShowcase(QStringLiteral("outro2")));
        // Status 200 with found false is a valid answer, not a failed call, so the held entry is
        // not given in its place. The load is forced so that it asks the backend.
        QVERIFY(failRpc(w, kShowcaseRpc, 200, Json{{"found", false}}));
        QVERIFY(!loadShowcase(QStringLiteral("outro1"), true));
        QVERIFY(ProfileShowcaseService::instance().peek(QStringLiteral("outro1")));
        // A background revalidation that fails hands the held entry to its callback.
        QVERIFY(loadShowcase(QStringLiteral("outro2")));
        // Eleven minutes is past the fresh time of another user's copy, so the load answers from
        // memory and the queued 500 meets the background refresh instead.
        w.clock->advance(11min);
        QVERIFY(failRpc(w, kShowcaseRpc, 500, Json()));
        int revalidated = 0;
        QVERIFY(loadShowcase(QStringLiteral("outro2"), false, [&](const ProfileShowcase &s) {
            QCOMPARE(s.identity.username, QStringLiteral("outro2"));
            ++revalidated;
        }));
        QTRY_COMPARE(revalidated, 1);
    }

    // A load begun before clear still answers its caller but stores nothing.
    void clearStartsANewGeneration()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        auto pending = startTask(ProfileShowcaseService::instance().load(QStringLiteral("eu_mesmo")));
        // Makes sure that the clear falls between the request and its reply, the one order in
        // which an old reply could fill the emptied cache again.
        QVERIFY(!pending.finished());
        // Clearing through the page service reaches the showcase service too, as the checks below
        // on its memory and disk show.
        ProfilePageService::instance().clearCache();
        QTRY_VERIFY(pending.finished());
        QVERIFY(pending.value() && pending.value()->isOwner);
        QVERIFY(!ProfileShowcaseService::instance().peek(QStringLiteral("eu_mesmo")));
        QVERIFY(!onDisk(ProfileCacheService::kShowcase, QStringLiteral("eu_mesmo")));
        // The same for a breakdown fetch.
        auto breakdown = startTask(ProfilePageService::instance().getPerformanceBreakdown(QStringLiteral("eu_mesmo")));
        ProfilePageService::instance().clearCache();
        QTRY_VERIFY(breakdown.finished());
        QVERIFY(breakdown.value());
        // Memory and disk are checked apart, since a late reply could be stored in either.
        QCOMPARE(ProfilePageService::instance().breakdownEntryCount(), 0);
        QVERIFY(!onDisk(ProfileCacheService::kBreakdown, QStringLiteral("eu_mesmo")));
    }

    void breakdownsKeepSixAndRefreshStaleCopies()
    {
        ProfileWorld w;
        // Six others and the own profile make seven breakdowns for six places. Here the own entry
        // is not spared: loaded first, it is the one that leaves memory.
        QVERIFY(w.start(6));
        ProfilePageService &pages = ProfilePageService::instance();
        QVERIFY(runTask(pages.getPerformanceBreakdown(QStringLiteral("eu_mesmo"))).value());
        for (const QString &other : std::as_const(w.others))
            QVERIFY(runTask(pages.getPerformanceBreakdown(other)).value());
        QCOMPARE(pages.breakdownEntryCount(), 6);
        RequestLog log(w.session.backend());
        // The first one left memory: its fresh disk copy answers without a call.
        QVERIFY(runTask(pages.getPerformanceBreakdown(QStringLiteral("EU_MESMO"))).value());
        // No call means the disk copy answered, and that the upper-case name led to the same
        // entry.
        QCOMPARE(log.count(kBreakdownRpc), 0);
        // Two hours on: memory has expired, the disk copy is stale: answered, refreshed once.
        w.clock->advance(2h);
        int fresh = 0;
        // The value returned is the stale copy; the callback receives the refreshed one later,
        // hence the wait on the counter.
        QVERIFY(runTask(pages.getPerformanceBreakdown(QStringLiteral("eu_mesmo"), [&](const PerformanceBreakdown &) { ++fresh; })).value());
        QTRY_COMPARE(fresh, 1);
        QCOMPARE(log.count(kBreakdownRpc), 1);
        // A refresh answered null calls nobody back.
        pages.invalidateProfile(QStringLiteral("outro1"));
        // Invalidating one profile takes its disk copy along, or the next read would bring the old
        // breakdown back.
        QVERIFY(!onDisk(ProfileCacheService::kBreakdown, QStringLiteral("outro1")));
        w.clock->advance(15min);
        pages.clearCache();
        QVERIFY(runTask(pages.getPerformanceBreakdown(QStringLiteral("outro2"))).value());
        w.clock->advance(2h);
        pages.clearCache(); // memory gone; the disk copy of outro2 is gone too
        // A null body with status 200 reads as no breakdown. With memory and disk both empty there
        // is nothing else to answer, so the caller gets none.
        QVERIFY(failRpc(w, kBreakdownRpc, 200, Json()));
        QVERIFY(!runTask(pages.getPerformanceBreakdown(QStringLiteral("outro2"))).value());
    }

    void settingsReadsAndTheirFallback()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfilePageService &pages = ProfilePageService::instance();
        const auto first = runTask(pages.getSettings()).value();
        QVERIFY(first);
        QCOMPARE(first->coverTheme, QStringLiteral("malha")); // no row: the defaults
        // Saves answer an optional error code, so nullopt means success.
        QCOMPARE(runTask(pages.saveSettingsPatch(Json{{"cover_theme", "ondas"}})).value(), std::nullopt);
        // A patch drops the held settings instead of merging into them, so the next getSettings
        // has to read the stored row.
        QVERIFY(!pages.heldSettings());
        const auto saved = runTask(pages.getSettings()).value();
        QCOMPARE(saved->coverTheme, QStringLiteral("ondas"));
        // This read goes to a table and not to a procedure, so failNext is called with the full
        // path. The failed read then falls back on the settings held since the one before.
        QVERIFY(failNext(w.session, QStringLiteral("/rest/v1/profile_settings"), 500, Json()));
        QCOMPARE(runTask(pages.getSettings()).value()->coverTheme, QStringLiteral("ondas"));
        // Signing out comes last because everything above needs the session. Without one,
        // getSettings answers none and sends nothing, even though settings were held a moment ago.
        QVERIFY(w.session.signOut());
        RequestLog log(w.session.backend());
        QVERIFY(!runTask(pages.getSettings()).value());
        QCOMPARE(log.count(QStringLiteral("profile_settings")), 0);
    }

    // Replies the procedures may give, read as the callers expect.
    void repliesAsTheCallersRead()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfilePageService &pages = ProfilePageService::instance();
        QVERIFY(failRpc(w, QStringLiteral("get_follow_list"), 200, Json{{"success", false}}));
        QVERIFY(runTask(pages.getFollowList(QStringLiteral("outro1"), QStringLiteral("followers"))).value().isEmpty());
        // Success without a list is read as an empty list, the same as a refusal.
        QVERIFY(failRpc(w, QStringLiteral("get_follow_list"), 200, Json{{"success", true}}));
        QVERIFY(runTask(pages.getFollowList(QStringLiteral("outro1"), QStringLiteral("followers"))).value().isEmpty());
        // An empty object lacks the success flag and so counts as a refusal. The next followUser
        // reaches the backend, and the single follower found below comes from that call.
        QVERIFY(failRpc(w, QStringLiteral("follow_user"), 200, Json::object()));
        QVERIFY(!runTask(pages.followUser(w.ids["outro1"])).value());
        QVERIFY(runTask(pages.followUser(w.ids["outro1"])).value());
        const auto followers = runTask(pages.getFollowList(QStringLiteral("outro1"), QStringLiteral("followers"))).value();
        QCOMPARE(followers.size(), 1);
        QCOMPARE(followers.front().username, QStringLiteral("eu_mesmo"));

        QVERIFY(failRpc(w, QStringLiteral("update_profile_username"), 200,
                        Json{{"success", false}, {"error", "cooldown"}, {"days_remaining", 12}}));
        const UsernameChangeResult cooldown = runTask(pages.changeUsername(QStringLiteral("novo_nome"))).value();
        // The tuples compare all three fields at once, so a reply that sets the right error but
        // loses the days still fails.
        QCOMPARE(std::tuple(cooldown.daysRemaining, cooldown.error, cooldown.success),
                 std::tuple(std::optional<int>(12), std::optional<QString>(QStringLiteral("cooldown")), false));
        // With neither error nor days in the reply, the error becomes "unknown" and the days stay
        // empty rather than 0.
        QVERIFY(failRpc(w, QStringLiteral("update_profile_username"), 200, Json{{"success", false}}));
        const UsernameChangeResult bare = runTask(pages.changeUsername(QStringLiteral("novo_nome"))).value();
        QCOMPARE(std::tuple(bare.daysRemaining, bare.error, bare.success),
                 std::tuple(std::optional<int>(), std::optional<QString>(QStringLiteral("unknown")), false));

        // A fractional amount is cut, not rounded: 40.9 gives 40, where rounding would give 41.
        QVERIFY(failRpc(w, QStringLiteral("claim_weekly_mission"), 200, Json{{"claimed", true}, {"xp_gained", 40.9}}));
        const int revision = pages.revision();
        const MissionClaimResult claim = runTask(pages.claimMission(QStringLiteral("dias_4"))).value();
        QCOMPARE(std::pair(claim.claimed, claim.xpGained), std::pair(true, qint64(40)));
        // A claim leaves the revision alone, even when it succeeds; the count moves for saved
        // edits and goals.
        QCOMPARE(pages.revision(), revision);
    }

    // Codes of a save: the reply's own, a known code inside a database error's message
    // (the first of the list when two occur), "error" for any other database error.
    void saveCodes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("code");
        // Builds the body of a database error. It is kept as text because the column is a QString,
        // and saveCodes parses it back before queuing it.
        const auto err = [](const char *code, const char *message) {
            return toJsonText(Json{{"code", code}, {"message", message}, {"details", nullptr}, {"hint", nullptr}});
        };
        QTest::newRow("reply code") << 200 << toJsonText(Json{{"success", false}, {"error", "rate_limited"}}) << "rate_limited";
        QTest::newRow("reply without a code") << 200 << toJsonText(Json{{"success", false}}) << "unknown";
        // The code is looked for anywhere within the message, so the words around it do no harm,
        // and the error's own "P0001" is not what the caller gets.
        QTest::newRow("a code in the message") << 400 << err("P0001", "erro: title_not_owned") << "title_not_owned";
        // showcase_duplicate stands first in the message, yet bio_contact_info is returned: the
        // order of the service's list decides, not the place in the text.
        QTest::newRow("two codes: the one listed first") << 400 << err("P0001", "showcase_duplicate; bio_contact_info")
                                                         << "bio_contact_info";
        QTest::newRow("a constraint name") << 400 << err("23514", "violates check constraint profile_settings_avatar_frame_tone_check")
                                           << "profile_settings_avatar_frame_tone_check";
        // No known code occurs in "boom", so the caller gets the general "error" and neither the
        // raw message nor "XX000".
        QTest::newRow("another database error") << 500 << err("XX000", "boom") << "error";
    }
    void saveCodes()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, code);
        ProfileWorld w;
        QVERIFY(w.start());
        QVERIFY(failRpc(w, QStringLiteral("save_profile_edits"), status, parsedJson(body.toUtf8().constData())));
        const int revision = ProfilePageService::instance().revision();
        // The patch itself does not matter, since the queued reply answers the call whatever is
        // sent.
        const auto got = runTask(ProfilePageService::instance().saveSettingsPatch(Json{{"show_bio", false}})).value();
        QCOMPARE(got, std::optional<QString>(code));
        // A save that did not go through must not move the revision, whichever way it failed.
        QCOMPARE(ProfilePageService::instance().revision(), revision);
    }

    // Against the real procedure: a refusal raised by the backend and a saved edit.
    void savesAgainstTheBackend()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfilePageService &pages = ProfilePageService::instance();
        QVERIFY(loadShowcase(QStringLiteral("eu_mesmo")));
        // Taken before both saves, so the + 1 below also shows that the refused one did not count.
        const int revision = pages.revision();
        ProfileSettingsModel settings = ProfileSettingsModel::defaults(w.uid);
        settings.equippedTitle = QStringLiteral("mestre_foco");
        QCOMPARE(runTask(pages.saveProfileEdits(QStringLiteral("Oi"), std::nullopt, settings)).value(),
                 std::optional<QString>(QStringLiteral("title_not_owned")));
        settings.equippedTitle = QStringLiteral("liga");
        settings.avatarFrame = QStringLiteral("cometa");
        // Made only after the refused save, so that the first logged body is that of the accepted
        // one.
        RequestLog log(w.session.backend());
        QCOMPARE(runTask(pages.saveProfileEdits(QStringLiteral("Nova bio"), NameStyleConfig{NameStyle::gold, NameSpeed::fast}, settings))
                     .value(),
                 std::nullopt);
        // The name style travels as a parameter of its own and must not appear a second time
        // inside p_settings.
        const Json sent = log.bodies(QStringLiteral("save_profile_edits")).front();
        QCOMPARE(readString(sent, "p_name_style"), QStringLiteral("gold"));
        QVERIFY(!sent["p_settings"].contains("name_style"));
        QCOMPARE(pages.revision(), revision + 1);
        // A full save leaves the new settings held, with no read in between, unlike
        // saveSettingsPatch, which drops them.
        QCOMPARE(pages.heldSettings()->avatarFrame, QStringLiteral("cometa"));
        // The own showcase was dropped from memory and disk, so the next load sees the edit.
        QVERIFY(!ProfileShowcaseService::instance().peek(QStringLiteral("eu_mesmo")));
        QCOMPARE(loadShowcase(QStringLiteral("eu_mesmo"))->identity.bio, std::optional<QString>(QStringLiteral("Nova bio")));
        // Clearing empties the caches but does not reset or advance the revision, so a number read
        // earlier can still be compared.
        pages.clearCache();
        QCOMPARE(pages.revision(), revision + 1);
    }

    void medalAndGoalWrites()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileShowcaseService &showcases = ProfileShowcaseService::instance();
        QVERIFY(failRpc(w, QStringLiteral("save_olympic_result"), 200, Json{{"success", false}}));
        QCOMPARE(runTask(showcases.saveMedal(QStringLiteral("x"), QStringLiteral("ouro"), 2025)).value(),
                 std::optional<QString>(QStringLiteral("unknown")));
        // The same call without a canned reply: now the real procedure refuses the unknown
        // olympiad "x", and its own code comes through.
        QCOMPARE(runTask(showcases.saveMedal(QStringLiteral("x"), QStringLiteral("ouro"), 2025)).value(),
                 std::optional<QString>(QStringLiteral("invalid_olympiad")));
        // The message "x" contains no known code, so the result is "error", as for saves of the
        // profile.
        QVERIFY(failRpc(w, QStringLiteral("delete_profile_goal"), 400, Json{{"code", "P0001"}, {"message", "x"}}));
        QCOMPARE(runTask(showcases.deleteGoal(QStringLiteral("g"))).value(), std::optional<QString>(QStringLiteral("error")));
        // Fills memory and disk first; without this the checks after saveGoal would find nothing
        // there in any case.
        QVERIFY(loadShowcase(QStringLiteral("eu_mesmo")));
        const int revision = ProfilePageService::instance().revision();
        const Json goal{{"kind", "metric"}, {"year", 2026}, {"metric", "xp"}, {"target_value", 5000}};
        QCOMPARE(runTask(showcases.saveGoal(goal)).value(), std::nullopt);
        // The write goes through the showcase service, yet the revision it advances is the one
        // kept by the page service.
        QCOMPARE(ProfilePageService::instance().revision(), revision + 1);
        QVERIFY(!showcases.peek(QStringLiteral("eu_mesmo")));
        QVERIFY(!onDisk(ProfileCacheService::kShowcase, QStringLiteral("eu_mesmo")));
        const auto reloaded = loadShowcase(QStringLiteral("eu_mesmo"));
        // goals is an optional, so its presence is checked before its size is read.
        QVERIFY(reloaded && reloaded->olympics.goals);
        QCOMPARE(reloaded->olympics.goals->size(), 1);
    }

    void patchKeepsTheAgeAndDropsDiskCopies()
    {
        ProfileWorld w;
        QVERIFY(w.start());
        ProfileShowcaseService &showcases = ProfileShowcaseService::instance();
        const auto loaded = loadShowcase(QStringLiteral("outro1"));
        QVERIFY(loaded);
        // Nine minutes is still within the fresh time, and the age must carry on from there. Had
        // patch restarted it, the copy would be only 2 minutes old at the load below and no
        // refresh would be sent.
        w.clock->advance(9min);
        ProfileShowcase patched = *loaded;
        patched.identity.isFollowing = true;
        showcases.patch(QStringLiteral("OUTRO1"), patched);
        // The disk copy is removed and not rewritten, so a restart fetches the profile again
        // rather than showing the state before the patch.
        QVERIFY(!onDisk(ProfileCacheService::kShowcase, QStringLiteral("outro1")));
        RequestLog log(w.session.backend());
        w.clock->advance(2min); // 11 min after the fetch: stale
        // The patched entry answers at once from memory, and the one call counted next is its
        // background refresh.
        QVERIFY(loadShowcase(QStringLiteral("outro1"))->identity.isFollowing);
        QTRY_COMPARE(log.count(kShowcaseRpc), 1);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here, after
// the class; without it the meta-object code would be missing at link time.
KELVRA_TEST_CLASS(TestProfileServices)
#include "tst_profile_services.moc"
