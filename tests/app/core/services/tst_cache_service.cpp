/*
 * Checks the cache against a real store in a temporary folder, with the clock held at a fixed
 * instant. Values go in through the service and are then read back both through it and from the
 * raw box, so the stored layout is tested along with the behaviour. Time passes when a test
 * advances the clock, and a new run of the program is imitated by configuring the storage again on
 * the same folder. Pruning and the move of old settings take place when the box is first used
 * after that, so the order of planting data, restarting and reading matters in each test.
 */
#include "core/db/app_storage.h"
#include "core/services/cache_service.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvra;
using namespace std::chrono_literals;

// QTest keeps the cells of a data table by meta type, and the malformed entries travel through a
// BoxValue column.
Q_DECLARE_METATYPE(kelvra::BoxValue)

namespace {
// A fixed instant makes write times and ages exact, so tests can compare milliseconds for
// equality.
const QDateTime kNow(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
const qint64 kNowMs = kNow.toMSecsSinceEpoch();

// The service's get takes a conversion from Json to the caller's type. This one hands the stored
// value back unchanged.
Json identity(const Json &j)
{
    return j;
}

// The cache's raw box, as a later run would find it.
Box &rawBox()
{
    return AppStorage::boxes().openBox(QLatin1String(CacheService::kBoxName));
}

// Runs a task to its end and returns its value. QVERIFY leaves a function with a plain return,
// which does not compile in one that returns a value, so an unfinished or failed task aborts the
// run through qFatal.
template<typename T>
T await(QCoro::Task<T> task)
{
    auto r = test::runTask(std::move(task));
    if (!r.finished() || r.failed())
        qFatal("cache operation did not complete: %s", qPrintable(r.error()));
    return r.value();
}

// The same for tasks without a result, for which there is no value to return.
void awaitVoid(QCoro::Task<> task)
{
    auto r = test::runTask(std::move(task));
    if (!r.finished() || r.failed())
        qFatal("cache operation did not complete: %s", qPrintable(r.error()));
}

// Reads through a new CacheService each time, which works because entries are found by key in the
// shared box and not in the object that wrote them. The default read age of a day is long enough
// for tests that are not about age.
std::optional<Json> cached(const QString &key, std::chrono::milliseconds maxAge = 24h)
{
    return await(CacheService().get(key, identity, maxAge));
}
} // namespace

class TestCacheService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void valuesComeBackAsStored_data();
    void valuesComeBackAsStored();
    void readAgeDecidesAndStoredLifePrunesAtTheNextStart_data();
    void readAgeDecidesAndStoredLifePrunesAtTheNextStart();
    void malformedEntries_data();
    void malformedEntries();
    void conversionFailureGivesNothing();
    void refreshThrottle_data();
    void refreshThrottle();
    void ageInMinutes();
    void ownerGuard_data();
    void ownerGuard();
    void clearingKeepsStampsAndOwner();
    void oldSettingsCacheMovesOnce();
    void brokenStoreBehavesAsEmpty();
    void digestOfLongInputs();

private:
    void restart();
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedFixedClock> m_clock;
};

// Each test gets an empty folder and a clock set back to kNow, so neither entries nor advanced
// time leak from one row to the next.
void TestCacheService::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    AppStorage::configure(m_dir->path());
    m_clock = std::make_unique<ScopedFixedClock>(kNow);
}

// The storage shuts down while its folder still exists, and the folder is deleted last.
void TestCacheService::cleanup()
{
    m_clock.reset();
    AppStorage::shutdown();
    m_dir.reset();
}

// Configures the storage again on the same folder, as a new run would. The clock keeps the time it
// was advanced to, so entries are as old after the restart as before it.
void TestCacheService::restart()
{
    AppStorage::configure(m_dir->path());
}

void TestCacheService::valuesComeBackAsStored_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QString>("storedAs"); // "d" native, "j" JSON text
    // The scores 7.0 and 7 must come back written differently, so the store has to keep reals and
    // integers apart.
    QTest::newRow("object with nested lists") << R"({"items":[{"id":"q1","score":7.0},{"id":"q2","score":7}],"next":null})" << "d";
    QTest::newRow("bare list") << R"([1,"dois",true])" << "d";
    QTest::newRow("bare text") << R"("Olá")" << "d";
    // The number is 2^64 - 1, above the signed 64-bit maximum of 9223372036854775807. One such
    // number anywhere makes the whole value go in as text, the harmless rows included.
    QTest::newRow("integer beyond the store's range") << R"({"big":18446744073709551615,"rows":[{"a":1}]})" << "j";
}

void TestCacheService::valuesComeBackAsStored()
{
    QFETCH(QString, json);
    QFETCH(QString, storedAs);
    const Json value = *parseJson(json);
    awaitVoid(CacheService().set(QStringLiteral("feed_u1_v1"), value, 5min));
    QCOMPARE(toJsonText(*cached(QStringLiteral("feed_u1_v1"))), json);

    // The entry: write time, life, then the value or its text, in that order.
    const auto raw = rawBox().get(QStringLiteral("cache_feed_u1_v1"));
    QVERIFY(raw && raw->isMap());
    QStringList keys;
    // Collects the keys in the map's own order, since the comparison that follows checks their
    // order as well as their presence.
    for (const auto &[k, v] : *raw->asMap())
        keys << k;
    QCOMPARE(keys, (QStringList{QStringLiteral("t"), QStringLiteral("l"), storedAs}));
    QVERIFY(*raw->asMap()->find(u"t") == BoxValue(kNowMs));
    // Life is stored in milliseconds: 5 min x 60 x 1000 = 300000.
    QVERIFY(*raw->asMap()->find(u"l") == BoxValue(qint64(300000)));

    // And the same after a restart.
    restart();
    QCOMPARE(toJsonText(*cached(QStringLiteral("feed_u1_v1"))), json);
}

// Two limits are at work: get compares the entry's age with the read age its caller passes, and
// the prune after a restart compares it with the life stored at the write.
void TestCacheService::readAgeDecidesAndStoredLifePrunesAtTheNextStart_data()
{
    QTest::addColumn<int>("lifeMinutes");
    QTest::addColumn<int>("readAgeMinutes");
    QTest::addColumn<int>("elapsedMinutes");
    QTest::addColumn<bool>("returned");
    QTest::addColumn<bool>("afterRestart");
    // At 6 minutes the 5-minute life is over, yet get still returns the value because its caller
    // accepts a day. The restart then removes it.
    QTest::newRow("past its life, within the read age") << 5 << 24 * 60 << 6 << true << false;
    QTest::newRow("within both") << 5 << 24 * 60 << 4 << true << true;
    // The read age is inclusive: 60 minutes old still passes a limit of 60, and 61 does not.
    QTest::newRow("exactly the read age") << 24 * 60 << 60 << 60 << true << true;
    // The stored life of a day would have let this entry survive the prune. It is missing after
    // the restart because get itself deleted it.
    QTest::newRow("past the read age: removed") << 24 * 60 << 60 << 61 << false << false;
}

void TestCacheService::readAgeDecidesAndStoredLifePrunesAtTheNextStart()
{
    QFETCH(int, lifeMinutes);
    QFETCH(int, readAgeMinutes);
    QFETCH(int, elapsedMinutes);
    QFETCH(bool, returned);
    QFETCH(bool, afterRestart);
    awaitVoid(CacheService().set(QStringLiteral("k"), Json{{"v", 1}}, std::chrono::minutes(lifeMinutes)));
    m_clock->advance(std::chrono::minutes(elapsedMinutes));
    QCOMPARE(cached(QStringLiteral("k"), std::chrono::minutes(readAgeMinutes)).has_value(), returned);
    restart();
    // Listing the keys is the first use after the restart, so the prune has already run when the
    // answer arrives.
    QCOMPARE(await(CacheService().getAllKeys()).contains(QStringLiteral("cache_k")), afterRestart);
}

// Get and the prune judge a damaged entry separately, hence a column for each. What one of them
// removes the other may leave alone, as the first two rows show in opposite directions.
void TestCacheService::malformedEntries_data()
{
    QTest::addColumn<BoxValue>("raw");
    QTest::addColumn<QString>("got"); // what get gives: JSON text, or "-" for nothing
    QTest::addColumn<bool>("keptByGet");
    QTest::addColumn<bool>("keptByPrune");
    QTest::newRow("bare text") << BoxValue(QStringLiteral("solto")) << "-" << true << false;
    QTest::newRow("no write time") << BoxValue(BoxMap{{QStringLiteral("l"), 1000}, {QStringLiteral("d"), 1}}) << "-" << false << true;
    // The write time must be an integer. A real number is treated as if there were no time at all.
    QTest::newRow("real write time") << BoxValue(BoxMap{{QStringLiteral("t"), 1.0}, {QStringLiteral("l"), 1}, {QStringLiteral("d"), 1}})
                                     << "-" << false << true;
    // The entry is an hour old and its life cannot be read. Get never looks at the life and
    // returns 1, and the prune keeps an entry whose life it cannot judge.
    QTest::newRow("life of the wrong kind")
        << BoxValue(BoxMap{{QStringLiteral("t"), kNowMs - 3600000}, {QStringLiteral("l"), QStringLiteral("1h")}, {QStringLiteral("d"), 1}})
        << "1" << true << true;
    // The time is valid, so the entry is not removed although its text yields no value.
    QTest::newRow("JSON text that does not parse")
        << BoxValue(BoxMap{{QStringLiteral("t"), kNowMs}, {QStringLiteral("l"), 1000}, {QStringLiteral("j"), QStringLiteral("{")}}) << "-"
        << true << true;
}

void TestCacheService::malformedEntries()
{
    QFETCH(BoxValue, raw);
    QFETCH(QString, got);
    QFETCH(bool, keptByGet);
    QFETCH(bool, keptByPrune);
    // Opens the box and gets its prune over with before the entry is planted, so that get alone
    // decides what happens to it in the first half.
    awaitVoid(CacheService::warmUp());
    rawBox().put(QStringLiteral("cache_x"), raw);
    const auto value = cached(QStringLiteral("x"));
    QCOMPARE(value ? toJsonText(*value) : QStringLiteral("-"), got);
    QCOMPARE(rawBox().contains(QStringLiteral("cache_x")), keptByGet);
    // Get may have removed the entry, so it is planted again to give the prune the same starting
    // point.
    rawBox().put(QStringLiteral("cache_x"), raw);
    restart();
    awaitVoid(CacheService::warmUp());
    QCOMPARE(rawBox().contains(QStringLiteral("cache_x")), keptByPrune);
}

// Asking for an int where the JSON holds text throws inside the conversion, and get turns that
// into an empty result. The second read, with a fitting conversion, shows that the failure did not
// cost the entry.
void TestCacheService::conversionFailureGivesNothing()
{
    awaitVoid(CacheService().set(QStringLiteral("n"), Json{{"count", "três"}}));
    const auto count = await(CacheService().get(QStringLiteral("n"), [](const Json &j) { return j.at("count").get<int>(); }, 1h));
    QVERIFY(!count.has_value());
    const auto text = await(CacheService().get(QStringLiteral("n"), [](const Json &j) { return readString(j, "count"); }, 1h));
    QCOMPARE(text, std::optional<QString>(QStringLiteral("três")));
}

// The throttle lasts 30 seconds from the mark, and its end is inclusive: 30000 ms later a refresh
// is allowed.
void TestCacheService::refreshThrottle_data()
{
    QTest::addColumn<int>("elapsedMs"); // -1: never marked
    QTest::addColumn<bool>("canRefresh");
    QTest::addColumn<int>("secondsLeft");
    QTest::newRow("never refreshed") << -1 << true << 0;
    QTest::newRow("just refreshed") << 0 << false << 30;
    QTest::newRow("one second later") << 1000 << false << 29;
    // 30000 - 29999 leaves 1 ms, which is 0 in whole seconds, while the refresh is still refused.
    // Zero seconds left therefore does not mean that canRefresh is true.
    QTest::newRow("1 ms left") << 29999 << false << 0;
    QTest::newRow("throttle over") << 30000 << true << 0;
    QTest::newRow("long after") << 3600000 << true << 0;
}

void TestCacheService::refreshThrottle()
{
    QFETCH(int, elapsedMs);
    QFETCH(bool, canRefresh);
    QFETCH(int, secondsLeft);
    CacheService cache;
    // The row with -1 skips the mark, to cover a key that has no stamp.
    if (elapsedMs >= 0) {
        awaitVoid(cache.markRefreshed(QStringLiteral("ranking")));
        m_clock->advance(std::chrono::milliseconds(elapsedMs));
    }
    QCOMPARE(await(cache.canRefresh(QStringLiteral("ranking"))), canRefresh);
    QCOMPARE(await(cache.getSecondsUntilNextRefresh(QStringLiteral("ranking"))), qint64(secondsLeft));
    // Another key is not throttled by this one.
    QVERIFY(await(cache.canRefresh(QStringLiteral("league"))));
}

// Whole minutes, rounded down: 59999 ms is 0, one more millisecond makes 1, and 179 further
// minutes make 180. A key without an entry has no age, which differs from an age of 0.
void TestCacheService::ageInMinutes()
{
    CacheService cache;
    QCOMPARE(await(cache.getAgeInMinutes(QStringLiteral("a"))), std::optional<qint64>());
    awaitVoid(cache.set(QStringLiteral("a"), Json::array()));
    m_clock->advance(59999ms);
    QCOMPARE(await(cache.getAgeInMinutes(QStringLiteral("a"))), std::optional<qint64>(0));
    m_clock->advance(1ms);
    QCOMPARE(await(cache.getAgeInMinutes(QStringLiteral("a"))), std::optional<qint64>(1));
    m_clock->advance(179min);
    QCOMPARE(await(cache.getAgeInMinutes(QStringLiteral("a"))), std::optional<qint64>(180));
}

// The box is emptied just when a different, non-empty account id replaces a stored owner. Without
// an owner the existing entries are adopted, and an empty id changes nothing.
void TestCacheService::ownerGuard_data()
{
    QTest::addColumn<QString>("storedOwner"); // empty: none
    QTest::addColumn<QString>("uid");
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<QString>("ownerAfter");
    QTest::newRow("another account") << "u1" << "u2" << true << "u2";
    QTest::newRow("no owner yet") << "" << "u2" << false << "u2";
    QTest::newRow("same account") << "u1" << "u1" << false << "u1";
    QTest::newRow("empty id") << "u1" << "" << false << "u1";
}

void TestCacheService::ownerGuard()
{
    QFETCH(QString, storedOwner);
    QFETCH(QString, uid);
    QFETCH(bool, emptied);
    QFETCH(QString, ownerAfter);
    CacheService cache;
    awaitVoid(cache.set(QStringLiteral("profile_page_u1"), Json{{"xp", 10}}));
    awaitVoid(cache.markRefreshed(QStringLiteral("profile_page_u1")));
    // This first call finds no owner, so it records one and leaves the entry and the stamp in
    // place for the second call to judge.
    if (!storedOwner.isEmpty())
        awaitVoid(CacheService::ensureOwner(storedOwner));
    awaitVoid(CacheService::ensureOwner(uid));
    QSet<QString> expected{QStringLiteral("owner_uid")};
    // A change of owner removes refresh stamps along with the entries, unlike clearAll, which
    // leaves them.
    if (!emptied)
        expected += {QStringLiteral("cache_profile_page_u1"), QStringLiteral("last_refresh_profile_page_u1")};
    QCOMPARE(await(cache.getAllKeys()), expected);
    QVERIFY(*rawBox().get(QStringLiteral("owner_uid")) == BoxValue(ownerAfter));
}

// Goes from the narrowest removal to the widest: clear drops one entry, clearAll every entry, and
// wipeAll the stamps and the owner too. After wipeAll, writes are dropped until ensureOwner names
// an account.
void TestCacheService::clearingKeepsStampsAndOwner()
{
    CacheService cache;
    awaitVoid(CacheService::ensureOwner(QStringLiteral("u1")));
    for (const char *key : {"a", "b", "c"}) {
        awaitVoid(cache.set(QLatin1String(key), Json(1)));
        awaitVoid(cache.markRefreshed(QLatin1String(key)));
    }
    awaitVoid(cache.clear(QStringLiteral("a")));
    QCOMPARE(await(cache.getAllKeys()), (QSet<QString>{"owner_uid", "cache_b", "cache_c", "last_refresh_a", "last_refresh_b", "last_refresh_c"}));
    awaitVoid(cache.clearAll());
    QCOMPARE(await(cache.getAllKeys()), (QSet<QString>{"owner_uid", "last_refresh_a", "last_refresh_b", "last_refresh_c"}));
    awaitVoid(CacheService::wipeAll());
    QVERIFY(await(cache.getAllKeys()).isEmpty());
    // A reply that was in flight at the sign-out lands after the wipe: it is not kept,
    // so the next account to sign in on this box cannot read it.
    awaitVoid(cache.set(QStringLiteral("late"), Json(1)));
    awaitVoid(cache.markRefreshed(QStringLiteral("late")));
    QVERIFY(await(cache.getAllKeys()).isEmpty());
    // The box is usable again once the next account claims it.
    awaitVoid(CacheService::ensureOwner(QStringLiteral("u2")));
    // The dropped write was not merely postponed: claiming the box does not bring it back.
    QVERIFY(!cached(QStringLiteral("late")));
    awaitVoid(cache.set(QStringLiteral("d"), Json(2)));
    QCOMPARE(cached(QStringLiteral("d")), std::optional<Json>(Json(2)));
}

// The old keys must all be written before the first use of the cache, because that use performs
// the move.
void TestCacheService::oldSettingsCacheMovesOnce()
{
    SettingsStore &prefs = AppStorage::settings();
    // A timestamp key stored before its entry must not make the entry lose its time.
    prefs.setInt(QStringLiteral("cache_ranking_v2_timestamp"), kNowMs - 60000);
    prefs.setString(QStringLiteral("cache_ranking_v2"), QStringLiteral(R"({"rows":[1,2]})"));
    prefs.setString(QStringLiteral("cache_stale"), QStringLiteral("[]"));
    // Two days old, against the one-day life that moved entries receive.
    prefs.setInt(QStringLiteral("cache_stale_timestamp"), kNowMs - 2 * 86400000);
    // From here on come leftovers that do not reach the box: an entry without a time, a time
    // without an entry, text that is not JSON, and a refresh stamp that is not a number.
    prefs.setString(QStringLiteral("cache_no_time"), QStringLiteral("[]"));
    prefs.setInt(QStringLiteral("cache_orphan_timestamp"), kNowMs);
    prefs.setString(QStringLiteral("cache_bad_json"), QStringLiteral("{"));
    prefs.setInt(QStringLiteral("cache_bad_json_timestamp"), kNowMs);
    prefs.setInt(QStringLiteral("last_refresh_ranking_v2"), kNowMs - 5000);
    prefs.setString(QStringLiteral("last_refresh_text"), QStringLiteral("ontem"));
    // Its name lacks the cache prefixes, so the move must leave it in the settings.
    prefs.setString(QStringLiteral("profile_v2_u1"), QStringLiteral("{}"));

    CacheService cache;
    QCOMPARE(toJsonText(*cached(QStringLiteral("ranking_v2"))), QStringLiteral(R"({"rows":[1,2]})"));
    QCOMPARE(await(cache.getAgeInMinutes(QStringLiteral("ranking_v2"))), std::optional<qint64>(1));
    // The moved stamp is 5000 ms old, well inside the 30-second throttle.
    QVERIFY(!await(cache.canRefresh(QStringLiteral("ranking_v2"))));
    // The two-day-old entry came over with a one-day life and went at the prune.
    QCOMPARE(await(cache.getAllKeys()), (QSet<QString>{"cache_ranking_v2", "last_refresh_ranking_v2"}));
    // The old cache keys leave the settings even when their content was not worth moving. What
    // remains is the unrelated key and the flag that prevents a second move.
    QCOMPARE(prefs.keys(), (QStringList{QStringLiteral("profile_v2_u1"), QString::fromLatin1(CacheService::kMigratedFlag)}));
    QCOMPARE(prefs.getBool(QLatin1String(CacheService::kMigratedFlag)), std::optional<bool>(true));

    // Once only: old keys that appear later stay where they are.
    prefs.setString(QStringLiteral("cache_late"), QStringLiteral("[]"));
    prefs.setInt(QStringLiteral("cache_late_timestamp"), kNowMs);
    restart();
    QVERIFY(!cached(QStringLiteral("late")).has_value());
    QVERIFY(AppStorage::settings().contains(QStringLiteral("cache_late")));
}

// With no usable store, reads give nothing, refreshes are allowed and writes vanish with a
// warning, but no call fails. Await and awaitVoid would abort the run if one did.
void TestCacheService::brokenStoreBehavesAsEmpty()
{
    // The store's folder is a file: no database can be opened there.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    AppStorage::configure(blocker);
    CacheService cache;
    // The expectation has to be set before the call that logs, and QTest fails the test if the
    // warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("⚠️ Cache write dropped")));
    awaitVoid(cache.set(QStringLiteral("k"), Json(1)));
    QVERIFY(!cached(QStringLiteral("k")).has_value());
    QVERIFY(await(cache.canRefresh(QStringLiteral("k"))));
    awaitVoid(cache.markRefreshed(QStringLiteral("k")));
    // The mark could not be stored, so no throttle is running.
    QCOMPARE(await(cache.getSecondsUntilNextRefresh(QStringLiteral("k"))), qint64(0));
    QCOMPARE(await(cache.getAgeInMinutes(QStringLiteral("k"))), std::optional<qint64>());
    QVERIFY(await(cache.getAllKeys()).isEmpty());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("⚠️ Cache box could not be opened")));
    awaitVoid(CacheService::warmUp());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("⚠️ Cache owner check failed")));
    awaitVoid(CacheService::ensureOwner(QStringLiteral("u1")));
    // A later use on a working folder opens the box (a failed opening is retried).
    restart();
    awaitVoid(cache.set(QStringLiteral("k"), Json(1)));
    QCOMPARE(cached(QStringLiteral("k")), std::optional<Json>(Json(1)));
}

void TestCacheService::digestOfLongInputs()
{
    // The digest is the first 16 hex digits, or 8 bytes, of the SHA-1 of the text.
    QCOMPARE(CacheService::digest(QStringLiteral("abc")), QStringLiteral("a9993e364706816a"));
    // Accented input gives the same length, and the accent counts: the next line shows that the
    // plain spelling has another digest.
    QCOMPARE(CacheService::digest(QStringLiteral("física")).size(), 16);
    QVERIFY(CacheService::digest(QStringLiteral("física")) != CacheService::digest(QStringLiteral("fisica")));
}

KELVRA_TEST_CLASS(TestCacheService)
#include "tst_cache_service.moc"
