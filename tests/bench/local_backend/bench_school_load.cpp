// A school's Monday on the backend (school_day.h): 2,000 students sign in once, read the
// bank, answer, save a timer session, and 40 of them sit one live room to the hand-in, with
// 200 clients in flight. Prints each call kind's calls/s, p50, p99 and errors, the bank
// reads' p99 during the sign-in wave beside their p99 alone, and how busy the client's one
// thread was (well under 100 %: the client is not what limits the figures).
//
//   build/bench/bench_school_load                       # one kelvra-backend on SQLite, started here
//   build/bench/bench_school_load --students 500 --in-flight 100
//   build/bench/bench_school_load --target http://127.0.0.1:54321,KEY [--target URL,KEY ...] --label postgres4
//
// Without --target it starts the kelvra-backend program beside it as a child, on a free port
// with its data file in a temporary folder, on every core (also where `make bench` pins this
// program to one), with --test-controls (the room's countdown is
// passed on the server's clock) and --password-iterations (1,000 unless given: sign-ups are
// prepared before the timed part through the auth API, and a hash keeps the rounds it was
// made with, so the sign-ins check as many). With --target the clients are spread over the
// running processes in turn; without test controls there the room waits out its countdown.
// Targets: 0 errors and reads during the sign-ins at most 3 times their p99 alone on every
// setup; for a school's processes, p99 at most 250 ms and 3 times one SQLite process's calls/s.

#include "bench/bench_smoke.h"
#include "school_day.h"
#include "support/backend_program.h"
#include "support/test_paths.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace kelvra;
using namespace kelvra::bench;

namespace {

// The budgets of the one process started here: its one serving thread queues 200 clients
// (p99 0.6 to 1 s, 500 calls/s on a loaded machine). A school's processes are held to the
// targets: p99 250 ms, and three times one SQLite process's calls/s (--calls-per-s).
constexpr double kOwnP99BudgetMs = 2000;
constexpr double kOwnCallsPerSecond = 400;
constexpr double kTargetsP99BudgetMs = 250;
constexpr double kSignInReadRatio = 3;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The process's user and system time, from /proc; 0 where it cannot be read.
double processCpuMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

struct Options {
    SchoolDayOptions day;
    int passwordIterations = 1000;
    std::vector<LoadTarget> targets;
    QString label;
    double p99BudgetMs = kOwnP99BudgetMs;
    double callsPerSecond = kOwnCallsPerSecond;
};

bool readOptions(const QCoreApplication &app, Options &out)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A school's Monday against kelvra-backend processes on loopback."));
    parser.addHelpOption();
    const QCommandLineOption students(QStringLiteral("students"), QStringLiteral("Students (2000; 1 in the smoke mode)."), QStringLiteral("N"));
    const QCommandLineOption inFlight(QStringLiteral("in-flight"), QStringLiteral("Clients in flight (200)."), QStringLiteral("N"), QStringLiteral("200"));
    const QCommandLineOption room(QStringLiteral("room"), QStringLiteral("Students in the live room (40)."), QStringLiteral("N"), QStringLiteral("40"));
    const QCommandLineOption iterations(QStringLiteral("password-iterations"),
                                        QStringLiteral("Password rounds of the backend started here (1000; the shipped 310000)."),
                                        QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption target(QStringLiteral("target"), QStringLiteral("A running backend's address and publishable key (repeatable)."),
                                    QStringLiteral("URL,KEY"));
    const QCommandLineOption label(QStringLiteral("label"), QStringLiteral("The figures' name part (sqlite, or targets<N>)."), QStringLiteral("NAME"));
    const QCommandLineOption limit(QStringLiteral("time-limit"), QStringLiteral("Seconds each phase may take (300)."), QStringLiteral("S"),
                                   QStringLiteral("300"));
    const QCommandLineOption p99(QStringLiteral("p99-budget"), QStringLiteral("Each call kind's p99 budget (2000 ms; 250 with --target)."),
                                 QStringLiteral("MS"));
    const QCommandLineOption rate(QStringLiteral("calls-per-s"), QStringLiteral("The calls/s the Monday must hold (400)."), QStringLiteral("N"),
                                  QStringLiteral("400"));
    parser.addOptions({students, inFlight, room, iterations, target, label, limit, p99, rate});
    parser.process(app);
    out.day.students = parser.isSet(students) ? parser.value(students).toInt() : (smokeRun() ? 1 : 2000);
    out.day.inFlight = parser.value(inFlight).toInt();
    out.day.roomSize = parser.value(room).toInt();
    out.day.limitMs = parser.value(limit).toLongLong() * 1000;
    out.passwordIterations = parser.value(iterations).toInt();
    for (const QString &t : parser.values(target)) {
        const qsizetype comma = t.indexOf(u',');
        const QUrl url(t.left(comma));
        // A load run stays on this machine: it never loads a server others use.
        const bool loopback = url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
        if (comma < 0 || !url.isValid() || url.scheme() != QLatin1String("http") || url.port() <= 0 || !loopback) {
            std::fprintf(stderr, "bench_school_load: --target takes http://127.0.0.1:PORT,KEY (loopback only)\n");
            return false;
        }
        out.targets.push_back({url, t.mid(comma + 1).toLatin1()});
    }
    out.label = parser.isSet(label) ? parser.value(label)
                                    : (out.targets.empty() ? QStringLiteral("sqlite") : QStringLiteral("targets%1").arg(out.targets.size()));
    out.p99BudgetMs = parser.isSet(p99) ? parser.value(p99).toDouble() : (out.targets.empty() ? kOwnP99BudgetMs : kTargetsP99BudgetMs);
    out.callsPerSecond = parser.value(rate).toDouble();
    if (out.p99BudgetMs <= 0 || out.callsPerSecond <= 0 || out.day.students < 1 || out.day.inFlight < 1 || out.day.roomSize < 1 || out.day.limitMs <= 0 || out.passwordIterations < 1) {
        std::fprintf(stderr, "bench_school_load: counts must be positive\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    if (!readOptions(app, o))
        return 2;

    test::BackendProgram child;
    if (o.targets.empty()) {
        const QStringList arguments{QStringLiteral("--test-controls"), QStringLiteral("--password-iterations"),
                                    QString::number(o.passwordIterations)};
        child.runOnEveryCore();
        if (!child.start(test::buildPath(u"bin/" KELVRA_BACKEND_BINARY), arguments)) {
            std::fprintf(stderr, "bench_school_load: %s\n", qUtf8Printable(child.error()));
            return 1;
        }
        o.targets.push_back({child.url(), child.key().toLatin1()});
        std::printf("kelvra-backend (pid %lld) on %s, data in %s, %d password rounds\n", child.processId(),
                    qUtf8Printable(child.url().toString()), qUtf8Printable(child.folder()), o.passwordIterations);
    }
    std::printf("%d students, %d clients in flight over %zu backend(s), %d in the live room\n", o.day.students,
                std::min(o.day.inFlight, o.day.students), o.targets.size(), std::min({o.day.roomSize, o.day.inFlight, o.day.students}));

    SchoolDay day(o.targets, o.day);
    QElapsedTimer wall;
    wall.start();
    if (QString why; !day.prepare(&why)) {
        std::fprintf(stderr, "bench_school_load: %s\n", qUtf8Printable(why));
        return 1;
    }
    std::printf("sign-ups prepared in %.2f s (untimed)\n", double(wall.elapsed()) / 1000.0);

    LoadStats alone;
    wall.restart();
    day.readsAlone(alone);
    const double aloneMs = double(wall.nsecsElapsed()) / 1e6;
    alone.printTable("Bank reads alone", aloneMs);

    LoadStats monday;
    const double clientBefore = threadCpuMs();
    const double backendBefore = processCpuMs(child.processId());
    wall.restart();
    day.monday(monday);
    const double mondayMs = double(wall.nsecsElapsed()) / 1e6;
    const double clientMs = threadCpuMs() - clientBefore;
    const double backendMs = processCpuMs(child.processId()) - backendBefore;
    monday.printTable("A school's Monday", mondayMs);

    std::vector<double> aloneReads;
    for (const auto &[kind, k] : alone.kinds())
        aloneReads.insert(aloneReads.end(), k.ms.begin(), k.ms.end());
    const double aloneP99 = quantile(aloneReads, 0.99);
    const double duringP99 = quantile(day.readsDuringSignIns(), 0.99);
    const double ratio = aloneP99 > 0 ? duringP99 / aloneP99 : 0;
    const int calls = monday.calls();
    std::printf("\nbank reads p99: alone %.2f ms, during the sign-ins %.2f ms (%zu reads): %.2f times (target: at most %.0f)\n",
                aloneP99, duringP99, day.readsDuringSignIns().size(), ratio, kSignInReadRatio);
    std::printf("throughput: %.1f calls/s; errors: %d; students unfinished: %d; connections opened: %d\n",
                double(calls) * 1000.0 / std::max(mondayMs, 1.0), monday.errors(), day.unfinished(), day.connectionsOpened());
    std::printf("client thread busy %.0f %% of the Monday", 100.0 * clientMs / std::max(mondayMs, 1.0));
    if (child.processId() > 0)
        std::printf("; the backend used %.2f cores", backendMs / std::max(mondayMs, 1.0));
    std::printf("\n");
    std::fflush(stdout);

    const std::string prefix = "school_load." + o.label.toStdString();
    monday.printFigures(prefix, o.p99BudgetMs);
    // Throughput as time per call, so that under its budget is good, as for every figure.
    figure((prefix + ".ms_per_call").c_str(), calls > 0 ? mondayMs / double(calls) : 0, 1000.0 / o.callsPerSecond);
    // A count, in the figure's value field: any is over its budget.
    figure((prefix + ".errors").c_str(), monday.errors() + alone.errors() + day.unfinished(), 0);
    figure((prefix + ".bank_read_during_sign_ins.p99").c_str(), duringP99, kSignInReadRatio * aloneP99);
    return monday.errors() + alone.errors() + day.unfinished() > 0 ? 1 : 0;
}
