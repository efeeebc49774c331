#include "core/services/image_picker_compress_service.h"

#include "platform/system/image_file_picker.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <exception>
#include <stdexcept>

namespace kelvra {

namespace {

QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        throw std::runtime_error("the JPEG encoder failed: " + writer.errorString().toStdString());
    return out;
}

// Bounded so that its longer side is at most target; never enlarged.
QImage bounded(const QImage &image, int target)
{
    if (std::max(image.width(), image.height()) <= target)
        return image;
    return image.scaled(target, target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// JPEG has no transparency: transparent parts turn white rather than black.
QImage opaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB32);
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    return flat;
}

} // namespace

ImagePickerCompressService &ImagePickerCompressService::instance()
{
    static ImagePickerCompressService service;
    return service;
}

QString ImagePickerCompressService::sniffMimeType(const QByteArray &bytes)
{
    if (bytes.size() <= 3)
        return QStringLiteral("image/jpeg");
    if (bytes.startsWith("\x89PNG"))
        return QStringLiteral("image/png");
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("image/jpeg");
    if (bytes.size() > 11 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return QStringLiteral("image/webp");
    if (bytes.size() > 11 && bytes.mid(4, 4) == "ftyp")
        return QStringLiteral("image/heic");
    return QStringLiteral("image/jpeg");
}

PickedCompressedImage ImagePickerCompressService::compress(const QByteArray &bytes, const QString &name, qint64 budget)
{
    const QString mime = sniffMimeType(bytes);
    // A HEIC photo goes as it is when this build has no codec for it: the receiver reads it.
    const bool unreadableHeic =
        mime == QLatin1String("image/heic") && !QImageReader::supportedMimeTypes().contains(QByteArrayLiteral("image/heic"));
    if (bytes.size() <= budget && unreadableHeic)
        return {bytes, mime};
    // Whatever the file's name says, only bytes that decode are a picture.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage decoded = reader.read();
    if (decoded.isNull())
        throw ImagePickCompressException(QStringLiteral("\"") + name + QStringLiteral("\" não é uma imagem que dê pra abrir."));
    if (bytes.size() <= budget)
        return {bytes, mime};
    const QImage source = opaque(decoded);
    qsizetype lastSize = 0;
    for (const double scale : kScales) {
        const QImage sized = bounded(source, int(std::lround(kTargetDimension * scale)));
        for (const int quality : kQualities) {
            QByteArray jpeg = encodeJpeg(sized, quality);
            if (jpeg.size() <= budget)
                return {std::move(jpeg), QStringLiteral("image/jpeg")};
            lastSize = jpeg.size();
        }
    }
    throw ImagePickCompressException(QStringLiteral("Não foi possível comprimir \"") + name + QStringLiteral("\" para <= ")
                                     + QString::number(budget / 1024) + QStringLiteral("KB (ficou ") + QString::number(lastSize / 1024)
                                     + QStringLiteral("KB)."));
}

namespace {
// The outcome of one image's work on a worker thread: exceptions do not cross QFuture.
struct Compressed {
    std::optional<PickedCompressedImage> image;
    std::exception_ptr error;
};

Compressed readAndCompress(const QString &path, const QString &name)
{
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the picked file");
        return {ImagePickerCompressService::compress(file.readAll(), name), nullptr};
    } catch (...) {
        return {std::nullopt, std::current_exception()};
    }
}
} // namespace

QCoro::Task<QList<PickedCompressedImage>> ImagePickerCompressService::pickAndCompress(int maxImages)
{
    if (maxImages < 1)
        throw ImagePickCompressException(QStringLiteral("maxImages precisa ser > 0."));
    QStringList picked = co_await system::ImageFilePicker::current().pickImages(maxImages > 1);
    if (picked.size() > maxImages)
        picked.resize(maxImages);
    QList<PickedCompressedImage> out;
    for (const QString &path : std::as_const(picked)) {
        const QString fileName = QFileInfo(path).fileName();
        const QString name = fileName.isEmpty() ? QStringLiteral("image") : fileName;
        // Reading and re-encoding run on a worker, so a large photo never holds up the window.
        // The future is a named local: GCC 12 may destroy a temporary in a co_await twice.
        QFuture<Compressed> work = QtConcurrent::run([path, name] { return readAndCompress(path, name); });
        Compressed done = co_await work;
        if (done.error)
            std::rethrow_exception(done.error);
        out.append(std::move(*done.image));
    }
    co_return out;
}

} // namespace kelvra
