/*
 * Hands a finished PDF to a preview window or, in the capturing back end, to a list; both refuse
 * by throwing.
 */
#include "core/services/pdf/services/pdf_print_facility.h"

#include "core/services/pdf/widgets/pdf_preview_dialog.h"

#include <QApplication>
#include <stdexcept>

namespace kelvra {

PdfPrintFacility &PdfPrintFacility::desktop()
{
    static DesktopPdfPrintFacility facility;
    return facility;
}

QCoro::Task<> DesktopPdfPrintFacility::present(QByteArray pdf, QString documentName)
{
    auto *dialog = new PdfPreviewDialog(pdf, documentName, QApplication::activeWindow());
    if (!dialog->isLoaded()) {
        // Deleted here because it is never shown.
        delete dialog;
        throw std::runtime_error("the PDF could not be opened for preview");
    }
    // open() returns at once, so the task completes while the preview is still on screen.
    dialog->open();
    co_return;
}

QCoro::Task<> CapturingPdfPrintFacility::present(QByteArray pdf, QString documentName)
{
    if (failure)
        throw std::runtime_error(failure->toStdString());
    handed.append({documentName, pdf});
    co_return;
}

} // namespace kelvra
