/*
 * Writes the story PNG to a temporary file and clears out old ones, both on worker threads, while
 * the hand-off itself only raises.
 */
#include "core/platform/instagram_story_share.h"

#include "platform/system/temp_files.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvra {

namespace {
// Prefix and suffix tie writing to cleaning: after a change here, files written under the former
// name are no longer matched by the clean-up.
const QString kPrefix = QStringLiteral("kelvra_carta_");
const QString kSuffix = QStringLiteral(".png");
constexpr std::chrono::hours kStaleAfter{24};
} // namespace

QCoro::Task<QString> InstagramStoryShare::writeTempPngFile(QByteArray bytes)
{
    QFuture<std::optional<QString>> work =
        QtConcurrent::run([bytes] { return system::TempFiles::write(bytes, kPrefix, kSuffix); });
    const std::optional<QString> path = co_await work;
    if (!path)
        throw std::runtime_error("temporary PNG could not be written");
    co_return *path;
}

QCoro::Task<> InstagramStoryShare::shareToStory(QString filePath)
{
    Q_UNUSED(filePath);
    throw UnsupportedOperation("Compartilhar no Instagram Stories só é suportado no Android.");
    // Never reached, but it makes the function a coroutine, so the exception is kept in the task
    // and raised where the caller awaits it.
    co_return;
}

QCoro::Task<> InstagramStoryShare::removeStaleTempFiles()
{
    QFuture<int> work = QtConcurrent::run([] { return system::TempFiles::removeStale(kPrefix, kSuffix, kStaleAfter); });
    (void)co_await work;
}

} // namespace kelvra
