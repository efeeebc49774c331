// The crash tests in their long form, with figures: the exam's tapper killed with SIGKILL
// (default 1000 times), the timer's writer (default 300 times) and the local backend
// program killed under concurrent writers (default 100 times, 9 students). Options:
// --exam-kills N, --timer-kills N, --backend-kills N, --students N, --seed N. Exits
// non-zero when anything was lost or doubled.

#include "bench/bench_smoke.h"
#include "support/backend_crash_probe.h"
#include "support/exam_crash_probe.h"
#include "support/test_paths.h"
#include "support/timer_crash_probe.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace kelvra::test;

// One program plays every part in the crash runs. Started plainly, it parses the options, runs up
// to three campaigns in turn and returns 1 if one of them reported a fault. Started with a role
// name and two more arguments, it becomes the child process of the exam or timer campaign, which
// both receive this program's own path and the matching role. The backend campaign gets the path
// of a separate binary instead. All three share one seed, each works in its own temporary folder,
// and their results meet in the single faults flag.
int main(int argc, char **argv)
{
    // The roles are tested before any option is parsed and need exactly four arguments: program,
    // role, a text and a number. With any other count the program goes on as the parent.
    if (argc == 4 && std::strcmp(argv[1], kExamTapperArg) == 0) {
        QApplication app(argc, argv);
        return runExamTapper(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt());
    }
    // This child makes do with a QCoreApplication, so it starts without the platform plugin that
    // the tapper's QApplication loads.
    if (argc == 4 && std::strcmp(argv[1], kTimerWriterArg) == 0) {
        QCoreApplication app(argc, argv);
        return runTimerWriter(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toUInt());
    }
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption examKills(QStringLiteral("exam-kills"), QStringLiteral("Kills of the exam tapper."), QStringLiteral("N"),
                                       QString::number(kelvra::bench::iterations(1000)));
    const QCommandLineOption timerKills(QStringLiteral("timer-kills"), QStringLiteral("Kills of the timer writer."), QStringLiteral("N"),
                                        QString::number(kelvra::bench::iterations(300)));
    const QCommandLineOption backendKills(QStringLiteral("backend-kills"), QStringLiteral("Kills of the backend."), QStringLiteral("N"),
                                          QString::number(kelvra::bench::iterations(100)));
    const QCommandLineOption students(QStringLiteral("students"), QStringLiteral("Concurrent students."), QStringLiteral("N"),
                                      QStringLiteral("9"));
    const QCommandLineOption seedOption(QStringLiteral("seed"), QStringLiteral("Random seed."), QStringLiteral("N"));
    parser.addOptions({examKills, timerKills, backendKills, students, seedOption});
    parser.addHelpOption();
    parser.process(app);
    const quint32 seed = parser.isSet(seedOption) ? parser.value(seedOption).toUInt() : QRandomGenerator::global()->generate();
    std::printf("seed %u\n", seed);
    bool faults = false;

    // A count of 0 or less skips the campaign and adds no fault, so --exam-kills 0 --timer-kills 0
    // runs the backend part alone.
    if (const int kills = parser.value(examKills).toInt(); kills > 0) {
        QTemporaryDir dir;
        const ExamCrashFigures f =
            runExamCrashes(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kExamTapperArg)}, dir.path(), kills, seed);
        // The divisor is at least 1, so a campaign that ended before its first kill still prints.
        // For example, 45000 ms over 300 kills gives 45.0 s and 150 ms a kill.
        std::printf("exam: %d kills, %d answers promised, %d checks, %d lost, %d leftover temporary files, %.1f s (%.0f ms a kill)%s%s\n",
                    f.kills, f.acks, f.checks, f.lost, f.leftovers, double(f.wallMs) / 1000, double(f.wallMs) / std::max(1, f.kills),
                    f.firstFault.isEmpty() ? "" : "; ", qUtf8Printable(f.firstFault));
        // Leftover files are printed but do not set the flag by themselves. The fault text is
        // tested beside the count, so a fault that lost nothing still fails the run.
        faults = faults || f.lost > 0 || !f.firstFault.isEmpty();
    }
    if (const int kills = parser.value(timerKills).toInt(); kills > 0) {
        QTemporaryDir dir;
        const TimerCrashFigures f =
            runTimerCrashes(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kTimerWriterArg)}, dir.path(), kills, seed);
        std::printf("timer: %d kills, %d sessions and %d snapshots told, %d lost, %.1f s (%.0f ms a kill)%s%s\n", f.kills,
                    f.sessionsTold, f.snapshotsTold, f.lost, double(f.wallMs) / 1000, double(f.wallMs) / std::max(1, f.kills),
                    f.firstFault.isEmpty() ? "" : "; ", qUtf8Printable(f.firstFault));
        faults = faults || f.lost > 0 || !f.firstFault.isEmpty();
    }
    if (const int kills = parser.value(backendKills).toInt(); kills > 0) {
        QTemporaryDir dir;
        // The macro has to expand to a string literal: it is joined to u"bin/" at compile time and
        // takes on its UTF-16 type.
        const BackendCrashFigures f = runBackendCrashes(buildPath(u"bin/" KELVRA_BACKEND_BINARY), dir.filePath(QStringLiteral("backend.sqlite3")),
                                                        kills, parser.value(students).toInt(), seed);
        std::printf("backend: %d kills, %d students, %d requests, %d answers acknowledged, %d repeated after their reply "
                    "(%d answered otherwise), %lld rows, %d lost, %d doubled, %d students' totals off, integrity %s, %.1f s%s%s\n",
                    f.kills, f.students, f.sent, f.acknowledged, f.repeatedAfterReply, f.changedReplies, f.rows, f.lost, f.doubled,
                    f.totalsOff, f.integrityOk ? "ok" : "FAILED", double(f.wallMs) / 1000, f.firstFault.isEmpty() ? "" : "; ",
                    qUtf8Printable(f.firstFault));
        // Rows must equal acknowledged answers exactly: 5001 rows for 5000 acknowledged fails the
        // run even when the lost and doubled counts are both 0.
        faults = faults || f.lost > 0 || f.doubled > 0 || f.totalsOff > 0 || f.changedReplies > 0 || !f.integrityOk
            || !f.firstFault.isEmpty() || f.rows != f.acknowledged;
    }
    return faults ? 1 : 0;
}
