#pragma once
// Prints the olympiad calendar: the events and an export scope become the A4 PDF, laid
// out and written on a worker from a copy of the fonts, the logo and the display data,
// and handed to the print and preview facility. Nothing is cached: every export builds
// anew. Failures (an asset, the build, the facility) fail the returned task; the export
// button reports them.

#include "core/services/pdf/models/pdf_web_address.h"
#include "features/screens/calendar/models/calendar_pdf_data.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <optional>

namespace kelvra {

class CalendarPdfService {
public:
    // all: every event; upcoming: those whose end day is today or later.
    [[nodiscard]] static int countFor(const QList<CalendarEvent> &events, CalendarPdfScope scope);
    [[nodiscard]] static QCoro::Task<QByteArray> generateBytes(QList<CalendarEvent> events, CalendarPdfScope scope);
    // Completes when the facility has taken the document.
    [[nodiscard]] static QCoro::Task<> generateAndShow(QList<CalendarEvent> events, CalendarPdfScope scope);
    // "kelvra_calendario_olimpico", or "kelvra_calendario_olimpico_proximos" for upcoming.
    [[nodiscard]] static QString documentName(CalendarPdfScope scope);

    // The site the footer and the QR name: the build's, unless tests set another.
    [[nodiscard]] static PdfWebAddress webAddress();
    static void setWebAddressForTests(std::optional<PdfWebAddress> web);

private:
    static std::optional<PdfWebAddress> s_webOverride;
};

} // namespace kelvra
