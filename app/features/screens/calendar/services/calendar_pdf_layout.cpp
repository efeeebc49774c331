/*
 * Turns the calendar's plain data into PDF bytes. buildDocument makes one kit of fonts, brand and
 * address, which the section functions draw with, then adds the cover and the dated body as two
 * sections of the same page format; buildPdf only saves the result.
 */
#include "features/screens/calendar/services/calendar_pdf_layout.h"

#include "features/screens/calendar/services/calendar_pdf_sections.h"
#include "features/screens/calendar/services/calendar_pdf_style.h"
#include "platform/documents/pdf_rule.h"

namespace kelvra {

documents::PdfDocument CalendarPdfLayout::buildDocument(const CalendarPdfInput &input)
{
    using namespace calendar_pdf;
    // Fonts come first, so bad font bytes throw before any page is built.
    const Kit kit{PdfFonts::fromBytes(input.fontBytes), input.brand, input.web};
    const CalendarPdfData &data = input.data;
    documents::PdfDocument document({QStringLiteral("Calendário Olímpico ") + data.yearsLabel, QStringLiteral("Kelvra"),
                                     QStringLiteral("Kelvra"), QString::fromUtf8(kSubject)});
    const documents::PdfPageFormat format = documents::PdfPageFormat::a4(calendarPageMargins());

    documents::PdfSection coverPage;
    coverPage.format = format;
    coverPage.body = {cover(kit, data)};
    document.addSection(std::move(coverPage));

    // A total of zero leaves a document with the cover alone.
    if (data.totalCount > 0) {
        documents::PdfSection body;
        body.format = format;
        // Header and footer capture by value because the returned document still holds them after
        // these locals are gone.
        body.header = [kit, data](int, int) { return pageHeader(kit, data); };
        body.footer = [kit](int page, int count) { return pageFooter(kit, page, count); };
        body.body.push_back(legend(kit, data));
        body.body.push_back(documents::PdfRule::space(18));
        for (documents::PdfUnitPtr &unit : examsSection(kit, data))
            body.body.push_back(std::move(unit));
        for (documents::PdfUnitPtr &unit : monthsSection(kit, data))
            body.body.push_back(std::move(unit));
        body.body.push_back(documents::PdfRule::space(22));
        body.body.push_back(closing(kit));
        document.addSection(std::move(body));
    }
    return document;
}

QByteArray CalendarPdfLayout::buildPdf(const CalendarPdfInput &input)
{
    return buildDocument(input).save();
}

} // namespace kelvra
