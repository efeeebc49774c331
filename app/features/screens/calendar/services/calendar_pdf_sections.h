#pragma once
// The pieces of the calendar PDF: the cover, the frame of every body page, the legend,
// the exams and the months with their rows, and the closing QR block and notice. Each
// returns document units; the document (calendar_pdf_layout) puts them in order.

#include "core/services/pdf/models/pdf_brand.h"
#include "core/services/pdf/models/pdf_fonts.h"
#include "core/services/pdf/models/pdf_web_address.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"
#include "platform/documents/pdf_unit.h"

#include <vector>

namespace kelvra::calendar_pdf {

// What every section draws with, made inside the worker.
struct Kit {
    PdfFonts fonts;
    PdfBrand brand;
    PdfWebAddress web;
};

inline constexpr char kCalendarPagePath[] = "/calendario-olimpico";

// The calendar page's address ("https://kelvra.com.br/calendario-olimpico") and its
// printed form without the scheme; empty when the build names no site.
[[nodiscard]] QString calendarPageUrl(const PdfWebAddress &web);
[[nodiscard]] QString calendarPageCaption(const PdfWebAddress &web);

// The whole cover page: it takes the page, the QR block and notice pushed to its foot.
[[nodiscard]] documents::PdfUnitPtr cover(const Kit &kit, const CalendarPdfData &data);
[[nodiscard]] documents::PdfUnitPtr stat(const Kit &kit, const QString &value, const QString &label);
[[nodiscard]] documents::PdfUnitPtr pageHeader(const Kit &kit, const CalendarPdfData &data);
// "Página n de m": n counts the cover as page 1, m is the final count.
[[nodiscard]] documents::PdfUnitPtr pageFooter(const Kit &kit, int page, int count);
[[nodiscard]] documents::PdfUnitPtr legend(const Kit &kit, const CalendarPdfData &data);
[[nodiscard]] documents::PdfUnitPtr sectionHeading(const Kit &kit, const QString &title, const QString &trailing,
                                                   qreal size = 14);
// The heading with the first row as one unit, then each further row.
[[nodiscard]] std::vector<documents::PdfUnitPtr> examsSection(const Kit &kit, const CalendarPdfData &data);
[[nodiscard]] std::vector<documents::PdfUnitPtr> monthsSection(const Kit &kit, const CalendarPdfData &data);
// A full row has the type pill; a compact one (the exams) not.
[[nodiscard]] documents::PdfUnitPtr row(const Kit &kit, const CalendarPdfRow &row, bool full);
[[nodiscard]] documents::PdfUnitPtr closing(const Kit &kit);
[[nodiscard]] documents::PdfUnitPtr qrBlock(const Kit &kit);
[[nodiscard]] documents::PdfUnitPtr disclaimerBox(const Kit &kit);

} // namespace kelvra::calendar_pdf
