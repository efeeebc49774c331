// The avatar configuration cache against the local backend: how requests are batched,
// what is kept where and for how long, and the own configuration's save and removal.

#include "core/db/app_storage.h"
#include "core/user/avatar/avatar_cache_service.h"
#include "core/user/services/user_profile_service.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "user_test_support.h"

#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace kelvra;
using namespace std::chrono_literals;
using kelvra::test::runTask;
using kelvra::test::TaskResult;

namespace {
// The tests count this call in the backend's log to tell an answer from memory or the settings
// store, which adds none, from one that was fetched.
constexpr char kRpc[] = "get_public_avatars";

AvatarCacheService &cache()
{
    return AvatarCacheService::instance();
}

// Built from the service's own prefix, so the tests read, plant and remove the very records the
// cache uses.
QString storeKey(const QString &uid)
{
    return QLatin1String(AvatarCacheService::kStoreKeyPrefix) + uid;
}

// Empty both when there is no record and when its text is not valid JSON. Callers that dereference
// it at once rely on the record being there.
std::optional<Json> storedRecord(const QString &uid)
{
    const auto text = AppStorage::settings().getString(storeKey(uid));
    return text ? parseJson(*text) : std::nullopt;
}

// A random id belongs to no account, so the backend has no avatar for it.
QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Saved on the backend by init(). Its seed, bruno7, shows in later checks that an answer came from
// there.
const Json kBrunoAvatar{{"style", "openPeeps"}, {"seed", "bruno7"}, {"options", Json{{"head", {"afro"}}}}};

// Starts every request in one turn of the event loop, then waits for them all.
std::vector<TaskResult<Json>> askAll(const QStringList &ids)
{
    // All tasks are started before any is awaited. Waiting inside the first loop would let each
    // request go out alone, and the batch sizes could not be tested.
    std::vector<TaskResult<Json>> results;
    for (const QString &id : ids)
        results.push_back(test::startTask(cache().getConfigForUser(id)));
    for (auto &r : results) {
        // A task answered from memory may already be finished. The result of the wait is dropped,
        // so a request still open after 10 seconds is not reported here.
        if (!r.finished())
            (void)kelvra::test::waitUntil([&] { return r.finished(); }, 10000);
    }
    return results;
}
} // namespace

class TestAvatarCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void oneCallPerIdAndBatch_data();
    void oneCallPerIdAndBatch();
    void missingAndFailedAnswers();
    void storedRecordsAgeOut_data();
    void storedRecordsAgeOut();
    void leastRecentlyUsedOtherGoesFirst();
    void ownSaveAndRemoval();
    void ownWritesThatChangeNoRowChangeNothing_data();
    void ownWritesThatChangeNoRowChangeNothing();
    void signedOutAsksNothing();

private:
    test::UserWorld m_world;
    // The other student, whose avatar is on the backend.
    QString m_bruno;
    // The student signed in when each test begins, with no avatar saved.
    QString m_ana;
};

// Bruno must save his avatar while signed in himself, so he comes first and Ana second. Each test
// then starts as Ana, with Bruno's configuration on the backend only.
void TestAvatarCache::init()
{
    QVERIFY2(m_world.start(), qPrintable(m_world.error()));
    m_bruno = m_world.signUp("bruno");
    QVERIFY(!m_bruno.isEmpty());
    QVERIFY(runTask(cache().saveOwnConfig(kBrunoAvatar)).value());
    QVERIFY(m_world.signOut());
    m_ana = m_world.signUp("ana");
    QVERIFY(!m_ana.isEmpty());
    // The save above also filled this device's memory and store. Both are emptied of Bruno, or the
    // first request for him would never reach the backend.
    cache().resetForTests();
    AppStorage::settings().remove(storeKey(m_bruno));
    // Cleared last, so the counts in the tests begin at zero, without the traffic of the two
    // sign-ups and the save.
    m_world.log().clear();
}

void TestAvatarCache::cleanup()
{
    m_world.stop();
}

void TestAvatarCache::oneCallPerIdAndBatch_data()
{
    QTest::addColumn<int>("strangers");     // ids without a profile, after Bruno's twice
    QTest::addColumn<QList<int>>("batches"); // ids per call, in order
    QTest::newRow("the same user twice in one frame") << 0 << QList<int>{1};
    // 249 strangers and Bruno make 250 different ids, his second request adding none. A call takes
    // at most 200, so 50 are left for the second.
    QTest::newRow("250 ids in one burst") << 249 << QList<int>{200, 50};
}

void TestAvatarCache::oneCallPerIdAndBatch()
{
    QFETCH(int, strangers);
    QFETCH(QList<int>, batches);
    QStringList ids{m_bruno, m_bruno};
    for (int i = 0; i < strangers; ++i)
        ids << newId();
    const auto results = askAll(ids);
    QCOMPARE(results[0].value(), kBrunoAvatar);
    QCOMPARE(results[1].value(), kBrunoAvatar);
    // An id without a profile is answered with an empty object, not with an error.
    for (size_t i = 2; i < results.size(); ++i)
        QCOMPARE(results[i].value(), Json::object());

    // The request bodies show what was really sent, which the answers alone could not: a repeated
    // id or a different split would give the same results.
    const auto calls = m_world.log().bodies(QString::fromLatin1(kRpc));
    QList<int> sizes;
    QStringList sent;
    for (const Json &body : calls) {
        sizes << int(body["p_user_ids"].size());
        for (const Json &id : body["p_user_ids"])
            sent << id.get<QString>();
    }
    QCOMPARE(sizes, batches);
    // Drops Bruno's second entry, which leaves the order in which the different ids were first
    // asked for.
    ids.removeAt(1);
    QCOMPARE(sent, ids); // in arrival order, each once
}

void TestAvatarCache::missingAndFailedAnswers()
{
    const QString stranger = newId();
    // A failed call answers {} to everyone waiting and keeps nothing.
    QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/rpc/get_public_avatars")));
    const auto failed = askAll({m_bruno, stranger});
    QCOMPARE(failed[0].value(), Json::object());
    QCOMPARE(failed[1].value(), Json::object());
    // Had the failure been stored as {}, Bruno would appear to have no avatar until that record
    // aged out.
    QVERIFY(!storedRecord(m_bruno) && !storedRecord(stranger));
    QVERIFY(!cache().holdsInMemory(m_bruno));

    // The next request asks again; an id the backend has no row for is kept as {}.
    const auto again = askAll({m_bruno, stranger});
    QCOMPARE(again[0].value(), kBrunoAvatar);
    QCOMPARE(again[1].value(), Json::object());
    // Two calls: the failed one and the repeat. The request further down must leave this number as
    // it is, for Bruno and for the stranger kept as {}.
    QCOMPARE(m_world.log().count(QString::fromLatin1(kRpc)), 2);
    QCOMPARE((*storedRecord(stranger))["c"], Json::object());
    QCOMPARE((*storedRecord(m_bruno))["c"], kBrunoAvatar);
    // The stored record has exactly two fields: c, the configuration, and t, the write time in
    // milliseconds that its age is counted from.
    std::vector<std::string> keys;
    const Json record = *storedRecord(m_bruno);
    for (auto it = record.begin(); it != record.end(); ++it)
        keys.push_back(it.key());
    QCOMPARE(keys, (std::vector<std::string>{"c", "t"}));

    (void)askAll({m_bruno, stranger}); // from memory
    QCOMPARE(m_world.log().count(QString::fromLatin1(kRpc)), 2);
}

void TestAvatarCache::storedRecordsAgeOut_data()
{
    QTest::addColumn<QByteArray>("record"); // "%t" is replaced by the write time
    QTest::addColumn<qint64>("ageMs");
    QTest::addColumn<bool>("fromStore");
    // The planted seed, guardado, differs from bruno7 on the backend, so the seed alone tells
    // where an answer came from.
    const QByteArray kept = R"({"c": {"style": "lorelei", "seed": "guardado"}, "t": %t})";
    QTest::newRow("6 days old") << kept << qint64(6 * 86400'000LL) << true;
    QTest::newRow("8 days old: removed, fetched again") << kept << qint64(8 * 86400'000LL) << false;
    // A record whose age cannot be told is not used, even though its configuration is well formed.
    QTest::newRow("without t") << QByteArray(R"({"c": {"style": "lorelei", "seed": "guardado"}})") << qint64(0) << false;
    QTest::newRow("c not an object") << QByteArray(R"({"c": [1], "t": %t})") << qint64(0) << false;
}

void TestAvatarCache::storedRecordsAgeOut()
{
    QFETCH(QByteArray, record);
    QFETCH(qint64, ageMs);
    QFETCH(bool, fromStore);
    // Counted back from the app's clock. In the row without t there is nothing to replace and the
    // record stays as written.
    record.replace("%t", QByteArray::number(Clock::nowMs() - ageMs));
    // Written directly to the settings store. Memory was emptied in init(), so the cache has to
    // look at this record.
    AppStorage::settings().setString(storeKey(m_bruno), QString::fromUtf8(record));
    const Json got = askAll({m_bruno}).front().value();
    QCOMPARE(got.value("seed", Json()), Json(fromStore ? "guardado" : "bruno7"));
    QCOMPARE(m_world.log().count(QString::fromLatin1(kRpc)), fromStore ? 0 : 1);
    // After a fetch the store holds the new configuration in place of the rejected record; a
    // record still young enough stays.
    QCOMPARE((*storedRecord(m_bruno))["c"].value("seed", Json()), got.value("seed", Json()));
}

void TestAvatarCache::leastRecentlyUsedOtherGoesFirst()
{
    (void)runTask(cache().getOwnConfig());
    // Ana's own entry is the oldest in memory from here on, so it would be the first to go if it
    // counted among the others.
    QVERIFY(cache().holdsInMemory(m_ana));
    // Bruno and kMaxOthers - 1 strangers fill the limit exactly, so nothing is pushed out yet.
    // Bruno, asked for first, would be next to go without the second request for him.
    QStringList others{m_bruno};
    for (int i = 1; i < AvatarCacheService::kMaxOthers; ++i)
        others << newId();
    (void)askAll(others);
    (void)askAll({m_bruno}); // used again: now the most recent
    // One id above the limit, which pushes out exactly one entry.
    const QString latest = newId();
    (void)askAll({latest});

    QVERIFY(cache().holdsInMemory(m_bruno));
    QVERIFY(!cache().holdsInMemory(others[1])); // the least recently used went
    QVERIFY(storedRecord(others[1]));           // its stored record stays
    QVERIFY(cache().holdsInMemory(latest));
    QVERIFY(cache().holdsInMemory(m_ana));      // the own entry is never pushed out
    // The count is taken before asking for the dropped id, so an unchanged count proves that its
    // stored record answered.
    const int calls = m_world.log().count(QString::fromLatin1(kRpc));
    (void)askAll({others[1]});
    QCOMPARE(m_world.log().count(QString::fromLatin1(kRpc)), calls); // from the settings store
}

void TestAvatarCache::ownSaveAndRemoval()
{
    UserProfileService &profiles = UserProfileService::instance();
    // Loads the profile that the checks below read. The spy is made afterwards, so a signal from
    // this load is not counted.
    QVERIFY(runTask(profiles.refresh()).value());
    QSignalSpy changed(&profiles, &UserProfileService::changed);
    const Json mine{{"style", "tovik"}, {"seed", "ana"}, {"backgroundColor", "ffd5dc"}, {"radius", 30},
                    {"options", Json{{"hair", {"pixie"}}}}};

    QVERIFY(runTask(profiles.saveAvatarConfig(mine)).value());
    QCOMPARE(profiles.cachedProfile()->avatarConfig, mine);
    // One save reaches the profile in memory, the profile on disk and the avatar cache's own
    // record, so the places that show the portrait agree without a new fetch.
    const auto disk = parseJson(*AppStorage::settings().getString(QLatin1String(UserProfileService::kStoreKeyPrefix) + m_ana));
    QCOMPARE((*disk)["avatar_config"], mine);
    QCOMPARE((*storedRecord(m_ana))["c"], mine);
    QCOMPARE(runTask(cache().getOwnConfig()).value(), mine);
    QCOMPARE(runTask(cache().getConfigForUser(m_ana)).value(), mine);
    // Both ways of asking for Ana's avatar are answered from what the save kept, with no call
    // made.
    QCOMPARE(m_world.log().count(QString::fromLatin1(kRpc)), 0);

    QVERIFY(runTask(profiles.removeAvatar()).value());
    QCOMPARE(profiles.cachedProfile()->avatarConfig, Json::object());
    // The record is removed, not stored as {}, which is why the next read has to ask the backend.
    QVERIFY(!storedRecord(m_ana));
    QCOMPARE(runTask(cache().getOwnConfig()).value(), Json::object()); // fetched again through the batch
    QCOMPARE(m_world.log().count(QString::fromLatin1(kRpc)), 1);
    QCOMPARE(changed.count(), 2); // the portrait is shown: both changes are told

    // Other students receive what was saved.
    QVERIFY(runTask(profiles.saveAvatarConfig(mine)).value());
    QVERIFY(m_world.signOut());
    QVERIFY(m_world.signIn("bruno"));
    cache().resetForTests(); // what this device kept of Ana must not answer for the backend
    QCOMPARE(askAll({m_ana}).front().value(), mine);
}

void TestAvatarCache::ownWritesThatChangeNoRowChangeNothing_data()
{
    QTest::addColumn<QString>("cause"); // "noRow", "refused" or "backendDown"
    QTest::addColumn<bool>("removal");
    QTest::newRow("save, no row") << "noRow" << false;
    QTest::newRow("removal, no row") << "noRow" << true;
    QTest::newRow("save refused by the backend's check") << "refused" << false;
    QTest::newRow("removal, backend down") << "backendDown" << true;
}

void TestAvatarCache::ownWritesThatChangeNoRowChangeNothing()
{
    QFETCH(QString, cause);
    QFETCH(bool, removal);
    UserProfileService &profiles = UserProfileService::instance();
    const Json before{{"style", "lorelei"}, {"seed", "antes"}};
    QVERIFY(runTask(profiles.refresh()).value());
    QVERIFY(runTask(profiles.saveAvatarConfig(before)).value());

    // Removing the profile row after the first save leaves the next write with no row to change.
    if (cause == QLatin1String("noRow"))
        QVERIFY(m_world.session().setProfileColumns(Json{{"remove", true}}));
    // Set only now: the failure applies to the next profile request, and the save of the earlier
    // configuration would have used it up.
    if (cause == QLatin1String("backendDown"))
        QVERIFY(m_world.failNext(QStringLiteral("/rest/v1/user_profiles")));
    // The script field is what the backend's check turns down; the other attempt is a
    // configuration like those saved elsewhere.
    const Json attempt = cause == QLatin1String("refused") ? Json{{"style", "tovik"}, {"script", "alert(1)"}}
                                                           : Json{{"style", "tovik"}, {"seed", "depois"}};
    const bool ok = removal ? runTask(profiles.removeAvatar()).value() : runTask(profiles.saveAvatarConfig(attempt)).value();
    QVERIFY(!ok);
    // The profile, the avatar cache and the stored record must still agree on the earlier
    // configuration. A copy changed before the backend confirmed the write would show here.
    QCOMPARE(profiles.cachedProfile()->avatarConfig, before);
    QCOMPARE(runTask(cache().getOwnConfig()).value(), before);
    QCOMPARE((*storedRecord(m_ana))["c"], before);
}

void TestAvatarCache::signedOutAsksNothing()
{
    QVERIFY(m_world.signOut());
    // Signing out may cause requests of its own, so the log is cleared after it.
    m_world.log().clear();
    QCOMPARE(runTask(cache().getConfigForUser(QString())).value(), Json::object());
    QCOMPARE(runTask(cache().getOwnConfig()).value(), Json::object());
    QVERIFY(!runTask(cache().saveOwnConfig(kBrunoAvatar)).value());
    QVERIFY(!runTask(cache().removeOwnAvatar()).value());
    // Neither the avatar call nor a profile write was sent: the empty answers and refusals above
    // were decided on the device.
    QCOMPARE(m_world.log().count(QString::fromLatin1(kRpc)) + m_world.log().count(QStringLiteral("user_profiles")), 0);
}

KELVRA_TEST_CLASS(TestAvatarCache)
#include "tst_avatar_cache.moc"
