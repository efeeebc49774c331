/*
 * Assembles a panel from a round badge and a column of text. The column holds a sentence made of
 * three runs, so the name in the middle can have its own weight and colour, and below it the link
 * when there is an address. The same test on the address picks the end of the sentence and decides
 * whether the link is added, so the two must stay in step.
 */
#include "core/services/pdf/widgets/disclaimer_block.h"

#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_centered.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_paragraph.h"

namespace kelvra::questions_pdf {

namespace {
constexpr qreal kDisclaimerMarginTop = 4;
constexpr qreal kDisclaimerMarginBottom = 16;
constexpr qreal kBadgeSize = 16;
constexpr qreal kBadgeTextSize = 9;
constexpr qreal kDisclaimerTextSize = 8;
constexpr qreal kLinkGap = 2;
// Left, top, right, bottom. With 9 above and below, the 16 high badge takes up 34 of the panel's
// height.
const QMarginsF kBadgeMargin(10, 9, 8, 9);
// No left padding, since the badge's right margin of 8 already keeps the text away from it.
const QMarginsF kSentencePadding(0, 9, 12, 9);
} // namespace

documents::PdfUnitPtr DisclaimerBlock::build(const PdfFonts &fonts, const PdfWebAddress &web)
{
    using namespace documents;
    PdfBoxStyle circle;
    circle.fill = QColor::fromRgba(kPurple);
    // Half of the 16 side, which makes the filled box a circle.
    circle.corners = PdfCorners::all(kBadgeSize / 2);
    circle.width = kBadgeSize;
    circle.height = kBadgeSize;
    circle.margin = kBadgeMargin;
    auto badge = std::make_shared<PdfBox>(
        std::make_shared<PdfCentered>(text(QStringLiteral("i"), fonts, {Weight::Bold, kBadgeTextSize, kWhite}),
                                      kBadgeSize, kBadgeSize),
        circle);
    const TextLook body{Weight::Regular, kDisclaimerTextSize, kSlate};
    // Without a web address the sentence ends at the platform's name.
    auto sentence = std::make_shared<PdfParagraph>(
        QList<PdfTextRun>{
            run(QStringLiteral("As questões deste documento foram compiladas a partir do banco de questões da plataforma "),
                fonts, body),
            run(QStringLiteral("Kelvra"), fonts, {Weight::SemiBold, kDisclaimerTextSize, kPurple}),
            run(web.isEmpty() ? QStringLiteral(".") : QStringLiteral(". Acesse em:"), fonts, body)},
        fonts.theme());
    std::vector<PdfUnitPtr> texts{sentence};
    if (!web.isEmpty()) {
        texts.push_back(space(kLinkGap));
        // The address is passed twice: first as the printed text, then as the target of the link.
        texts.push_back(std::make_shared<PdfParagraph>(
            QList<PdfTextRun>{
                run(web.httpsUrl, fonts, {Weight::Medium, kDisclaimerTextSize, kPurple, 0, true}, web.httpsUrl)},
            fonts.theme()));
    }
    // Start keeps the sentence and the link aligned on the left edge of the text column.
    return accentPanel({badge}, PdfColumn::of(std::move(texts), 0, PdfCrossAlign::Start),
                       kSentencePadding, QMarginsF(0, kDisclaimerMarginTop, 0, kDisclaimerMarginBottom));
}

} // namespace kelvra::questions_pdf
