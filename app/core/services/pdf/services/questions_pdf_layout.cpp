/*
 * Lays out the question PDF and returns its bytes. Fonts and brand come from the input, the body
 * is planned into pages, and the header and footer are built by callbacks that receive the page
 * number. Planning happens before the real page labels are known, so it measures sample headers
 * and a sample footer, which must take the same room as the ones finally drawn.
 */
#include "core/services/pdf/services/questions_pdf_layout.h"

#include "core/services/pdf/widgets/compact_page_header.h"
#include "core/services/pdf/widgets/disclaimer_block.h"
#include "core/services/pdf/widgets/first_page_header.h"
#include "core/services/pdf/widgets/gabarito_block.h"
#include "core/services/pdf/widgets/page_footer.h"
#include "core/services/pdf/widgets/page_plan.h"
#include "core/services/pdf/widgets/question_units.h"
#include "core/services/pdf/widgets/questions_pdf_style.h"
#include "platform/documents/pdf_document.h"

namespace kelvra {

documents::PdfUnitPtr QuestionsPdfLayout::buildPageHeader(int pageNumber, const PdfBuildInput &input,
                                                          const PdfBrand &brand, const PdfFonts &fonts)
{
    // Page numbers start at 1. The planning frame below holds the same two headers, so a change to
    // this choice or its arguments must be made there too.
    if (pageNumber == 1)
        return questions_pdf::FirstPageHeader::build(input.config, brand, fonts, input.dateText, input.weekdayText,
                                                     input.web);
    return questions_pdf::CompactPageHeader::build(input.config, brand, fonts);
}

std::vector<documents::PdfUnitPtr> QuestionsPdfLayout::buildQuestionWidgets(const PdfBuildInput &input,
                                                                           const PdfBrand &brand,
                                                                           const PdfFonts &fonts)
{
    using namespace questions_pdf;
    std::vector<LayoutUnit> units;
    for (const ResolvedPdfQuestion &question : input.questions) {
        std::vector<LayoutUnit> own = QuestionUnits::build(question, fonts);
        units.insert(units.end(), own.begin(), own.end());
    }
    // These two follow the last question, and with no questions they are the whole body. The
    // answer key is built from the configured questions, not from the resolved ones.
    units.push_back({DisclaimerBlock::build(fonts, input.web), {}});
    units.push_back({GabaritoBlock::build(input.config.questions, fonts), {}});
    // The frame is measured once, with a label as wide as the ones the pages will show.
    const QString measuringLabel = QStringLiteral("Página 00 de 00");
    const PagePlanFrame frame{FirstPageHeader::build(input.config, brand, fonts, input.dateText, input.weekdayText,
                                                     input.web),
                              CompactPageHeader::build(input.config, brand, fonts),
                              PageFooter::build(brand, fonts, measuringLabel, input.web)};
    return PagePlan::plan(frame, fonts, units);
}

QByteArray QuestionsPdfLayout::buildPdfBytes(const PdfBuildInput &input)
{
    using namespace questions_pdf;
    // Fonts come first, since the header, the footer and every unit are built with them.
    const PdfFonts fonts = PdfFonts::fromBytes(input.fontBytes);
    const PdfBrand brand{input.iconSvg, input.wordmarkSvg};
    documents::PdfDocument document({input.config.title, input.config.studentName, QStringLiteral("Kelvra")});
    documents::PdfSection section;
    section.format = documents::PdfPageFormat::a4(pageMargins());
    // The callbacks hold their own copies of the data, so they do not depend on the locals of this
    // function. The header ignores the page count; only the footer label shows it.
    section.header = [input, brand, fonts](int page, int) { return buildPageHeader(page, input, brand, fonts); };
    section.footer = [brand, fonts, web = input.web](int page, int count) {
        return PageFooter::build(brand, fonts, PageFooter::pageLabel(page, count), web);
    };
    section.body = buildQuestionWidgets(input, brand, fonts);
    // The section is moved into the document, so its header, footer and body must all be set by
    // now.
    document.addSection(std::move(section));
    return document.save();
}

} // namespace kelvra
