#pragma once
// The desktop preview of a finished PDF, on the app's dark surface: the pages in a
// scrolling view over a row of the kit's buttons, "Fechar", "Imprimir" (the system's print
// dialog; pages rendered onto the printer on A4 under the document's name, whatever paper
// is picked) and "Salvar PDF" (the system's save dialog).

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>

class QPrinter;

namespace kelvra::documents {
class PdfPagesView;
}

namespace kelvra::ui {
class Pressable;
}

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
    // The footer's button of that label ("Fechar", "Imprimir", "Salvar PDF").
    [[nodiscard]] ui::Pressable *button(const QString &label) const;

private:
    void print();
    void save();

    QByteArray m_pdf;
    QString m_documentName;
    documents::PdfPagesView *m_pages; // none when the viewer module is missing
    QList<ui::Pressable *> m_buttons;
};

} // namespace kelvra
