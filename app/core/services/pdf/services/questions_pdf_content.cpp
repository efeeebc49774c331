/*
 * Turns statements, alternatives and figures into printable blocks and lists the image addresses
 * they need. A text is parsed into segments; those that are not images gather in a group, which is
 * flushed at the next image or at the end of the text. Flushing gives a formula image, a cleaned
 * text or nothing. The figures must be downloaded beforehand, since images are only looked up by
 * address in the map passed in.
 */
#include "core/services/pdf/services/questions_pdf_content.h"

#include "core/services/pdf/services/pdf_math_rasterizer_service.h"
#include "core/services/pdf/services/pdf_text_cleaning.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "core/utils/rich_content_parser.h"

#include <QSet>

namespace kelvra {

namespace {
// A pending group of text and formulas as one block: the formula image of the whole
// group when it has a formula and the image can be drawn, else its text runs cleaned
// (formulas dropped); nothing when that leaves no text.
QCoro::Task<std::optional<ResolvedContentBlock>> flushGroup(QList<RichContentSegment> group, qreal fontSize,
                                                            qreal captureWidth, qreal bodyWidth)
{
    const bool hasMath = std::any_of(group.begin(), group.end(), [](const RichContentSegment &s) { return s.isMath(); });
    if (hasMath) {
        // captureWidth is the column in which the lines wrap while drawn; bodyWidth goes with the
        // finished block.
        const std::optional<QByteArray> png =
            co_await PdfMathRasterizerService::instance().rasterizeSegments(group, fontSize, captureWidth);
        // Without an image, control falls through to the plain text below.
        if (png && !png->isEmpty())
            co_return ResolvedContentBlock::formulaImage(*png, bodyWidth);
    }
    QString joined;
    for (const RichContentSegment &s : group) {
        if (s.type == RichContentSegmentType::text)
            joined += s.content;
    }
    // The runs are cleaned after joining because cleaning trims: done one by one, "Seja " and " um
    // número" around a dropped formula would run together.
    const QString cleaned = cleanPdfText(joined);
    if (cleaned.isEmpty())
        co_return std::nullopt;
    co_return ResolvedContentBlock::textBlock(cleaned);
}
} // namespace

QStringList QuestionsPdfContent::imageUrls(const QList<PdfQuestion> &questions)
{
    QStringList all;
    for (const PdfQuestion &q : questions) {
        all << q.imageUrls;
        all << RichContentParser::extractImageUrls(q.statement);
        for (const PdfAlternative &a : q.alternatives) {
            for (const RichContentSegment &s : RichContentParser::parse(a.text)) {
                if (s.type == RichContentSegmentType::image)
                    all << s.content;
            }
        }
    }
    QStringList out;
    QSet<QString> seen;
    for (const QString &url : std::as_const(all)) {
        // Trimming only tests for blank addresses. The address is kept as written, since the
        // figure map is later searched with the untrimmed segment content.
        if (url.trimmed().isEmpty() || seen.contains(url))
            continue;
        seen.insert(url);
        out << url;
    }
    return out;
}

// Text, formula, image, text gives three blocks when the figure is in the map: a formula image,
// the figure and a text. Blank text gives an empty list.
QCoro::Task<QList<ResolvedContentBlock>> QuestionsPdfContent::prepareContentBlocks(QString text, PdfFigureMap figures,
                                                                                  qreal fontSize, qreal captureWidth,
                                                                                  qreal bodyWidth)
{
    QList<ResolvedContentBlock> blocks;
    if (text.trimmed().isEmpty())
        co_return blocks;
    const QList<RichContentSegment> segments = RichContentParser::parse(text);
    QList<RichContentSegment> group;
    for (const RichContentSegment &segment : segments) {
        if (segment.type != RichContentSegmentType::image) {
            group.append(segment);
            continue;
        }
        // Two images in a row, or one at the start, leave no group to flush.
        if (!group.isEmpty()) {
            std::optional<ResolvedContentBlock> flushed = co_await flushGroup(group, fontSize, captureWidth, bodyWidth);
            // Without this, the text before the figure would be printed again with the text after
            // it.
            group.clear();
            if (flushed)
                blocks.append(std::move(*flushed));
        }
        // A figure missing from the map adds no block but has still split the group, so the text
        // on either side stays in two blocks.
        const auto found = figures.constFind(segment.content);
        if (found != figures.constEnd())
            blocks.append(ResolvedContentBlock::figure(found.value()));
    }
    // The last group has no image after it to trigger the flush.
    if (!group.isEmpty()) {
        std::optional<ResolvedContentBlock> flushed = co_await flushGroup(group, fontSize, captureWidth, bodyWidth);
        if (flushed)
            blocks.append(std::move(*flushed));
    }
    co_return blocks;
}

QCoro::Task<ResolvedPdfQuestion> QuestionsPdfContent::prepareQuestion(PdfQuestion question, PdfFigureMap figures)
{
    using namespace questions_pdf;
    ResolvedPdfQuestion out;
    out.question = question;
    // Statement and alternatives go through the same steps with their own font size and widths.
    out.blocks = co_await prepareContentBlocks(question.statement, figures, kStatementFontSize,
                                               kStatementCaptureWidth, kStatementBodyWidth);
    for (const PdfAlternative &alternative : question.alternatives) {
        ResolvedPdfAlternative resolved;
        resolved.letter = alternative.letter;
        resolved.blocks = co_await prepareContentBlocks(alternative.text, figures, kAlternativeFontSize,
                                                        kAlternativeCaptureWidth, kAlternativeBodyWidth);
        out.alternatives.append(resolved);
    }
    // The question's own figures are kept apart from the blocks, in the order of imageUrls, and
    // those not in the map are skipped.
    for (const QString &url : question.imageUrls) {
        const auto found = figures.constFind(url);
        if (found != figures.constEnd())
            out.figures.append(found.value());
    }
    co_return out;
}

QCoro::Task<QList<ResolvedPdfQuestion>> QuestionsPdfContent::prepareQuestions(QList<PdfQuestion> questions,
                                                                            PdfFigureMap figures)
{
    QList<ResolvedPdfQuestion> out;
    for (const PdfQuestion &q : questions) {
        PdfQuestion copy = q;
        // The map is passed by value to each task, but QHash shares its data between copies, so
        // the image bytes are not duplicated.
        ResolvedPdfQuestion resolved = co_await prepareQuestion(std::move(copy), figures);
        out.append(std::move(resolved));
    }
    co_return out;
}

} // namespace kelvra
