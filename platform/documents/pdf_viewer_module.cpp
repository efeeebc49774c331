// The PDF viewer module: QtPdf's page view and the printing of its pages, for the
// preview dialog (pdf_pages_view.h).

#include "platform/documents/pdf_pages_view.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra::documents {

namespace {

// Pages go to the printer as pictures; past this resolution a page's picture would take
// hundreds of megabytes (1200 dpi) for no visible gain.
constexpr int kMaxPrintDpi = 300;

class QtPdfPagesView final : public PdfPagesView {
public:
    QtPdfPagesView(const QByteArray &pdf, QWidget *parent)
        : PdfPagesView(parent), m_document(new QPdfDocument(this)), m_view(new QPdfView(this))
    {
        m_buffer.setData(pdf);
        m_buffer.open(QIODevice::ReadOnly);
        m_document->load(&m_buffer);
        m_view->setDocument(m_document);
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_view);
    }
    ~QtPdfPagesView() override
    {
        // The view renders pages of the document on a thread of its own: it goes first, so
        // that no rendering outlives the document.
        delete m_view;
    }

    [[nodiscard]] bool isLoaded() const override
    {
        return m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0;
    }
    [[nodiscard]] int pageCount() const override { return m_document->pageCount(); }

    void printTo(QPrinter &printer, const QString &documentName) const override
    {
        printer.setDocName(documentName);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter painter;
        if (!painter.begin(&printer))
            return;
        for (int i = 0; i < m_document->pageCount(); ++i) {
            if (i > 0)
                printer.newPage();
            const QRect target = printer.pageLayout().fullRectPixels(printer.resolution());
            const int dpi = std::min(printer.resolution(), kMaxPrintDpi);
            const QSize pixels = printer.pageLayout().fullRectPixels(dpi).size();
            const QImage page = m_document->render(i, pixels);
            painter.drawImage(QRectF(target), page);
        }
        painter.end();
    }

    void printWithDialog(const QString &documentName) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(documentName);
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        printTo(printer, documentName);
    }

private:
    QBuffer m_buffer;
    QPdfDocument *m_document;
    QPdfView *m_view;
};

} // namespace

} // namespace kelvra::documents

extern "C" Q_DECL_EXPORT kelvra::documents::PdfPagesView *
kelvraCreatePdfPagesView(const QByteArray &pdf, QWidget *parent)
{
    return new kelvra::documents::QtPdfPagesView(pdf, parent);
}
