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
// PNG "quality" is Qt's inverse of zlib's level ((100 − quality) × 9 / 91): 70 is level 2,
// one of zlib's fast-matching levels (level 4 took a third longer for files 8 % smaller).
constexpr int kPngQuality = 70;

// A row's words ANDed together keep an alpha of 255 only when every pixel has it (a loop
// the compiler vectorises).
bool everyPixelOpaque(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        QRgb all = ~QRgb(0);
        for (int x = 0; x < image.width(); ++x)
            all &= row[x];
        if (qAlpha(all) != 255)
            return false;
    }
    return true;
}

// An opaque premultiplied picture holds the same words as its RGB32 form: that form is
// written as three-channel PNG straight from these bits, where the alpha form would be
// unpremultiplied into a copy first and written with a fourth channel.
QImage pngSource(const QImage &image)
{
    if (image.format() != QImage::Format_ARGB32_Premultiplied || !everyPixelOpaque(image))
        return image;
    QImage view(image.constBits(), image.width(), image.height(), image.bytesPerLine(), QImage::Format_RGB32);
    view.setDevicePixelRatio(image.devicePixelRatio());
    return view;
}

QByteArray encode(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(kPngQuality);
    // The view borrows image's bits, which outlive the write.
    if (!writer.write(pngSource(image)))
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
