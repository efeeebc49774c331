/*
 * Works out the logo's proportions from one size and builds the row of icon, gap and word-mark
 * from them. The row takes sizes and the gap from the geometry but leaves vertical centring to its
 * own alignment.
 */
#include "core/services/pdf/widgets/pdf_branding_logo.h"

#include "platform/documents/pdf_row.h"
#include "platform/documents/pdf_rule.h"
#include "platform/documents/pdf_svg.h"

namespace kelvra {

namespace {
constexpr qreal kPdfLogoGapShare = 0.27;
constexpr qreal kPdfWordmarkHeightShare = 0.62;
constexpr qreal kPdfWordmarkAspect = 321.0 / 89.0;
} // namespace

PdfBrandingLogoGeometry PdfBrandingLogoGeometry::forSize(qreal s)
{
    PdfBrandingLogoGeometry g;
    g.icon = QRectF(0, 0, s, s);
    g.gap = kPdfLogoGapShare * s;
    const qreal h = kPdfWordmarkHeightShare * s;
    const qreal w = kPdfWordmarkAspect * h;
    // For s = 100 the gap is 27 and the word-mark 62 high and about 223.6 wide, starting at x =
    // 127 and y = 19. The share is below 1, so the icon sets the row's height and stays at y = 0.
    const qreal rowHeight = std::max(s, h);
    g.icon.moveTop((rowHeight - s) / 2);
    g.wordmark = QRectF(s + g.gap, (rowHeight - h) / 2, w, h);
    return g;
}

documents::PdfUnitPtr pdfBrandingLogo(const PdfBrand &brand, const QColor &color, qreal size)
{
    using namespace documents;
    const PdfBrandingLogoGeometry g = PdfBrandingLogoGeometry::forSize(size);
    std::vector<PdfRow::Item> items;
    items.push_back({std::make_shared<PdfSvg>(brand.iconSvg, g.icon.size()), PdfRowWidth::Fixed, g.icon.width()});
    items.push_back({PdfRule::space(0, g.gap), PdfRowWidth::Fixed, g.gap});
    items.push_back(
        {std::make_shared<PdfSvg>(brand.wordmarkSvg, g.wordmark.size(), color), PdfRowWidth::Fixed, g.wordmark.width()});
    return std::make_shared<PdfRow>(std::move(items), 0, PdfRowAlign::Center);
}

} // namespace kelvra
