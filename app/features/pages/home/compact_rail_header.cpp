/*
 * Paints a one-line title bar on an opaque background with a hairline at the bottom. setTitle() is
 * the one path for the text and keeps the accessible name equal to it; the text is laid out again
 * on each paint, so it follows the current width.
 */
#include "features/pages/home/compact_rail_header.h"

#include "platform/ui/accessibility.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kLeft = 20;
const ui::TextStyle kCompactRailHeaderTitleStyle{18, ui::FontWeight::Bold};
} // namespace

CompactRailHeader::CompactRailHeader(QString title, QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the widget first, so paintEvent() has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(kHeight);
    ui::setAccessibleRole(this, QAccessible::TitleBar);
    m_title = ui::TextBlock({}, kCompactRailHeaderTitleStyle);
    m_title.setMaxLines(1);
    setTitle(title);
}

void CompactRailHeader::setTitle(const QString &title)
{
    m_title.setText(title);
    setAccessibleName(title);
    update();
}

/*
    ┌──────────────────────────────────────┐
    │ 20 Você                              │   56 px on 0xFF1A1A1A
    └──────────────────────────────────────┘   1 px 0xFF2E2E2E
*/
void CompactRailHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
    p.fillRect(QRect(0, height() - ui::space::Hairline, width(), ui::space::Hairline), ui::color::Hairline.color());
    // Both sides keep 20 px; below a width of 40 px the text gets 0, not a negative width.
    m_title.layout(std::max(0, width() - 2 * kLeft));
    m_title.paint(p, QPointF(kLeft, (height() - ui::space::Hairline - m_title.height()) / 2), ui::color::TextPrimary);
}

} // namespace kelvra

#include "moc_compact_rail_header.cpp"
