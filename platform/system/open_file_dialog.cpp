/*
 * Asks for one existing file as a coroutine: the desktop back end opens a dialog, suspends until
 * it finishes and returns the path that the fileSelected handler stored, while the recording one
 * returns its preset answer without waiting.
 */
#include "platform/system/open_file_dialog.h"

#include "platform/async/async.h"
#include "platform/system/file_dialog_sizes.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace kelvra::system {

OpenFileDialog &OpenFileDialog::desktop()
{
    static DesktopOpenFileDialog dialog;
    return dialog;
}

QCoro::Task<std::optional<QString>> DesktopOpenFileDialog::pickFile(QString title)
{
    // Window-modal and awaited through its signal, so no event loop nests.
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), title,
                                                   QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    // The dialog deletes itself once closed, hence the QPointer, and hence the path is kept in a
    // local instead of being read from the dialog after the wait.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    writeSizesInLocale(dialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    std::optional<QString> chosen;
    // Cancelling emits no fileSelected, so chosen then stays empty.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [&chosen](const QString &file) { chosen = file; });
    dialog->open();
    (void)co_await waitForSignal(dialog.data(), &QFileDialog::finished);
    co_return chosen;
}

QCoro::Task<std::optional<QString>> RecordingOpenFileDialog::pickFile(QString)
{
    ++asked;
    std::optional<QString> out = answer;
    co_return out;
}

} // namespace kelvra::system
