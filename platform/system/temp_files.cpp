/*
 * Writes uniquely named files to the temporary folder and later sweeps them by name pattern and
 * age. The two methods share no state, so a sweep finds written files only when given the same
 * prefix and suffix.
 */
#include "platform/system/temp_files.h"

#include "platform/async/clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelvra::system {

std::optional<QString> TempFiles::write(const QByteArray &bytes, const QString &prefix, const QString &suffix)
{
    const QDir dir(QDir::tempPath());
    const QString stem = prefix + QString::number(Clock::nowMs());
    QString path = dir.filePath(stem + suffix);
    // With prefix "clip_" and suffix ".png" at 1000 ms, the names tried are "clip_1000.png",
    // "clip_1000_1.png", "clip_1000_2.png".
    for (int n = 1; QFile::exists(path); ++n)
        path = dir.filePath(stem + QLatin1Char('_') + QString::number(n) + suffix);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;
    return path;
}

int TempFiles::removeStale(const QString &prefix, const QString &suffix, std::chrono::hours maxAge)
{
    const QDir dir(QDir::tempPath());
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-std::chrono::seconds(maxAge).count());
    int removed = 0;
    const QFileInfoList entries =
        dir.entryInfoList({prefix + QLatin1Char('*') + suffix}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        // Age comes from the modification time, not the number in the name; a file that cannot be
        // removed is not counted.
        if (entry.lastModified().toUTC() < cutoff && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

} // namespace kelvra::system
