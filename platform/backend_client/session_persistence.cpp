#include "platform/backend_client/session_persistence.h"

#include "platform/async/log_categories.h"
#include "platform/storage/stale_save_files.h"
#include "platform/storage/store_file.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelvra::backend_client {

JsonFileSessionPersistence::JsonFileSessionPersistence(QString filePath)
    : m_filePath(std::move(filePath))
{
    removeStaleSaveFiles(m_filePath);
}

std::optional<Json> JsonFileSessionPersistence::load()
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The session's tokens are the owner's alone; an older build's file is tightened.
    keepFileToOwner(m_filePath);
    auto value = parseJson(file.readAll());
    if (!value || !value->is_object())
        return std::nullopt;
    return value;
}

void JsonFileSessionPersistence::save(const Json &value)
{
    (void)makeOwnerOnlyFolder(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    // Restricted before the first byte is written: the tokens are never readable by others.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(toJsonBytes(value)) < 0 || !file.commit())
        qCWarning(lcAuthClient) << "❌ Could not save the session file";
}

void JsonFileSessionPersistence::clear()
{
    QFile::remove(m_filePath);
}

} // namespace kelvra::backend_client
