#include "platform/storage/store_file.h"

#include <QFileInfo>

namespace kelvra {

bool isUnwrittenStoreFile(const QString &path)
{
    const QFileInfo file(path);
    return !file.exists() || file.size() == 0;
}

} // namespace kelvra
