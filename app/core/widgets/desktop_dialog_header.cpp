#include "core/widgets/desktop_dialog_header.h"

namespace kelvra {

class DesktopDialogCloseButton : public QWidget {};

DesktopDialogHeader::DesktopDialogHeader(char32_t icon, QColor accent, QString title, QString subtitle, QWidget *trailing,
                                         QWidget *parent)
    : QWidget(parent), m_icon(icon), m_accent(accent), m_title(std::move(title)), m_subtitle(std::move(subtitle)),
      m_trailing(trailing)
{
}
DesktopDialogHeader::~DesktopDialogHeader() = default;
QWidget *DesktopDialogHeader::closeButton() const { return m_close; }
int DesktopDialogHeader::heightForWidth(int) const { return 0; }
QSize DesktopDialogHeader::sizeHint() const { return {}; }
void DesktopDialogHeader::paintEvent(QPaintEvent *) {}
void DesktopDialogHeader::resizeEvent(QResizeEvent *) {}

} // namespace kelvra
