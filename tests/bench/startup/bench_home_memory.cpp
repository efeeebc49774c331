// The resident memory of the host program signed in at home: a home folder is prepared with
// a student whose onboarding is done (signed up on the local backend's own file in that home,
// the session kept where the host's client looks for it, the presentation seen), one untimed
// start fills its caches as a returning student's earlier starts did, and then each round
// launches the host on it, waits for its first content frame and reads VmRSS from
// /proc/<pid>/status five seconds later, plainly (no cache dropped; only before the untimed
// start are the program's own files written back and dropped from the disk cache, so that
// they are cached as a start reads them, not as the build wrote them: disk_cache.h). The bare Qt window of the
// start-up benchmark, read the same way, is the floor. With --breakdown the last round also
// prints where the resident pages lie (/proc/<pid>/smaps): per library, the heap, the other
// anonymous memory and the thread stacks.
//
// With --session each round then drives the host through a navigation session (every tab,
// the six practice cards opened from the practice tab and closed, the study cycle's dashboard:
// NavigationSession, app/shell/navigation_session.h) and reads VmRSS with its last page open
// and once home is shown again, printed beside home's (targets 70 and 60 MB). It also prints,
// from the top of main, home complete beside the splash mapped and the bare window's first
// frame, and the longest wait between two frames up to home complete.
//
//   bench_home_memory [--runs N] [--after-ms N] [--breakdown] [--session] [--host PATH] [--platform NAME] [--keep-home]
//
// Run it under xvfb-run -a -s '-screen 0 1440x900x24' for an X display (without one the
// children run offscreen). Both programs get a private session bus where the environment
// names none, so the session secret goes to its owner-only file as on a desktop without a
// credential store.

#include "bench/bench_smoke.h"
#include "core/db/app_storage.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "kelvra/signing_secret.h"
#include "local_backend/local_backend.h"
#include "bench/startup/disk_cache.h"
#include "support/coro_test.h"
#include "support/private_session_bus.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kRunTimeoutMs = 30000;
constexpr double kTargetMb = 60;
// The navigation session (--session) takes about a minute.
constexpr int kSessionTimeoutMs = 120000;
constexpr double kSessionTargetMb = 70;
constexpr double kHomeAgainTargetMb = 60;
constexpr unsigned long kReadAfterMsDefault = 5000;
unsigned long readAfterMs = kReadAfterMsDefault;  // --after-ms
constexpr char kPassword[] = "senha-forte-42";

QString option(const QStringList &args, const QString &name, const QString &fallback = {})
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1) : fallback;
}

double statusMb(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field + ':')))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// Resident kB per mapping: each file by its name, the heap, thread stacks (anonymous
// mappings right above a guard page) and the remaining anonymous memory.
std::map<QString, double> residentByMapping(qint64 pid)
{
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    std::map<QString, double> out;
    if (!smaps.open(QIODevice::ReadOnly))
        return out;
    QString current;
    bool afterGuard = false;
    bool guard = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        // A mapping's line starts with its address range; its fields' lines with "Name:".
        if (!line.left(line.indexOf(' ')).endsWith(':')) {
            const QList<QByteArray> parts = line.simplified().split(' ');
            const QByteArray perms = parts.value(1);
            const QString name = parts.size() > 5 ? QString::fromUtf8(parts.mid(5).join(' ')) : QString();
            afterGuard = guard;
            guard = perms.startsWith("---p") && name.isEmpty();
            if (!name.isEmpty())
                current = name.startsWith(QLatin1Char('/')) ? QFileInfo(name).fileName() : name;
            else
                current = afterGuard ? QStringLiteral("[thread stacks]") : QStringLiteral("[anonymous]");
            continue;
        }
        if (line.startsWith("Rss:"))
            out[current] += line.mid(4).trimmed().split(' ').value(0).toDouble();
    }
    return out;
}

void printBreakdown(const std::map<QString, double> &kb)
{
    std::vector<std::pair<double, QString>> rows;
    double total = 0;
    for (const auto &[name, v] : kb) {
        rows.emplace_back(v, name);
        total += v;
    }
    std::sort(rows.rbegin(), rows.rend());
    std::printf("resident pages by mapping (smaps, %.1f MB in all):\n", total / 1024.0);
    double rest = 0;
    int restCount = 0;
    for (const auto &[v, name] : rows) {
        if (v >= 256) {
            std::printf("  %8.1f MB  %s\n", v / 1024.0, qUtf8Printable(name));
        } else {
            rest += v;
            ++restCount;
        }
    }
    std::printf("  %8.1f MB  %d other mappings under 0.25 MB each\n", rest / 1024.0, restCount);
}

// A home folder with the XDG folders inside it, which this process takes as its own too,
// so that the stores it prepares are the ones the host opens.
class Home {
public:
    explicit Home(bool keep)
    {
        m_dir.setAutoRemove(!keep);
        QDir dir(m_dir.path());
        for (const char *sub : {"data", "config", "cache", "state", "runtime"})
            dir.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    [[nodiscard]] QString path() const { return m_dir.path(); }
    void enter() const
    {
        const QDir dir(m_dir.path());
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        for (const auto &[name, sub] : {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CONFIG_HOME", "config"},
                                        std::pair{"XDG_CACHE_HOME", "cache"}, std::pair{"XDG_STATE_HOME", "state"},
                                        std::pair{"XDG_RUNTIME_DIR", "runtime"}})
            qputenv(name, QFile::encodeName(dir.filePath(QString::fromLatin1(sub))));
    }

private:
    QTemporaryDir m_dir;
};

// The student signs up on the backend file the host will open and finishes the onboarding;
// the client keeps the session where the host's finds it.
bool prepareSignedIn(QString *why)
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    backend::LocalBackendOptions options;
    options.dataFile = QDir(data).filePath(QStringLiteral("local_backend.sqlite3"));
    options.signingSecret = QByteArray(build::kSigningSecret);
    options.testControls = true;
    backend::LocalBackend server(options);
    if (!server.start()) {
        *why = server.errorString();
        return false;
    }
    auto client = test::runTask(SupabaseBackend::initialize({server.baseUrl(), server.publishableKey()}));
    if (!client.finished() || client.failed()) {
        *why = QStringLiteral("client: ") + client.error();
        return false;
    }
    AuthService auth;
    auto signedUp = test::runTask(auth.signUp(QStringLiteral("helena@kelvra.test"), QString::fromLatin1(kPassword)));
    if (!signedUp.finished() || signedUp.failed() || !signedUp.value().user) {
        *why = QStringLiteral("sign-up: ") + signedUp.error();
        return false;
    }
    // Of age, so that no guardian's controls apply.
    const Json profile{{"user_id", signedUp.value().user->id}, {"onboarding_completed", true}, {"name", "Helena Prado"},
                       {"username", "helena"}, {"birth_month", 4}, {"birth_year", 2007}};
    QNetworkAccessManager net;
    QNetworkRequest request(server.baseUrl().resolved(QUrl(QStringLiteral("/__test/user_profile"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = net.sendCustomRequest(request, "PUT", toJsonBytes(profile));
    (void)test::waitUntil([reply] { return reply->isFinished(); }, kRunTimeoutMs);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    if (status != 204) {
        *why = QStringLiteral("onboarding: status %1").arg(status);
        return false;
    }
    AppStorage::settings().setBool(QStringLiteral("presentation_seen"), true);
    AppStorage::shutdown();
    SupabaseBackend::resetForTests();
    return true;
}

struct Reading {
    double vmRssMb = 0;
    double anonMb = 0, fileMb = 0, shmemMb = 0;
    // From the top of main: the window's first frame, the first frame of the application's
    // root (the splash mapped) and, for the host, home complete (its page at rest, every
    // panel filled); -1 when not reported.
    double firstFrameMs = -1, contentMs = -1, homeMs = -1;
    double longestGapMs = -1; // between two frames, from the splash up to home complete
    // With --session: VmRSS with the session's last page open, and once home is shown again.
    double sessionMb = 0, homeAgainMb = 0;
    std::map<QString, double> mappings;
};

// One launch, read readAfterMs after its first content frame (the bare window reports only
// its first frame, which is its content).
void readTime(const QByteArray &line, const char *label, double &into)
{
    const QList<QByteArray> parts = line.trimmed().split(' ');
    if (parts.size() == 2 && parts[0] == label)
        into = parts[1].toDouble();
}

// Reads the child's lines until one starts with label; false at the time limit.
bool waitForLine(QProcess &child, const char *label, QElapsedTimer &limit, std::vector<QByteArray> &seen)
{
    while (limit.elapsed() < kSessionTimeoutMs) {
        while (child.canReadLine()) {
            seen.push_back(child.readLine());
            if (seen.back().startsWith(label))
                return true;
        }
        if (!child.waitForReadyRead(int(kSessionTimeoutMs - limit.elapsed())))
            break;
    }
    return false;
}

std::optional<Reading> launch(const QString &program, const QString &platform, bool withMappings, bool session = false)
{
    Reading times;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("KELVRA_REPORT_FIRST_FRAME"), QStringLiteral("2"));
    if (session)
        env.insert(QStringLiteral("KELVRA_BENCH_SESSION"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProgram(program);
    const bool host = program.endsWith(QLatin1String(KELVRA_HOST_PROGRAM));
    child.start();
    QElapsedTimer limit;
    limit.start();
    bool content = false;
    while (!content && limit.elapsed() < kRunTimeoutMs) {
        if (!child.canReadLine() && !child.waitForReadyRead(int(kRunTimeoutMs - limit.elapsed())))
            break;
        while (child.canReadLine()) {
            const QByteArray line = child.readLine();
            content = content || line.startsWith(host ? "first-content-frame-ms" : "first-frame-ms");
            readTime(line, "first-frame-ms", times.firstFrameMs);
            readTime(line, "first-content-frame-ms", times.contentMs);
        }
    }
    std::optional<Reading> out;
    if (content) {
        QThread::msleep(readAfterMs);
        // What it printed meanwhile waits in the pipe.
        while (!child.canReadLine() && child.waitForReadyRead(100)) {
        }
        while (child.canReadLine()) {
            const QByteArray line = child.readLine();
            readTime(line, "home-complete-ms", times.homeMs);
            readTime(line, "longest-frame-gap-ms", times.longestGapMs);
        }
        Reading r = times;
        r.vmRssMb = statusMb(child.processId(), "VmRSS");
        r.anonMb = statusMb(child.processId(), "RssAnon");
        r.fileMb = statusMb(child.processId(), "RssFile");
        r.shmemMb = statusMb(child.processId(), "RssShmem");
        if (withMappings)
            r.mappings = residentByMapping(child.processId());
        if (session) {
            QElapsedTimer sessionLimit;
            sessionLimit.start();
            std::vector<QByteArray> seen;
            if (!waitForLine(child, "session-done-ms", sessionLimit, seen))
                return std::nullopt;
            r.sessionMb = statusMb(child.processId(), "VmRSS");
            if (!waitForLine(child, "home-again-ms", sessionLimit, seen))
                return std::nullopt;
            r.homeAgainMb = statusMb(child.processId(), "VmRSS");
            // With --breakdown the pages that stayed after the session.
            if (withMappings)
                r.mappings = residentByMapping(child.processId());
        }
        out = r;
    } else {
        std::fprintf(stderr, "%s reported no content frame:\n%s\n", qUtf8Printable(program),
                     child.readAllStandardError().constData());
    }
    child.kill();
    child.waitForFinished();
    return out;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool keep = args.contains(QStringLiteral("--keep-home"));
    const bool session = args.contains(QStringLiteral("--session"));
    Home home(keep);
    home.enter();
    test::PrivateSessionBus bus;
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") && test::PrivateSessionBus::available()
        && bus.start(kRunTimeoutMs))
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address());
    const QString childPlatform =
        option(args, QStringLiteral("--platform"), qEnvironmentVariableIsEmpty("DISPLAY") ? QStringLiteral("offscreen")
                                                                                          : QStringLiteral("xcb"));
    qputenv("QT_QPA_PLATFORM", "offscreen");  // this process shows nothing
    QApplication::setApplicationName(QStringLiteral("Kelvra"));
    QApplication::setOrganizationName(QStringLiteral("Kelvra"));
    QApplication app(argc, argv);
    const QString host = option(args, QStringLiteral("--host"), test::buildPath(u"bin/" KELVRA_HOST_PROGRAM));
    const QString bare = test::buildPath(u"bench/" KELVRA_BARE_WINDOW_PROGRAM);
    // A smoke run starts the program once and reads its memory sooner.
    const int runs = std::max(1, option(args, QStringLiteral("--runs"), QString::number(bench::iterations(3))).toInt());
    readAfterMs = option(args, QStringLiteral("--after-ms"), QString::number(bench::smokeRun() ? 500 : kReadAfterMsDefault)).toULong();

    if (QString why; !prepareSignedIn(&why)) {
        std::fprintf(stderr, "preparing the signed-in home: %s\n", qUtf8Printable(why));
        return 1;
    }
    // The returning student's earlier start: the seed data, the home's caches and pictures,
    // and the program's files read into the disk cache by a start, not as the build wrote them.
    const bool dropped = bench::dropFromDiskCache(host);
    if (!launch(host, childPlatform, false))
        return 1;
    std::vector<double> kelvra, floor, splashMapped, homeComplete, bareFrame, longestGap, afterSession, homeAgain;
    std::map<QString, double> mappings;
    Reading lastReading;
    for (int i = 0; i < runs; ++i) {
        const bool last = i + 1 == runs && args.contains(QStringLiteral("--breakdown"));
        const auto k = launch(host, childPlatform, last, session);
        const auto b = launch(bare, childPlatform, false);
        if (!k || !b)
            return 1;
        kelvra.push_back(k->vmRssMb);
        floor.push_back(b->vmRssMb);
        splashMapped.push_back(k->contentMs);
        homeComplete.push_back(k->homeMs);
        bareFrame.push_back(b->firstFrameMs);
        longestGap.push_back(k->longestGapMs);
        afterSession.push_back(k->sessionMb);
        homeAgain.push_back(k->homeAgainMb);
        if (last)
            mappings = k->mappings;
        lastReading = *k;
    }
    const double rss = median(kelvra);
    std::printf("signed in at home on %s, %.1f s after the first content frame, %d rounds%s: VmRSS median %.1f MB "
                "(min %.1f, max %.1f; target %.0f MB: %s); floor, the bare window: %.1f MB\n",
                qUtf8Printable(childPlatform), double(readAfterMs) / 1000, runs,
                dropped ? ", files as a start reads them" : ", files as the build wrote them", rss,
                *std::min_element(kelvra.begin(), kelvra.end()), *std::max_element(kelvra.begin(), kelvra.end()),
                kTargetMb, rss <= kTargetMb ? "met" : "NOT met", median(floor));
    std::printf("last round: %.1f MB anonymous (heaps, stacks, relocated tables), %.1f MB of files (code, fonts), "
                "%.1f MB shared with the display (the window's buffer)\n",
                lastReading.anonMb, lastReading.fileMb, lastReading.shmemMb);
    std::printf("from the top of main: home complete (its page at rest, every panel filled) median %.0f ms (min %.0f, max %.0f), "
                "beside the splash mapped %.0f ms and the bare window's first frame %.0f ms\n",
                median(homeComplete), *std::min_element(homeComplete.begin(), homeComplete.end()),
                *std::max_element(homeComplete.begin(), homeComplete.end()), median(splashMapped), median(bareFrame));
    std::printf("longest wait between two frames from the splash up to home complete: median %.0f ms (max %.0f; a frame "
                "is 16.7 ms)\n",
                median(longestGap), *std::max_element(longestGap.begin(), longestGap.end()));
    if (session)
        std::printf("navigation session (every tab, the six practice cards, the cycle's dashboard): VmRSS after it median "
                    "%.1f MB (target %.0f MB: %s), once home is shown again %.1f MB (target %.0f MB: %s), beside home's "
                    "%.1f MB\n",
                    median(afterSession), kSessionTargetMb, median(afterSession) <= kSessionTargetMb ? "met" : "NOT met",
                    median(homeAgain), kHomeAgainTargetMb, median(homeAgain) <= kHomeAgainTargetMb ? "met" : "NOT met", rss);
    if (!mappings.empty())
        printBreakdown(mappings);
    if (keep)
        std::printf("home kept in %s\n", qUtf8Printable(home.path()));
    // A smoke run reads before the start has settled and asserts no figure.
    return rss <= kTargetMb || bench::smokeRun() ? 0 : 1;
}
