/*
 * Paints a wide button that switches between a normal and a busy face. shownLabel picks the text
 * for the current state, and sizing, painting and the accessible name all read it. setBusy ties
 * the parts together: it disables the button, runs the endless spin animation whose ticks repaint
 * it, and announces the new label. The outlined form swaps the accent fill for a thin grey border.
 */
#include "core/widgets/planning/planning_main_button.h"

#include "core/widgets/planning/planning_style.h"
#include "platform/ui/accessibility.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kMainButtonHeight = 48;
constexpr qreal kMainButtonRadius = ui::radius::Card;
constexpr qreal kMainButtonIcon = 18;
constexpr qreal kMainButtonSpinnerSize = 16;
constexpr qreal kMainButtonSpinnerStroke = 2;
constexpr auto kMainButtonSpinTurn = std::chrono::milliseconds(900);
constexpr qreal kMainButtonDisabledOpacity = 0.55;

QFont mainButtonFont()
{
    return ui::font(ui::TextStyle{15, ui::FontWeight::Bold});
}
} // namespace

PlanningMainButton::PlanningMainButton(QString label, char32_t icon, QString busyLabel, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_icon(icon), m_busyLabel(std::move(busyLabel)),
      m_accent(planning::DefaultAccent.color())
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    announce();
}

void PlanningMainButton::setAccent(const QColor &accent)
{
    m_accent = accent;
    update();
}

void PlanningMainButton::setOutlined(bool outlined)
{
    m_outlined = outlined;
    update();
}

void PlanningMainButton::setLabel(QString label)
{
    m_label = std::move(label);
    // While busy the name stays the busy label; the new one is shown and announced once
    // setBusy(false) runs.
    announce();
    updateGeometry();
    update();
}

void PlanningMainButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    // Disabling is what blocks presses during the work; paintEvent checks m_busy so that this
    // state is not dimmed.
    setEnabled(!busy);
    // A linear turn from 0 to 360 loops without a visible jump, since both ends are the same
    // angle.
    if (busy)
        m_spin.start([this] { update(); }, 0, 360, kMainButtonSpinTurn, {.easing = QEasingCurve::Linear, .loop = true});
    else
        m_spin.stop();
    announce();
    update();
}

void PlanningMainButton::announce()
{
    // Has to run after each change to m_busy or a label, because the accessible name is a stored
    // copy.
    setAccessibleName(shownLabel());
}

QSize PlanningMainButton::sizeHint() const
{
    const int text = QFontMetrics(mainButtonFont()).horizontalAdvance(shownLabel());
    // Room for the icon is reserved even when there is none.
    return {text + int(kMainButtonIcon) + 3 * ui::space::Gap, kMainButtonHeight};
}

void PlanningMainButton::changeEvent(QEvent *event)
{
    ui::Pressable::changeEvent(event);
    // The opacity depends on the enabled state, so a change has to trigger a repaint.
    if (event->type() == QEvent::EnabledChange)
        update();
}

void PlanningMainButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled() && !m_busy)
        p.setOpacity(kMainButtonDisabledOpacity);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_outlined ? QColor(Qt::transparent) : m_accent;
    if (isPressed() && !m_outlined)
        fill = fill.darker(115);
    p.setPen(m_outlined ? QPen(planning::ControlOutline.color(), 1) : Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, kMainButtonRadius, kMainButtonRadius);
    const QColor ink = m_outlined ? planning::SecondaryText.color() : ui::color::TextPrimary.color();
    const QString text = shownLabel();
    const QFont font = mainButtonFont();
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const bool glyph = m_busy || m_icon != 0;
    // Icon and text are centred as one group, and the spinner takes the icon's slot, so turning
    // busy does not shift the layout rules.
    const qreal total = textWidth + (glyph ? kMainButtonIcon + ui::space::GapSmall : 0);
    qreal x = (width() - total) / 2;
    const qreal cy = height() / 2.0;
    if (m_busy) {
        // The 16 px ring is centred in the 18 px icon slot, one pixel in from its left edge.
        const QRectF ring(x + (kMainButtonIcon - kMainButtonSpinnerSize) / 2, cy - kMainButtonSpinnerSize / 2, kMainButtonSpinnerSize, kMainButtonSpinnerSize);
        p.setPen(QPen(ink, kMainButtonSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counter-clockwise. The minus sign makes the
        // ring turn clockwise: at 90 the start is -1440, and the span of 4320 is three quarters of
        // a circle.
        p.drawArc(ring, int(-m_spin.value() * 16), 270 * 16);
    } else if (m_icon != 0) {
        p.setFont(ui::iconFont(kMainButtonIcon));
        p.setPen(ink);
        p.drawText(QRectF(x, 0, kMainButtonIcon, height()), Qt::AlignCenter, QString::fromUcs4(&m_icon, 1));
    }
    if (glyph)
        x += kMainButtonIcon + ui::space::GapSmall;
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace kelvra

#include "moc_planning_main_button.cpp"
