#pragma once
// The desktop form of the PDF count chooser: a dark DesktopDialog ("Gerar PDF") listing
// the options, the "all" one picked at first; a tap picks, "Gerar com N" confirms with
// the picked count and "Cancelar" closes with nothing.

#include "core/services/pdf/widgets/pdf_count_button.h"
#include "core/services/pdf/widgets/pdf_count_options.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelvra {

class DesktopDialog;
class DesktopDialogOption;


class PdfCountDialog : public QWidget {
    Q_OBJECT
public:
    // The dialog frame with this body; it closes with the chosen count (an int) or nothing.
    [[nodiscard]] static DesktopDialog *build(int loaded);

    explicit PdfCountDialog(int loaded, QWidget *parent = nullptr);

    [[nodiscard]] const QList<PdfCountOption> &options() const { return m_options; }
    [[nodiscard]] int picked() const { return m_picked; }
    [[nodiscard]] const QList<DesktopDialogOption *> &optionViews() const { return m_views; }
    [[nodiscard]] PdfCountButton *confirmButton() const { return m_confirm; }
    [[nodiscard]] PdfCountButton *cancelButton() const { return m_cancel; }

    void pick(int index);
    void confirm();
    void cancel();

private:
    void rebuildOptions();

    QList<PdfCountOption> m_options;
    int m_picked;
    QVBoxLayout *m_column;
    QList<DesktopDialogOption *> m_views;
    QPointer<PdfCountButton> m_confirm;
    QPointer<PdfCountButton> m_cancel;
};

} // namespace kelvra
