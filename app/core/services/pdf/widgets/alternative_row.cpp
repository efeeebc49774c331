/*
 * Stacks one alternative as a column: a row with the circled letter and the first block, then the
 * remaining blocks indented beneath, then a strip of space. ContentBlockView draws each block,
 * text or image, at one size and line spacing. Nothing is kept between calls, so each alternative
 * is laid out on its own.
 */
#include "core/services/pdf/widgets/alternative_row.h"

#include "core/services/pdf/widgets/content_block_view.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_centered.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_row.h"

namespace kelvra::questions_pdf {

namespace {
constexpr qreal kCircleSize = 20;
constexpr qreal kCircleBorder = 0.9;
constexpr qreal kCircleMarginTop = 1;
constexpr qreal kCircleMarginRight = 9;
constexpr qreal kLetterSize = 8;
constexpr qreal kAltTextSize = 10;
constexpr qreal kAltLineSpacing = 1.5;
constexpr qreal kAltBlockGap = 4;
// The circle's 20 plus its right margin of 9, which puts the later blocks under the left edge of
// the first one. Change the three values together.
constexpr qreal kAltIndent = 29;
constexpr qreal kAltBottom = 6;
} // namespace

documents::PdfUnitPtr AlternativeRow::build(const ResolvedPdfAlternative &alternative, const PdfFonts &fonts)
{
    using namespace documents;
    // An alternative without blocks gets one empty text block, so blocks.first() below is valid
    // and its letter still prints.
    const QList<ResolvedContentBlock> blocks =
        alternative.blocks.isEmpty() ? QList<ResolvedContentBlock>{ResolvedContentBlock::textBlock({})}
                                     : alternative.blocks;
    PdfBoxStyle circle;
    circle.border = QColor::fromRgba(kPurple);
    circle.borderWidth = kCircleBorder;
    // A radius of half the side, 10 of 20, turns the square box into a circle.
    circle.corners = PdfCorners::all(kCircleSize / 2);
    circle.width = kCircleSize;
    circle.height = kCircleSize;
    circle.margin = QMarginsF(0, kCircleMarginTop, kCircleMarginRight, 0);
    auto letter = std::make_shared<PdfBox>(
        std::make_shared<PdfCentered>(text(alternative.letter, fonts, {Weight::Bold, kLetterSize, kPurple}), kCircleSize,
                                      kCircleSize),
        circle);
    std::vector<PdfUnitPtr> parts{std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{
            {letter},
            {ContentBlockView::build(blocks.first(), fonts, kAltTextSize, kAltLineSpacing), PdfRowWidth::Rest}},
        0, PdfRowAlign::Top)};
    // With three blocks, the second and third go into their own column, 4 apart and 4 below the
    // first row.
    if (blocks.size() > 1) {
        PdfBoxStyle indent;
        indent.margin = QMarginsF(kAltIndent, 0, 0, 0);
        std::vector<PdfUnitPtr> rest;
        for (qsizetype i = 1; i < blocks.size(); ++i)
            rest.push_back(std::make_shared<PdfBox>(
                ContentBlockView::build(blocks[i], fonts, kAltTextSize, kAltLineSpacing), indent));
        parts.push_back(space(kAltBlockGap));
        parts.push_back(PdfColumn::of(std::move(rest), kAltBlockGap));
    }
    parts.push_back(space(kAltBottom));
    return PdfColumn::of(std::move(parts));
}

} // namespace kelvra::questions_pdf
