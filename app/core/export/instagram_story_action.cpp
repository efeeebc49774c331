/*
 * Turns a card PNG into a story picture and hands it to the platform's story sharing. execute
 * composes and encodes on a worker thread, then writes a temporary file and shares its path, in
 * that order. Exceptions thrown along the way are caught there and become a failure result whose
 * text comes from mapError. composeStory touches no member or widget, which is what lets the
 * worker call it.
 */
#include "core/export/instagram_story_action.h"

#include "core/platform/instagram_story_share.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrentRun>

namespace kelvra {

namespace {
constexpr int kStoryWidth = 1080;
constexpr int kStoryHeight = 1920;
// Half of what the card leaves free, (1080 - 864) / 2, so it must change together with kCardWidth.
constexpr int kCardLeft = 108;
constexpr int kCardWidth = 864;
constexpr QRgb kGradientTop = 0xFF34124A;
constexpr QRgb kGradientMiddle = 0xFF23112F;
constexpr QRgb kGradientBottom = 0xFF1A1A1A;

// The mark's proportions inside its box: a rounded square outline, a ring and a dot.
constexpr qreal kMarkInset = 0.12;
constexpr qreal kMarkCorner = 0.26;
constexpr qreal kMarkStroke = 0.09;
constexpr qreal kMarkRing = 0.19;
constexpr qreal kMarkDot = 0.055;
constexpr qreal kMarkDotOffset = 0.22;

QByteArray encodePng(const QImage &image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    // An empty array is the failure signal that execute checks for.
    if (!image.save(&buffer, "PNG"))
        return {};
    return out;
}
} // namespace

void InstagramStoryAction::paintIcon(QPainter &painter, const QRectF &box, const QColor &color) const
{
    // Our own neutral camera mark, not the brand's artwork.
    const qreal s = std::min(box.width(), box.height());
    // A centred square on the shorter side keeps the mark undistorted in an oblong box. For a side
    // of 100 the outline runs from 12 to 88, the ring has a radius of 19 and the dot, of radius
    // 5.5, sits at (72, 28).
    const QRectF square(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    const QRectF frame = square.adjusted(s * kMarkInset, s * kMarkInset, -s * kMarkInset, -s * kMarkInset);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, s * kMarkStroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, s * kMarkCorner, s * kMarkCorner);
    painter.drawEllipse(frame.center(), s * kMarkRing, s * kMarkRing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(frame.center() + QPointF(s * kMarkDotOffset, -s * kMarkDotOffset), s * kMarkDot, s * kMarkDot);
    painter.restore();
}

QCoro::Task<bool> InstagramStoryAction::isAvailable() const
{
    co_return InstagramStoryShare::isSupported();
}

QImage InstagramStoryAction::composeStory(const QByteArray &pngBytes)
{
    QImage card;
    {
        QBuffer buffer;
        buffer.setData(pngBytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer); // the first frame only
        card = reader.read();
    }
    // Bytes that do not decode end here, before the width is used as a divisor.
    if (card.isNull() || card.width() <= 0)
        return {};
    // The new image holds undefined pixels; the opaque gradient below covers all of them, so no
    // separate fill is needed.
    QImage story(kStoryWidth, kStoryHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&story);
    QLinearGradient ground(0, 0, 0, kStoryHeight);
    ground.setColorAt(0, QColor::fromRgba(kGradientTop));
    ground.setColorAt(0.5, QColor::fromRgba(kGradientMiddle));
    ground.setColorAt(1, QColor::fromRgba(kGradientBottom));
    p.fillRect(story.rect(), ground);
    // The height follows from the fixed width. A 1080 × 1920 card becomes 864 × 1536 with its top
    // at 192. A card more than about 2.22 times as high as wide gets a negative top and is cropped
    // equally above and below.
    const qreal height = qreal(card.height()) * kCardWidth / card.width();
    const QRectF target(kCardLeft, (kStoryHeight - height) / 2, kCardWidth, height);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, card);
    // Painting has to end before the image is returned, since the painter would otherwise still be
    // active on it.
    p.end();
    return story;
}

// Rethrows to find the type of the error. A null pointer, another exception type or an unlisted
// code all reach the general text at the end.
QString InstagramStoryAction::mapError(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const PlatformError &platform) {
        if (platform.code() == QLatin1String("INSTAGRAM_NOT_INSTALLED"))
            return QStringLiteral("Instagram não está instalado neste aparelho.");
        if (platform.code() == QLatin1String("FILE_PROVIDER_ERROR"))
            return QStringLiteral("Não foi possível preparar a imagem para compartilhar.");
    } catch (...) {
    }
    return QStringLiteral("Não foi possível abrir o Instagram.");
}

QCoro::Task<CardShareResult> InstagramStoryAction::execute(QByteArray pngBytes)
{
    std::exception_ptr failure;
    try {
        // Decoding, drawing and encoding a story take longer than a frame: off the
        // interface thread; the decoded and drawn images die with the worker's scope.
        QFuture<QByteArray> work = QtConcurrent::run([pngBytes] {
            // The lambda holds its own copy of the bytes, so the worker does not depend on this
            // coroutine's frame.
            const QImage story = composeStory(pngBytes);
            return story.isNull() ? QByteArray() : encodePng(story);
        });
        const QByteArray storyPng = co_await work;
        // Empty means that decoding or encoding failed. The exception takes the same way out as a
        // failed hand-off and ends in the general text.
        if (storyPng.isEmpty())
            throw std::runtime_error("story image could not be composed");
        const QString path = co_await InstagramStoryShare::writeTempPngFile(storyPng);
        co_await InstagramStoryShare::shareToStory(path);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return CardShareResult::failure(mapError(failure));
    co_return CardShareResult::ok();
}

} // namespace kelvra
