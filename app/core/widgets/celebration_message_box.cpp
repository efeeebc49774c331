/*
 * Draws wrapped, centred text in a rounded frame whose height follows from its width. Measuring
 * and painting share one mutable text block, so paintEvent() lays it out again at the real width
 * before drawing, as a size query may have left it at another.
 */
#include "core/widgets/celebration_message_box.h"

#include "platform/ui/accessibility.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kMessagePadding = ui::space::Px16;
constexpr qreal kMessageRadius = ui::radius::Px12;
const ui::TextStyle kMessageStyle{14, ui::FontWeight::Regular, 0, 1.6};
constexpr int kMessageDefaultWidth = 360;
} // namespace

CelebrationMessageBox::CelebrationMessageBox(const QString &text, QWidget *parent)
    : QWidget(parent), m_block(text, kMessageStyle)
{
    setAttribute(Qt::WA_NoSystemBackground);
    m_block.setAlignment(Qt::AlignHCenter);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int CelebrationMessageBox::heightForWidth(int width) const
{
    // The text wraps between the two side paddings, at a width of at least 1 even when the box is
    // narrower than both. The height is rounded up so that the last line keeps its full room.
    return int(std::ceil(m_block.layout(std::max(1, width - 2 * kMessagePadding)))) + 2 * kMessagePadding;
}

QSize CelebrationMessageBox::sizeHint() const
{
    return {kMessageDefaultWidth, heightForWidth(kMessageDefaultWidth)};
}

QSize CelebrationMessageBox::minimumSizeHint() const
{
    // At the default width: the width it has before the first layout is no guide.
    return {0, heightForWidth(kMessageDefaultWidth)};
}

void CelebrationMessageBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, a one-pixel stroke fills whole pixels instead of straddling two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    p.setBrush(ui::color::PageBackground.color());
    p.drawRoundedRect(box, kMessageRadius, kMessageRadius);
    m_block.layout(width() - 2 * kMessagePadding);
    m_block.paint(p, QPointF(kMessagePadding, kMessagePadding), ui::color::TextBody.color());
}

} // namespace kelvra

#include "moc_celebration_message_box.cpp"
