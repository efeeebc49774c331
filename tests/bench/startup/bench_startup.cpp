// Launches the built host program again and again under the offscreen platform, each
// time with a fresh home, data, config and cache folder (a first start, no user state
// touched), and reports the median and p90 of the time to its first painted frames.
//
//   bench_startup [--runs N] [--warmup N] [--host PATH]
//
// Two clocks per run: "launch" is read here, from just before the child is started to
// the moment its report line arrives, so it holds exec, the dynamic loader and static
// initialisation; "in main" is the child's own figure, from the top of its main.
// Pin the cores with taskset: the child inherits the affinity.

#include "tests/support/test_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

struct RunTimes {
    double windowLaunch = 0, windowInMain = 0;
    double contentLaunch = 0, contentInMain = 0;
};

constexpr int kRunTimeoutMs = 30000;

std::optional<RunTimes> runOnce(const QString &host)
{
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return std::nullopt;
    }
    QDir dir(home.path());
    for (const char *sub : {"data", "config", "cache", "state", "runtime"})
        dir.mkpath(QString::fromLatin1(sub));
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KELVRA_REPORT_FIRST_FRAME"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), dir.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("runtime")));

    QProcess child;
    child.setProcessEnvironment(env);
    child.setProgram(host);
    child.setProcessChannelMode(QProcess::SeparateChannels);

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
            } else if (parts[0] == "first-content-frame-ms") {
                content = true;
                times.contentLaunch = now;
                times.contentInMain = inMain;
            }
        }
    }
    if (!child.waitForFinished(kRunTimeoutMs)) {
        child.kill();
        child.waitForFinished();
    }
    if (!window || !content) {
        std::fprintf(stderr, "the host reported no first frame; its output:\n%s\n",
                     child.readAllStandardError().constData());
        return std::nullopt;
    }
    return times;
}

// Nearest rank: the smallest sample with at least q of the samples at or below it.
double quantile(std::vector<double> samples, double q)
{
    std::sort(samples.begin(), samples.end());
    const auto rank = std::size_t(std::ceil(q * double(samples.size())));
    return samples[std::clamp<std::size_t>(rank, 1, samples.size()) - 1];
}

void printRow(const char *label, const std::vector<double> &samples)
{
    std::printf("%-28s median %7.1f ms   p90 %7.1f ms   min %7.1f ms   max %7.1f ms\n", label,
                quantile(samples, 0.5), quantile(samples, 0.9), *std::min_element(samples.begin(), samples.end()),
                *std::max_element(samples.begin(), samples.end()));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QString host = kelvra::test::buildPath(u"bin/" KELVRA_HOST_PROGRAM);
    int runs = 15;
    int warmup = 2;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--warmup"))
            warmup = std::max(0, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--host"))
            host = args[i + 1];
    }

    // Untimed runs first, so the program, its libraries and assets are in the disk cache.
    for (int i = 0; i < warmup; ++i) {
        if (!runOnce(host))
            return 1;
    }
    std::vector<double> windowLaunch, windowInMain, contentLaunch, contentInMain;
    for (int i = 0; i < runs; ++i) {
        const std::optional<RunTimes> t = runOnce(host);
        if (!t)
            return 1;
        windowLaunch.push_back(t->windowLaunch);
        windowInMain.push_back(t->windowInMain);
        contentLaunch.push_back(t->contentLaunch);
        contentInMain.push_back(t->contentInMain);
    }
    std::printf("%s, %d runs after %d warm-up runs\n", qUtf8Printable(host), runs, warmup);
    printRow("first frame, launch", windowLaunch);
    printRow("first frame, in main", windowInMain);
    printRow("first content frame, launch", contentLaunch);
    printRow("first content frame, in main", contentInMain);
    return 0;
}
