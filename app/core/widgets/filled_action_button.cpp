/*
 * Draws a filled button and passes presses on to a replaceable callback. setBusy starts or stops a
 * repeating timer whose ticks advance m_spinStep, and paintEvent turns that step into the
 * spinner's angle. When not busy, paintEvent centres the icon and label instead. sizeHint and
 * paintEvent share one text block, so each lays it out for its own width before measuring it.
 */
#include "core/widgets/filled_action_button.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <cmath>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr ui::TextStyle kFilledLabelStyle{14, ui::FontWeight::SemiBold};
constexpr qreal kFilledIconSize = 18;
constexpr qreal kFilledSpinnerSize = 20;
constexpr int kFilledSpinIntervalMs = 16;
constexpr int kFilledSpinSteps = 60;
constexpr qreal kFilledPaddingH = 20;
} // namespace

FilledActionButton::FilledActionButton(QString label, char32_t icon, FilledActionButtonStyle style, QWidget *parent)
    : ui::Pressable(parent), m_labelText(std::move(label)), m_icon(icon), m_style(std::move(style)),
      m_label(m_labelText, kFilledLabelStyle)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(m_labelText);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto pressed = [this] {
        // Evaluated at press time, so onPressedAction may be set or replaced after construction.
        // While it is unset, a press does nothing.
        if (isEnabled() && !m_busy && onPressedAction)
            onPressedAction();
    };
    onPressed = pressed;
}

void FilledActionButton::setLabel(const QString &label)
{
    m_labelText = label;
    m_label.setText(label);
    setAccessibleName(label);
    updateGeometry();
    update();
}

void FilledActionButton::setStyle(const FilledActionButtonStyle &style)
{
    m_style = style;
    update();
}

void FilledActionButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (busy && !m_spinTimer)
        m_spinTimer = startTimer(kFilledSpinIntervalMs);
    if (!busy && m_spinTimer) {
        killTimer(m_spinTimer);
        // Zero means no timer is running; without the reset the next busy spell would not start
        // one.
        m_spinTimer = 0;
    }
    update();
}

QSize FilledActionButton::sizeHint() const
{
    // A generous width yields the label's natural width. m_label is mutable because this const
    // method changes its layout.
    m_label.layout(4096);
    const qreal icon = m_icon ? kFilledIconSize + ui::space::GapSmall : 0;
    return {int(std::ceil(m_label.naturalWidth() + icon + 2 * kFilledPaddingH)), m_style.height};
}

QSize FilledActionButton::minimumSizeHint() const
{
    return {m_style.height, m_style.height};
}

void FilledActionButton::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange)
        update();
    ui::Pressable::changeEvent(event);
}

void FilledActionButton::timerEvent(QTimerEvent *event)
{
    // Timers other than the spinner's are left to the base class.
    if (event->timerId() != m_spinTimer)
        return ui::Pressable::timerEvent(event);
    // 60 steps of 16 ms make a full turn in about 960 ms.
    m_spinStep = (m_spinStep + 1) % kFilledSpinSteps;
    update();
}

void FilledActionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect());
    QColor fill = isEnabled() ? m_style.fill : m_style.disabledFill;
    // Pressed is tested first, so it wins over hover when both hold.
    if (isEnabled() && isPressed())
        fill = fill.darker(110);
    else if (isEnabled() && isHovered())
        fill = fill.lighter(108);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, m_style.radius, m_style.radius);
    if (m_busy) {
        const QRectF ring(box.center().x() - kFilledSpinnerSize / 2, box.center().y() - kFilledSpinnerSize / 2, kFilledSpinnerSize,
                          kFilledSpinnerSize);
        QPen pen(m_style.text, ui::space::Px2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // One step is 360 * 16 / 60 = 96 sixteenths of a degree, or 6 degrees. The minus sign
        // turns the arc clockwise: step 15 starts at -90 degrees.
        const int start = -m_spinStep * (360 * 16 / kFilledSpinSteps);
        p.drawArc(ring, start, 270 * 16);
        return;
    }
    const QColor text = isEnabled() ? m_style.text : ui::withAlpha(m_style.text, 0.6);
    // Clamped because the padding and icon can exceed a narrow button: at the default minimum
    // width of 48, 48 - 40 - 18 is already negative.
    m_label.layout(std::max<qreal>(0, box.width() - 2 * kFilledPaddingH - (m_icon ? kFilledIconSize + ui::space::GapSmall : 0)));
    const qreal iconWidth = m_icon ? kFilledIconSize + ui::space::GapSmall : 0;
    const qreal contentWidth = iconWidth + m_label.naturalWidth();
    // Icon, gap and label are centred as one block, measured after the layout above.
    qreal x = box.center().x() - contentWidth / 2;
    if (m_icon) {
        ui::IconGlyph{m_icon, kFilledIconSize, text}.paint(
            p, QRectF(x, box.center().y() - kFilledIconSize / 2, kFilledIconSize, kFilledIconSize));
        x += iconWidth;
    }
    m_label.paint(p, QPointF(x, box.center().y() - m_label.height() / 2), text);
}

} // namespace kelvra

#include "moc_filled_action_button.cpp"
