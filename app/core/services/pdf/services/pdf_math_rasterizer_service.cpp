/*
 * Draws a group of text and formula segments into one PNG and keeps the result in a cache. A
 * request without a formula ends at once; otherwise its key is looked up, and on a miss the image
 * segments are dropped and the rest is laid out, painted and encoded. Fonts are loaded before the
 * first layout, because the capture measures its text as soon as it is constructed. The single
 * shared instance holds the cache, the font flag and the render count.
 */
#include "core/services/pdf/services/pdf_math_rasterizer_service.h"

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "core/services/pdf/services/pdf_asset_bundle.h"
#include "core/services/pdf/services/pdf_math_capture.h"
#include "platform/text/math_fonts.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
// Goes into every cache key as ff000000, so a change of colour also changes the keys.
const QColor kCaptureColor = Qt::black;

// The kind is part of the key because the same content, such as "x", draws differently as text and
// as a formula.
QString segmentKindName(RichContentSegmentType type)
{
    switch (type) {
    case RichContentSegmentType::text:
        return QStringLiteral("text");
    case RichContentSegmentType::latexInline:
        return QStringLiteral("latexInline");
    case RichContentSegmentType::latexBlock:
        return QStringLiteral("latexBlock");
    case RichContentSegmentType::image:
        return QStringLiteral("image");
    }
    return {};
}
} // namespace

PdfMathRasterizerService::PdfMathRasterizerService() : m_cache(kCacheBudgetBytes) {}

PdfMathRasterizerService &PdfMathRasterizerService::instance()
{
    static PdfMathRasterizerService service;
    return service;
}

// Width 300 and size 12 with the text "Seja " and the inline formula "x" give
// "300.00|12.00|ff000000|text:Seja :|latexInline:x:". Widths that round to the same two decimals
// share an image.
QString PdfMathRasterizerService::cacheKey(const QList<RichContentSegment> &segments, qreal fontSize, qreal width)
{
    QStringList parts{QString::asprintf("%.2f", width), QString::asprintf("%.2f", fontSize),
                      QString::asprintf("%08x", kCaptureColor.rgba())};
    for (const RichContentSegment &s : segments)
        parts << segmentKindName(s.type) + QLatin1Char(':') + s.content + QLatin1Char(':') + s.alt;
    return parts.join(QLatin1Char('|'));
}

void PdfMathRasterizerService::ensureFonts()
{
    if (m_fontsReady)
        return;
    // The capture draws in one pass, so the faces must be known before it starts.
    if (!QFontDatabase::families().contains(QLatin1String(kAppFontFamily))) {
        for (const char *asset : {"assets/fonts/Poppins-Regular.ttf", "assets/fonts/Poppins-Medium.ttf",
                                  "assets/fonts/Poppins-SemiBold.ttf", "assets/fonts/Poppins-Bold.ttf"}) {
            const QString path = PdfAssetBundle::filePath(QString::fromLatin1(asset));
            if (!path.isEmpty())
                QFontDatabase::addApplicationFont(path);
        }
    }
    if (!mathFontsAvailable())
        loadMathFonts(AppPaths::dataFolder() + QStringLiteral("/fonts"));
    m_fontsReady = true;
}

std::optional<QByteArray> PdfMathRasterizerService::renderToPng(const QList<RichContentSegment> &segments,
                                                                qreal fontSize, qreal width)
{
    ensureFonts();
    ++m_renders;
    const PdfMathCapture capture(segments, fontSize, width);
    const qreal height = std::min(capture.height(), kMaxLogicalHeight);
    // Rounded up so that a fraction of a pixel is not cut off: a width of 200.5 gives 360.9, hence
    // 361 pixels.
    const QSize pixels(int(std::ceil(width * kPixelRatio)), int(std::ceil(height * kPixelRatio)));
    if (capture.isEmpty() || pixels.isEmpty())
        return std::nullopt;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // A new QImage holds uninitialised pixels, so it must be filled before painting.
    image.fill(Qt::transparent);
    // Set before the painter starts, so that the clip and the capture can work in logical units.
    image.setDevicePixelRatio(kPixelRatio);
    {
        // The inner scope ends the painter before the image is encoded.
        QPainter painter(&image);
        painter.setClipRect(QRectF(0, 0, width, height));
        capture.paint(painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    const bool written = image.save(&buffer, "PNG");
    if (!written || png.isEmpty())
        return std::nullopt;
    return png;
}

std::optional<QByteArray> PdfMathRasterizerService::rasterize(const QList<RichContentSegment> &segments,
                                                              qreal fontSize, qreal width)
{
    if (std::none_of(segments.begin(), segments.end(), [](const RichContentSegment &s) { return s.isMath(); }))
        return std::nullopt;
    const QString key = cacheKey(segments, fontSize, width);
    // The key covers image segments too, although they are not drawn, so groups that differ only
    // in a figure have separate entries.
    if (auto hit = m_cache.find(key))
        return hit;
    QList<RichContentSegment> drawn;
    for (const RichContentSegment &s : segments) {
        if (s.type != RichContentSegmentType::image)
            drawn << s;
    }
    auto png = renderToPng(drawn, fontSize, width);
    // Only a drawn image is stored; a group that gave nothing is tried again at the next request.
    if (png)
        m_cache.insert(key, *png);
    return png;
}

QCoro::Task<std::optional<QByteArray>> PdfMathRasterizerService::rasterizeSegments(QList<RichContentSegment> segments,
                                                                                  qreal fontSize, qreal width)
{
    // Nothing is awaited here, so the drawing is done on the calling thread.
    co_return rasterize(segments, fontSize, width);
}

} // namespace kelvra
