/*
 * Paints the countdown card, the buttons and the divider by hand, and turns a held press into a
 * signal. The card and the button measure their text blocks for the size hint and lay them out
 * again when painting, so both places must add up the same paddings and gaps. The button's ring
 * turns on a Qt timer of its own, while the long press runs on the TimerSource given to the area.
 */
#include "core/widgets/maintenance_screen_parts.h"

#include "platform/async/timer_source.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <cmath>

namespace kelvra {

namespace {

const ui::TextStyle kCountdownLabelStyle{13, ui::FontWeight::Medium, 0.4};
// Only the weight is read from this style; the size drawn is m_figureSize.
const ui::TextStyle kCountdownFigureStyle{40, ui::FontWeight::Bold};
const ui::TextStyle kCountdownClockStyle{12.5, ui::FontWeight::Regular};
const ui::TextStyle kMaintenanceButtonStyle{15, ui::FontWeight::SemiBold};
constexpr int kCountdownPadding = 18;
constexpr int kMaintenanceCountdownGap = 6;
constexpr qreal kMaintenanceButtonIcon = 18;
constexpr qreal kButtonIconGap = 8;
constexpr int kButtonPadH = 20;
constexpr int kButtonPadV = 12;
constexpr int kButtonSpinEveryMs = 40;
constexpr int kDividerWidth = 1;

} // namespace

MaintenanceCountdownCard::MaintenanceCountdownCard(QWidget *parent) : QWidget(parent)
{
    ui::setAccessibleRole(this, QAccessible::StaticText);
    m_label = ui::TextBlock(QStringLiteral("volta em"), kCountdownLabelStyle);
    m_label.setAlignment(Qt::AlignHCenter);
    // Stays empty until setTexts brings the first clock line.
    m_clock = ui::TextBlock({}, kCountdownClockStyle);
    m_clock.setAlignment(Qt::AlignHCenter);
}

// The figures' height is part of the size hint, so a new size needs a new layout as well as a
// repaint.
void MaintenanceCountdownCard::setFigureSize(qreal px)
{
    m_figureSize = px;
    updateGeometry();
    update();
}

void MaintenanceCountdownCard::setTexts(const QString &countdown, const QString &clockLine)
{
    // Unchanged texts stop here, so a caller may pass them on every tick without causing repaints.
    if (countdown == m_countdown && clockLine == m_clock.text())
        return;
    m_countdown = countdown;
    m_clock.setText(clockLine);
    setAccessibleName(QStringLiteral("volta em ") + countdown + QStringLiteral(", ") + clockLine);
    update();
}

QSize MaintenanceCountdownCard::sizeHint() const
{
    const QFontMetricsF figures(ui::font(ui::TextStyle{m_figureSize, kCountdownFigureStyle.weight}));
    const qreal w = width() > 0 ? width() : 400;
    // The rows from top to bottom are padding, label, gap, figures, gap, clock line and padding;
    // paintEvent walks down the same stack.
    const qreal h = kCountdownPadding * 2 + m_label.layout(w) + kMaintenanceCountdownGap + figures.height() + kMaintenanceCountdownGap
                    + m_clock.layout(w);
    // The height is rounded up so that a fractional line height does not cut the last row.
    return {280, int(std::ceil(h))};
}

void MaintenanceCountdownCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::color::Gold.withAlpha(0.35).color(), ui::space::Hairline));
    p.setBrush(ui::color::Gold.withAlpha(0.07).color());
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);

    const qreal w = width();
    qreal y = kCountdownPadding;
    m_label.layout(w);
    m_label.paint(p, QPointF(0, y), ui::color::TextBody.color());
    y += m_label.height() + kMaintenanceCountdownGap;

    // Every digit takes the widest digit's cell, so the figures never shift as they change.
    const QFont font = ui::font(ui::TextStyle{m_figureSize, kCountdownFigureStyle.weight});
    const QFontMetricsF metrics(font);
    qreal cell = 0;
    for (char c = '0'; c <= '9'; ++c)
        cell = std::max(cell, metrics.horizontalAdvance(QLatin1Char(c)));
    // With a widest digit of 24 px and a colon of 10 px, "45:00" takes 4 × 24 + 10 = 106 px, and
    // in a card 300 px wide it starts at x = 97.
    qreal total = 0;
    for (QChar c : m_countdown)
        total += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    p.setFont(font);
    p.setPen(ui::color::Gold.color());
    qreal x = (w - total) / 2;
    for (QChar c : m_countdown) {
        const qreal advance = c.isDigit() ? cell : metrics.horizontalAdvance(c);
        // Centring each character in its cell keeps a narrow 1 in the middle of the room a wide
        // digit would take.
        p.drawText(QRectF(x, y, advance, metrics.height()), Qt::AlignCenter, QString(c));
        x += advance;
    }
    y += metrics.height() + kMaintenanceCountdownGap;
    m_clock.layout(w);
    m_clock.paint(p, QPointF(0, y), ui::color::TextMuted.color());
}

// An icon of 0 means none, and then no room is kept for one unless the button is busy.
MaintenanceButton::MaintenanceButton(QString label, char32_t icon, Look look, QWidget *parent)
    : TapTarget(parent), m_icon(icon), m_look(look)
{
    ui::setAccessibleRole(this, QAccessible::Button);
    m_label = ui::TextBlock(label, kMaintenanceButtonStyle);
    m_label.setMaxLines(1);
    setAccessibleName(label);
}

void MaintenanceButton::setLabel(const QString &label)
{
    if (label == m_label.text())
        return;
    m_label.setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void MaintenanceButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // The busy state owns the enabled flag: ending it enables the button, even if a caller had
    // disabled it before.
    setEnabled(!busy);
    // A timer id of 0 means that no timer runs, which is why the id is cleared again after
    // killTimer.
    if (busy && !m_spinTimer)
        m_spinTimer = startTimer(kButtonSpinEveryMs);
    if (!busy && m_spinTimer) {
        killTimer(m_spinTimer);
        m_spinTimer = 0;
    }
    update();
}

void MaintenanceButton::setFullWidth(bool fullWidth)
{
    m_fullWidth = fullWidth;
    updateGeometry();
}

QSize MaintenanceButton::sizeHint() const
{
    // Measured at a practically unlimited width, so naturalWidth is that of the whole label.
    m_label.layout(QWIDGETSIZE_MAX);
    // The busy ring takes the icon's place, so a button with an icon keeps its width when it
    // becomes busy.
    const qreal icon = (m_icon || m_busy) ? kMaintenanceButtonIcon + kButtonIconGap : 0;
    const bool filled = m_look == Look::primary || m_look == Look::gold;
    const int padH = filled ? kButtonPadH : ui::space::PaddingControl;
    // A filled button with an icon and an 80 px label is 2 × 20 + 18 + 8 + 80 = 146 px wide; its
    // height is 2 × 12 + 18 = 42 px unless the label is taller than the icon.
    return {int(std::ceil(2 * padH + icon + m_label.naturalWidth())),
            int(std::ceil(2 * kButtonPadV + std::max<qreal>(kMaintenanceButtonIcon, m_label.height())))};
}

QSize MaintenanceButton::minimumSizeHint() const
{
    // A full-width button may be squeezed narrower than its label, but never lower than its hint.
    return m_fullWidth ? QSize(0, sizeHint().height()) : sizeHint();
}

void MaintenanceButton::timerEvent(QTimerEvent *event)
{
    // Timers other than the ring's are left to the base class.
    if (event->timerId() != m_spinTimer)
        return TapTarget::timerEvent(event);
    // 36 steps of 10 degrees make one turn, which at 40 ms a step takes about 1.4 seconds.
    m_spinStep = (m_spinStep + 1) % 36;
    update();
}

void MaintenanceButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(size()));
    const bool filled = m_look == Look::primary || m_look == Look::gold;
    QColor fg = m_look == Look::primary ? ui::color::TextPrimary.color()
              : m_look == Look::gold    ? ui::color::PageBackground.color()
              : m_look == Look::quiet   ? ui::color::TextBody.color()
                                        : ui::color::Gold.color();
    if (filled) {
        const ui::Rgba base = m_look == Look::gold ? ui::color::Gold : ui::color::Accent;
        QColor fill = base.color();
        // Disabled is tested first, so a busy button looks faded even with the pointer over it.
        if (!isEnabled())
            fill = base.withAlpha(0.55).color();
        else if (pressed())
            fill = fill.darker(115);
        else if (hovered())
            fill = fill.lighter(112);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    } else if (hovered() || pressed()) {
        p.setPen(Qt::NoPen);
        // The text-like looks have no fill at rest; under the pointer they get a faint wash of
        // their own text colour.
        p.setBrush(ui::withAlpha(fg, pressed() ? 0.12 : 0.06));
        p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
    }
    // A filled button shows its disabled state by the faded fill and keeps its text colour; the
    // others have only the text to dim.
    if (!isEnabled() && !filled)
        fg = ui::color::TextMuted.color();
    m_label.layout(QWIDGETSIZE_MAX);
    const bool showsIcon = m_icon || m_busy;
    const qreal content = (showsIcon ? kMaintenanceButtonIcon + kButtonIconGap : 0) + m_label.naturalWidth();
    // Content wider than the button starts at the left edge instead of at a negative x.
    qreal x = std::max<qreal>(0, (box.width() - content) / 2);
    const qreal cy = box.center().y();
    if (m_busy) {
        // The inset of 2 px on each side leaves a 14 px ring, so its 2 px stroke stays inside the
        // 18 px icon box.
        const QRectF ring(x + 2, cy - kMaintenanceButtonIcon / 2 + 2, kMaintenanceButtonIcon - 4, kMaintenanceButtonIcon - 4);
        p.setPen(QPen(fg, 2, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // the negative start turns the ring clockwise: step 9 starts at six o'clock. The span of
        // 270 degrees leaves a quarter open.
        p.drawArc(ring, -m_spinStep * 10 * 16, 270 * 16);
    } else if (m_icon) {
        ui::IconGlyph{m_icon, kMaintenanceButtonIcon, fg}.paint(p, QRectF(x, cy - kMaintenanceButtonIcon / 2, kMaintenanceButtonIcon, kMaintenanceButtonIcon));
    }
    if (showsIcon)
        x += kMaintenanceButtonIcon + kButtonIconGap;
    m_label.paint(p, QPointF(x, cy - m_label.height() / 2), fg);
}

NoticeFadingDivider::NoticeFadingDivider(const QColor &colour, QWidget *parent) : QWidget(parent), m_colour(colour)
{
    setFixedWidth(kDividerWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void NoticeFadingDivider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The gradient is built for the current height, so the line is strongest at its middle however
    // tall the column is.
    QLinearGradient fade(0, 0, 0, height());
    fade.setColorAt(0, ui::withAlpha(m_colour, 0));
    fade.setColorAt(0.5, ui::withAlpha(m_colour, 0.6));
    fade.setColorAt(1, ui::withAlpha(m_colour, 0));
    p.fillRect(rect(), fade);
}

// The child must not be null, and the timer source is held by reference, so it has to outlive the
// area.
MaintenanceLongPressArea::MaintenanceLongPressArea(QWidget *child, TimerSource &timers, QWidget *parent)
    : QWidget(parent), m_child(child), m_timers(timers)
{
    child->setParent(this);
    // The press belongs to the area, not to the animation it holds.
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Defined here because the header only forward-declares ScheduledCall, which unique_ptr needs
// complete in order to delete it.
MaintenanceLongPressArea::~MaintenanceLongPressArea() = default;

QSize MaintenanceLongPressArea::sizeHint() const
{
    return m_child->sizeHint();
}

void MaintenanceLongPressArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    event->accept();
    // The callback holds a guarded pointer, so a call that arrives after the area is gone does
    // nothing.
    const QPointer<MaintenanceLongPressArea> self(this);
    m_hold = m_timers.singleShot(kHold, [self] {
        if (!self)
            return;
        self->m_hold.reset();
        Q_EMIT self->longPressed();
    });
}

void MaintenanceLongPressArea::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go drops the pending call, and a press shorter than kHold relies on this to stay
    // silent.
    m_hold.reset();
    event->accept();
}

void MaintenanceLongPressArea::resizeEvent(QResizeEvent *)
{
    // The area has no layout, so the child is fitted to it by hand on each resize.
    m_child->setGeometry(rect());
}

} // namespace kelvra

#include "moc_maintenance_screen_parts.cpp"
