/*
 * Holds the picked index and redraws the whole option list whenever it changes: pick stores the
 * index, lets the subclass react through picking, then rebuilds. The rebuild also refreshes the
 * confirm button, so the buttons should exist before the first one. Confirming or cancelling ends
 * in DesktopDialog::close.
 */
#include "core/services/pdf/widgets/pdf_choice_dialog.h"

#include "core/widgets/desktop_dialog.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelvra {

PdfChoiceDialog::PdfChoiceDialog(QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ui::space::GapSmall);
}

void PdfChoiceDialog::makeButtons(const QString &confirmLabel, char32_t confirmIcon)
{
    m_cancel = new PdfCountButton(PdfCountButton::Look::Text, QStringLiteral("Cancelar"));
    m_confirm = new PdfCountButton(PdfCountButton::Look::Filled, confirmLabel, confirmIcon);
    m_cancel->onPressed = [this] { cancel(); };
    m_confirm->onPressed = [this] { confirm(); };
}

//  ┌───────────────────────────────┐
//  │ [icon]  First option          │  one DesktopDialogOption per option,
//  │ [icon]  Second option       ✓ │  the picked one checked
//  └───────────────────────────────┘
void PdfChoiceDialog::rebuildOptions()
{
    // The rebuild can run inside the tap handler of one of these very views, so deletion waits for
    // the event loop; hiding takes them out of the layout at once.
    for (DesktopDialogOption *view : std::as_const(m_views)) {
        view->hide();
        view->deleteLater();
    }
    m_views.clear();
    for (int i = 0; i < optionCount(); ++i) {
        DesktopDialogOptionConfig config = optionLook(i);
        config.selected = i == m_picked;
        config.onTap = [this, i] { pick(i); };
        auto *view = new DesktopDialogOption(config, this);
        m_column->addWidget(view);
        m_views.append(view);
    }
    if (m_confirm)
        m_confirm->setEnabled(confirmable());
}

void PdfChoiceDialog::pick(int index)
{
    // Picking the current option again does nothing, so picking() runs for real changes alone.
    if (index < 0 || index >= optionCount() || index == m_picked)
        return;
    m_picked = index;
    picking();
    rebuildOptions();
}

void PdfChoiceDialog::confirm()
{
    // Checked here too, since confirm() is public and can be called without the button.
    if (!confirmable())
        return;
    DesktopDialog::close(this, answer());
}

void PdfChoiceDialog::cancel()
{
    DesktopDialog::close(this);
}

} // namespace kelvra

#include "moc_pdf_choice_dialog.cpp"
