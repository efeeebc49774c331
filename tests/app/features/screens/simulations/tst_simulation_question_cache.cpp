// The room question cache over a table of scripts on a fixed clock, its settings read
// back from the file after a restart: how long an entry is served, the title and code a
// later write keeps, stored entries that no longer decode, eviction, and the sweep of
// other rooms' expired entries by each write.

#include "core/db/app_storage.h"
#include "features/screens/simulations/services/simulation_question_cache.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kelvra;

namespace {

// Runs short text scripts against the process-wide question cache and compares the lines they log
// with the expected ones. A row of scripts_data() holds the steps and the output; scripts()
// interprets the steps, sending writes to the cache or straight to the settings and turning reads
// into text. Memory and the settings file both can answer a read, so a row uses "restart" to empty
// the memory and make the file answer. Time moves only through "advance".
const QDateTime kCacheNow(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);

QList<SimulationQuestion> cacheQuestions()
{
    QList<SimulationQuestion> out;
    for (const char *id : {"q1", "q2"})
        out << SimulationQuestion::fromJson(Json{{"id", id}, {"statement", "Quanto é 2 + 2?"},
                                                 {"alternatives", Json::array({Json{{"id", "a"}, {"text", "4"}}})}});
    return out;
}

// Flattens a meta into one line that a row can state as text. Absent fields print as "-", which
// keeps an unset progress flag apart from one set to false ("no"). The start is converted to UTC
// so that the text does not depend on the machine's time zone.
QString describeMeta(const std::optional<SimulationQuestionCacheMeta> &m)
{
    if (!m)
        return QStringLiteral("none");
    return QStringLiteral("%1s start=%2 skew=%3 title=%4 code=%5 max=%6 progress=%7")
        .arg(m->durationSeconds)
        .arg(m->startedAt ? m->startedAt->toUTC().toString(Qt::ISODate) : QStringLiteral("-"))
        .arg(m->clockSkew.count())
        .arg(m->title.value_or(QStringLiteral("-")), m->code.value_or(QStringLiteral("-")))
        .arg(m->maxMembers ? QString::number(*m->maxMembers) : QStringLiteral("-"))
        .arg(m->showProgress ? (*m->showProgress ? QStringLiteral("yes") : QStringLiteral("no")) : QStringLiteral("-"));
}

} // namespace

class TestSimulationQuestionCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        AppStorage::configure(m_dir->path());
        m_clock = std::make_unique<ScopedFixedClock>(kCacheNow);
        // The cache is a singleton and outlives a row, while Qt Test calls init() before every
        // data row; without this a row could read what the previous one left in memory.
        SimulationQuestionCache::instance().clearMemory();
    }
    void cleanup()
    {
        SimulationQuestionCache::instance().clearMemory();
        m_clock.reset();
        // The settings shut down while their folder still exists, because destroying m_dir deletes
        // it.
        AppStorage::shutdown();
        m_dir.reset();
    }

    // Steps: "set <room> <duration> [title code]" ("-" for absent), "advance <s>",
    // "restart" (memory gone, settings read back from the file), "get <room>",
    // "meta <room>", "store <key> <text>", "evict <room>", "keys". Each read adds a line.
    void scripts_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("seen");
        const QString full = QStringLiteral("3600s start=2026-06-01T12:00:10Z skew=-1500 title=Revisão code=AB12CD max=4 progress=no");
        // 3600 s plus 600 s gives 4200 s: a read at 4199 s hits, one at 4200 s misses. The miss
        // leaves the three stored keys where they are.
        QTest::newRow("served for the length plus ten minutes")
            << QStringList{"set r1 3600", "advance 4199", "get r1", "meta r1", "advance 1", "get r1", "meta r1", "keys"}
            << QStringList{"get r1: q1,q2", full, "get r1: none", "none",
                           "keys: sim_q_cache_r1,sim_q_expiry_r1,sim_q_meta_r1"};
        // The limit is 600 + 600 = 1200 s. A restart does not touch the clock, so the 1199 s and
        // the last second add up across both restarts.
        QTest::newRow("expired on disk after a restart")
            << QStringList{"set r1 600", "restart", "advance 1199", "get r1", "restart", "advance 1", "get r1"}
            << QStringList{"get r1: q1,q2", "get r1: none"};
        QTest::newRow("read back from the file")
            << QStringList{"set r1 3600", "restart", "get r1", "meta r1"} << QStringList{"get r1: q1,q2", full};
        // The second write has no title or code and takes them from memory, while its own 1800 s
        // replaces the 3600 s. After the restart the memory is empty, so the same write ends up
        // without them.
        QTest::newRow("title and code kept while memory holds them")
            << QStringList{"set r1 3600", "set r1 1800 - -", "meta r1", "restart", "set r1 1800 - -", "meta r1"}
            << QStringList{"1800s start=2026-06-01T12:00:10Z skew=-1500 title=Revisão code=AB12CD max=4 progress=no",
                           "1800s start=2026-06-01T12:00:10Z skew=-1500 title=- code=- max=4 progress=no"};
        // "store" changes only the settings, so the broken text shows once the restart has emptied
        // the memory. Loading the questions afterwards does not bring the meta back.
        QTest::newRow("a broken meta hides only itself")
            << QStringList{"set r1 3600", "store sim_q_meta_r1 {nope", "restart", "meta r1", "get r1", "meta r1"}
            << QStringList{"none", "get r1: q1,q2", "none"};
        QTest::newRow("a meta key of the wrong kind")
            << QStringList{"set r1 3600", "store sim_q_meta_r1 {\"title\":5}", "restart", "meta r1"} << QStringList{"none"};
        // An unreadable start becomes absent, -1500.7 truncates to -1500 and 4.0 reads as 4. The
        // stored text names no duration, yet 3600s is expected.
        QTest::newRow("a meta read leniently")
            << QStringList{"set r1 3600", R"(store sim_q_meta_r1 {"started_at":"ontem","clock_skew_ms":-1500.7,"max_members":4.0})",
                           "restart", "meta r1"}
            << QStringList{"3600s start=- skew=-1500 title=- code=- max=4 progress=-"};
        // [1] is valid JSON whose element is no question, and { is not JSON at all; both count as
        // a miss.
        QTest::newRow("questions that no longer decode")
            << QStringList{"set r1 3600", "store sim_q_cache_r1 [1]", "restart", "get r1", "store sim_q_cache_r1 {", "get r1"}
            << QStringList{"get r1: none", "get r1: none"};
        QTest::newRow("evict removes memory and settings")
            << QStringList{"set r1 3600", "evict r1", "get r1", "meta r1", "keys"} << QStringList{"get r1: none", "none", "keys: "};
        // r1 ends at 1200 s and r2 at 7800 s, so at 1300 s only r1 is stale. Its keys outlast the
        // missed read and go when r3 is written.
        QTest::newRow("a write sweeps other rooms' expired entries")
            << QStringList{"set r1 600", "set r2 7200", "advance 1300", "get r1", "keys", "set r3 600", "keys", "get r2"}
            << QStringList{"get r1: none",
                           "keys: sim_q_cache_r1,sim_q_cache_r2,sim_q_expiry_r1,sim_q_expiry_r2,sim_q_meta_r1,sim_q_meta_r2",
                           "keys: sim_q_cache_r2,sim_q_cache_r3,sim_q_expiry_r2,sim_q_expiry_r3,sim_q_meta_r2,sim_q_meta_r3",
                           "get r2: q1,q2"};
    }
    void scripts()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, seen);
        auto &cache = SimulationQuestionCache::instance();
        QStringList log;
        for (const QString &step : steps) {
            const QStringList w = step.split(u' ');
            // value() gives an empty string for the one-word steps "restart" and "keys", where
            // w[1] would be out of range.
            const QString room = w.value(1);
            if (w[0] == QLatin1String("set")) {
                SimulationQuestionCache::Facts facts;
                facts.clockSkew = std::chrono::milliseconds(-1500);
                facts.durationSeconds = w[2].toLongLong();
                facts.maxMembers = 4;
                facts.showProgress = false;
                facts.startedAt = kCacheNow.addSecs(10);
                // "set r1 3600" has three words and gets the title and code; "set r1 1800 - -" has
                // five and leaves both unset.
                if (w.size() < 4) {
                    facts.title = QStringLiteral("Revisão");
                    facts.code = QStringLiteral("AB12CD");
                }
                cache.set(room, cacheQuestions(), facts);
            } else if (w[0] == QLatin1String("advance")) {
                m_clock->advance(std::chrono::seconds(w[1].toLongLong()));
            } else if (w[0] == QLatin1String("restart")) {
                // Pending writes must reach the file before the settings are configured anew from
                // the same folder, or the later reads would miss them.
                QVERIFY(AppStorage::settings().flush());
                AppStorage::configure(m_dir->path());
                cache.clearMemory();
            } else if (w[0] == QLatin1String("get")) {
                const auto questions = cache.get(room);
                QStringList ids;
                for (const SimulationQuestion &q : questions.value_or(QList<SimulationQuestion>()))
                    ids << q.id;
                // A missing entry logs "none", while an empty list would log nothing after the
                // colon.
                log << QStringLiteral("get %1: %2").arg(room, questions ? ids.join(u',') : QStringLiteral("none"));
            } else if (w[0] == QLatin1String("meta")) {
                log << describeMeta(cache.getMeta(room));
            } else if (w[0] == QLatin1String("store")) {
                AppStorage::settings().setString(w[1], step.section(u' ', 2));
            } else if (w[0] == QLatin1String("evict")) {
                cache.evict(room);
            } else if (w[0] == QLatin1String("keys")) {
                QStringList keys;
                for (const QString &k : AppStorage::settings().keys())
                    if (k.startsWith(QLatin1String("sim_q_")))
                        keys << k;
                // Sorting groups the keys by kind, then by room, whatever order keys() returns.
                keys.sort();
                log << QStringLiteral("keys: ") + keys.join(u',');
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
            }
        }
        QCOMPARE(log, seen);
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedFixedClock> m_clock;
};

KELVRA_TEST_CLASS(TestSimulationQuestionCache)
#include "tst_simulation_question_cache.moc"
