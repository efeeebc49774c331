#pragma once
// The desktop form of the PDF count chooser: a dark DesktopDialog ("Gerar PDF") listing
// the options, the "all" one picked at first; a tap picks, "Gerar com N" confirms with
// the picked count and "Cancelar" closes with nothing.

#include "core/services/pdf/widgets/pdf_choice_dialog.h"
#include "core/services/pdf/widgets/pdf_count_options.h"

#include <QList>

namespace kelvra {

class DesktopDialog;

class PdfCountDialog : public PdfChoiceDialog {
    Q_OBJECT
public:
    // The dialog frame with this body; it closes with the chosen count (an int) or nothing.
    [[nodiscard]] static DesktopDialog *build(int loaded);

    explicit PdfCountDialog(int loaded, QWidget *parent = nullptr);

    [[nodiscard]] const QList<PdfCountOption> &options() const { return m_options; }

protected:
    [[nodiscard]] int optionCount() const override { return int(m_options.size()); }
    [[nodiscard]] DesktopDialogOptionConfig optionLook(int index) const override;
    [[nodiscard]] int answer() const override { return m_options[picked()].count; }
    void picking() override;

private:
    QList<PdfCountOption> m_options;
};

} // namespace kelvra
