/*
 * Builds the rows of the answer key as nested layout units: a letter centred in a round box, that
 * box centred in a fixed-width cell, the cells side by side in a padded row. The header and
 * question rows share the same cell widths and padding, so a letter stands above its circles as
 * long as both builders get the same letter list. GabaritoRow::width adds up the same constants,
 * so a change to a cell or its padding must stay in step with that sum.
 */
#include "core/services/pdf/widgets/gabarito_rows.h"

#include "core/services/pdf/widgets/question_header_row.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_centered.h"
#include "platform/documents/pdf_row.h"

namespace kelvra::questions_pdf {

namespace {
using namespace documents;

constexpr qreal kRowPadH = 6;
constexpr qreal kRowPadV = 4;
constexpr qreal kHeaderRadius = 4;
constexpr qreal kNumberCell = 24;
constexpr qreal kCellGap = 4;
constexpr qreal kLetterCell = 22;
constexpr qreal kHeaderTextSize = 7;
constexpr qreal kHeaderNumberSpacing = 0.3;
constexpr qreal kRowNumberSize = 8;
constexpr qreal kCircle = 14;
constexpr qreal kCircleLetterSize = 6.5;
constexpr qreal kThinBorder = 0.7;
constexpr qreal kThickBorder = 1.4;

PdfUnitPtr cell(PdfUnitPtr content, qreal width)
{
    return std::make_shared<PdfCentered>(std::move(content), width);
}

PdfUnitPtr circle(const QString &letter, const PdfQuestion &question, const PdfFonts &fonts)
{
    // An unset letter matches nothing: a question with no correct letter gets no green circle, and
    // its chosen letter, if there is one, falls to the red branch.
    const bool correct = question.correctLetter && *question.correctLetter == letter;
    const bool chosen = question.chosenLetter && *question.chosenLetter == letter;
    PdfBoxStyle style;
    // Half the side as corner radius turns the 14 by 14 box into a circle.
    style.corners = PdfCorners::all(kCircle / 2);
    style.width = kCircle;
    style.height = kCircle;
    TextLook look{Weight::Regular, kCircleLetterSize, kMutedGrey};
    if (correct) {
        style.fill = QColor::fromRgba(kGreen);
        style.border = QColor::fromRgba(kGreen);
        // Fill and border share the green, so the border's width alone (1.4 against 0.7) tells a
        // right choice from a right letter that was not chosen.
        style.borderWidth = chosen ? kThickBorder : kThinBorder;
        look = {Weight::Bold, kCircleLetterSize, kWhite};
    } else if (chosen) {
        style.border = QColor::fromRgba(kRed);
        style.borderWidth = kThickBorder;
        look.color = kRed;
    } else {
        style.border = QColor::fromRgba(kRuleGrey);
        style.borderWidth = kThinBorder;
    }
    return std::make_shared<PdfBox>(std::make_shared<PdfCentered>(text(letter, fonts, look), kCircle, kCircle), style);
}

PdfUnitPtr rowBox(std::vector<PdfRow::Item> items, const PdfBoxStyle &base)
{
    // Works on a copy, and the padding set here replaces whatever the caller's style held.
    PdfBoxStyle style = base;
    style.padding = QMarginsF(kRowPadH, kRowPadV, kRowPadH, kRowPadV);
    return std::make_shared<PdfBox>(std::make_shared<PdfRow>(std::move(items), 0, PdfRowAlign::Center), style);
}
} // namespace

qreal GabaritoRow::width(int letters)
{
    // Five letters need 2 * 6 + 24 + 4 + 22 * 5 = 150 points; eight need 216.
    return 2 * kRowPadH + kNumberCell + kCellGap + kLetterCell * letters;
}

PdfUnitPtr GabaritoHeaderRow::build(const QStringList &letters, const PdfFonts &fonts)
{
    // The label goes into its fixed cell without cell(), so unlike the letters it is not wrapped
    // in PdfCentered; the question rows treat their number the same way.
    std::vector<PdfRow::Item> items{
        {text(QStringLiteral("Nº"), fonts, {Weight::Bold, kHeaderTextSize, kWhite, kHeaderNumberSpacing}),
         PdfRowWidth::Fixed, kNumberCell},
        {hspace(kCellGap), PdfRowWidth::Fixed, kCellGap}};
    for (const QString &letter : letters)
        items.push_back({cell(text(letter, fonts, {Weight::Bold, kHeaderTextSize, kWhite}), kLetterCell),
                         PdfRowWidth::Fixed, kLetterCell});
    PdfBoxStyle style;
    style.fill = QColor::fromRgba(kPurple);
    style.corners = PdfCorners::all(kHeaderRadius);
    return rowBox(std::move(items), style);
}

PdfUnitPtr GabaritoRow::build(const PdfQuestion &question, const QStringList &letters, const PdfFonts &fonts)
{
    std::vector<PdfRow::Item> items{
        {text(QuestionHeaderRow::twoDigits(question.number), fonts, {Weight::Bold, kRowNumberSize, kBlack}),
         PdfRowWidth::Fixed, kNumberCell},
        {hspace(kCellGap), PdfRowWidth::Fixed, kCellGap}};
    for (const QString &letter : letters)
        items.push_back({cell(circle(letter, question, fonts), kLetterCell), PdfRowWidth::Fixed, kLetterCell});
    PdfBoxStyle style;
    // The stripe follows the question's number, not its place in the column, so a column that
    // starts at question 8 begins grey.
    style.fill = QColor::fromRgba(question.number % 2 != 0 ? kWhite : kPanelGrey);
    return rowBox(std::move(items), style);
}

} // namespace kelvra::questions_pdf
