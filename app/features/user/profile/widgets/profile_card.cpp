/*
 * Adds the card look to the padded box: the constructor fills in the default padding and border,
 * and painting goes through a free function that other widgets can call with their own radius and
 * colours.
 */
#include "features/user/profile/widgets/profile_card.h"

#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kProfileCardPadding = ui::space::Px16;
} // namespace

// Leaves its render hint, pen and brush set on the painter, so a caller that paints on must set
// its own.
void paintProfileCardShape(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
                           const QColor &border)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, ui::space::Hairline));
    painter.setBrush(fill);
    // The half-pixel inset keeps the 1-px stroke inside the rect: at a width of 100 its centre
    // line runs from 0.5 to 99.5.
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

ProfileCard::ProfileCard(QWidget *child, std::optional<QMargins> padding, std::optional<QColor> border,
                         QWidget *parent)
    : ProfileBox(child, padding.value_or(QMargins(kProfileCardPadding, kProfileCardPadding, kProfileCardPadding, kProfileCardPadding)), parent),
      m_border(border.value_or(QColor(ui::color::Hairline)))
{
}

void ProfileCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintProfileCardShape(p, rect(), ui::radius::Px16, ui::color::Surface, m_border);
}

} // namespace kelvra

#include "moc_profile_card.cpp"
