/*
 * Makes the small building blocks that the question PDF's views are put together from. Text goes
 * from a TextLook through run(), which picks the font face and fills the style, into a paragraph
 * of one run made by text(); labelText() is a preset on top of that. Spaces and dividers are all
 * PdfRule units with different sizes and colours, and accentPanel() nests boxes in a row.
 */
#include "core/services/pdf/widgets/questions_pdf_style.h"

#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_row.h"
#include "platform/documents/pdf_rule.h"

namespace kelvra::questions_pdf {

namespace {
constexpr qreal kThickRule = 1.5;
constexpr qreal kThinRule = 0.5;
constexpr qreal kVDividerHeight = 44;
constexpr qreal kLabelSize = 6;
constexpr qreal kLabelSpacing = 0.8;
constexpr qreal kPanelRadius = 6;
constexpr qreal kPanelBorder = 0.5;
constexpr qreal kAccentBarWidth = 3;

// Returns a reference into fonts, so it is valid no longer than that object. Regular leaves the
// switch and shares the final return.
const documents::PdfFont &faceOf(const PdfFonts &fonts, Weight weight)
{
    switch (weight) {
    case Weight::Medium:
        return fonts.medium;
    case Weight::SemiBold:
        return fonts.semiBold;
    case Weight::Bold:
        return fonts.bold;
    case Weight::Regular:
        break;
    }
    return fonts.regular;
}
} // namespace

QMarginsF pageMargins()
{
    // QMarginsF takes left, top, right, bottom. The side margins leave 595.28 - 88 = 507.28
    // points, slightly more than the 507 the plan measures with, so a line that fits when measured
    // also fits on the page.
    return {kMarginLeft, kMarginTop, kMarginRight, kMarginBottom};
}

documents::PdfTextRun run(const QString &text, const PdfFonts &fonts, const TextLook &look, const QString &href)
{
    documents::PdfTextStyle style;
    style.font = faceOf(fonts, look.weight);
    // Set for Bold alone: SemiBold and Medium differ from Regular by their font face, not by this
    // flag.
    style.bold = look.weight == Weight::Bold;
    style.size = look.size;
    style.color = QColor::fromRgba(look.color);
    style.letterSpacing = look.letterSpacing;
    style.underline = look.underline;
    return {text, style, href};
}

documents::PdfUnitPtr text(const QString &text, const PdfFonts &fonts, const TextLook &look,
                           const documents::PdfParagraphStyle &paragraph)
{
    return std::make_shared<documents::PdfParagraph>(QList<documents::PdfTextRun>{run(text, fonts, look)},
                                                     fonts.theme(), paragraph);
}

documents::PdfUnitPtr space(qreal height)
{
    return documents::PdfRule::space(height);
}

documents::PdfUnitPtr hspace(qreal width)
{
    // Zero height with a width, so it takes room along a row without making the row taller.
    return documents::PdfRule::space(0, width);
}

documents::PdfUnitPtr labelText(const QString &label, const PdfFonts &fonts)
{
    return text(label, fonts, {Weight::SemiBold, kLabelSize, kMutedGrey, kLabelSpacing});
}

documents::PdfUnitPtr dividerThick()
{
    return std::make_shared<documents::PdfRule>(kThickRule, QColor::fromRgba(kBlack));
}

documents::PdfUnitPtr dividerThin()
{
    return std::make_shared<documents::PdfRule>(kThinRule, QColor::fromRgba(kRuleGrey));
}

documents::PdfUnitPtr vDivider()
{
    // The same rule unit as the horizontal dividers, but with the long side given as its height
    // and the thin 0.5 as its width.
    return std::make_shared<documents::PdfRule>(kVDividerHeight, QColor::fromRgba(kRuleGrey), kThinRule);
}

// The leading units and the content are taken by value and moved into the row, so a caller that
// still needs them has to keep its own pointers.
documents::PdfUnitPtr accentPanel(std::vector<documents::PdfUnitPtr> leading, documents::PdfUnitPtr content,
                                  const QMarginsF &padding, const QMarginsF &margin)
{
    using namespace documents;
    PdfBoxStyle bar;
    bar.fill = QColor::fromRgba(kPurple);
    // The bar is rounded on its outer side with the panel's radius, so it follows the panel's left
    // corners, and is square where it meets the content.
    bar.corners = {kPanelRadius, 0, 0, kPanelRadius};
    std::vector<PdfRow::Item> items;
    // This box has no content and is there for its fill; its width of 3 comes from the row.
    items.push_back({std::make_shared<PdfBox>(nullptr, bar), PdfRowWidth::Fixed, kAccentBarWidth, true});
    for (PdfUnitPtr &unit : leading)
        items.push_back({std::move(unit), PdfRowWidth::Natural});
    PdfBoxStyle inner;
    // The padding belongs to an inner box around the content, not to the panel, so the bar and the
    // leading units aren't pushed in by it.
    inner.padding = padding;
    items.push_back({std::make_shared<PdfBox>(std::move(content), inner), PdfRowWidth::Rest});
    PdfBoxStyle panel;
    panel.fill = QColor::fromRgba(kLavender);
    panel.border = QColor::fromRgba(kRuleGrey);
    panel.borderWidth = kPanelBorder;
    panel.corners = PdfCorners::all(kPanelRadius);
    panel.margin = margin;
    return std::make_shared<PdfBox>(std::make_shared<PdfRow>(std::move(items), 0, PdfRowAlign::Top), panel);
}

} // namespace kelvra::questions_pdf
