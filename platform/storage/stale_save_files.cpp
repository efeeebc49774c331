/*
 * Deletes the temporary files that interrupted saves left beside a target file. A name must be the
 * target's name, a dot and exactly six ASCII letters or digits.
 */
#include "platform/storage/stale_save_files.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace kelvra {

namespace {
// QSaveFile's temporary names: the target's name, a dot and six letters or digits.
bool isSaveFileSuffix(QStringView suffix)
{
    if (suffix.size() != 6)
        return false;
    return std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    });
}
} // namespace

int removeStaleSaveFiles(const QString &filePath)
{
    const QFileInfo target(filePath);
    const QString prefix = target.fileName() + QLatin1Char('.');
    QDir folder = target.absoluteDir();
    // A path without a file name would leave "." as the prefix and match unrelated hidden files.
    if (target.fileName().isEmpty() || !folder.exists())
        return 0;
    folder.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    int removed = 0;
    for (const QFileInfo &entry : folder.entryInfoList()) {
        const QString name = entry.fileName();
        // For "settings.sqlite", "settings.sqlite.Ab12Cd" goes, while "settings.sqlite-wal" lacks
        // the dot and "settings.sqlite.damaged-…" has too long an ending.
        if (entry.isSymLink() || !name.startsWith(prefix) || !isSaveFileSuffix(QStringView(name).mid(prefix.size())))
            continue;
        if (QFile::remove(entry.absoluteFilePath()))
            ++removed;
        else
            qDebug() << "⚠️ Leftover of an interrupted save could not be removed:" << entry.fileName();
    }
    return removed;
}

} // namespace kelvra
