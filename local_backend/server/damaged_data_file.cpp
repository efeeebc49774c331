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
    // A file held by another process, a full disk or a read-only folder is no damage: moving
    // the file aside would not help, and trying again may.
    for (const char *notDamage : {"database is locked", "database table is locked", "database or disk is full",
                                  "readonly database", "cannot listen"}) {
        if (reason.contains(QLatin1String(notDamage)))
            return false;
    }
    return true;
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
