/*
 * Measures whether timer data survives a writer process killed in the middle of its work. The
 * child writes sessions and state snapshots through the app's own services and prints a line after
 * each write it has awaited. The parent kills it after a random number of those lines, then opens
 * the same store file itself and checks that what was told is there. A printed line is thus a
 * promise that the write is durable, so it must come after the write.
 */
#include "support/timer_crash_probe.h"

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/db/timer_session_entry_adapter.h"
#include "core/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "platform/async/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <QCoroTask>
#include <cstdio>
#include <set>

namespace kelvra::test {

namespace {

// An unkilled writer stops by itself.
constexpr int kWriterMaxWrites = 400;
// Counted from the last output heard, not from the start of the run, so a slow writer that keeps
// talking is not cut off.
constexpr int kWriterSilenceLimitMs = 20000;

// The flush matters: stdout into a pipe is block buffered, and a line still in the buffer would
// die with the process, leaving a finished write untold.
void tell(const QByteArray &line)
{
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Duration and tags derive from n, so the parent can recompute them from the told line alone: n =
// 7 gives 307 seconds and the tags "crash" and "7".
TimerSessionEntry writerSession(const QString &id, int n)
{
    TimerSessionEntry e;
    e.id = id;
    e.startedAt = Clock::now().addSecs(-3600 + n).toLocalTime();
    e.durationSeconds = 300 + n;
    e.mode = n % 2 ? TimerMode::pomodoro : TimerMode::stopwatch;
    e.activityType = QStringLiteral("estudo");
    e.savedAt = Clock::now().toLocalTime();
    e.tags = {QStringLiteral("crash"), QString::number(n)};
    return e;
}

} // namespace

// The seed fixes the mix of writes, about one snapshot to two sessions, and marks ids and
// activities as this run's: seed 5 and n 12 give "5-12" or "w5:12".
int runTimerWriter(const QString &folder, quint32 seed)
{
    AppStorage::configure(folder);
    QCoro::waitFor(HiveDB::instance().init());
    QRandomGenerator rng(seed);
    const TimerCacheService cache;
    const TimerStorageService storage;
    for (int n = 0; n < kWriterMaxWrites; ++n) {
        if (rng.bounded(3) == 0) {
            TimerStateSnapshot s;
            s.startedAt = Clock::now().addSecs(-60).toLocalTime();
            s.activity = QStringLiteral("w%1:%2").arg(seed).arg(n);
            s.isPaused = n % 2;
            QCoro::waitFor(storage.saveState(s));
            tell("snapshot " + QByteArray::number(n));
        } else {
            const QString id = QStringLiteral("%1-%2").arg(seed).arg(n);
            QCoro::waitFor(cache.addSession(writerSession(id, n)));
            tell("session " + id.toUtf8() + ' ' + QByteArray::number(n));
        }
    }
    return 0;
}

// Each pass adds one kill or ends the loop with a fault, so a broken writer cannot make it spin.
TimerCrashFigures runTimerCrashes(const QString &program, const QStringList &args, const QString &folder, int kills, quint32 seed)
{
    TimerCrashFigures f;
    QElapsedTimer wall;
    wall.start();
    QRandomGenerator rng(seed);
    const QString file = QDir(folder).filePath(QString::fromLatin1(AppStorage::kBoxStoreFileName));

    for (int run = 0; f.kills < kills; ++run) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // From 1 to 12 lines, far below the writer's own limit, so the kill normally lands while
        // it is still writing.
        const int killAfter = 1 + int(rng.bounded(12));
        int heard = 0;
        bool killed = false;
        QByteArray pending;
        std::vector<std::pair<QString, int>> sessions; // told this run
        int lastSnapshot = -1;                         // told this run
        // A read may end inside a line; the rest stays in pending for the next call. Lines that
        // arrive after the kill still count as told, since their writes had finished.
        const auto take = [&] {
            pending += writer.readAllStandardOutput();
            for (qsizetype nl = pending.indexOf('\n'); nl >= 0; nl = pending.indexOf('\n')) {
                const QList<QByteArray> w = pending.left(nl).split(' ');
                pending.remove(0, nl + 1);
                if (w.size() == 3 && w[0] == "session") {
                    sessions.emplace_back(QString::fromUtf8(w[1]), w[2].toInt());
                    ++f.sessionsTold;
                } else if (w.size() == 2 && w[0] == "snapshot") {
                    lastSnapshot = w[1].toInt();
                    ++f.snapshotsTold;
                } else {
                    continue;
                }
                ++heard;
            }
            if (!killed && heard >= killAfter) {
                killed = true;
                writer.kill();
            }
        };
        QEventLoop loop;
        QTimer silence;
        silence.setSingleShot(true);
        silence.setInterval(kWriterSilenceLimitMs);
        QObject::connect(&silence, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&writer, &QProcess::readyReadStandardOutput, &loop, [&] {
            silence.start();
            take();
        });
        QObject::connect(&writer, &QProcess::finished, &loop, &QEventLoop::quit);
        // A program that fails to start never emits finished, so without this the loop would sit
        // until the silence limit.
        QObject::connect(&writer, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart)
                loop.quit();
        });
        // Run 2 of seed 5 writes as seed 7, so its ids differ from those of the other runs.
        writer.start(program, args + QStringList{folder, QString::number(seed + quint32(run))});
        silence.start();
        loop.exec();
        // Still running here means the silence timer ended the loop.
        if (writer.state() != QProcess::NotRunning) {
            f.firstFault = QStringLiteral("run %1: the writer fell silent").arg(run);
            writer.kill();
            writer.waitForFinished();
            break;
        }
        // Collects lines left in the pipe when the process ended.
        take();
        // A killed process reports CrashExit; a normal exit means the writer finished before the
        // kill reached it, which proves nothing.
        if (!killed || writer.exitStatus() != QProcess::CrashExit) {
            f.firstFault = QStringLiteral("run %1: the writer ended by itself (%2)").arg(run).arg(writer.errorString());
            break;
        }
        ++f.kills;

        // Read as the next start reads it: a store of its own over the same file.
        BoxStore store(file);
        store.registerAdapter(std::make_unique<TimerSessionEntryAdapter>());
        Box &box = store.openBox(QStringLiteral("timer_sessions"), TimerSessionEntryAdapter::kTypeId);
        const auto fault = [&](const QString &what) {
            ++f.lost;
            if (f.firstFault.isEmpty())
                f.firstFault = QStringLiteral("kill %1: ").arg(f.kills) + what;
        };
        if (!store.damagedCopyPath().isEmpty())
            fault(QStringLiteral("the store file was damaged"));
        for (const auto &[id, n] : sessions) {
            std::optional<TimerSessionEntry> stored;
            try {
                stored = box.getRecord<TimerSessionEntry>(id);
            } catch (const std::exception &e) {
                fault(id + QStringLiteral(" does not read: ") + QString::fromUtf8(e.what()));
                continue;
            }
            if (!stored || stored->durationSeconds != 300 + n || stored->tags != QStringList{QStringLiteral("crash"), QString::number(n)})
                fault(id + QStringLiteral(" is missing or not whole"));
        }
        if (lastSnapshot >= 0) {
            const auto snapshot = store.openBox(QStringLiteral("timer_state")).get(QStringLiteral("snapshot"));
            const BoxValue *activity = snapshot && snapshot->isMap() ? snapshot->asMap()->find(u"activity") : nullptr;
            const QString text = activity && activity->isString() ? *activity->asString() : QString();
            const QString thisRun = QStringLiteral("w%1:").arg(seed + quint32(run));
            // All snapshots share one key, so only the last told number is compared. The prefix
            // rejects a snapshot left by an earlier run, giving -1, below any told number.
            const int stored = text.startsWith(thisRun) ? text.mid(thisRun.size()).toInt() : -1;
            // Writes after the last line may have landed before the kill.
            if (stored < lastSnapshot)
                fault(QStringLiteral("snapshot %1%2 told, %3 stored").arg(thisRun).arg(lastSnapshot).arg(text));
        }
        // Only the sessions are cleared between runs; the snapshot stays.
        box.clear();
    }
    f.wallMs = wall.elapsed();
    return f;
}

} // namespace kelvra::test
