#include "core/app/startup_memory.h"

#include "core/app/first_frame.h"
#include "platform/async/clock_delay.h"

#include <QFile>
#include <QFileInfo>
#include <QThreadPool>
#include <ctime>
#include <deque>
#include <numeric>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#include <sys/mman.h>
#endif

namespace kelvra {

qint64 processorNs()
{
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0)
        return 0;
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

namespace {

std::size_t heapBytes()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return info.arena + info.hblkhd;
#else
    return 0;
#endif
}

#if defined(Q_OS_LINUX)
struct Mapping {
    std::uintptr_t from = 0;
    std::uintptr_t to = 0;
    bool readOnly = false;
    bool ours = false;
    qint64 anonymousKb = -1;
};

// The files of this program's own code: the host program and the application library.
QStringList ownFiles()
{
    QStringList files{QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()};
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&heapBytes), &info) != 0 && info.dli_fname)
        files << QFileInfo(QFile::decodeName(info.dli_fname)).canonicalFilePath();
    return files;
}

// The read-only mappings of those files whose pages are all the file's own: none was
// written (relocated tables, a debugger's breakpoints), so dropping them loses nothing.
std::vector<Mapping> droppableCode()
{
    const QStringList files = ownFiles();
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    std::vector<Mapping> out;
    if (!smaps.open(QIODevice::ReadOnly))
        return out;
    Mapping current;
    const auto finish = [&] {
        if (current.ours && current.readOnly && current.anonymousKb == 0)
            out.push_back(current);
    };
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space <= 0)
            continue;
        if (!line.left(space).endsWith(':')) {
            finish();
            const QList<QByteArray> parts = line.simplified().split(' ');
            const QList<QByteArray> range = parts.value(0).split('-');
            current = Mapping{};
            current.from = range.value(0).toULongLong(nullptr, 16);
            current.to = range.value(1).toULongLong(nullptr, 16);
            const QByteArray perms = parts.value(1);
            current.readOnly = perms.size() == 4 && perms[1] == '-' && perms[3] == 'p';
            current.ours = parts.size() > 5 && files.contains(QFile::decodeName(parts.mid(5).join(' ')));
        } else if (line.startsWith("Anonymous:")) {
            current.anonymousKb = line.mid(10).trimmed().split(' ').value(0).toLongLong();
        }
    }
    finish();
    return out;
}
#endif
} // namespace

StartupMemory::Trim StartupMemory::handBack()
{
    Trim t;
    t.before = heapBytes();
#if defined(__GLIBC__)
    (void)malloc_trim(0);
#endif
    t.after = heapBytes();
#if defined(Q_OS_LINUX)
    // The program's code stays mapped once run, though most of it ran once (the local
    // backend's schema and seed pass, the start-up sequence, the screens left behind): its
    // pages are let go of here, and what runs again is mapped again from the disk cache.
    for (const Mapping &m : droppableCode()) {
        if (madvise(reinterpret_cast<void *>(m.from), m.to - m.from, MADV_DONTNEED) == 0)
            t.codeReleased += m.to - m.from;
    }
#endif
    return t;
}

QCoro::Task<> StartupMemory::handBackWhenSettled()
{
    QThreadPool::globalInstance()->setExpiryTimeout(int(kPoolThreadExpiry.count()));
    co_await FirstFrame::whenShown();
    // The first screens load in phases (the window, the session, the home's data, its
    // pictures): each that ends in quiet is handed back, until kLongestWait. Quiet counts the
    // processor time of every thread, the local backend's among them.
    constexpr auto step = std::chrono::milliseconds(250);
    const qsizetype window = qsizetype(kQuiet / step);
    const qint64 limit = std::chrono::nanoseconds(kBusyLimit).count();
    std::deque<qint64> steps;
    qint64 sinceHandBack = limit;
    for (auto waited = std::chrono::milliseconds(0); waited < kLongestWait; waited += step) {
        const qint64 before = processorNs();
        co_await delayFor(step);
        const qint64 busy = processorNs() - before;
        steps.push_back(busy);
        sinceHandBack += busy;
        if (qsizetype(steps.size()) > window)
            steps.pop_front();
        const qint64 recent = std::accumulate(steps.begin(), steps.end(), qint64(0));
        if (qsizetype(steps.size()) == window && recent < limit && sinceHandBack >= limit) {
            (void)handBack();
            sinceHandBack = 0;
        }
    }
}

} // namespace kelvra
