/*
 * Describes the whole workbook in memory, encodes it on a worker thread and hands the bytes to the
 * downloads saver. save takes the time once and passes it to both buildWorkbook and fileName, so
 * the contents and the name agree. The only state is the web address, which is read while the
 * workbook is described.
 */
#include "features/screens/timer/history/services/history_excel_export_service.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/history/services/history_workbook_sheets.h"
#include "features/screens/timer/history/services/history_workbook_texts.h"
#include "platform/async/clock.h"
#include "platform/system/downloads_saver.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>

namespace kelvra {

namespace {
// Carries either the bytes or the reason for the failure back from the worker.
struct EncodedWorkbook {
    QByteArray bytes;
    QString error;
};
} // namespace

HistoryExcelExportService::HistoryExcelExportService() : m_webAddress(PdfWebAddress::fromBuild().domain) {}

HistoryExcelExportService::HistoryExcelExportService(QString webAddress) : m_webAddress(std::move(webAddress)) {}

documents::XlsxWorkbook HistoryExcelExportService::buildWorkbook(const ExportData &data, const QDateTime &now) const
{
    using namespace history_workbook;
    documents::XlsxWorkbook book;
    WorkbookWriter out(book);
    // Made in this order, which is the order of the tabs.
    documents::XlsxWorksheet &summary = book.sheet(kSummarySheet);
    // These references are used after further sheets have been made, so making a sheet must not
    // move the earlier ones.
    documents::XlsxWorksheet &charts = book.sheet(kChartsSheet);
    documents::XlsxWorksheet &analysis = book.sheet(kAnalysisSheet);
    documents::XlsxWorksheet &sessions = book.sheet(kSessionsSheet);
    const QDate today = now.date();
    buildSummarySheet(out, summary, data, now, m_webAddress);
    // The analysis sheet is filled before the charts, which need its last rows; the tab order was
    // already settled above.
    const AnalysisRanges ranges = buildAnalysisSheet(out, analysis, data, today);
    buildChartsSheet(out, charts, ranges, data, today);
    buildSessionsSheet(out, sessions, data, today);
    book.setActiveSheet(kSummarySheet);
    return book;
}

QString HistoryExcelExportService::fileName(const ExportData &data, const QDateTime &now)
{
    // The time goes down to the minute, 9:05 becoming 0905, so two exports by one user within the
    // same minute share a name.
    return history_workbook::fileUserName(data) + QLatin1Char('-') + now.toString(QStringLiteral("yyyyMMdd-HHmm"))
           + QStringLiteral("-Focus-Kelvra");
}

// The data is taken by value so that it lives in the coroutine across its waits.
QCoro::Task<QString> HistoryExcelExportService::save(ExportData data) const
{
    const QDateTime now = StudyDay::now();
    documents::XlsxWorkbook book = buildWorkbook(data, now);
    const QString name = fileName(data, now);
    // The workbook is moved into the task, so the worker has it to itself.
    QFuture<EncodedWorkbook> encoding = QtConcurrent::run([book = std::move(book)] {
        EncodedWorkbook out;
        if (auto bytes = book.bytes(&out.error))
            out.bytes = std::move(*bytes);
        return out;
    });
    const EncodedWorkbook encoded = co_await encoding;
    // Empty bytes stand for failure, since a real xlsx file is never empty.
    if (encoded.bytes.isEmpty())
        throw std::runtime_error("the focus workbook could not be encoded: " + encoded.error.toStdString());
    co_return co_await system::DownloadsSaver::current().save(name, QString::fromLatin1(kExtension),
                                                              QString::fromLatin1(kMimeType), encoded.bytes);
}

} // namespace kelvra
