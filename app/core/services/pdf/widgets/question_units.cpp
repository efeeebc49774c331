/*
 * Turns one question into a flat list of layout units that the page plan can place one by one. The
 * head comes first and already holds the first statement block, so the number isn't parted from
 * the start of its text. Every unit after the head is marked withPrevious, while the head is not,
 * so a question may begin on a new page. Image units also carry a split function that builds them
 * again for a given height.
 */
#include "core/services/pdf/widgets/question_units.h"

#include "core/services/pdf/services/pdf_text_cleaning.h"
#include "core/services/pdf/widgets/alternative_row.h"
#include "core/services/pdf/widgets/content_block_view.h"
#include "core/services/pdf/widgets/question_header_row.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_column.h"

namespace kelvra::questions_pdf {

namespace {
using documents::PdfColumn;
using documents::PdfUnitPtr;

constexpr qreal kHeadTop = 10;
constexpr qreal kHeadGap = 9;
constexpr qreal kBlockGap = 8;
constexpr qreal kStatementTextSize = 10.5;
constexpr qreal kStatementLineSpacing = 2;
constexpr qreal kAlternativesTop = 10;
constexpr qreal kClosingTop = 10;
constexpr qreal kClosingBottom = 14;

// Images come back smaller than the space offered by the gap above them.
PdfUnitPtr blockUnit(const ResolvedContentBlock &block, const PdfFonts &fonts, std::optional<qreal> maxHeight)
{
    return PdfColumn::of(
        {space(kBlockGap), ContentBlockView::build(block, fonts, kStatementTextSize, kStatementLineSpacing, maxHeight)});
}

PdfUnitPtr figureUnit(const QByteArray &bytes, qreal maxHeight)
{
    return PdfColumn::of({space(kBlockGap), ContentBlockView::figure(bytes, maxHeight)});
}
} // namespace

std::vector<LayoutUnit> QuestionUnits::build(const ResolvedPdfQuestion &question, const PdfFonts &fonts)
{
    std::vector<LayoutUnit> units;
    QList<ResolvedContentBlock> blocks = question.blocks;
    // Without resolved blocks the raw statement is cleaned and used as a single text block. If
    // that is empty too, the head holds just the number row.
    if (blocks.isEmpty()) {
        const QString cleaned = cleanPdfText(question.question.statement);
        if (!cleaned.isEmpty())
            blocks.append(ResolvedContentBlock::textBlock(cleaned));
    }
    std::vector<PdfUnitPtr> head{space(kHeadTop), QuestionHeaderRow::build(question.question, fonts), space(kHeadGap)};
    if (!blocks.isEmpty())
        head.push_back(ContentBlockView::build(blocks.first(), fonts, kStatementTextSize, kStatementLineSpacing));
    units.push_back({PdfColumn::of(std::move(head)), {}});

    for (qsizetype i = 1; i < blocks.size(); ++i) {
        const ResolvedContentBlock block = blocks[i];
        LayoutUnit unit{blockUnit(block, fonts, std::nullopt), {}};
        // The height offered covers the whole unit, so the gap is taken off first: an offer of 100
        // leaves 92 for the image. The block is captured by value because the function outlives
        // this loop.
        if (block.imageBytes)
            unit.split = [block, fonts](qreal h) { return blockUnit(block, fonts, h - kBlockGap); };
        units.push_back(std::move(unit));
    }
    for (const QByteArray &figure : question.figures) {
        // A figure is first built with a limit of 240, and a smaller offer replaces that limit:
        // 150 gives 142 after the gap.
        units.push_back({figureUnit(figure, kFigureMaxHeight),
                         [figure](qreal h) { return figureUnit(figure, h - kBlockGap); }});
    }
    for (qsizetype i = 0; i < question.alternatives.size(); ++i) {
        std::vector<PdfUnitPtr> parts;
        // Just the first alternative gets the extra space that sets the list off from the
        // statement.
        if (i == 0)
            parts.push_back(space(kAlternativesTop));
        parts.push_back(AlternativeRow::build(question.alternatives[i], fonts));
        units.push_back({PdfColumn::of(std::move(parts)), {}});
    }
    // The closing rule is added whatever the question holds. Three blocks, one figure and five
    // alternatives give 1 + 2 + 1 + 5 + 1 = 10 units.
    units.push_back({PdfColumn::of({space(kClosingTop), dividerThin(), space(kClosingBottom)}), {}});
    // The parts of one question travel together as far as a page allows.
    for (size_t i = 1; i < units.size(); ++i)
        units[i].withPrevious = true;
    return units;
}

} // namespace kelvra::questions_pdf
