#include "core/widgets/desktop_dialog_option.h"

namespace kelvra {

DesktopDialogOption::DesktopDialogOption(DesktopDialogOptionSpec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec)) {}
DesktopDialogOption::~DesktopDialogOption() = default;
QColor DesktopDialogOption::borderColor() const { return {}; }
QColor DesktopDialogOption::backgroundColor() const { return {}; }
int DesktopDialogOption::heightForWidth(int) const { return 0; }
QSize DesktopDialogOption::sizeHint() const { return {}; }
void DesktopDialogOption::paintEvent(QPaintEvent *) {}
void DesktopDialogOption::resizeEvent(QResizeEvent *) {}
void DesktopDialogOption::enterEvent(QEnterEvent *) {}
void DesktopDialogOption::leaveEvent(QEvent *) {}
void DesktopDialogOption::mousePressEvent(QMouseEvent *) {}
void DesktopDialogOption::mouseReleaseEvent(QMouseEvent *) {}
void DesktopDialogOption::setHovered(bool) {}
QColor DesktopDialogOption::targetBorder() const { return {}; }
QColor DesktopDialogOption::targetBackground() const { return {}; }

} // namespace kelvra
