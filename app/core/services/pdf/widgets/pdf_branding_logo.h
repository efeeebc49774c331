#pragma once
// The product logo as printed in the PDFs: the square icon in its own colours, a gap and
// the word-mark in one colour, in a row as narrow as its content, vertically centred.
// For a size s the icon is s by s, the gap 0.27 s, and the word-mark 0.62 s high and
// 321/89 of that wide; both pictures are fitted with "contain", centred and clipped.

#include "core/services/pdf/models/pdf_brand.h"
#include "platform/documents/pdf_unit.h"

#include <QColor>
#include <QRectF>

namespace kelvra {

struct PdfBrandingLogoGeometry {
    QRectF icon;
    QRectF wordmark;
    qreal gap = 0;
    [[nodiscard]] QSizeF size() const { return {wordmark.right(), std::max(icon.bottom(), wordmark.bottom())}; }

    [[nodiscard]] static PdfBrandingLogoGeometry forSize(qreal s);
};

[[nodiscard]] documents::PdfUnitPtr pdfBrandingLogo(const PdfBrand &brand, const QColor &color, qreal size);

} // namespace kelvra
