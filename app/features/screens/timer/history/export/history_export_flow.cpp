/*
 * Drives an export as one coroutine that may outlive the screen it started from. start() launches
 * run(), which holds the flow and the screen only through QPointers and tests them again after its
 * waits, since either can be destroyed while a sheet, a build or a page is open. setExporting() is
 * where the flag changes, and it signals only on a real change.
 */
#include "features/screens/timer/history/export/history_export_flow.h"

#include "core/export/export_format_sheet.h"
#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "features/screens/timer/history/export/export_period_sheet.h"
#include "features/screens/timer/history/export/export_preview_screen.h"
#include "features/screens/timer/history/export/export_text_preview_screen.h"
#include "platform/async/async.h"

namespace kelvra {

HistoryExportFlow::HistoryExportFlow(QWidget *screen, std::function<std::optional<QDate>()> firstDay, QObject *parent)
    : QObject(parent), m_screen(screen), m_firstDay(std::move(firstDay)), m_data(std::make_shared<HistoryExportService>()),
      m_excel(std::make_shared<HistoryExcelExportService>())
{
}

void HistoryExportFlow::start()
{
    if (m_exporting)
        return;
    fireAndForget(run(QPointer<HistoryExportFlow>(this)), "focus export");
}

void HistoryExportFlow::setExporting(bool exporting)
{
    if (m_exporting == exporting)
        return;
    m_exporting = exporting;
    Q_EMIT exportingChanged(exporting);
}

QCoro::Task<> HistoryExportFlow::run(QPointer<HistoryExportFlow> self)
{
    if (!self || self->m_exporting || !self->m_screen)
        co_return;
    const QPointer<QWidget> screen = self->m_screen;
    const std::optional<ExportFormat> format = co_await ExportFormatSheet::show(screen);
    if (!format || !self || !screen)
        co_return;
    // Read only after the format sheet has closed, so a dashboard that loaded in the meantime
    // still counts.
    std::optional<QDateTime> firstDay;
    if (self->m_firstDay) {
        if (const std::optional<QDate> day = self->m_firstDay())
            firstDay = StudyDay::startOf(*day);
    }
    const std::optional<ExportSelection> selection = co_await ExportPeriodSheet::show(screen, firstDay, *format);
    if (!selection || !self || !screen)
        co_return;

    // Both choices are made by now; a cancelled sheet has already returned without touching the
    // flag.
    self->setExporting(true);
    // Copies of the shared pointers live in the coroutine frame, so the services last as long as
    // their tasks.
    const std::shared_ptr<HistoryExportService> dataService = self->m_data;
    const std::shared_ptr<HistoryExcelExportService> excel = self->m_excel;
    bool failed = false;
    try {
        QCoro::Task<ExportData> building = self->m_builder ? self->m_builder(*selection, *format)
                                                           : dataService->buildExportData(*selection, *format);
        ExportData data = co_await std::move(building);
        if (!self || !screen)
            co_return;
        switch (*format) {
        case ExportFormat::text:
        case ExportFormat::json:
            co_await ExportTextPreviewScreen::push(screen, std::move(data), *format);
            break;
        case ExportFormat::excel: {
            QCoro::Task<QString> saving = excel->save(std::move(data));
            (void)co_await std::move(saving);
            if (screen)
                AppMessage::success(screen, kSaved);
            break;
        }
        case ExportFormat::image:
            co_await ExportPreviewScreen::push(screen, std::move(data));
            break;
        }
    } catch (...) {
        // Only noted here, so that success and failure pass the same check below before anything
        // touches the screen.
        failed = true;
    }
    if (!self || !screen)
        co_return;
    if (failed) {
        // A toast that throws would skip the last line and leave the flag set, and start() would
        // then refuse later exports; so the flag is cleared before rethrowing.
        try {
            AppMessage::error(screen, kFailed);
        } catch (...) {
            self->setExporting(false);
            throw;
        }
    }
    self->setExporting(false);
}

} // namespace kelvra

#include "moc_history_export_flow.cpp"
