/*
 * Composes the first page's header from top to bottom out of a brand bar, the title, a student
 * panel and an instructions panel, with rules and spaces between them. FirstPageHeader::build
 * fixes that order and hands each helper the part of the input it needs. The wording that depends
 * on the source comes from sourceText and buildInstructions, which are plain functions of their
 * arguments and can be used without any layout. Dates arrive as finished text, so nothing here
 * reads a clock.
 */
#include "core/services/pdf/widgets/first_page_header.h"

#include "core/app/bank_claims.h"
#include "core/services/pdf/widgets/pdf_branding_logo.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_box.h"
#include "platform/documents/pdf_column.h"
#include "platform/documents/pdf_row.h"

namespace kelvra::questions_pdf {

namespace {
using namespace documents;

constexpr qreal kBrandBarRadius = 8;
constexpr qreal kBarPadH = 16;
constexpr qreal kBarPadV = 13;
constexpr qreal kBarLogoSize = 26;
constexpr qreal kWeekdaySize = 9;
constexpr qreal kDateSize = 8;
constexpr qreal kHeaderTitleSize = 15;
constexpr qreal kHeaderTitleSpacing = 0.5;
constexpr qreal kStudentPanelRadius = 6;
constexpr qreal kStudentPanelBorder = 0.5;
constexpr qreal kPanelPadH = 16;
constexpr qreal kPanelPadV = 10;
constexpr qreal kLabelGap = 3;
constexpr qreal kNameSize = 11;
constexpr qreal kUsernameSize = 8.5;
constexpr qreal kCountSize = 24;
constexpr qreal kSourceSize = 10;
constexpr qreal kPanelGap = 16;
constexpr qreal kInstructionTitleSize = 6.5;
constexpr qreal kInstructionTitleSpacing = 0.9;
constexpr qreal kInstructionSize = 8.5;
constexpr qreal kInstructionPadH = 12;
constexpr qreal kInstructionPadV = 9;
constexpr qreal kInstructionTitleGap = 6;
constexpr qreal kInstructionGap = 3;

// Wraps a row in a filled, rounded box whose padding is 16 at the sides and 13 above and below.
// The logo is tinted gold here to stand out on the deep purple, while the later pages ask for the
// same logo in deep purple.
PdfUnitPtr brandBar(const PdfBrand &brand, const PdfFonts &fonts, const QString &dateText, const QString &weekdayText)
{
    // End lines up the weekday and the date on their right edges, although the two texts differ in
    // length.
    auto dates = std::make_shared<PdfColumn>(
        std::vector<PdfColumn::Item>{{text(weekdayText, fonts, {Weight::SemiBold, kWeekdaySize, kGold}), std::nullopt},
                                     {text(dateText, fonts, {Weight::Regular, kDateSize, kMutedGrey}), std::nullopt}},
        0, PdfCrossAlign::End);
    // Neither item asks for the rest of the width, so SpaceBetween puts the free space between
    // them: logo at the left, dates at the right.
    auto row = std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{{pdfBrandingLogo(brand, QColor::fromRgba(kGold), kBarLogoSize)}, {dates}}, 0,
        PdfRowAlign::Center, PdfRowSpread::SpaceBetween);
    PdfBoxStyle bar;
    bar.fill = QColor::fromRgba(kDeepPurple);
    bar.corners = PdfCorners::all(kBrandBarRadius);
    bar.padding = QMarginsF(kBarPadH, kBarPadV, kBarPadH, kBarPadV);
    return std::make_shared<PdfBox>(row, bar);
}

// An instruction: a purple bullet, then the text in slate taking the rest of the width.
PdfUnitPtr instructionLine(const QString &line, const PdfFonts &fonts)
{
    return std::make_shared<PdfRow>(
        std::vector<PdfRow::Item>{
            {text(QStringLiteral("•  "), fonts, {Weight::Regular, kInstructionSize, kPurple})},
            {text(line, fonts, {Weight::Regular, kInstructionSize, kSlate}), PdfRowWidth::Rest}},
        0, PdfRowAlign::Top);
}

// Builds three small columns, each a label over its value, and sets them side by side with
// dividers in a bordered box. Student texts align left; count and source are centred in their
// columns.
PdfUnitPtr studentPanel(const QuestionsPdfConfig &config, const PdfFonts &fonts)
{
    const PdfParagraphStyle centred{Qt::AlignHCenter};
    auto student = PdfColumn::of({labelText(QStringLiteral("ALUNO"), fonts), space(kLabelGap),
                                  text(config.studentName, fonts, {Weight::Bold, kNameSize, kBlack}),
                                  text(QStringLiteral("@") + config.username, fonts,
                                       {Weight::Regular, kUsernameSize, kSlate})},
                                 0, PdfCrossAlign::Start);
    // Counted from the same list as the number in the instructions, so the two figures agree.
    auto count = PdfColumn::of({labelText(QStringLiteral("QUESTÕES"), fonts), space(kLabelGap),
                                text(QString::number(config.questions.size()), fonts,
                                     {Weight::Bold, kCountSize, kPurple})},
                               0, PdfCrossAlign::Center);
    // The column centres the paragraph as a block, and the paragraph style centres the lines
    // inside it, which matters if the label wraps.
    auto source = PdfColumn::of({labelText(QStringLiteral("FONTE"), fonts), space(kLabelGap),
                                 text(FirstPageHeader::sourceText(config.source), fonts,
                                      {Weight::Bold, kSourceSize, kBlack}, centred)},
                                0, PdfCrossAlign::Center);
    // The student column is the only Rest item: it takes the width that the dividers, gaps, count
    // and source leave over.
    std::vector<PdfRow::Item> items{{student, PdfRowWidth::Rest},
                                    {vDivider()},
                                    {hspace(kPanelGap), PdfRowWidth::Fixed, kPanelGap},
                                    {count},
                                    {hspace(kPanelGap), PdfRowWidth::Fixed, kPanelGap},
                                    {vDivider()},
                                    {hspace(kPanelGap), PdfRowWidth::Fixed, kPanelGap},
                                    {source}};
    PdfBoxStyle panel;
    panel.fill = QColor::fromRgba(kPanelGrey);
    panel.border = QColor::fromRgba(kRuleGrey);
    panel.borderWidth = kStudentPanelBorder;
    panel.corners = PdfCorners::all(kStudentPanelRadius);
    panel.padding = QMarginsF(kPanelPadH, kPanelPadV, kPanelPadH, kPanelPadV);
    return std::make_shared<PdfBox>(std::make_shared<PdfRow>(std::move(items), 0, PdfRowAlign::Center), panel);
}

// Uses the same accent panel as the closing disclaimer, but with an empty list of leading units,
// so the text needs left padding of its own.
PdfUnitPtr instructionsPanel(const QuestionsPdfConfig &config, const PdfFonts &fonts, const PdfWebAddress &web)
{
    std::vector<PdfUnitPtr> lines{text(QStringLiteral("ORIENTAÇÕES AO CANDIDATO"), fonts,
                                       {Weight::SemiBold, kInstructionTitleSize, kPurple, kInstructionTitleSpacing}),
                                  space(kInstructionTitleGap)};
    // A gap follows the last line too, which adds 3 to the bottom padding of 9.
    for (const QString &line : FirstPageHeader::buildInstructions(config, web)) {
        lines.push_back(instructionLine(line, fonts));
        lines.push_back(space(kInstructionGap));
    }
    return accentPanel({}, PdfColumn::of(std::move(lines)),
                       QMarginsF(kInstructionPadH, kInstructionPadV, kInstructionPadH, kInstructionPadV));
}
} // namespace

// enem and olimpiadas share the second label, and so would a new source unless it gets a case of
// its own here.
QString FirstPageHeader::sourceText(PdfSourceContext source)
{
    return source == PdfSourceContext::simulado ? QStringLiteral("Simulado") : QStringLiteral("Banco de Questões");
}

// Returns text only; instructionsPanel adds the bullets and the spacing. The order of the list is
// the printed order.
QStringList FirstPageHeader::buildInstructions(const QuestionsPdfConfig &config, const PdfWebAddress &web)
{
    // Only exactly one takes the singular: 1 gives "1 questão", while 0 and 2 give "0 questões"
    // and "2 questões".
    const qsizetype n = config.questions.size();
    QStringList lines{
        QStringLiteral("Leia atentamente o enunciado de cada questão antes de responder."),
        QStringLiteral("Esta avaliação contém ") + QString::number(n) + QLatin1Char(' ') +
            (n == 1 ? QStringLiteral("questão") : QStringLiteral("questões")) +
            QStringLiteral(" de múltipla escolha. Marque apenas uma alternativa por questão."),
        QStringLiteral("Utilize o gabarito ao final da prova para registrar suas respostas.")};
    // There is no default case, so a source that is not listed here would leave the document with
    // just the three common lines.
    switch (config.source) {
    case PdfSourceContext::enem:
        // BankClaims decides whether the questions are described as newly written in the exam's
        // style or as taken from the exam itself. The olympiad case asks the same question, so
        // both sources make the same kind of claim.
        lines << (BankClaims::writtenForKelvra()
                      ? QStringLiteral("As questões são inéditas, escritas para o Kelvra no estilo do Exame Nacional do Ensino Médio (ENEM).")
                      : QStringLiteral("As questões são provenientes do Exame Nacional do Ensino Médio (ENEM)."));
        break;
    case PdfSourceContext::olimpiadas:
        lines << (BankClaims::writtenForKelvra()
                      ? QStringLiteral("As questões são inéditas, escritas para o Kelvra no estilo das Olimpíadas Científicas Brasileiras.")
                      : QStringLiteral("As questões são provenientes de Olimpíadas Científicas Brasileiras."));
        break;
    case PdfSourceContext::simulado:
        // Without a domain the sentence closes after the platform's name; with one, the domain is
        // appended before the full stop. The QString conversion gives both arms of the conditional
        // one type, even where Qt's string builder makes + return an expression object.
        lines << (web.domain.isEmpty() ? QStringLiteral("Esta avaliação foi gerada pela plataforma Kelvra.")
                                       : QString(QStringLiteral("Esta avaliação foi gerada pela plataforma Kelvra, ")
                                                 + web.domain + QLatin1Char('.')));
        break;
    }
    return lines;
}

// Gathers every part into one column. The local constants are the vertical gaps, named after the
// part they follow or precede; the rule under the title has the same 10 on both sides.
PdfUnitPtr FirstPageHeader::build(const QuestionsPdfConfig &config, const PdfBrand &brand, const PdfFonts &fonts,
                                  const QString &dateText, const QString &weekdayText, const PdfWebAddress &web)
{
    constexpr qreal kAfterBar = 12;
    constexpr qreal kAroundRule = 10;
    constexpr qreal kBeforeInstructions = 8;
    constexpr qreal kBeforeEndRule = 12;
    constexpr qreal kAfterEndRule = 14;
    const PdfParagraphStyle centred{Qt::AlignHCenter};
    return PdfColumn::of({brandBar(brand, fonts, dateText, weekdayText), space(kAfterBar),
                          text(config.title.toUpper(), fonts, {Weight::Bold, kHeaderTitleSize, kBlack, kHeaderTitleSpacing}, centred),
                          space(kAroundRule), dividerThick(), space(kAroundRule), studentPanel(config, fonts),
                          space(kBeforeInstructions), instructionsPanel(config, fonts, web), space(kBeforeEndRule),
                          dividerThick(), space(kAfterEndRule)});
}

} // namespace kelvra::questions_pdf
