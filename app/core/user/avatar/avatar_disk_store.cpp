/*
 * Keeps SVG texts as files, one per key. read and write both go through directory(), which creates
 * the folder on first use and remembers the outcome, good or bad, for the life of the object.
 * write fills a temporary file, renames it over the final one and from time to time calls prune to
 * limit the folder.
 */
#include "core/user/avatar/avatar_disk_store.h"

#include "core/db/app_storage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelvra {

namespace {
// Keys are hashes; anything else never becomes a file name.
bool isKey(const QString &key)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(key).hasMatch();
}
} // namespace

AvatarDiskStore &AvatarDiskStore::instance()
{
    // The folder is asked for through a function, so AppStorage is consulted at the first read or
    // write and not when the store is built.
    static AvatarDiskStore store([] { return AppStorage::folder(); });
    return store;
}

AvatarDiskStore::AvatarDiskStore(std::function<QString()> supportFolder) : m_supportFolder(std::move(supportFolder)) {}

std::optional<QString> AvatarDiskStore::directory()
{
    if (m_disabled)
        return std::nullopt;
    if (m_folder)
        return m_folder;
    const QString support = m_supportFolder ? m_supportFolder() : QString();
    const QString folder = support.isEmpty() ? QString() : support + QStringLiteral("/avatars");
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
        // Final for this object: later calls return at the top without trying the folder again.
        m_disabled = true;
        return std::nullopt;
    }
    m_folder = folder;
    return m_folder;
}

QCoro::Task<std::optional<QString>> AvatarDiskStore::read(QString key)
{
    const auto folder = directory();
    if (!folder || !isKey(key))
        co_return std::nullopt;
    QFile file(*folder + QLatin1Char('/') + key + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        co_return std::nullopt;
    co_return QString::fromUtf8(file.readAll());
}

QCoro::Task<> AvatarDiskStore::write(QString key, QString svg)
{
    const auto folder = directory();
    if (!folder || !isKey(key))
        co_return;
    const QString temp = *folder + QLatin1Char('/') + key + QStringLiteral(".tmp");
    const QString final = *folder + QLatin1Char('/') + key + QStringLiteral(".svg");
    {
        // The inner block closes the file before the rename, since Windows can refuse to move a
        // file that is still open.
        QFile file(temp);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            co_return;
        const QByteArray bytes = svg.toUtf8();
        // A short write, as on a full disk, must not reach the rename, or a cut document would
        // take the final name.
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            file.close();
            QFile::remove(temp);
            co_return;
        }
    }
    std::error_code error;
    // Unlike QFile::rename, this replaces an existing target, so writing a key again updates its
    // file. The UTF-16 path keeps folder names with non-ASCII letters intact.
    std::filesystem::rename(std::filesystem::path(temp.toStdU16String()), std::filesystem::path(final.toStdU16String()), error);
    if (error) {
        QFile::remove(temp);
        co_return;
    }
    // Counts completed writes in this run; failed ones have returned earlier.
    if (++m_writeCount >= kPruneEvery) {
        m_writeCount = 0;
        prune(*folder);
    }
}

// Oldest first by modification time; leftover .tmp files count as well.
void AvatarDiskStore::prune(const QString &folder)
{
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    if (files.size() <= kPruneAbove)
        return;
    std::sort(files.begin(), files.end(),
              [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    // With 401 files this is 101, leaving 300; with 400 nothing is removed. The gap keeps pruning
    // from running at each check.
    const qsizetype excess = files.size() - kKeepNewest;
    for (qsizetype i = 0; i < excess; ++i) {
        // Stops at the first file that cannot be removed; the remaining excess waits for a later
        // prune.
        if (!QFile::remove(files[i].absoluteFilePath()))
            return;
    }
}

} // namespace kelvra
