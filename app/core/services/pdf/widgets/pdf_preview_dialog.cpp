#include "core/services/pdf/widgets/pdf_preview_dialog.h"

#include "core/app/log_categories.h"
#include "core/widgets/app_message.h"
#include "platform/async/async.h"
#include "platform/documents/pdf_pages_view.h"
#include "platform/system/save_file_dialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kPreviewWidth = 760;
constexpr int kPreviewHeight = 900;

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
      m_pages(documents::createPdfPagesView(m_pdf, this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_documentName);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *print = buttons->addButton(QStringLiteral("Imprimir"), QDialogButtonBox::ActionRole);
    QPushButton *save = buttons->addButton(QStringLiteral("Salvar PDF"), QDialogButtonBox::ActionRole);
    connect(print, &QPushButton::clicked, this, &PdfPreviewDialog::print);
    connect(save, &QPushButton::clicked, this, &PdfPreviewDialog::save);

    auto *column = new QVBoxLayout(this);
    if (m_pages)
        column->addWidget(m_pages, 1);
    column->addWidget(buttons);
    resize(kPreviewWidth, kPreviewHeight);
}

PdfPreviewDialog::~PdfPreviewDialog() = default;

bool PdfPreviewDialog::isLoaded() const
{
    return m_pages && m_pages->isLoaded();
}

int PdfPreviewDialog::pageCount() const
{
    return m_pages ? m_pages->pageCount() : 0;
}

void PdfPreviewDialog::printTo(QPrinter &printer) const
{
    if (m_pages)
        m_pages->printTo(printer, m_documentName);
}

void PdfPreviewDialog::print()
{
    if (m_pages)
        m_pages->printWithDialog(m_documentName);
}

void PdfPreviewDialog::save()
{
    fireAndForget(savePdfCopy(this, m_pdf, m_documentName), "save PDF");
}

} // namespace kelvra

#include "moc_pdf_preview_dialog.cpp"
