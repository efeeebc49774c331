/*
 * Writes bytes into a folder through a scratch file that is renamed over the target. save() builds
 * the file name and runs writeFileReplacing() on a pool thread; a FileSaveError raised there
 * travels back as text in a SaveOutcome and is raised again in the awaiting coroutine. The helpers
 * decide whether the name may be replaced and do the platform's rename.
 */
#include "platform/system/downloads_saver.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstdio>
#include <unistd.h>
#endif

namespace kelvra::system {

namespace {
// The worker's result as a plain value; path counts only while error is empty.
struct SaveOutcome {
    QString path;
    QString error; // empty on success
};

[[noreturn]] void saveFailure(const QString &reason)
{
    throw FileSaveError(reason.toStdString());
}

// Whatever sits under the name, unless it is a regular file we may replace.
std::optional<QString> occupiedBy(const QString &target)
{
    const QFileInfo info(target);
    // The link test comes first because exists() and isFile() look through a link: one that points
    // to a regular file would pass the next test, and a dangling one would count as absent.
    if (info.isSymLink())
        return QStringLiteral("a link has the name %1").arg(info.fileName());
    if (info.exists() && !info.isFile())
        return QStringLiteral("something other than a file has the name %1").arg(info.fileName());
    return std::nullopt;
}

// Renames over the target; a link under the name would be replaced, never followed.
bool replaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
           != 0;
#else
    // The rename is atomic within one file system, which holds here because the scratch file is
    // made in the target's own folder.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}
} // namespace

QString writeFileReplacing(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    // A separator would let a name such as "../x" leave the folder, and a null character would cut
    // the name short in the system calls. The backslash is refused on every platform, not just
    // where it separates folders.
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String("..")
        || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')) || fileName.contains(QChar(0)))
        saveFailure(QStringLiteral("not a plain file name: %1").arg(fileName));
    if (folder.isEmpty() || !QDir().mkpath(folder))
        saveFailure(QStringLiteral("the folder %1 cannot be made").arg(folder));
    const QDir dir(folder);
    const QString target = dir.absoluteFilePath(fileName);
    if (auto occupied = occupiedBy(target))
        saveFailure(*occupied);

    // For "a.png" the scratch name is ".a.png." and six random characters. Auto-removal is on by
    // default, so the destructor deletes the scratch file when a failure below throws.
    QTemporaryFile scratch(dir.absoluteFilePath(QStringLiteral(".%1.XXXXXX").arg(fileName)));
    if (!scratch.open())
        saveFailure(QStringLiteral("cannot write in %1: %2").arg(folder, scratch.errorString()));
    // A temporary file starts out open to its owner alone and the rename keeps its mode, so the
    // saved file's permissions have to be set here.
    scratch.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (scratch.write(bytes) != bytes.size() || !scratch.flush())
        saveFailure(QStringLiteral("cannot write %1: %2").arg(fileName, scratch.errorString()));
#ifndef Q_OS_WIN
    // flush() only hands Qt's buffer to the system; fsync() waits for the disk, before the rename
    // puts these contents under the target's name.
    if (::fsync(scratch.handle()) != 0)
        saveFailure(QStringLiteral("cannot flush %1 to the disk").arg(fileName));
#endif
    scratch.close();
    // Checked again just before the rename: the name may have been taken meanwhile.
    if (auto occupied = occupiedBy(target))
        saveFailure(*occupied);
    if (!replaceFile(scratch.fileName(), target))
        saveFailure(QStringLiteral("cannot put %1 in place").arg(fileName));
    // The scratch name is gone after the rename, so the destructor has nothing left to remove.
    scratch.setAutoRemove(false);
    return target;
}

QString downloadsFolder()
{
    const QString standard = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return standard.isEmpty() ? QDir::home().filePath(QStringLiteral("Downloads")) : standard;
}

DownloadsSaver &DownloadsSaver::desktop()
{
    // The folder is looked up once, on the first call; a later change of the system's setting is
    // not noticed while the program runs.
    static FolderFileSaver saver(downloadsFolder());
    return saver;
}

QCoro::Task<QString> FolderFileSaver::save(QString name, QString extension, QString mimeType, QByteArray bytes)
{
    Q_UNUSED(mimeType);
    // "card" with "png" gives "card.png"; an empty extension adds no trailing dot.
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    // The lambda owns its folder, name and bytes, so the worker touches neither this object nor
    // the coroutine's frame.
    QFuture<SaveOutcome> writing = QtConcurrent::run([folder = m_folder, fileName, bytes = std::move(bytes)] {
        try {
            return SaveOutcome{writeFileReplacing(folder, fileName, bytes), {}};
        } catch (const FileSaveError &e) {
            return SaveOutcome{{}, QString::fromStdString(e.what())};
        }
    });
    const SaveOutcome outcome = co_await writing;
    if (!outcome.error.isEmpty())
        saveFailure(outcome.error);
    co_return outcome.path;
}

} // namespace kelvra::system
