/*
 * Sizes, paints and wires an outlined button made of an icon and a label. The constructor converts
 * the design sizes through Responsive once and stores the results, and sizeHint and paintEvent
 * both work from them, so the width asked for fits the content drawn. The presence of a press
 * callback sets the enabled state, which painting then reads for its opacity and hover fill.
 */
#include "features/screens/study_cycle/widgets/home/cycle_ghost_button.h"

#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kGhostDisabledOpacity = 0.4;
constexpr qreal kGhostButtonHeight = 46;
constexpr qreal kGhostHoverFill = 0.04;
} // namespace

CycleGhostButton::CycleGhostButton(const Responsive &r, QString label, char32_t icon, std::function<void()> onTap,
                                   QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_icon(icon),
      m_font(cyclehome::font(r, 14, ui::FontWeight::SemiBold)), m_iconSize(r.icon(17)),
      m_padH(int(std::round(r.space(ui::space::Px14)))), m_height(int(std::round(r.space(kGhostButtonHeight))))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    // Assigned before the next two lines because both test it: an empty callback leaves the button
    // disabled with the plain arrow.
    onPressed = std::move(onTap);
    setEnabled(bool(onPressed));
    setCursor(onPressed ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(m_label);
}

QSize CycleGhostButton::sizeHint() const
{
    const QFontMetricsF fm(m_font);
    // Rounded up, since cutting a fractional label width would leave the text short of room.
    return QSize(int(std::ceil(m_padH * 2 + m_iconSize + ui::space::GapSmall + fm.horizontalAdvance(m_label))), m_height);
}

QSize CycleGhostButton::minimumSizeHint() const
{
    return sizeHint();
}

void CycleGhostButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(isEnabled() ? 1.0 : kGhostDisabledOpacity);
    // A stroke is centred on its path, so without this inset the outer half of the border would
    // fall outside the widget.
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(QColor(cyclehome::GhostBorder), ui::space::Hairline));
    p.setBrush(isHovered() && isEnabled() ? ui::withAlpha(cyclehome::White, kGhostHoverFill) : QColor(Qt::transparent));
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), cyclehome::ButtonRadius, cyclehome::ButtonRadius);

    const QFontMetricsF fm(m_font);
    const qreal content = m_iconSize + ui::space::GapSmall + fm.horizontalAdvance(m_label);
    // Icon, gap and label are centred as one group; at exactly the hinted width x comes out at
    // m_padH, give or take the rounding.
    qreal x = (width() - content) / 2.0;
    ui::IconGlyph{m_icon, m_iconSize, cyclehome::White}.paint(p, QRectF(x, (height() - m_iconSize) / 2.0, m_iconSize, m_iconSize));
    x += m_iconSize + ui::space::GapSmall;
    p.setFont(m_font);
    p.setPen(QColor(cyclehome::White));
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

} // namespace kelvra

#include "moc_cycle_ghost_button.cpp"
