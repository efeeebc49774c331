/*
 * Shares by leaving things where the user can pick them up: text goes to the clipboard, files go
 * to a folder that is then revealed. Each file name passes through safeFileName() and then a
 * search for a free name before it is written. Failures leave the coroutines as ShareError, while
 * the recording back end stores calls or throws on demand.
 */
#include "platform/system/share_sheet.h"

#include "platform/system/clipboard.h"
#include "platform/system/file_reveal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace kelvra::system {

ShareSheet &ShareSheet::desktop()
{
    static PortableShareSheet sheet;
    return sheet;
}

QString PortableShareSheet::folder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("Kelvra"));
}

QString PortableShareSheet::safeFileName(const QString &name)
{
    QString out = name;
    // Separators are replaced before leading dots are stripped: "../a:b.png" becomes ".._a_b.png"
    // and then "_a_b.png". A name of dots alone ends up empty and takes the fallback.
    for (QChar &c : out) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c < QChar(0x20) ||
            QStringLiteral("*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("arquivo") : out;
}

QCoro::Task<> PortableShareSheet::shareText(QString text, QString subject)
{
    Q_UNUSED(subject);
    if (!Clipboard::setText(text))
        throw ShareError("no clipboard to hand the text to");
    co_return;
}

QCoro::Task<> PortableShareSheet::shareFiles(QList<ShareFile> files, QString text)
{
    const QDir dir(folder());
    if (!dir.exists() && !QDir().mkpath(dir.path()))
        throw ShareError("share folder cannot be made");
    QString last;
    for (const ShareFile &file : files) {
        const QString name = safeFileName(file.name);
        // Splits at the last dot for the numbered names: a second "foco.tar.gz" becomes "foco.tar
        // (2).gz". Two files of the same name in one share are kept apart too, as the first is
        // already on disk when the second is checked.
        const QFileInfo info(name);
        QString path = dir.filePath(name);
        // Never over an earlier file: the user may have kept it.
        for (int n = 2; QFile::exists(path); ++n)
            path = dir.filePath(QStringLiteral("%1 (%2)%3").arg(info.completeBaseName()).arg(n).arg(
                info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix()));
        // QSaveFile puts the file in place only on commit(), so a failed write leaves no partial
        // file under this name. Files written earlier in the loop stay when a later one throws.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size() || !out.commit())
            throw ShareError("shared file cannot be written");
        last = path;
    }
    // The result is ignored because the files are already delivered by now; in shareText() the
    // clipboard is the whole share, so there a failure throws.
    if (!text.isEmpty())
        (void)Clipboard::setText(text);
    // Only the last file is revealed; an empty list reveals nothing.
    if (!last.isEmpty())
        FileRevealer::current().reveal(last);
    co_return;
}

QCoro::Task<> RecordingShareSheet::shareText(QString text, QString subject)
{
    if (fails)
        throw ShareError("recorded failure");
    calls.append({text, subject, {}});
    co_return;
}

QCoro::Task<> RecordingShareSheet::shareFiles(QList<ShareFile> files, QString text)
{
    if (fails)
        throw ShareError("recorded failure");
    calls.append({text, QString(), files});
    co_return;
}

} // namespace kelvra::system
