/*
 * Builds a single column: a row with the logo, a short vertical bar and the title, then a thin
 * divider with space around it. The title is printed as the config holds it, without the change to
 * capitals made by the first page's header. The units are made afresh on each call from the
 * arguments alone.
 */
#include "core/services/pdf/widgets/compact_page_header.h"

#include "core/services/pdf/widgets/pdf_branding_logo.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_row.h"
#include "platform/documents/pdf_rule.h"

namespace kelvra::questions_pdf {

namespace {
constexpr qreal kCompactLogoSize = 14;
constexpr qreal kCompactGap = 8;
constexpr qreal kCompactBarWidth = 0.5;
constexpr qreal kCompactBarHeight = 12;
constexpr qreal kCompactTitleSize = 8;
constexpr qreal kCompactBeforeRule = 5;
constexpr qreal kCompactAfterRule = 10;
} // namespace

documents::PdfUnitPtr CompactPageHeader::build(const QuestionsPdfConfig &config, const PdfBrand &brand,
                                               const PdfFonts &fonts)
{
    using namespace documents;
    // Keeps the title to one line against the right edge, so a long title does not make the header
    // taller.
    const PdfParagraphStyle oneLine{Qt::AlignRight, 0, 1};
    auto row = std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{
            {pdfBrandingLogo(brand, QColor::fromRgba(kDeepPurple), kCompactLogoSize)},
            {hspace(kCompactGap), PdfRowWidth::Fixed, kCompactGap},
            {std::make_shared<PdfRule>(kCompactBarHeight, QColor::fromRgba(kRuleGrey), kCompactBarWidth),
             PdfRowWidth::Fixed, kCompactBarWidth},
            {hspace(kCompactGap), PdfRowWidth::Fixed, kCompactGap},
            {text(config.title, fonts, {Weight::Regular, kCompactTitleSize, kSlate}, oneLine), PdfRowWidth::Rest}},
        0, PdfRowAlign::Center);
    return PdfColumn::of({row, space(kCompactBeforeRule), dividerThin(), space(kCompactAfterRule)});
}

} // namespace kelvra::questions_pdf
