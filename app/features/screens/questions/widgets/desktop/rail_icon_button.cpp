/*
 * Draws a square icon button with an eased hover background and an optional count badge.
 * setState() replaces colour, action, badge and tooltip together, and whether an action is present
 * decides if the button is enabled. The hover flag is kept apart from the hover animation, so a
 * button that gains its action under a resting pointer can still light up. box() places the square
 * inside a margin that leaves room for the badge.
 */
#include "features/screens/questions/widgets/desktop/rail_icon_button.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kRailIconHoverFade = std::chrono::milliseconds(140);
constexpr qreal kRailIconSize = 17;
constexpr qreal kRailIconInset = 7;
constexpr qreal kRailIconRadius = ui::radius::Control;
constexpr qreal kRailIconDisabled = 0.40;
constexpr qreal kRailBadgeUp = 4;     // the badge reaches this far above the box
constexpr qreal kRailBadgeRight = 5;  // and this far right of it
constexpr qreal kRailBadgePx = 9;
constexpr qreal kRailBadgeLineHeight = 1.2;
constexpr qreal kRailBadgePadH = ui::space::Px4;
constexpr QRgb kRailBadgeInkDark = 0xFF242424;

QFont railBadgeFont()
{
    return ui::font(ui::TextStyle{kRailBadgePx, ui::FontWeight::Bold});
}
} // namespace

RailIconButton::RailIconButton(char32_t glyph, QuestionsDisplayNotifier *display, QWidget *parent)
    : ui::Pressable(parent), m_glyph(glyph), m_display(display ? display : &QuestionsThemeScope::fallback())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    ui::setAccessibleRole(this, QAccessible::Button);
    // Looks up m_onTap at each press, so setState() can swap the action without touching this
    // handler.
    onPressed = [this] {
        if (m_onTap)
            m_onTap();
    };
    connect(m_display, &QuestionsDisplayNotifier::changed, this, [this] { update(); });
    // Starts disabled, until a setState() call brings an action.
    setState(m_display->textSecondary(), {});
}

void RailIconButton::setState(const QColor &color, std::function<void()> onTap, int badge, const QString &tooltip)
{
    m_color = color;
    m_onTap = std::move(onTap);
    m_badge = std::max(0, badge);
    setCursor(m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(m_onTap ? Qt::TabFocus : Qt::NoFocus);
    if (tooltip != m_tooltip) {
        m_tooltip = tooltip;
        // An existing tooltip gets the new text, even an empty one; a new one is attached only
        // when there is text to show.
        if (ui::Tooltip *tip = ui::Tooltip::of(this))
            tip->setText(tooltip);
        else if (!tooltip.isEmpty())
            ui::Tooltip::attach(this, tooltip);
        setAccessibleName(tooltip);
    }
    // Losing the action drops the highlight at once. Gaining one under the pointer starts it here,
    // since no new enter event would come.
    if (!m_onTap)
        m_hover.jumpTo(0);
    else if (m_hovered)
        m_hover.animateTo([this] { update(); }, 1, kRailIconHoverFade);
    update();
}

QRectF RailIconButton::box() const
{
    // 7 + 17 + 7 = 31 on each side, set 5 from the left and 4 from the top.
    const qreal side = kRailIconInset * 2 + kRailIconSize;
    return {kRailBadgeRight, kRailBadgeUp, side, side};
}

QSize RailIconButton::sizeHint() const
{
    const QRectF b = box();
    // The margins are doubled to keep the box centred: 31 + 10 = 41 wide and 31 + 8 = 39 high.
    return {int(std::ceil(b.width() + 2 * kRailBadgeRight)), int(std::ceil(b.height() + 2 * kRailBadgeUp))};
}

void RailIconButton::setHovered(bool hovered)
{
    // Recorded even while disabled, because setState() reads it when an action arrives.
    m_hovered = hovered;
    // Only an enabled button lights up under the pointer.
    m_hover.animateTo([this] { update(); }, hovered && m_onTap ? 1 : 0, kRailIconHoverFade);
}

void RailIconButton::enterEvent(QEnterEvent *event)
{
    ui::Pressable::enterEvent(event);
    setHovered(true);
}

void RailIconButton::leaveEvent(QEvent *event)
{
    ui::Pressable::leaveEvent(event);
    setHovered(false);
}

void RailIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF b = box();
    if (m_hover.value() > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(m_display->surfaceLight(), m_hover.value()));
        p.drawRoundedRect(b, kRailIconRadius, kRailIconRadius);
    }
    // Scales the colour's own alpha instead of replacing it: an ink at 0.5 is dimmed to 0.2.
    const QColor ink = m_onTap ? m_color : ui::withAlpha(m_color, kRailIconDisabled * m_color.alphaF());
    ui::IconGlyph{m_glyph, kRailIconSize, ink}.paint(p, b.adjusted(kRailIconInset, kRailIconInset, -kRailIconInset, -kRailIconInset));
    if (m_badge <= 0)
        return;
    const QString count = QString::number(m_badge);
    const QFont f = railBadgeFont();
    const QFontMetricsF fm(f);
    // 9 * 1.2 = 10.8, rounded up to 11, plus 4 gives a height of 15.
    const qreal h = std::ceil(kRailBadgePx * kRailBadgeLineHeight) + ui::space::Px2 * 2;
    // Never narrower than high, so a digit 6 wide (6 + 8 = 14) gets a circle of 15, while a count
    // 12 wide gets a pill of 20.
    const qreal w = std::max(h, fm.horizontalAdvance(count) + kRailBadgePadH * 2);
    // The right edge is fixed at 36 + 5 = 41, the widget's own edge, so longer counts grow to the
    // left over the icon.
    const QRectF pill(b.right() + kRailBadgeRight - w, b.top() - kRailBadgeUp, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(m_display->primaryAccent());
    p.drawRoundedRect(pill, h / 2, h / 2);
    p.setFont(f);
    p.setPen(m_display->isDark() ? QColor::fromRgba(kRailBadgeInkDark) : QColor(Qt::white));
    p.drawText(pill, Qt::AlignCenter, count);
}

} // namespace kelvra

#include "moc_rail_icon_button.cpp"
