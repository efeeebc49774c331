#pragma once
// The start-up benches read memory with the program's own files cached as earlier starts
// leave them: a build has just written every page of them into the disk cache, where the
// kernel maps up to 16 cached pages around each page a start reads (a few MB more resident
// than an installed copy whose earlier starts read them).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kelvra::bench {

// Writes back and drops from the disk cache the host program and the libraries of its data
// folder; returns false where the system cannot.
inline bool dropFromDiskCache(const QString &host)
{
#if defined(Q_OS_LINUX)
    const QFileInfo program(host);
    QStringList files{program.absoluteFilePath()};
    const QDir data(program.absolutePath() + QStringLiteral("/data"));
    for (const QString &name : data.entryList({QStringLiteral("*.so")}, QDir::Files))
        files << data.filePath(name);
    for (const QString &file : files) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool dropped = ::fdatasync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
        ::close(fd);
        if (!dropped)
            return false;
    }
    return true;
#else
    Q_UNUSED(host);
    return false;
#endif
}

} // namespace kelvra::bench
