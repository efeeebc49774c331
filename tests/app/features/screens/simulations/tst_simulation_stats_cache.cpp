// The statistics cache over a real settings file with a fixed clock, as a table of
// scripts: lifetimes at their edges across a restart, the per-room index with eviction
// and re-touch, the oversized entry kept in memory only, malformed stored values, and
// each invalidation. A restart saves and reopens the settings file and forgets memory.

#include "core/db/app_storage.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "platform/async/clock.h"
#include "support/coro_test.h"
#include "support/multi_test.h"

#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace kelvra;

namespace {

// A word other than "all" goes through toLongLong, which gives 0 for text that is no number, so a
// misspelt word in a script asks for 0 days instead of stopping the row.
std::optional<qint64> statsDays(const QString &word)
{
    return word == QLatin1String("all") ? std::nullopt : std::optional<qint64>(word.toLongLong());
}

std::optional<QString> statsSource(const QString &word)
{
    return word == QLatin1String("all") ? std::nullopt : std::optional<QString>(word);
}

// A reply whose stored text is exactly `length` characters at the current clock.
Json replyOfStoredLength(qsizetype length)
{
    // The envelope is measured with an empty p, and the rest is padded with x, which JSON writes
    // as one character without escaping. With a shell of 42 characters, say, a length of 196608
    // asks for 196566 x's. This holds as long as the cache writes the same envelope with a
    // saved_at of as many digits.
    const QString shell = toJsonText(Json{{"saved_at", Clock::nowMs()}, {"data", Json{{"p", ""}}}});
    return Json{{"p", QString(length - shell.size(), u'x')}};
}

} // namespace

// The rows drive one shared cache instance, so init() and cleanup() empty its memory around each
// row and give the row its own settings directory. Without that, a hit could come from an earlier
// row.
class TestSimulationStatsCache : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        AppStorage::configure(m_dir->path());
        SimulationStatsCache::instance().clearMemory();
    }
    void cleanup()
    {
        SimulationStatsCache::instance().clearMemory();
        // Storage shuts down before the directory goes, because destroying the QTemporaryDir
        // deletes the folder that the storage was configured with.
        AppStorage::shutdown();
        m_dir.reset();
    }

    // Words: "put <kind> <args>", "get <kind> <args>" (logs hit or miss), "sized <room> <n>"
    // (a room entry whose stored text has n characters), "store <key> <text>", "+<ms>",
    // "restart", "invalidate", "invalidate-room <room>", "deleted <room or ->", "clear".
    // Kinds: individual; analytics <days|all> <source|all>; rivals <days|all>; room <id>;
    // insights <id>. The result ends with the stored keys and the index.
    void scripts_data()
    {
        QTest::addColumn<QString>("script");
        // Hits and misses come first, in script order. A script without a get logs nothing, so its
        // expected text begins with a space.
        QTest::addColumn<QString>("expected");
        // 21540000 ms is 5 h 59 min, and 120000 ms more bring the age to 6 h 1 min. The last read
        // removes the entry from disk but leaves its name in the index, which is why room_r1 is
        // still listed.
        QTest::newRow("room entry: 5 h 59 min from disk, then memory; 6 h 1 min is gone")
            << "put room r1;+21540000;restart;get room r1;get room r1;+120000;get room r1"
            << "hit hit miss | keys: index | index: room_r1";
        QTest::newRow("an age equal to the lifetime is fresh, one millisecond more is not")
            << "put individual;+300000;get individual;restart;get individual;+1;get individual"
            << "hit hit miss | keys: - | index: -";
        // At 900001 ms all three entries are past their lifetime, yet only the one read at that
        // moment is gone from disk: a read drops an expired entry, the passing of time does not.
        QTest::newRow("analytics and rivals live 900 s under their own keys")
            << "put analytics 30 enem;put rivals all;put analytics all all;+900000;restart;get analytics 30 enem;"
               "get analytics 30 olympiad;get rivals all;get rivals 30;+1;get analytics all all"
            << "hit miss hit miss miss | keys: analytics_30_enem rivals_10_all | index: -";
        // The index holds 24 names, so the 25th put pushes out r1, from memory as well: the first
        // get misses before the restart. Rewriting r2 moves it behind r25, so the index then runs
        // from r3 round to r2.
        QTest::newRow("the 25th room drops the oldest everywhere; a rewrite moves a key to the end")
            << "rooms 1 25;get room r1;get room r2;put room r2;restart;get room r1;get insights r1"
            << "miss hit miss miss | keys: 24 rooms r2..r25 index | index: 24 room_r3..room_r2";
        QTest::newRow("individual, analytics and rivals never enter the index")
            << "put individual;put analytics 90 all;put rivals 30;put insights r9"
            << " | keys: analytics_90_all index individual_30 insights_r9 rivals_10_30 | index: insights_r9";
        // The cases are an array as envelope, a saved_at given as text, a fractional saved_at, an
        // array as data, and broken JSON. The second read of e shows that the first one left it
        // stored. "store" bypasses the cache, so no index is written.
        QTest::newRow("malformed stored values are removed on read; text that is no JSON stays")
            << "store sim_stats_room_a [1,2];store sim_stats_room_b {\"saved_at\":\"1\",\"data\":{}};"
               "store sim_stats_room_c {\"saved_at\":1.5,\"data\":{}};store sim_stats_room_d {\"saved_at\":NOW,\"data\":[]};"
               "store sim_stats_room_e {nope;get room a;get room b;get room c;get room d;get room e;get room e"
            << "miss miss miss miss miss miss | keys: room_e | index: -";
        QTest::newRow("a stored copy from earlier today is read as written")
            << "store sim_stats_room_f {\"saved_at\":NOW,\"data\":{\"v\":\"f\"}};+1000;get room f"
            << "hit | keys: room_f | index: -";
        QTest::newRow("196609 characters live in memory only; 196608 are stored")
            << "sized big 196609;sized fits 196608;get room big;restart;get room big;get room fits"
            << "hit miss hit | keys: index room_fits | index: room_fits";
        QTest::newRow("invalidate drops the individual kinds only")
            << "put individual;put analytics 30 all;put rivals all;put room r1;put insights r1;invalidate;"
               "get individual;get analytics 30 all;get rivals all;get room r1"
            << "miss miss miss hit | keys: index insights_r1 room_r1 | index: room_r1 insights_r1";
        QTest::newRow("invalidating a room drops both of its entries")
            << "put room r1;put insights r1;put room r2;invalidate-room r1;get room r1;get insights r1;get room r2"
            << "miss miss hit | keys: index room_r2 | index: room_r2";
        QTest::newRow("a deleted simulation without room drops the individual kinds")
            << "put individual;put rivals 30;put room r1;deleted -;get individual;get room r1"
            << "miss hit | keys: index room_r1 | index: room_r1";
        QTest::newRow("a deleted simulation with its room drops that room too")
            << "put individual;put room r1;put insights r1;put room r2;deleted r1;get individual;get room r1;get insights r1;get room r2"
            << "miss miss miss hit | keys: index room_r2 | index: room_r2";
        // room_z and other were never indexed, yet they go too, so clear() cannot be working from
        // the index list alone. The key "index" remains because the empty list is stored rather
        // than removed.
        QTest::newRow("clear leaves an empty index and nothing else of the cache")
            << "put individual;put room r1;store sim_stats_room_z {nope;store sim_stats_other x;clear;get individual;get room r1"
            << "miss miss | keys: index | index: -";
    }
    void scripts()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        ScopedFixedClock clock(QDateTime(QDate(2026, 5, 4), QTime(15, 0), Qt::UTC));
        auto &cache = SimulationStatsCache::instance();
        QStringList log;
        for (const QString &word : script.split(u';')) {
            const QStringList w = word.split(u' ');
            const QString verb = w.at(0);
            // The reply's v is the third word if there is one, else the second: r1 for "put room
            // r1", individual for "put individual". The log records only whether a get found
            // something, not what it held.
            const Json reply{{"v", w.size() > 2 ? w.at(2) : w.value(1)}};
            if (verb.startsWith(u'+')) {
                clock.advance(std::chrono::milliseconds(verb.mid(1).toLongLong()));
            } else if (verb == QLatin1String("restart")) {
                AppStorage::configure(m_dir->path());
                // Without this the next get could be answered from memory and would say nothing
                // about the stored copy.
                cache.clearMemory();
            } else if (verb == QLatin1String("put") || verb == QLatin1String("get")) {
                const bool put = verb == QLatin1String("put");
                const QString kind = w.at(1);
                std::optional<Json> got;
                if (kind == QLatin1String("individual")) {
                    if (put)
                        (void)test::runTask(cache.putIndividual(reply));
                    else
                        got = test::runTask(cache.getIndividual()).value();
                } else if (kind == QLatin1String("analytics")) {
                    if (put)
                        (void)test::runTask(cache.putAnalytics(statsDays(w.at(2)), statsSource(w.at(3)), reply));
                    else
                        got = test::runTask(cache.getAnalytics(statsDays(w.at(2)), statsSource(w.at(3)))).value();
                } else if (kind == QLatin1String("rivals")) {
                    if (put)
                        (void)test::runTask(cache.putRivals(statsDays(w.at(2)), reply));
                    else
                        got = test::runTask(cache.getRivals(statsDays(w.at(2)))).value();
                } else if (kind == QLatin1String("room")) {
                    if (put)
                        (void)test::runTask(cache.putRoom(w.at(2), reply));
                    else
                        got = test::runTask(cache.getRoom(w.at(2))).value();
                } else if (kind == QLatin1String("insights")) {
                    if (put)
                        (void)test::runTask(cache.putInsights(w.at(2), reply));
                    else
                        got = test::runTask(cache.getInsights(w.at(2))).value();
                } else {
                    QFAIL(qPrintable(word));
                }
                if (!put)
                    log << (got ? QStringLiteral("hit") : QStringLiteral("miss"));
            } else if (verb == QLatin1String("rooms")) {
                // The clock stands still between these puts, so the entries share one time and
                // eviction can only follow the order of writing.
                for (int i = w.at(1).toInt(); i <= w.at(2).toInt(); ++i)
                    (void)test::runTask(cache.putRoom(QStringLiteral("r%1").arg(i), Json{{"v", i}}));
            } else if (verb == QLatin1String("sized")) {
                (void)test::runTask(cache.putRoom(w.at(1), replyOfStoredLength(w.at(2).toLongLong())));
                // An entry over the limit is not stored and leaves nothing to measure. For a
                // stored one this proves that the padding met the exact length.
                const auto stored = AppStorage::settings().getString(SimulationStatsCache::roomKey(w.at(1)));
                if (stored)
                    QCOMPARE(stored->size(), w.at(2).toLongLong());
            } else if (verb == QLatin1String("store")) {
                // Everything from the third word on is the stored text, but the script was split
                // at semicolons first, so the text cannot contain one. NOW is the clock's time at
                // this step, so a later "+<ms>" ages the entry.
                QString text = word.section(u' ', 2);
                text.replace(QLatin1String("NOW"), QString::number(Clock::nowMs()));
                AppStorage::settings().setString(w.at(1), text);
            } else if (verb == QLatin1String("invalidate")) {
                (void)test::runTask(cache.invalidateIndividual());
            } else if (verb == QLatin1String("invalidate-room")) {
                (void)test::runTask(cache.invalidateRoom(w.at(1)));
            } else if (verb == QLatin1String("deleted")) {
                const std::optional<QString> room = w.at(1) == QLatin1String("-") ? std::nullopt : std::optional<QString>(w.at(1));
                (void)test::runTask(cache.onSimulationDeleted(room));
            } else if (verb == QLatin1String("clear")) {
                (void)test::runTask(cache.clear());
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown word ") + word));
            }
        }
        QCOMPARE(log.join(u' ') + QStringLiteral(" | keys: ") + storedKeys() + QStringLiteral(" | index: ") + index(), expected);
    }

private:
    // The cache's stored keys without their prefix, sorted; a run of rooms r<i> as a count.
    static QString storedKeys()
    {
        const QString prefix = QString::fromLatin1(SimulationStatsCache::kKeyPrefix);
        QStringList keys;
        QStringList rooms;
        for (const QString &key : AppStorage::settings().keys()) {
            // "room_r" has six characters, so the one at offset 6 must be a digit. mid() with
            // offset 5 then drops "room_" and keeps r12 from room_r12, while room_a and
            // insights_r1 go to the other list.
            if (key.startsWith(prefix + QLatin1String("room_r")) && key.size() > prefix.size() + 6 && key.at(prefix.size() + 6).isDigit())
                rooms << key.mid(prefix.size() + 5);
            else if (key.startsWith(prefix))
                keys << key.mid(prefix.size());
        }
        std::sort(keys.begin(), keys.end());
        if (rooms.size() > 2) {
            // Numeric order puts r10 after r9, which text order would not. As the names are
            // distinct, the count and the two ends rule out a gap: 24 rooms from r2 to r25 must be
            // all of them.
            std::sort(rooms.begin(), rooms.end(), [](const QString &a, const QString &b) { return a.mid(1).toInt() < b.mid(1).toInt(); });
            keys.prepend(QStringLiteral("%1 rooms %2..%3").arg(rooms.size()).arg(rooms.first(), rooms.last()));
        } else {
            for (const QString &r : std::as_const(rooms))
                keys << QStringLiteral("room_") + r;
            std::sort(keys.begin(), keys.end());
        }
        return keys.isEmpty() ? QStringLiteral("-") : keys.join(u' ');
    }
    static QString index()
    {
        const QString prefix = QString::fromLatin1(SimulationStatsCache::kKeyPrefix);
        // The stored order is kept, since it decides which room is dropped next. A missing and an
        // empty index both print as "-"; the keys column tells them apart.
        QStringList list = AppStorage::settings().getStringList(QString::fromLatin1(SimulationStatsCache::kIndexKey)).value_or(QStringList());
        for (QString &k : list)
            k = k.mid(prefix.size());
        if (list.isEmpty())
            return QStringLiteral("-");
        if (list.size() > 4)
            return QStringLiteral("%1 %2..%3").arg(list.size()).arg(list.first(), list.last());
        return list.join(u' ');
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

KELVRA_TEST_CLASS(TestSimulationStatsCache)
#include "tst_simulation_stats_cache.moc"
