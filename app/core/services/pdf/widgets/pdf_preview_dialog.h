#pragma once
// The desktop preview of a finished PDF: the pages in a scrolling view, "Imprimir" (the
// system's print dialog; pages rendered onto the printer on A4 under the document's
// name, whatever paper is picked) and "Salvar PDF" (the system's save dialog).

#include <QBuffer>
#include <QByteArray>
#include <QDialog>
#include <QString>

class QPdfDocument;
class QPdfView;
class QPrinter;

namespace kelvra {

class PdfPreviewDialog : public QDialog {
    Q_OBJECT
public:
    PdfPreviewDialog(QByteArray pdf, QString documentName, QWidget *parent = nullptr);
    ~PdfPreviewDialog() override;

    [[nodiscard]] bool isLoaded() const;
    [[nodiscard]] int pageCount() const;
    // Draws every page onto the printer, one sheet each, at the printer's resolution.
    void printTo(QPrinter &printer) const;

private:
    void print();
    void save();

    QByteArray m_pdf;
    QString m_documentName;
    QBuffer m_buffer;
    QPdfDocument *m_document;
    QPdfView *m_view;
};

} // namespace kelvra
