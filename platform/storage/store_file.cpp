/*
 * Tells whether a store file has been written yet, and narrows the permissions of store folders
 * and files to their owner.
 */
#include "platform/storage/store_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kelvra {

bool isUnwrittenStoreFile(const QString &path)
{
    const QFileInfo file(path);
    return !file.exists() || file.size() == 0;
}

namespace {
constexpr auto kGroupAndOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                 | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
}

bool makeOwnerOnlyFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    // Changed only when group or others have some access: 0750 becomes 0700, while 0500 is left
    // alone.
    if (QFile::permissions(folder) & kGroupAndOthers)
        (void)QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

void keepFileToOwner(const QString &path)
{
    const QFileInfo file(path);
    // A missing file is skipped, and 0644 becomes 0600.
    if (file.exists() && (file.permissions() & kGroupAndOthers))
        (void)QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace kelvra
