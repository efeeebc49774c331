/*
 * Decodes PNG bytes on a worker thread and puts the resulting image on the clipboard, after
 * checking that there is one.
 */
#include "core/platform/image_clipboard.h"

#include "platform/system/clipboard.h"

#include <QCoroFuture>
#include <QImage>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace kelvra {

QCoro::Task<bool> ImageClipboard::isSupported()
{
    // Shared by all calls for the whole run. A negative answer is kept as well, so a clipboard
    // that appears later goes unnoticed.
    static std::optional<bool> answer;
    if (!answer)
        answer = system::Clipboard::available();
    const bool out = *answer;
    co_return out;
}

QCoro::Task<bool> ImageClipboard::copyPng(QByteArray bytes)
{
    try {
        const bool supported = co_await isSupported();
        if (!supported)
            co_return false;
        // Decoding a story-sized PNG takes a few tens of milliseconds: not on the
        // interface thread.
        QFuture<QImage> work = QtConcurrent::run([bytes] { return QImage::fromData(bytes, "PNG"); });
        const QImage image = co_await work;
        // Undecodable bytes arrive as a null QImage, not as an exception, so the answer for them
        // is whatever setImage reports.
        co_return system::Clipboard::setImage(image);
    } catch (const std::exception &) {
        co_return false;
    }
}

} // namespace kelvra
