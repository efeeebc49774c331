/*
 * Draws an icon and a wrapped message as one centred block. Sizes are worked out anew on each
 * paint, so a change of scale or width needs no relayout.
 */
#include "core/widgets/dashboard/dash_card_empty.h"

#include "core/utils/responsive.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kDashCardEmptyIcon = 26;        // icon()
constexpr qreal kDashCardEmptyGap = 8;          // × s
constexpr qreal kDashCardEmptyText = 12;
constexpr qreal kLineHeight = 1.4;
constexpr qreal kSidePadding = 16; // × s
} // namespace

DashCardEmpty::DashCardEmpty(char32_t icon, const QString &message, int height, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_height(height)
{
    m_message.setText(message);
    m_message.setAlignment(Qt::AlignHCenter);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(message);
}

QSize DashCardEmpty::sizeHint() const
{
    // The fixed vertical policy holds the widget to this height; a width of 0 leaves the width to
    // the parent.
    return {0, m_height};
}

void DashCardEmpty::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Responsive r(this);
    const qreal side = r.space(kSidePadding);
    m_message.setStyle({r.text(kDashCardEmptyText), ui::FontWeight::Regular, 0, kLineHeight});
    // Style and width have to be set before this, since the icon's position depends on the wrapped
    // height. With icon 26, gap 8 and text 17 in a box 120 high, total is 51 and top 34.5.
    const qreal textHeight = m_message.layout(std::max<qreal>(0, width() - 2 * side));
    const qreal icon = r.icon(kDashCardEmptyIcon);
    const qreal total = icon + r.space(kDashCardEmptyGap) + textHeight;
    const qreal top = (height() - total) / 2;
    ui::IconGlyph{m_icon, icon, ui::color::TextMuted}.paint(p, QRectF((width() - icon) / 2, top, icon, icon));
    m_message.paint(p, QPointF(side, top + icon + r.space(kDashCardEmptyGap)), ui::color::TextMuted);
}

} // namespace kelvra

#include "moc_dash_card_empty.cpp"
