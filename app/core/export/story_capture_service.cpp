#include "core/export/story_capture_service.h"

#include "core/export/capture_boundary.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>
#include <cmath>

namespace kelvra {

namespace {
// PNG "quality" is Qt's inverse of zlib's level: 50 keeps files small at a fraction of
// the default level's encoding time.
constexpr int kPngQuality = 50;

QByteArray encode(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(kPngQuality);
    if (!writer.write(image))
        return {};
    return out;
}
} // namespace

QImage StoryCaptureService::renderImage(QWidget *boundary, double pixelRatio)
{
    if (!boundary || pixelRatio <= 0)
        return {};
    QSizeF logical = boundary->size();
    if (auto *capture = qobject_cast<CaptureBoundary *>(boundary))
        logical = capture->logicalSize();
    const QSize pixels(int(std::lround(logical.width() * pixelRatio)), int(std::lround(logical.height() * pixelRatio)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(pixelRatio);
    {
        QPainter p(&image);
        boundary->render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    return image;
}

QByteArray StoryCaptureService::encodePng(const QImage &image)
{
    return encode(image);
}

QCoro::Task<std::optional<QByteArray>> StoryCaptureService::captureBytes(QWidget *boundary, double pixelRatio)
{
    try {
        const QImage image = renderImage(boundary, pixelRatio);
        if (image.isNull())
            co_return std::nullopt;
        QFuture<QByteArray> work = QtConcurrent::run([image] { return encode(image); });
        const QByteArray png = co_await work;
        if (png.isEmpty())
            co_return std::nullopt;
        co_return png;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace kelvra
