/*
 * Lays out the question's number pill and its optional source label as one row, centred vertically
 * on each other. Both texts go through the shared text() helper, and the pill is that text inside
 * a filled, padded box.
 */
#include "core/services/pdf/widgets/question_header_row.h"

#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_row.h"

namespace kelvra::questions_pdf {

namespace {
constexpr qreal kPillRadius = 4;
constexpr qreal kPillPadH = 10;
constexpr qreal kPillPadV = 4;
constexpr qreal kPillTextSize = 9;
constexpr qreal kPillSpacing = 0.5;
constexpr qreal kLabelGapH = 9;
constexpr qreal kSourceLabelSize = 8;
constexpr qreal kSourceLabelSpacing = 0.4;
} // namespace

QString QuestionHeaderRow::twoDigits(int number)
{
    // The 2 is a least width, so longer numbers aren't cut, and the zero fills from the left.
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

documents::PdfUnitPtr QuestionHeaderRow::build(const PdfQuestion &question, const PdfFonts &fonts)
{
    using namespace documents;
    PdfBoxStyle pill;
    pill.fill = QColor::fromRgba(kPurple);
    pill.corners = PdfCorners::all(kPillRadius);
    pill.padding = QMarginsF(kPillPadH, kPillPadV, kPillPadH, kPillPadV);
    std::vector<PdfRow::Item> items{
        {std::make_shared<PdfBox>(text(QStringLiteral("Q") + twoDigits(question.number), fonts,
                                       {Weight::Bold, kPillTextSize, kWhite, kPillSpacing}),
                                  pill)}};
    // The gap is an item of its own, added along with the label, because the row's own spacing is
    // 0. A question without a source leaves no stray space after the pill.
    if (question.sourceLabel) {
        items.push_back({hspace(kLabelGapH), PdfRowWidth::Fixed, kLabelGapH});
        // The label takes the width left over by the pill and the gap.
        items.push_back({text(*question.sourceLabel, fonts, {Weight::Medium, kSourceLabelSize, kSlate, kSourceLabelSpacing}),
                         PdfRowWidth::Rest});
    }
    return std::make_shared<PdfRow>(std::move(items), 0, PdfRowAlign::Center);
}

} // namespace kelvra::questions_pdf
