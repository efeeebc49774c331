#include "core/widgets/desktop_dialog.h"

#include "core/widgets/desktop_dialog_header.h"

#include <QScrollArea>

namespace kelvra {

DesktopDialogPalette DesktopDialogPalette::of(const QWidget *) { return {}; }

DesktopDialog::DesktopDialog(DesktopDialogOptions options, QWidget *parent) : QWidget(parent), m_options(std::move(options)) {}
DesktopDialog::~DesktopDialog() = default;
bool DesktopDialog::applies(const QWidget *) { return false; }
QCoro::Task<QVariant> DesktopDialog::show(QWidget *, std::function<QWidget *()>, bool) { co_return QVariant(); }
void DesktopDialog::close(QWidget *, const QVariant &) {}
int DesktopDialog::heightCap() const { return 0; }
int DesktopDialog::heightForWidth(int) const { return 0; }
QSize DesktopDialog::sizeHint() const { return {}; }
void DesktopDialog::paintEvent(QPaintEvent *) {}
void DesktopDialog::resizeEvent(QResizeEvent *) {}
void DesktopDialog::layoutParts() {}
int DesktopDialog::bodyHeightFor(int) const { return 0; }

} // namespace kelvra
