// The profile disk cache over a real settings store, on a fixed clock: freshness at the
// policy's bounds, the damage a read heals and the one it keeps, what is cacheable, the
// five-user recency list with its evictions, and the clear of every format version.

#include "core/db/app_storage.h"
#include "features/user/profile/services/profile_cache_service.h"
#include "platform/async/clock.h"
#include "profile_test_support.h"
#include "support/multi_test.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;
using namespace kelvra::test;
using namespace std::chrono_literals;

namespace {

// Each test builds its own store in a temporary folder, drives the one shared service instance
// through it, and then looks at the raw settings keys as well as the service's answers. That
// second look shows side effects a return value hides, such as a read that deletes a damaged entry
// or a write that is refused. Time moves only when a test advances the clock, so ages are exact to
// the second: here an entry turns stale at 120 s and is no longer served at 86,400 s, one day.
constexpr CachePolicy kTestOwnPolicy{120s, 86'400s};

// Declare it before the service is used in a test, since the constructor points the settings at
// the temporary folder. The destructor body runs before the members are destroyed, so the settings
// shut down while the folder still exists.
struct CacheStore {
    QTemporaryDir dir;
    ScopedFixedClock clock{profileNow()};
    CacheStore() { AppStorage::configure(dir.path()); }
    ~CacheStore() { AppStorage::shutdown(); }
    static SettingsStore &settings() { return AppStorage::settings(); }
};

// Has to pass the cacheable check, or the writes below would store nothing.
const Json kReply{{"found", true}, {"identity", Json{{"user_id", "u1"}}}};

// Turns a read into one word that a data row can hold.
QString readOutcome(const std::optional<CachedPayload> &payload)
{
    if (!payload)
        return QStringLiteral("none");
    switch (payload->freshness) {
    case CacheFreshness::fresh:
        return QStringLiteral("fresh");
    case CacheFreshness::stale:
        return QStringLiteral("stale");
    // No row expects this word, so a read that hands out an expired payload fails the test instead
    // of passing for "none".
    case CacheFreshness::expired:
        break;
    }
    return QStringLiteral("expired");
}

} // namespace

class TestProfileCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // stored: the entry text (empty: written by the service at the start); age: seconds
    // passed before the read.
    void readsJudgeAndHeal_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<bool>("kept");
        QTest::newRow("young") << "" << 119 << "fresh" << true;
        QTest::newRow("exactly the fresh age") << "" << 120 << "stale" << true;
        QTest::newRow("just under the stale age") << "" << 86'399 << "stale" << true;
        // The bound itself is already too old: at 86,399 s the entry is served as stale, one
        // second later the read returns nothing and removes it.
        QTest::newRow("exactly the stale age") << "" << 86'400 << "none" << false;
        // A text that is no time, or no time at all, gives no payload but leaves the entry in
        // place; a time of the wrong JSON type, two rows down, gets it removed.
        QTest::newRow("a time that does not parse") << R"({"cached_at": "ontem", "data": {"a": 1}})" << 0 << "none" << true;
        QTest::newRow("no time") << R"({"data": {"a": 1}})" << 0 << "none" << true;
        QTest::newRow("a time that is a number") << R"({"cached_at": 17, "data": {"a": 1}})" << 0 << "none" << false;
        QTest::newRow("not JSON") << "{cached_at" << 0 << "none" << false;
        QTest::newRow("not an object") << "[1, 2]" << 0 << "none" << false;
        QTest::newRow("no data") << R"({"cached_at": "2026-03-11T12:00:00.000"})" << 0 << "none" << false;
        QTest::newRow("data not an object") << R"({"cached_at": "2026-03-11T12:00:00.000", "data": [1]})" << 0 << "none" << false;
    }
    void readsJudgeAndHeal()
    {
        QFETCH(QString, stored);
        QFETCH(int, age);
        QFETCH(QString, outcome);
        QFETCH(bool, kept);
        CacheStore store;
        ProfileCacheService &cache = ProfileCacheService::instance();
        const QString key = ProfileCacheService::entryKey(ProfileCacheService::kShowcase, QStringLiteral("ana_b"));
        // Pins the key format, because the raw entries here and in the later tests are spelled by
        // hand.
        QCOMPARE(key, QStringLiteral("profile_cache_v2_showcase_ana_b"));
        // Damaged entries go straight into the settings, since the service would not write them
        // itself.
        if (stored.isEmpty())
            cache.write(ProfileCacheService::kShowcase, QStringLiteral("ana_b"), kReply);
        else
            CacheStore::settings().setString(key, stored);
        // The age counts from the write above, so this has to come after it.
        store.clock.advance(std::chrono::seconds(age));
        const auto payload = cache.read(ProfileCacheService::kShowcase, QStringLiteral("ana_b"), kTestOwnPolicy);
        QCOMPARE(readOutcome(payload), outcome);
        // Checked after the read, because the read is what removes the entry.
        QCOMPARE(CacheStore::settings().contains(key), kept);
        // Only the rows written by the service yield a payload, so the data must be kReply and the
        // time that of the write, not of the read.
        if (payload) {
            QCOMPARE(payload->data, kReply);
            QCOMPARE(payload->cachedAt.toUTC(), profileNow());
        }
    }

    void whatIsCacheable_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("cacheable");
        QTest::newRow("a showcase") << R"({"found": true, "identity": {}})" << true;
        // A missing member is accepted, while one that is present must be the boolean true.
        QTest::newRow("no found member") << R"({"visible": true})" << true;
        QTest::newRow("not found") << R"({"found": false, "identity": {}})" << false;
        QTest::newRow("found that is not a bool") << R"({"found": "true"})" << false;
        // The member's presence is enough to refuse the reply, even with a null value.
        QTest::newRow("an error member") << R"({"found": true, "error": null})" << false;
        QTest::newRow("empty") << "{}" << false;
    }
    void whatIsCacheable()
    {
        QFETCH(QString, reply);
        QFETCH(bool, cacheable);
        CacheStore store;
        const Json json = parsedJson(reply.toUtf8().constData());
        QCOMPARE(ProfileCacheService::isCacheable(json), cacheable);
        // The write applies the same check by itself; the store starts empty, so a missing key
        // means it refused.
        ProfileCacheService::instance().write(ProfileCacheService::kBreakdown, QStringLiteral("bia"), json);
        QCOMPARE(CacheStore::settings().contains(QStringLiteral("profile_cache_v2_breakdown_bia")), cacheable);
    }

    void recencyListEvictsTheOldestOtherUser()
    {
        CacheStore store;
        ProfileCacheService &cache = ProfileCacheService::instance();
        cache.write(ProfileCacheService::kShowcase, QStringLiteral("eu"), kReply); // the own entry stays out of the list
        const QStringList users{"u1", "u2", "u3", "u4", "u5"};
        for (const QString &u : users) {
            cache.writeOtherProfile(u, kReply);
            // A second entry per user, to show that an eviction takes both kinds.
            cache.write(ProfileCacheService::kBreakdown, u, Json{{"visible", true}});
        }
        cache.writeOtherProfile(QStringLiteral("u1"), kReply); // moves to the end, evicts nobody
        const QString list = QString::fromLatin1(ProfileCacheService::kRecencyKey);
        QCOMPARE(CacheStore::settings().getStringList(list).value(), (QStringList{"u2", "u3", "u4", "u5", "u1"}));
        cache.invalidateUser(QStringLiteral("u3")); // leaves the name in the list
        QCOMPARE(CacheStore::settings().getStringList(list).value().size(), 5);
        // With five names at most, u6 pushes out u2 and u7 pushes out u3, whose entries were
        // already invalidated.
        cache.writeOtherProfile(QStringLiteral("u6"), kReply);
        cache.writeOtherProfile(QStringLiteral("u7"), kReply);
        QCOMPARE(CacheStore::settings().getStringList(list).value(), (QStringList{"u4", "u5", "u1", "u6", "u7"}));
        for (const char *gone : {"profile_cache_v2_showcase_u2", "profile_cache_v2_breakdown_u2", "profile_cache_v2_showcase_u3"})
            QVERIFY2(!CacheStore::settings().contains(QString::fromLatin1(gone)), gone);
        // The own entry is the oldest write but was never listed, so no eviction reaches it; u4 is
        // now the oldest name still listed.
        for (const char *kept : {"profile_cache_v2_showcase_eu", "profile_cache_v2_breakdown_u4", "profile_cache_v2_showcase_u7"})
            QVERIFY2(CacheStore::settings().contains(QString::fromLatin1(kept)), kept);
        // A reply that is not stored still moves its name up.
        cache.writeOtherProfile(QStringLiteral("u8"), Json{{"found", false}});
        QCOMPARE(CacheStore::settings().getStringList(list).value().last(), QStringLiteral("u8"));
        QVERIFY(!CacheStore::settings().contains(QStringLiteral("profile_cache_v2_showcase_u8")));
    }

    void clearAllTakesEveryVersionAndNothingElse()
    {
        CacheStore store;
        ProfileCacheService &cache = ProfileCacheService::instance();
        cache.writeOtherProfile(QStringLiteral("u1"), kReply);
        // Written by hand, as the service writes only v2 keys.
        CacheStore::settings().setString(QStringLiteral("profile_cache_v1_showcase_u1"), QStringLiteral("{}"));
        // A near miss: it shares the start "profile_" and the "v2", but not the cache prefix.
        CacheStore::settings().setString(QStringLiteral("profile_v2_someone"), QStringLiteral("{}"));
        cache.clearAll();
        // Comparing the leftover keys with an empty list names them when the test fails.
        QCOMPARE(CacheStore::settings().keys().filter(QStringLiteral("profile_cache_")), QStringList());
        QVERIFY(CacheStore::settings().contains(QStringLiteral("profile_v2_someone")));
    }
};

KELVRA_TEST_CLASS(TestProfileCache)
#include "tst_profile_cache.moc"
