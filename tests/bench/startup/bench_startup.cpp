// Launches the built host program and a bare Qt window (one QLabel, the host's window size)
// in interleaved rounds and reports the medians of the time to their first painted frames,
// and Kelvra's figures as a ratio of the bare window's:
//   - an existing home: a home folder that one untimed start has filled (kept running as long
//     as a memory reading, so that its background work, the local backend's seed data among
//     it, is done as for a returning user), reused each round;
//   - a first start: a fresh home, data, config and cache folder each round.
// Then the resident memory of Kelvra on an existing home, read five seconds after its first
// content frame, with the program's own files cached as earlier starts leave them: a build
// has just written every page of them into the disk cache, where the kernel maps up to 16
// cached pages around each page a start reads (1.5 MB more resident than the same start on
// files it has read before), so their pages are written back and dropped first and one
// untimed start reads them again.
//
//   bench_startup [--runs N] [--warmup N] [--rss-runs N] [--host PATH] [--platform NAME] [--settle-ms N]
//
// "launch" is read here, from just before the child is started to the moment its report
// line arrives, so it holds exec, the dynamic loader and static initialisation; "in main"
// is the child's own figure, from the top of its main. The platform is the one a user's
// session gives (QT_QPA_PLATFORM, else xcb where DISPLAY is set, wayland where only
// WAYLAND_DISPLAY is), offscreen without a display, or what --platform names: run it under
// xvfb-run -a -s '-screen 0 1440x900x24' for an X display. Pin the cores with taskset:
// the children inherit the affinity. A desktop session has a session bus: where the
// environment names none, both programs get a private one (dbus-daemon), so that neither
// pays for launching a bus that a user's desktop already runs.

#include "bench/bench_smoke.h"
#include "tests/bench/startup/disk_cache.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kRunTimeoutMs = 30000;
constexpr double kExistingHomeTarget = 1.3;
constexpr double kFirstStartTarget = 1.6;
constexpr double kRssTargetMb = 60;
constexpr unsigned long kRssAfterMs = 5000;
// Between two launches: a program that has just ended leaves the display server and the
// kernel work to finish (its window's resources, the requests it sent last), which would
// land on the next launch and lengthen it by several milliseconds.
constexpr unsigned long kSettleMsDefault = 200;

struct RunTimes {
    double windowLaunch = 0, windowInMain = 0;
    double contentLaunch = 0, contentInMain = 0;
    double rssMb = 0;
};

// A home folder with the XDG folders inside it, so that no run touches the user's own.
class Home {
public:
    Home()
    {
        QDir dir(m_dir.path());
        for (const char *sub : {"data", "config", "cache", "state", "runtime"})
            dir.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    [[nodiscard]] bool isValid() const { return m_dir.isValid(); }

    [[nodiscard]] QProcessEnvironment environment(const QString &platform, int reportMode) const
    {
        const QDir dir(m_dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("KELVRA_REPORT_FIRST_FRAME"), QString::number(reportMode));
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));
        return env;
    }

private:
    QTemporaryDir m_dir;
};

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// One launch; a program that reports no content frame of its own (the bare window) has its
// first frame taken for it. With measureRss the child keeps running, and its memory is
// read kRssAfterMs after the content frame before it is ended.
std::optional<RunTimes> runOnce(const QString &program, const Home &home, const QString &platform, bool measureRss = false)
{
    QProcess child;
    child.setProcessEnvironment(home.environment(platform, measureRss ? 2 : 1));
    child.setProgram(program);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    const bool bare = !program.endsWith(QLatin1String(KELVRA_HOST_PROGRAM));

    RunTimes times;
    bool window = false, content = false;
    QElapsedTimer sinceLaunch;
    sinceLaunch.start();
    child.start();
    QElapsedTimer limit;
    limit.start();
    while (!content && limit.elapsed() < kRunTimeoutMs) {
        if (!child.canReadLine() && !child.waitForReadyRead(kRunTimeoutMs - int(limit.elapsed())))
            break;
        const double now = double(sinceLaunch.nsecsElapsed()) / 1e6;
        while (child.canReadLine()) {
            const QList<QByteArray> parts = child.readLine().trimmed().split(' ');
            if (parts.size() != 2)
                continue;
            const double inMain = parts[1].toDouble();
            if (parts[0] == "first-frame-ms") {
                window = true;
                times.windowLaunch = now;
                times.windowInMain = inMain;
            }
            if (parts[0] == "first-content-frame-ms" || (bare && parts[0] == "first-frame-ms")) {
                content = true;
                times.contentLaunch = now;
                times.contentInMain = inMain;
            }
        }
    }
    if (content && measureRss) {
        QThread::msleep(kRssAfterMs);
        times.rssMb = residentMb(child.processId());
        child.kill();
    }
    if (!child.waitForFinished(kRunTimeoutMs)) {
        child.kill();
        child.waitForFinished();
    }
    if (!window || !content) {
        std::fprintf(stderr, "%s reported no first frame; its output:\n%s\n", qUtf8Printable(program),
                     child.readAllStandardError().constData());
        return std::nullopt;
    }
    return times;
}

// The platform plugin a start in this session would use; offscreen where there is no display.
QString sessionPlatform()
{
    if (const QString named = qEnvironmentVariable("QT_QPA_PLATFORM"); !named.isEmpty())
        return named;
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return QStringLiteral("xcb");
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QStringLiteral("wayland");
    return QStringLiteral("offscreen");
}

// Nearest rank: the smallest sample with at least q of the samples at or below it.
double quantile(std::vector<double> samples, double q)
{
    std::sort(samples.begin(), samples.end());
    const auto rank = std::size_t(std::ceil(q * double(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

struct Series {
    std::vector<double> windowLaunch, windowInMain, contentLaunch, contentInMain;
    void add(const RunTimes &t)
    {
        windowLaunch.push_back(t.windowLaunch);
        windowInMain.push_back(t.windowInMain);
        contentLaunch.push_back(t.contentLaunch);
        contentInMain.push_back(t.contentInMain);
    }
};

void printRow(const char *label, const std::vector<double> &samples, double baseline = 0, double target = 0)
{
    std::printf("%-34s median %7.1f ms   p90 %7.1f ms   min %7.1f ms", label, quantile(samples, 0.5),
                quantile(samples, 0.9), *std::min_element(samples.begin(), samples.end()));
    if (baseline > 0) {
        const double ratio = quantile(samples, 0.5) / baseline;
        std::printf("   %.2fx the bare window", ratio);
        if (target > 0)
            std::printf(" (target %.1fx: %s)", target, ratio <= target ? "met" : "NOT met");
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString host = kelvra::test::buildPath(u"bin/" KELVRA_HOST_PROGRAM);
    const QString bareWindow = kelvra::test::buildPath(u"bench/" KELVRA_BARE_WINDOW_PROGRAM);
    QString platform = sessionPlatform();
    // A smoke run starts each program once, untimed starts aside.
    int runs = kelvra::bench::iterations(15);
    int warmup = kelvra::bench::smokeRun() ? 0 : 2;
    int rssRuns = kelvra::bench::iterations(3);
    unsigned long settleMs = kSettleMsDefault;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--warmup"))
            warmup = std::max(0, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--rss-runs"))
            rssRuns = std::max(0, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--host"))
            host = args[i + 1];
        else if (args[i] == QLatin1String("--platform"))
            platform = args[i + 1];
        else if (args[i] == QLatin1String("--settle-ms"))
            settleMs = args[i + 1].toULong();
    }

    // The children inherit the environment's bus, or this one.
    kelvra::test::PrivateSessionBus bus;
    const bool privateBus = qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && kelvra::test::PrivateSessionBus::available()
                            && bus.start(kRunTimeoutMs);
    if (privateBus)
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address());
    // The existing home is filled by one untimed start, kept running until its background
    // work is done; the untimed runs also bring the programs, their libraries and assets into
    // the disk cache.
    const Home existing;
    if (!existing.isValid() || !runOnce(host, existing, platform, true))
        return 1;
    for (int i = 0; i < warmup; ++i) {
        const Home fresh;
        if (!runOnce(bareWindow, fresh, platform) || !runOnce(host, existing, platform) || !runOnce(host, fresh, platform))
            return 1;
    }
    Series bare, warm, first;
    for (int i = 0; i < runs; ++i) {
        // The order turns each round, so that none of the three always follows another.
        for (int k = 0; k < 3; ++k) {
            const int which = (i + k) % 3;
            const Home fresh;
            QThread::msleep(settleMs);
            const std::optional<RunTimes> t = runOnce(which == 0 ? bareWindow : host, which == 1 ? existing : fresh, platform);
            if (!t)
                return 1;
            (which == 0 ? bare : which == 1 ? warm : first).add(*t);
        }
    }
    const double bareLaunch = quantile(bare.contentLaunch, 0.5);
    const double bareInMain = quantile(bare.contentInMain, 0.5);
    std::printf("%s on %s, %d interleaved rounds after %d warm-up rounds, %lu ms between launches, %s session bus\n",
                qUtf8Printable(host), qUtf8Printable(platform), runs, warmup, settleMs,
                privateBus ? "a private" : qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ? "no" : "the environment's");
    printRow("bare window, launch", bare.contentLaunch);
    printRow("bare window, in main", bare.contentInMain);
    printRow("existing home: first frame, launch", warm.windowLaunch, bareLaunch);
    printRow("existing home: content, launch", warm.contentLaunch, bareLaunch, kExistingHomeTarget);
    printRow("existing home: content, in main", warm.contentInMain, bareInMain);
    printRow("first start: first frame, launch", first.windowLaunch, bareLaunch);
    printRow("first start: content, launch", first.contentLaunch, bareLaunch, kFirstStartTarget);
    printRow("first start: content, in main", first.contentInMain, bareInMain);

    if (rssRuns > 0) {
        const bool dropped = kelvra::bench::dropFromDiskCache(host);
        if (!runOnce(host, existing, platform))
            return 1;
        std::vector<double> kelvraRss, bareRss;
        for (int i = 0; i < rssRuns; ++i) {
            const Home fresh;
            const auto k = runOnce(host, existing, platform, true);
            const auto b = runOnce(bareWindow, fresh, platform, true);
            if (!k || !b)
                return 1;
            kelvraRss.push_back(k->rssMb);
            bareRss.push_back(b->rssMb);
        }
        const double rss = quantile(kelvraRss, 0.5);
        std::printf("resident memory %lu s after the content frame, existing home%s: median %.1f MB (target %.0f MB: %s); "
                    "bare window %.1f MB\n",
                    kRssAfterMs / 1000, dropped ? ", files as a start reads them" : ", files as the build wrote them", rss,
                    kRssTargetMb, rss <= kRssTargetMb ? "met" : "NOT met", quantile(bareRss, 0.5));
    }
    return 0;
}
