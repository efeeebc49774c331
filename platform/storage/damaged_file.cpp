/*
 * Renames a damaged store file to the first free time-stamped name beside it.
 */
#include "platform/storage/damaged_file.h"

#include "platform/async/clock.h"

#include <QFile>

namespace kelvra {

QString moveDamagedFileAside(const QString &path)
{
    const QString base = path + QStringLiteral(".damaged-") + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // A second move within the same second finds the name taken and tries "-2".
    for (int n = 2; QFile::exists(target); ++n)
        target = base + QLatin1Char('-') + QString::number(n);
    return QFile::rename(path, target) ? target : QString();
}

} // namespace kelvra
