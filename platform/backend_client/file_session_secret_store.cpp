/*
 * Keeps the session secret in a single file, creating its folder when needed and limiting access
 * to the owner. The task methods wrap synchronous ones and never suspend, so the file work blocks
 * the calling thread. Failures are thrown as SecretStoreError and reach the caller when it awaits
 * the task. A file that does not exist is no failure: loading gives nullopt and clearing does
 * nothing.
 */
#include "platform/backend_client/file_session_secret_store.h"

#include "platform/storage/stale_save_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kelvra::backend_client {

namespace {
constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

FileSessionSecretStore::FileSessionSecretStore(QString filePath)
    : m_filePath(std::move(filePath))
{
    // A leftover holds a secret too; it goes before anything else reads the folder.
    removeStaleSaveFiles(m_filePath);
}

std::optional<QByteArray> FileSessionSecretStore::loadNow() const
{
    QFile file(m_filePath);
    if (!file.exists())
        return std::nullopt;
    if (!file.open(QIODevice::ReadOnly))
        throw SecretStoreError("cannot read the session secret file", false);
    // A file someone else may read is tightened before use; its content stays valid.
    constexpr auto kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (file.permissions() & kOthers)
        file.setPermissions(kOwnerOnly);
    QByteArray data = file.readAll();
    // An empty file counts as no secret, so saving an empty value reads back as nullopt.
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

void FileSessionSecretStore::saveNow(const QByteArray &secret) const
{
    const QFileInfo info(m_filePath);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(info.absolutePath()))
        throw SecretStoreError("cannot create the folder of the session secret file", false);
    // QSaveFile writes to a temporary file and replaces the target at commit. Leaving by an
    // exception before that discards the temporary file and keeps the old secret.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        throw SecretStoreError("cannot write the session secret file", false);
    // Restricted before the first byte is written, so the secret is never readable by others.
    if (!file.setPermissions(kOwnerOnly))
        throw SecretStoreError("cannot restrict the session secret file", false);
    // A short write must stop here, before commit could put a truncated secret in place.
    if (file.write(secret) != secret.size() || !file.commit())
        throw SecretStoreError("cannot write the session secret file", false);
    // Applied again to the final path, so the mode does not depend on what the replacement carried
    // over.
    QFile::setPermissions(m_filePath, kOwnerOnly);
}

void FileSessionSecretStore::clearNow() const
{
    if (QFile::exists(m_filePath) && !QFile::remove(m_filePath))
        throw SecretStoreError("cannot remove the session secret file", false);
}

QCoro::Task<std::optional<QByteArray>> FileSessionSecretStore::load()
{
    co_return loadNow();
}

QCoro::Task<> FileSessionSecretStore::save(QByteArray secret)
{
    saveNow(secret);
    co_return;
}

QCoro::Task<> FileSessionSecretStore::clear()
{
    clearNow();
    co_return;
}

} // namespace kelvra::backend_client
