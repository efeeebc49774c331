#pragma once
// How a resolved block of question text is drawn: a text as a paragraph that flows across
// pages, an image fitted into its box. An image is never printed above half its pixel
// size, so a formula captured at 1.8 pixels per logical pixel stays sharp on paper.

#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/resolved_content_block.h"
#include "platform/documents/pdf_unit.h"

#include <QByteArray>
#include <QSize>
#include <QSizeF>
#include <optional>

namespace kelvra::questions_pdf {

class ContentBlockView {
public:
    // The text in regular `size`, black, with `lineSpacing` between lines; an image in a
    // box of its maxima (maxHeightOverride in place of its own height when given).
    [[nodiscard]] static documents::PdfUnitPtr build(const ResolvedContentBlock &block, const PdfFonts &fonts,
                                                     qreal size, qreal lineSpacing,
                                                     std::optional<qreal> maxHeightOverride = std::nullopt);
    // A figure of a question at 144 dpi, at most 380 wide and maxHeight high, centred.
    [[nodiscard]] static documents::PdfUnitPtr figure(const QByteArray &bytes, qreal maxHeight);
    // The box an image of `pixels` is fitted into: each maximum lowered to half the pixel
    // size when that half is positive and smaller.
    [[nodiscard]] static QSizeF imageBox(QSize pixels, qreal maxWidth, qreal maxHeight);
};

} // namespace kelvra::questions_pdf
