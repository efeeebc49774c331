#pragma once
// The calendar PDF laid out from plain data on the worker: the cover as a page of its
// own, then, when there are dates, the flowing body under a header and a footer on
// every page (the legend, the exams, the months and the closing block).

#include "core/services/pdf/models/pdf_brand.h"
#include "core/services/pdf/models/pdf_font_bytes.h"
#include "core/services/pdf/models/pdf_web_address.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"
#include "platform/documents/pdf_document.h"

#include <QByteArray>

namespace kelvra {

// What the worker receives, copied whole: it shares nothing with the interface thread.
struct CalendarPdfInput {
    PdfFontBytes fontBytes;
    PdfBrand brand;
    CalendarPdfData data;
    PdfWebAddress web;
};

class CalendarPdfLayout {
public:
    static constexpr char kSubject[] = "Datas de inscrições, provas e resultados das olimpíadas";

    // Throws when a font cannot be made from its bytes.
    [[nodiscard]] static documents::PdfDocument buildDocument(const CalendarPdfInput &input);
    [[nodiscard]] static QByteArray buildPdf(const CalendarPdfInput &input);
};

} // namespace kelvra
