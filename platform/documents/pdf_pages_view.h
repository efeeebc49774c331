#pragma once
// The pages of a finished PDF in a scrolling view, and their printing. QtPdf and
// QtPrintSupport (with the print system's libraries under it) live in a module of their own
// (pdf_viewer.so beside the library holding this code), loaded with the first view: they
// stay out of the start-up. The module exports one function of CreatePdfPagesViewFn's type.

#include <QByteArray>
#include <QString>
#include <QWidget>

class QPrinter;

namespace kelvra::documents {

class PdfPagesView : public QWidget {
public:
    using QWidget::QWidget;

    [[nodiscard]] virtual bool isLoaded() const = 0;
    [[nodiscard]] virtual int pageCount() const = 0;
    // Every page onto the printer, one sheet each, on A4 under documentName.
    virtual void printTo(QPrinter &printer, const QString &documentName) const = 0;
    // The system's print dialog, then printTo; nothing when it is cancelled.
    virtual void printWithDialog(const QString &documentName) = 0;
};

// A view of pdf (the bytes are copied), or nullptr when the module is missing.
[[nodiscard]] PdfPagesView *createPdfPagesView(const QByteArray &pdf, QWidget *parent);

using CreatePdfPagesViewFn = PdfPagesView *(*)(const QByteArray &pdf, QWidget *parent);
inline constexpr char kCreatePdfPagesViewSymbol[] = "kelvraCreatePdfPagesView";
inline constexpr char kPdfViewerModule[] = "pdf_viewer.so";

} // namespace kelvra::documents
