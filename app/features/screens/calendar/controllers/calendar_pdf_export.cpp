/*
 * Runs the export from a button press to the print preview: it counts the events for each scope,
 * lets the user choose in a sheet, then builds the PDF from its own copy of the list. The busy
 * state covers only the build, and a failure is logged first and told to the user afterwards.
 */
#include "features/screens/calendar/controllers/calendar_pdf_export.h"

#include "core/app/log_categories.h"
#include "core/widgets/app_message.h"
#include "features/screens/calendar/services/calendar_pdf_service.h"
#include "features/screens/calendar/widgets/calendar_pdf_sheet.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace {
constexpr auto kBuildingToast = std::chrono::seconds(3);
} // namespace

QCoro::Task<> exportCalendarPdf(QWidget *button, CalendarController *controller, std::function<void(bool)> setBusy)
{
    const QPointer<QWidget> guard(button);
    const QPointer<CalendarController> source(controller);
    if (!source || !source->hasEvents()) {
        AppMessage::info(guard, QStringLiteral("O calendário ainda não carregou."));
        co_return;
    }
    system::Haptics::current().selectionClick();
    // Copied before the first suspension: a refresh may replace the list while the sheet is open.
    QList<CalendarEvent> events = source->allEvents();
    const int allCount = CalendarPdfService::countFor(events, CalendarPdfScope::all);
    const int upcomingCount = CalendarPdfService::countFor(events, CalendarPdfScope::upcoming);
    const std::optional<CalendarPdfScope> scope = co_await showCalendarPdfSheet(guard, allCount, upcomingCount);
    // Leaving here needs no cleanup, because the busy state is set only after this point.
    if (!scope || !guard)
        co_return;
    setBusy(true);
    AppMessageOptions options;
    options.duration = std::chrono::duration_cast<std::chrono::milliseconds>(kBuildingToast);
    AppMessage::info(guard, QStringLiteral("Montando o PDF do calendário..."), options);
    bool failed = false;
    try {
        co_await CalendarPdfService::generateAndShow(std::move(events), *scope);
    } catch (...) {
        // Only noted here: the message has to wait for the check that the button still exists,
        // while the log line is written either way.
        failed = true;
        qCWarning(lcExport) << "⚠️ calendar PDF failed:" << describeError(std::current_exception());
    }
    // With the button gone the callback is not called either, so it may safely refer to the
    // button.
    if (!guard)
        co_return;
    if (failed)
        AppMessage::error(guard, QStringLiteral("Não foi possível gerar o PDF. Tente novamente."));
    setBusy(false);
}

} // namespace kelvra
