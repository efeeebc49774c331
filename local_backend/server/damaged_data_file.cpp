#include "local_backend/server/damaged_data_file.h"

#include "platform/async/clock.h"

#include <QFile>
#include <QFileInfo>

namespace kelvra::backend {

bool isDataFileDamage(const QString &dataFile, const QString &reason)
{
    const QFileInfo file(dataFile);
    if (dataFile == QLatin1String(":memory:") || !file.isFile() || file.size() == 0)
        return false;
    return !reason.contains(QLatin1String("database is locked")) && !reason.contains(QLatin1String("database table is locked"))
           && !reason.contains(QLatin1String("cannot listen"));
}

QString keepDamagedDataFileAside(const QString &dataFile)
{
    const QString base = dataFile + QStringLiteral(".damaged-") + Clock::now().toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFile::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(dataFile, target))
        return {};
    // The log may hold the last commits: it goes with the file, never into the new one.
    for (const char *suffix : {"-wal", "-shm", "-journal"}) {
        if (QFile::exists(dataFile + QLatin1String(suffix)))
            (void)QFile::rename(dataFile + QLatin1String(suffix), target + QLatin1String(suffix));
    }
    return target;
}

} // namespace kelvra::backend
