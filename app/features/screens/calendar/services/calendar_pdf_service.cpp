/*
 * Builds the calendar PDF in a fixed order: display data is derived from the events, fonts and
 * brand are awaited, and only then does a worker produce the bytes. generateAndShow awaits those
 * bytes and presents them under the name that fits the scope. The only state kept between calls is
 * the web address override, which is read after both assets have loaded.
 */
#include "features/screens/calendar/services/calendar_pdf_service.h"

#include "core/services/pdf/services/pdf_brand_loader.h"
#include "core/services/pdf/services/pdf_font_loader.h"
#include "core/services/pdf/services/pdf_print_facility.h"
#include "features/screens/calendar/services/calendar_pdf_layout.h"

#include <QCoroFuture>
#include <QtConcurrent>

namespace kelvra {

std::optional<PdfWebAddress> CalendarPdfService::s_webOverride;

int CalendarPdfService::countFor(const QList<CalendarEvent> &events, CalendarPdfScope scope)
{
    if (scope == CalendarPdfScope::all)
        return int(events.size());
    // Read once, so that the whole count uses the same day even if midnight passes meanwhile.
    const QDate today = StudyDay::today();
    return int(std::count_if(events.cbegin(), events.cend(), [today](const CalendarEvent &e) { return e.daysUntilEnd(today) >= 0; }));
}

QString CalendarPdfService::documentName(CalendarPdfScope scope)
{
    return scope == CalendarPdfScope::upcoming ? QStringLiteral("kelvra_calendario_olimpico_proximos")
                                               : QStringLiteral("kelvra_calendario_olimpico");
}

PdfWebAddress CalendarPdfService::webAddress()
{
    return s_webOverride ? *s_webOverride : PdfWebAddress::fromBuild();
}

void CalendarPdfService::setWebAddressForTests(std::optional<PdfWebAddress> web)
{
    s_webOverride = std::move(web);
}

// The events come by value because the coroutine can suspend and outlive the caller's list; a
// reference could dangle.
QCoro::Task<QByteArray> CalendarPdfService::generateBytes(QList<CalendarEvent> events, CalendarPdfScope scope)
{
    CalendarPdfInput input;
    input.data = CalendarPdfData::fromEvents(events, scope);
    input.fontBytes = co_await loadPdfFontBytes();
    input.brand = co_await loadPdfBrand();
    input.web = webAddress();
    // The worker captures its own copy of the input, with the web address already settled before
    // it starts.
    QFuture<QByteArray> build = QtConcurrent::run([input] { return CalendarPdfLayout::buildPdf(input); });
    const QByteArray bytes = co_await build;
    co_return bytes;
}

QCoro::Task<> CalendarPdfService::generateAndShow(QList<CalendarEvent> events, CalendarPdfScope scope)
{
    QByteArray bytes = co_await generateBytes(std::move(events), scope);
    co_await PdfPrintFacility::current().present(std::move(bytes), documentName(scope));
}

} // namespace kelvra
