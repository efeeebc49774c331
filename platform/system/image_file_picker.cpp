/*
 * Answers picked paths from a coroutine: the desktop version fills a local list from the dialog's
 * filesSelected signal and returns it once finished arrives, while the recording version returns
 * its preset answer without awaiting anything.
 */
#include "platform/system/image_file_picker.h"

#include "platform/async/async.h"
#include "platform/system/file_dialog_sizes.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace kelvra::system {

ImageFilePicker &ImageFilePicker::desktop()
{
    static DesktopImageFilePicker picker;
    return picker;
}

QCoro::Task<QStringList> DesktopImageFilePicker::pickImages(bool multiple)
{
    // A window-modal dialog awaited through its signal: the event loop keeps turning and
    // nothing nests a loop of its own.
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(), QStringLiteral("Escolher imagens"),
                                                   QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    // The dialog deletes itself once closed, so nothing below frees it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    writeSizesInLocale(dialog);
    dialog->setNameFilter(QStringLiteral("Imagens (*.png *.jpg *.jpeg *.webp *.gif *.heic *.bmp)"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList chosen;
    // The list lives in the coroutine's frame and keeps its place across the await, so the lambda
    // can hold a reference. A cancelled dialog does not emit filesSelected, which leaves the list
    // empty.
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [&chosen](const QStringList &files) { chosen = files; });
    dialog->open();
    (void)co_await waitForSignal(dialog.data(), &QFileDialog::finished);
    co_return chosen;
}

QCoro::Task<QStringList> RecordingImageFilePicker::pickImages(bool multiple)
{
    asked.append(multiple);
    // Copied, so the same preset also answers later calls.
    QStringList out = answer;
    co_return out;
}

} // namespace kelvra::system
