/*
 * Reports taps to its owner and shows only the value the owner sets. A mouse release inside the
 * switch, or the button's own keyboard click, emits clicked(), whose handler passes the opposite
 * of the checked state to m_onChange. The state changes when setValue() is called, which also
 * slides m_position; paintEvent() takes the thumb's place and the colours from that position.
 */
#include "core/widgets/config_switch.h"

#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kSettingsThumbInset = 4;
constexpr qreal kSettingsTrackOnAlpha = 0.4;
} // namespace

ConfigSwitch::ConfigSwitch(bool value, std::function<void(bool)> onChange, QWidget *parent)
    : QAbstractButton(parent), m_onChange(std::move(onChange)), m_position(value ? 1 : 0)
{
    // Has to come before setChecked(), which has no effect on a button that is not checkable.
    setCheckable(true);
    setChecked(value);
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onChange)
            m_onChange(!isChecked());
    });
}

void ConfigSwitch::setValue(bool value)
{
    // Setting the same value again leaves a running slide undisturbed.
    if (value == isChecked())
        return;
    setChecked(value);
    m_position.animateTo([this] { update(); }, value ? 1 : 0, ui::duration::Hover);
}

void ConfigSwitch::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    if (focusPolicy() & Qt::ClickFocus)
        setFocus(Qt::MouseFocusReason);
    event->accept();
}

void ConfigSwitch::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void ConfigSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
    event->accept();
    // The press looks like nothing, so nothing is repainted; the owner's setValue moves
    // the thumb.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked(isChecked());
}

void ConfigSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_position.value();
    const QRectF track = QRectF(rect());
    const qreal r = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(ui::blend(ui::color::Hairline, ui::color::Accent.withAlpha(kSettingsTrackOnAlpha), t));
    p.drawRoundedRect(track, r, r);
    const qreal d = track.height() - 2 * kSettingsThumbInset;
    // The travel is 46 - 2 * 4 - 20 = 18, so the thumb's left edge runs from 4 at t = 0 to 22 at t
    // = 1, leaving 4 free at the right end too.
    const qreal x = track.left() + kSettingsThumbInset + t * (track.width() - 2 * kSettingsThumbInset - d);
    p.setBrush(ui::blend(ui::color::TextMuted, ui::color::Accent, t));
    p.drawEllipse(QRectF(x, track.top() + kSettingsThumbInset, d, d));
    if (hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ui::withAlpha(ui::color::TextPrimary, 0.5), 1));
        p.drawRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
}

} // namespace kelvra

#include "moc_config_switch.cpp"
