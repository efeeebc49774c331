#include "core/widgets/desktop_dialog_section.h"

namespace kelvra {

DesktopDialogSection::DesktopDialogSection(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption.toUpper()) {}
QSize DesktopDialogSection::sizeHint() const { return {}; }
void DesktopDialogSection::paintEvent(QPaintEvent *) {}

} // namespace kelvra
