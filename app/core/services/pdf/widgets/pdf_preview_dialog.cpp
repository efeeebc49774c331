#include "core/services/pdf/widgets/pdf_preview_dialog.h"

#include "core/app/log_categories.h"
#include "core/widgets/app_message.h"
#include "platform/async/async.h"
#include "platform/system/save_file_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QPrintDialog>
#include <QPrinter>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kPreviewWidth = 760;
constexpr int kPreviewHeight = 900;
// Pages go to the printer as pictures; past this resolution a page's picture would take
// hundreds of megabytes (1200 dpi) for no visible gain.
constexpr int kMaxPrintDpi = 300;

QCoro::Task<> savePdfCopy(QPointer<QWidget> dialog, QByteArray pdf, QString name)
{
    system::SaveFileRequest request{name, QStringLiteral("pdf"), QStringLiteral("application/pdf"),
                                    QStringLiteral("Salvar PDF"), system::SaveFolder::documents};
    const std::optional<QString> path = co_await system::SaveFileDialog::current().askPath(std::move(request));
    if (!path || path->trimmed().isEmpty())
        co_return;
    QSaveFile file(*path);
    if (file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit())
        co_return;
    qCWarning(lcExport) << "⚠️ PDF could not be written:" << file.errorString();
    if (dialog)
        AppMessage::error(dialog, QStringLiteral("Não foi possível salvar o PDF nesse local. Escolha outra pasta e tente de novo."));
}
} // namespace

PdfPreviewDialog::PdfPreviewDialog(QByteArray pdf, QString documentName, QWidget *parent)
    : QDialog(parent), m_pdf(std::move(pdf)), m_documentName(std::move(documentName)),
      m_document(new QPdfDocument(this)), m_view(new QPdfView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_documentName);
    m_buffer.setData(m_pdf);
    m_buffer.open(QIODevice::ReadOnly);
    m_document->load(&m_buffer);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *print = buttons->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::ActionRole);
    QPushButton *save = buttons->addButton(QStringLiteral("Salvar PDF"), QDialogButtonBox::ActionRole);
    connect(print, &QPushButton::clicked, this, &PdfPreviewDialog::print);
    connect(save, &QPushButton::clicked, this, &PdfPreviewDialog::save);

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_view, 1);
    column->addWidget(buttons);
    resize(kPreviewWidth, kPreviewHeight);
}

PdfPreviewDialog::~PdfPreviewDialog()
{
    // The view renders pages of the document on a thread of its own: it goes first, so that
    // no rendering outlives the document (children would go in the order they were made).
    delete m_view;
}

bool PdfPreviewDialog::isLoaded() const
{
    return m_document->status() == QPdfDocument::Status::Ready && m_document->pageCount() > 0;
}

int PdfPreviewDialog::pageCount() const
{
    return m_document->pageCount();
}

void PdfPreviewDialog::printTo(QPrinter &printer) const
{
    printer.setDocName(m_documentName);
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

void PdfPreviewDialog::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_documentName);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    printTo(printer);
}

void PdfPreviewDialog::save()
{
    fireAndForget(savePdfCopy(this, m_pdf, m_documentName), "save PDF");
}

} // namespace kelvra

#include "moc_pdf_preview_dialog.cpp"
