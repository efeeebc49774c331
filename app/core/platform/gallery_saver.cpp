/*
 * Asks for a target path, writes the image on a worker thread and reports the outcome as a
 * SaveImageResult. Control passes from the dialog to writeWhole and back, and every exit maps to
 * saved, cancelled or failed. Showing the file afterwards is a separate call that takes the saved
 * path.
 */
#include "core/platform/gallery_saver.h"

#include "core/app/log_categories.h"
#include "platform/system/file_reveal.h"
#include "platform/system/save_file_dialog.h"

#include <QCoroFuture>
#include <QDebug>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvra {

namespace {
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit. The chain stops
    // at a failed open or a short write, so commit is not reached and a file already at that path
    // keeps its content.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
} // namespace

QCoro::Task<SaveImageResult> GallerySaver::saveImageBytes(QByteArray bytes, QString fileName)
{
    try {
        system::SaveFileRequest request{fileName, QStringLiteral("png"), QStringLiteral("image/png"),
                                        QStringLiteral("Salvar imagem"), system::SaveFolder::pictures};
        const std::optional<QString> chosen = co_await system::SaveFileDialog::current().askPath(std::move(request));
        // A blank path counts as a closed dialog. The trimming is only for this test; the path is
        // used as it was chosen.
        if (!chosen || chosen->trimmed().isEmpty())
            co_return SaveImageResult::cancelled();
        const QString path = *chosen;
        // Off the interface thread: a slow disk must not hold the window.
        QFuture<bool> work = QtConcurrent::run([path, bytes] { return writeWhole(path, bytes); });
        const bool written = co_await work;
        if (!written) {
            qCWarning(lcExport) << "⚠️ image could not be written";
            co_return SaveImageResult::failed();
        }
        co_return SaveImageResult::saved(path);
    } catch (const std::exception &) {
        // An exception from the dialog or the worker becomes a plain failure, without the log line
        // that a refused write gets.
        co_return SaveImageResult::failed();
    }
}

void GallerySaver::revealSavedFile(const QString &path)
{
    system::FileRevealer::current().reveal(path);
}

} // namespace kelvra
