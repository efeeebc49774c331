#pragma once
// What the PDF choosers' desktop bodies share: one DesktopDialogOption per option, the
// picked one checked; a tap picks, the confirm button closes the dialog with the picked
// option's answer while that option may be confirmed, "Cancelar" closes with nothing.
// In the dialog the two buttons live in the footer, which then owns them.

#include "core/services/pdf/widgets/pdf_count_button.h"
#include "core/widgets/desktop_dialog_option.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelvra {

class PdfChoiceDialog : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] int picked() const { return m_picked; }
    [[nodiscard]] const QList<DesktopDialogOption *> &optionViews() const { return m_views; }
    [[nodiscard]] PdfCountButton *confirmButton() const { return m_confirm; }
    [[nodiscard]] PdfCountButton *cancelButton() const { return m_cancel; }

    void pick(int index);
    void confirm();
    void cancel();

protected:
    // The body then makes its buttons, sets its first pick and builds its options.
    explicit PdfChoiceDialog(QWidget *parent);
    void makeButtons(const QString &confirmLabel, char32_t confirmIcon);
    void setFirstPick(int index) { m_picked = index; }
    void rebuildOptions();

    [[nodiscard]] virtual int optionCount() const = 0;
    // How one option looks (its selection and its tap are added here).
    [[nodiscard]] virtual DesktopDialogOptionConfig optionLook(int index) const = 0;
    [[nodiscard]] virtual bool confirmable() const { return true; }
    // What confirming closes the dialog with.
    [[nodiscard]] virtual int answer() const = 0;
    // After a new pick, before the options are built again.
    virtual void picking() {}

private:
    int m_picked = 0;
    QVBoxLayout *m_column;
    QList<DesktopDialogOption *> m_views;
    QPointer<PdfCountButton> m_confirm;
    QPointer<PdfCountButton> m_cancel;
};

} // namespace kelvra
