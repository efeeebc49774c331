/*
 * Stacks the footer from a thin rule, a gap, one row and a little space below. The row holds the
 * page label alone when there is no web address, else the icon and domain at one end and the label
 * at the other. The label arrives as finished text, in the form pageLabel produces, so build does
 * no page counting.
 */
#include "core/services/pdf/widgets/page_footer.h"

#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_paragraph.h"
#include "platform/documents/pdf_row.h"
#include "platform/documents/pdf_svg.h"

namespace kelvra::questions_pdf {

namespace {
constexpr qreal kFooterIcon = 12;
constexpr qreal kFooterIconGap = 4;
constexpr qreal kFooterTextSize = 9;
constexpr qreal kFooterAfterRule = 7;
constexpr qreal kFooterBottom = 4;
} // namespace

QString PageFooter::pageLabel(int page, int count)
{
    return QStringLiteral("Página ") + QString::number(page) + QStringLiteral(" de ") + QString::number(count);
}

documents::PdfUnitPtr PageFooter::build(const PdfBrand &brand, const PdfFonts &fonts, const QString &pageLabel,
                                        const PdfWebAddress &web)
{
    using namespace documents;
    // One look for the domain and the label, so both sides of the footer match in size and colour.
    const TextLook look{Weight::Regular, kFooterTextSize, kSlate};
    auto label = text(pageLabel, fonts, look);
    if (web.isEmpty()) {
        // No site to name: the page label alone, at the right.
        auto row = std::make_shared<PdfRow>(std::vector<PdfRow::Item>{{label}}, 0, PdfRowAlign::Center,
                                            PdfRowSpread::End);
        // Same rule and spacing as the full footer below; the two heights can differ only through
        // the row.
        return PdfColumn::of({dividerThin(), space(kFooterAfterRule), row, space(kFooterBottom)});
    }
    // The writer links text runs only, so the domain carries the link.
    auto domain = std::make_shared<PdfParagraph>(QList<PdfTextRun>{run(web.domain, fonts, look, web.httpsUrl)},
                                                 fonts.theme());
    // Icon, gap and domain form a row of their own, so the outer row sees them as one item.
    auto site = std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{
            {std::make_shared<PdfSvg>(brand.iconSvg, QSizeF(kFooterIcon, kFooterIcon)), PdfRowWidth::Fixed, kFooterIcon},
            {hspace(kFooterIconGap), PdfRowWidth::Fixed, kFooterIconGap},
            {domain}},
        0, PdfRowAlign::Center);
    // With exactly two items, SpaceBetween pushes the site and the label to opposite ends.
    auto row = std::make_shared<PdfRow>(std::vector<PdfRow::Item>{{site}, {label}}, 0, PdfRowAlign::Center,
                                        PdfRowSpread::SpaceBetween);
    return PdfColumn::of({dividerThin(), space(kFooterAfterRule), row, space(kFooterBottom)});
}

} // namespace kelvra::questions_pdf
