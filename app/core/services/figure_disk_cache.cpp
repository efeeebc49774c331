/*
 * Keeps figures as files, one per URL without its fragment, and deletes the oldest when the folder
 * grows too large. read and write get the folder from folder() and then run readNow, writeNow and
 * trimNow on a worker through QtConcurrent. The shared DiskState holds the folder and the count of
 * writes that decides when to trim. It has no lock and is used outside the worker lambdas, so the
 * asynchronous calls belong on one thread.
 */
#include "core/services/figure_disk_cache.h"

#include <QCoroFuture>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace kelvra {

namespace {

struct DiskState {
    bool resolved = false;
    QString folder;
    int writesSinceTrim = 0;
};

DiskState &diskState()
{
    static DiskState s;
    return s;
}

} // namespace

QString FigureDiskCache::folder()
{
    DiskState &s = diskState();
    if (!s.resolved) {
        // Set before the attempt, so a folder that cannot be created is not tried again on each
        // call.
        s.resolved = true;
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const QString path = base.isEmpty() ? QString() : QDir(base).filePath(QStringLiteral("figures"));
        s.folder = !path.isEmpty() && QDir().mkpath(path) ? path : QString();
    }
    return s.folder;
}

void FigureDiskCache::setFolderForTests(const QString &folder)
{
    DiskState &s = diskState();
    s.resolved = true;
    // An empty name is accepted and turns the cache off; a folder that cannot be created does the
    // same.
    s.folder = folder.isEmpty() || QDir().mkpath(folder) ? folder : QString();
    s.writesSinceTrim = 0;
}

int FigureDiskCache::writesSinceTrim()
{
    return diskState().writesSinceTrim;
}

// "a.png" and "a.png#w=4&h=3" give the same name of 40 hex digits.
QString FigureDiskCache::fileNameFor(const QString &url)
{
    const qsizetype hash = url.indexOf(QLatin1Char('#'));
    const QString bare = hash < 0 ? url : url.left(hash);
    return QString::fromLatin1(QCryptographicHash::hash(bare.toUtf8(), QCryptographicHash::Sha1).toHex());
}

std::optional<QByteArray> FigureDiskCache::readNow(const QString &folder, const QString &url)
{
    if (folder.isEmpty())
        return std::nullopt;
    QFile file(QDir(folder).filePath(fileNameFor(url)));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    // An empty file counts as a miss, so the caller goes on to download the figure.
    if (bytes.isEmpty() || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

bool FigureDiskCache::writeNow(const QString &folder, const QString &url, const QByteArray &bytes)
{
    if (folder.isEmpty() || bytes.isEmpty())
        return false;
    const QString target = QDir(folder).filePath(fileNameFor(url));
    // Readers open only the final name, so they do not meet a half-written figure.
    const QString temporary = target + QStringLiteral(".tmp");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // flush() is part of the test because a full disk may show only when the buffered bytes are
    // written out.
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        QFile::remove(temporary);
        return false;
    }
    // QFile::rename refuses to replace; the old copy goes first (a reader meanwhile just misses).
    QFile::remove(target);
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

// The gap between the limits keeps trims apart. With the defaults, 110 MiB is left alone, while
// 130 MiB is cut to 96 MiB or just below, so at least 24 MiB must be added before files are
// deleted again. Leftover ".tmp" files are counted and deleted like the others.
qint64 FigureDiskCache::trimNow(const QString &folder, qint64 above, qint64 downTo)
{
    if (folder.isEmpty())
        return 0;
    QDir dir(folder);
    QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    qint64 total = 0;
    for (const QFileInfo &f : std::as_const(files))
        total += f.size();
    if (total <= above)
        return total;
    // Age is the time of the last write; reading a figure does not renew it.
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo &f : std::as_const(files)) {
        if (total <= downTo)
            break;
        QFile::remove(f.absoluteFilePath());
        // Counted as gone either way: a file that cannot be deleted is retried at the next trim.
        total -= f.size();
    }
    return total;
}

QCoro::Task<std::optional<QByteArray>> FigureDiskCache::read(QString url)
{
    const QString dir = folder();
    if (dir.isEmpty())
        co_return std::nullopt;
    // Futures are named locals: GCC 12 may destroy a temporary in a co_await twice.
    QFuture<std::optional<QByteArray>> reading = QtConcurrent::run([dir, url] { return readNow(dir, url); });
    std::optional<QByteArray> bytes = co_await reading;
    co_return bytes;
}

QCoro::Task<> FigureDiskCache::write(QString url, QByteArray bytes)
{
    const QString dir = folder();
    if (dir.isEmpty())
        co_return;
    QFuture<bool> writing = QtConcurrent::run([dir, url, bytes] { return writeNow(dir, url, bytes); });
    const bool written = co_await writing;
    if (!written)
        co_return;
    DiskState &s = diskState();
    // Only successful writes count, so the 50th starts a trim. The count is kept in memory and
    // begins at 0 in each run.
    if (++s.writesSinceTrim < kWritesPerTrim)
        co_return;
    // Restarted before the wait, so writes that finish during the trim count towards the next one
    // instead of starting another.
    s.writesSinceTrim = 0;
    QFuture<qint64> trimming = QtConcurrent::run([dir] { return trimNow(dir); });
    (void)co_await trimming;
}

} // namespace kelvra
