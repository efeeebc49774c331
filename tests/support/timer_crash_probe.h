#pragma once
// The timer's store under SIGKILL. A child process, the timer writer, opens the stores of
// a data folder as the application does and, until it is killed, adds sessions
// (TimerCacheService::addSession) and saves the running-timer snapshot
// (TimerStorageService::saveState), telling on standard output each write that has
// returned, one line each:
//   "session <id>"   the session is stored
//   "snapshot <n>"   the snapshot with the activity "w<n>" is stored
// The parent kills it after a random number of lines, reopens the box store file and
// checks that every session told is there whole and that the snapshot is the last one
// told (or the one after it, when the kill fell between the write and its line). It then
// empties the sessions box, so that no run ever reaches the 1000-session trim, and starts
// the writer again on the same folder.

#include <QString>

namespace kelvra::test {

inline constexpr char kTimerWriterArg[] = "--timer-writer";

// The writer's body, run in a process with a QCoreApplication.
int runTimerWriter(const QString &folder, quint32 seed);

struct TimerCrashFigures {
    int kills = 0;
    int sessionsTold = 0;
    int snapshotsTold = 0;
    int lost = 0; // told writes missing or not whole after a kill
    qint64 wallMs = 0;
    QString firstFault;
};

[[nodiscard]] TimerCrashFigures runTimerCrashes(const QString &program, const QStringList &args, const QString &folder, int kills,
                                                quint32 seed);

} // namespace kelvra::test
