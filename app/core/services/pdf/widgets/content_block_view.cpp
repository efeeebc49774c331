/*
 * Turns a resolved block into a drawable unit, choosing between image and text. Images from blocks
 * and from question figures both pass through imageView, which decodes the bytes and limits the
 * size with imageBox. Where there is nothing to draw, the result is an empty space rather than
 * null, so callers can place it without a check.
 */
#include "core/services/pdf/widgets/content_block_view.h"

#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_image.h"

#include <QImage>

namespace kelvra::questions_pdf {

namespace {
constexpr qreal kDefaultImageMaxWidth = 380;
constexpr qreal kDefaultImageMaxHeight = 240;
constexpr qreal kFigureViewDpi = 144;

documents::PdfUnitPtr imageView(const QByteArray &bytes, std::optional<qreal> dpi, qreal maxWidth, qreal maxHeight,
                                bool centered)
{
    QImage image = QImage::fromData(bytes);
    // Bytes that do not decode as an image take up no height and do not stop the document.
    if (image.isNull())
        return space(0);
    const QSizeF box = ContentBlockView::imageBox(image.size(), maxWidth, maxHeight);
    documents::PdfImageStyle style;
    style.dpi = dpi;
    style.maxWidth = box.width();
    style.maxHeight = box.height();
    style.alignment = centered ? Qt::AlignHCenter : Qt::AlignLeft;
    return std::make_shared<documents::PdfImage>(std::move(image), style);
}
} // namespace

QSizeF ContentBlockView::imageBox(QSize pixels, qreal maxWidth, qreal maxHeight)
{
    // Each side is lowered on its own: 600 x 900 pixels within 380 x 240 gives halves of 300 and
    // 450, hence a box of 300 x 240. The box need not have the image's proportions.
    const qreal halfW = pixels.width() / 2.0;
    const qreal halfH = pixels.height() / 2.0;
    if (halfW > 0 && halfW < maxWidth)
        maxWidth = halfW;
    if (halfH > 0 && halfH < maxHeight)
        maxHeight = halfH;
    return {maxWidth, maxHeight};
}

documents::PdfUnitPtr ContentBlockView::build(const ResolvedContentBlock &block, const PdfFonts &fonts, qreal size,
                                              qreal lineSpacing, std::optional<qreal> maxHeightOverride)
{
    // An image wins over a text in the same block; empty image bytes count as no image and fall
    // through to the text.
    if (block.imageBytes && !block.imageBytes->isEmpty()) {
        // The caller's override comes first, then the block's own maximum, then 240.
        const qreal maxHeight = maxHeightOverride ? *maxHeightOverride : block.maxHeight.value_or(kDefaultImageMaxHeight);
        return imageView(*block.imageBytes, block.dpi, block.maxWidth.value_or(kDefaultImageMaxWidth), maxHeight,
                         block.centered);
    }
    if (block.text)
        return text(*block.text, fonts, {Weight::Regular, size, kBlack}, {Qt::AlignLeft, lineSpacing});
    return space(0);
}

documents::PdfUnitPtr ContentBlockView::figure(const QByteArray &bytes, qreal maxHeight)
{
    return imageView(bytes, kFigureViewDpi, kDefaultImageMaxWidth, maxHeight, true);
}

} // namespace kelvra::questions_pdf
