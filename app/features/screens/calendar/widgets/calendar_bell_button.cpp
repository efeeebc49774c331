/*
 * Draws a reminder toggle whose state is changed by its owner: a tap only runs the callback, and
 * setOn then moves the look, the texts and the glyph to the new state. Two animations run from 0
 * to 1 and rest at 1, one for the box colours and one for the glyphs. Painting blends from the
 * stored starting look to the one target() derives from m_on.
 */
#include "features/screens/calendar/widgets/calendar_bell_button.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tooltip.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr auto kBellSwapDuration = ui::duration::Ms200;
constexpr qreal kBellSwapShrink = 0.4; // the leaving glyph shrinks by this much, the coming one grows from it
} // namespace

CalendarBellButton::CalendarBellButton(const CalendarBellStyle &style, bool on, const QColor &accent,
                                       std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_style(style), m_on(on), m_accent(accent)
{
    setFixedSize(m_style.size, m_style.size);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    // Wrapped so that an empty callback makes a tap do nothing instead of throwing.
    onPressed = [tap = std::move(onTap)] {
        if (tap)
            tap();
    };
    // Start and target are equal at first, so the first paint shows the final colours.
    m_from = target();
    refreshTexts();
}

QString CalendarBellButton::actionText() const
{
    return m_on ? QStringLiteral("Desativar notificações") : QStringLiteral("Ativar notificações");
}

// Has to run after each change of m_on, since the name, the checked state and the tooltip all
// derive from it. An existing tooltip is updated instead of attaching a second one.
void CalendarBellButton::refreshTexts()
{
    ui::setAccessibleChecked(this, m_on);
    setAccessibleName(actionText());
    if (m_style.tooltip) {
        if (ui::Tooltip *tip = ui::Tooltip::of(this))
            tip->setText(actionText());
        else
            ui::Tooltip::attach(this, actionText());
    }
}

CalendarBellButton::Look CalendarBellButton::target() const
{
    if (m_on)
        return {ui::withAlpha(m_accent, m_style.onFillAlpha), ui::withAlpha(m_accent, m_style.onBorderAlpha)};
    return {m_style.offFill, m_style.offBorder};
}

void CalendarBellButton::setOn(bool on)
{
    if (on == m_on)
        return;
    // Taken before m_on flips, so this is still the old target. Blending towards it by the current
    // progress gives the colours now on screen, and a change in mid-animation carries on from
    // there without a jump.
    const Look to = target();
    const double t = m_look.value();
    m_from = {ui::blend(m_from.fill, to.fill, t), ui::blend(m_from.border, to.border, t)};
    m_on = on;
    refreshTexts();
    m_look.start([this] { update(); }, 0, 1, m_style.lookDuration);
    if (m_style.glyphSwap)
        m_swap.start([this] { update(); }, 0, 1, kBellSwapDuration, {.easing = QEasingCurve::Linear});
    update();
}

void CalendarBellButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look to = target();
    const double t = m_look.value();
    // The half-pixel inset keeps a one-pixel border, which is centred on the path, from being cut
    // at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(ui::blend(m_from.fill, to.fill, t));
    p.setPen(QPen(ui::blend(m_from.border, to.border, t), ui::space::Hairline));
    p.drawRoundedRect(box, m_style.radius, m_style.radius);

    const auto glyphOf = [this](bool on) {
        return on ? ui::IconGlyph{kBellOn, m_style.glyphPx, m_accent} : ui::IconGlyph{kBellOff, m_style.glyphPx, m_style.offGlyph};
    };
    const auto drawScaled = [&](const ui::IconGlyph &glyph, qreal scale, qreal opacity) {
        if (opacity <= 0 || scale <= 0)
            return;
        p.setOpacity(opacity);
        ui::IconGlyph scaled = glyph;
        scaled.size = m_style.glyphPx * scale;
        scaled.paint(p, QRectF(box.center().x() - scaled.size / 2, box.center().y() - scaled.size / 2, scaled.size,
                               scaled.size));
    };
    const double swap = m_swap.value();
    // At rest, and at all times without glyphSwap, only the current bell is drawn.
    if (swap >= 1) {
        drawScaled(glyphOf(m_on), 1, 1);
        return;
    }
    // The leaving bell eases in (shrinks and fades), the coming one eases out with a slight overshoot.
    const qreal out = QEasingCurve(QEasingCurve::InCubic).valueForProgress(swap);
    const qreal in = QEasingCurve(QEasingCurve::OutBack).valueForProgress(swap);
    // Halfway, at 0.5, the leaving bell has scale 1 - 0.4 * 0.125 = 0.95 and the coming one about
    // 1.035, both at half opacity.
    drawScaled(glyphOf(!m_on), 1 - kBellSwapShrink * out, 1 - swap);
    drawScaled(glyphOf(m_on), 1 - kBellSwapShrink * (1 - in), swap);
}

} // namespace kelvra

#include "moc_calendar_bell_button.cpp"
