#pragma once
// Saving a file without asking where: into the user's Downloads folder (made when it does
// not exist), under a given name, replacing an earlier file of that name. DownloadsSaver
// is the seam: the desktop back end is a FolderFileSaver over the Downloads folder; tests
// install one over a folder of their own.
//
// The bytes go into a new temporary file beside the target, are flushed to the disk and
// only then renamed over the target, so the folder never holds a half-written file and a
// failed save leaves an earlier file as it was. Only a regular file is replaced: a
// symbolic link, a folder or anything else under the name is left untouched and the save
// fails, so no link is ever followed. The writing runs on a worker.

#include "platform/system/seam.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <stdexcept>

namespace kelvra::system {

// Why a file could not be saved (in English, for diagnostics; callers show their own text).
class FileSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DownloadsSaver : public Seam<DownloadsSaver> {
public:
    // Writes bytes as "<name>.<extension>" and answers the file's full path; raises
    // FileSaveError when it cannot. The MIME type is for back ends that hand the file on.
    virtual QCoro::Task<QString> save(QString name, QString extension, QString mimeType, QByteArray bytes) = 0;

    [[nodiscard]] static DownloadsSaver &desktop();
};

class FolderFileSaver : public DownloadsSaver {
public:
    explicit FolderFileSaver(QString folder) : m_folder(std::move(folder)) {}

    QCoro::Task<QString> save(QString name, QString extension, QString mimeType, QByteArray bytes) override;

    [[nodiscard]] const QString &folder() const { return m_folder; }

private:
    QString m_folder;
};

// The user's Downloads folder (the system's known folder), else "Downloads" in the home
// folder.
[[nodiscard]] QString downloadsFolder();

// The synchronous write behind FolderFileSaver: the full path, or FileSaveError. The file
// name must be a plain name (no folder separators, not "." or "..").
QString writeFileReplacing(const QString &folder, const QString &fileName, const QByteArray &bytes);

} // namespace kelvra::system
