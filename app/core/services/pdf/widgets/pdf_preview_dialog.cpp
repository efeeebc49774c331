/*
 * Shows a finished PDF in a window of its own and lets the user print it or save a copy. The
 * dialog keeps the bytes and the name; the pages view, made from those bytes, does the rendering
 * and printing, and may be absent, in which case the page methods do nothing or report zero.
 * Saving runs as a coroutine apart from the dialog, with its own copies of the data.
 */
#include "core/services/pdf/widgets/pdf_preview_dialog.h"

#include "core/app/log_categories.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog_button.h"
#include "platform/async/async.h"
#include "platform/documents/pdf_pages_view.h"
#include "platform/system/save_file_dialog.h"
#include "platform/ui/tokens.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPalette>
#include <QPointer>
#include <QSaveFile>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kPreviewWidth = 760;
constexpr int kPreviewHeight = 900;
constexpr char32_t kPreviewCloseGlyph = 0xE1B2;    // x
constexpr char32_t kPreviewPrintGlyph = 0xE141;    // printer
constexpr char32_t kPreviewDownloadGlyph = 0xE0B2; // download

// The parameters are taken by value so they live in the coroutine while the save dialog is open.
// The preview can be closed and deleted meanwhile; the QPointer then turns null and just the
// message is skipped.
QCoro::Task<> savePdfCopy(QPointer<QWidget> dialog, QByteArray pdf, QString name)
{
    system::SaveFileRequest request{name, QStringLiteral("pdf"), QStringLiteral("application/pdf"),
                                    QStringLiteral("Salvar PDF"), system::SaveFolder::documents};
    const std::optional<QString> path = co_await system::SaveFileDialog::current().askPath(std::move(request));
    // A cancelled dialog or a blank path ends quietly, without an error message.
    if (!path || path->trimmed().isEmpty())
        co_return;
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed or
    // short write leaves a file already there as it was.
    QSaveFile file(*path);
    if (file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit())
        co_return;
    qCWarning(lcExport) << "⚠️ PDF could not be written:" << file.errorString();
    if (dialog)
        AppMessage::error(dialog, QStringLiteral("Não foi possível salvar o PDF nesse local. Escolha outra pasta e tente de novo."));
}
} // namespace

// The view is built from m_pdf, since the parameter has been moved from by then. This needs m_pdf
// to stay declared before m_pages.
PdfPreviewDialog::PdfPreviewDialog(QByteArray pdf, QString documentName, QWidget *parent)
    : QDialog(parent), m_pdf(std::move(pdf)), m_documentName(std::move(documentName)),
      m_pages(documents::createPdfPagesView(m_pdf, this))
{
    // The dialog deletes itself once closed, so it has to be created with new. Closing through
    // reject() counts as well.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(m_documentName);
    // The app's dark surface, whatever the platform's palette is.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, ui::color::PageBackground.color());
    setPalette(dark);
    setAutoFillBackground(true);

    // The kit's buttons, and a close control of its own: a window manager may draw none.
    auto *close = new CustomDialogButton(QStringLiteral("Fechar"), kPreviewCloseGlyph, false, false);
    auto *print = new CustomDialogButton(QStringLiteral("Imprimir"), kPreviewPrintGlyph, false, false);
    auto *save = new CustomDialogButton(QStringLiteral("Salvar PDF"), kPreviewDownloadGlyph, true, false);
    close->onPressed = [this] { reject(); };
    // The local variable print hides the method of that name, hence the explicit this; the same
    // goes for save.
    print->onPressed = [this] { this->print(); };
    save->onPressed = [this] { this->save(); };
    m_buttons = {close, print, save};
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(ui::space::PaddingCard, ui::space::Gap, ui::space::PaddingCard, ui::space::PaddingCard);
    footer->setSpacing(ui::space::Gap);
    footer->addWidget(close);
    footer->addStretch(1);
    footer->addWidget(print);
    footer->addWidget(save);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_pages)
        column->addWidget(m_pages, 1);
    column->addLayout(footer);
    resize(kPreviewWidth, kPreviewHeight);
}

PdfPreviewDialog::~PdfPreviewDialog() = default;

// Compares the accessible name exactly, and gives null when no footer button has that label.
ui::Pressable *PdfPreviewDialog::button(const QString &label) const
{
    for (ui::Pressable *b : m_buttons)
        if (b->accessibleName() == label)
            return b;
    return nullptr;
}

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
    // The copy of m_pdf shares its data, so even a large document costs little to pass. The call
    // doesn't wait for the user's choice of file.
    fireAndForget(savePdfCopy(this, m_pdf, m_documentName), "save PDF");
}

} // namespace kelvra

#include "moc_pdf_preview_dialog.cpp"
