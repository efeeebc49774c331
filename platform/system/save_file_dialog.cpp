/*
 * Asks where to save a file, as a coroutine that returns a path or nothing. The desktop back end
 * builds a suggested path from the proposed folder, name and extension, opens the dialog on it,
 * and suspends until the dialog finishes; the fileSelected handler supplies the result. The
 * recording back end stores the request and returns its preset answer.
 */
#include "platform/system/save_file_dialog.h"

#include "platform/async/async.h"
#include "platform/system/file_dialog_sizes.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace kelvra::system {

QString proposedSaveFolder(SaveFolder folder)
{
    // Any value other than documents falls to the pictures folder. The mkpath() below also answers
    // true for a folder that already exists, so one test covers both cases.
    const QString standard = QStandardPaths::writableLocation(folder == SaveFolder::documents
                                                                  ? QStandardPaths::DocumentsLocation
                                                                  : QStandardPaths::PicturesLocation);
    // A fresh account may not have the folder yet: a file proposed inside it could not be
    // written.
    if (!standard.isEmpty() && QDir().mkpath(standard))
        return standard;
    return QDir::homePath();
}

SaveFileDialog &SaveFileDialog::desktop()
{
    static DesktopSaveFileDialog dialog;
    return dialog;
}

QCoro::Task<std::optional<QString>> DesktopSaveFileDialog::askPath(SaveFileRequest request)
{
    const QString folder = proposedSaveFolder(request.folder);
    // The extension comes without its dot: "foco" and "png" give "<folder>/foco.png".
    const QString suggested = QDir(folder).filePath(request.suggestedName + QLatin1Char('.') + request.extension);
    // Window-modal and awaited through its signal: the event loop keeps turning.
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    writeSizesInLocale(dialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setMimeTypeFilters({request.mimeType});
    // Added by the dialog when the user types a name without an extension.
    dialog->setDefaultSuffix(request.extension);
    // A full path sets both the folder shown and the name filled in, which is why the constructor
    // gets no folder.
    dialog->selectFile(suggested);
    std::optional<QString> chosen;
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [&chosen](const QString &file) { chosen = file; });
    dialog->open();
    (void)co_await waitForSignal(dialog.data(), &QFileDialog::finished);
    // A blank path counts as a cancelled dialog, so callers need to handle only a usable name or
    // nothing.
    if (chosen && chosen->trimmed().isEmpty())
        chosen.reset();
    co_return chosen;
}

QCoro::Task<std::optional<QString>> RecordingSaveFileDialog::askPath(SaveFileRequest request)
{
    asked.append(request);
    std::optional<QString> out = answer;
    co_return out;
}

} // namespace kelvra::system
