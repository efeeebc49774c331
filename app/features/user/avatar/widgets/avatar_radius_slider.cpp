/*
 * Draws a slider with end labels and a value box, and turns mouse and key input into stepped
 * values. Input never changes the slider itself: moveTo only reports the wanted value through
 * onChange, and the thumb moves when the owner answers with setValue. resizeEvent works out the
 * track and the box, which painting and hit testing then share, so the thumb is drawn where a
 * press finds it.
 */
#include "features/user/avatar/widgets/avatar_radius_slider.h"

#include "features/user/avatar/widgets/avatar_editor_look.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr ui::TextStyle kSliderEnds{12, ui::FontWeight::Regular};
constexpr ui::TextStyle kSliderBox{13, ui::FontWeight::SemiBold};
constexpr int kSliderHintWidth = 240;
constexpr int kSliderMaxWidth = 520; // on a wide page a longer slider only makes the steps harder to hit
} // namespace

AvatarRadiusSlider::AvatarRadiusSlider(QWidget *parent)
    : QWidget(parent), m_min(QStringLiteral("0"), kSliderEnds), m_max(QStringLiteral("50"), kSliderEnds),
      m_box(QString::number(kMax), kSliderBox)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Arredondamento"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMaximumWidth(kSliderMaxWidth);
    m_min.layout(QWIDGETSIZE_MAX);
    m_max.layout(QWIDGETSIZE_MAX);
    m_box.layout(QWIDGETSIZE_MAX);
}

void AvatarRadiusSlider::setValue(int value)
{
    // The value is limited to 0..kMax but not rounded to a step, so a stored 37 is shown as 37;
    // only pointer input is rounded.
    value = std::clamp(value, 0, kMax);
    if (value == m_value)
        return;
    m_value = value;
    m_box.setText(QString::number(m_value));
    // A new text has a new width, which paintEvent needs to centre it in the box.
    m_box.layout(QWIDGETSIZE_MAX);
    setAccessibleDescription(QString::number(m_value));
    update();
}

QSize AvatarRadiusSlider::sizeHint() const
{
    return {kSliderHintWidth, avatar_editor::look::kSliderHeight};
}

// "0" 8 ━━━━━━●━━━━ 8 "50" 12 [ 35 ]      the thumb sits on the multiples of 5
void AvatarRadiusSlider::resizeEvent(QResizeEvent *)
{
    namespace look = avatar_editor::look;
    const qreal boxLeft = width() - look::kValueBoxWidth;
    m_valueBox = QRectF(boxLeft, (height() - look::kValueBoxHeight) / 2.0, look::kValueBoxWidth, look::kValueBoxHeight);
    // Both ends are pulled in by half the thumb, so at 0 and at the maximum the thumb still keeps
    // its gap to the labels.
    const qreal left = m_min.naturalWidth() + ui::space::GapSmall + look::kSliderThumb / 2.0;
    const qreal right = boxLeft - ui::space::Gap - m_max.naturalWidth() - ui::space::GapSmall - look::kSliderThumb / 2.0;
    // A very narrow widget could make right - left zero or negative; a width of at least 1 keeps
    // the division in valueAt valid.
    m_track = QRectF(left, (height() - look::kSliderTrack) / 2.0, std::max<qreal>(1, right - left), look::kSliderTrack);
}

int AvatarRadiusSlider::valueAt(qreal x) const
{
    // Positions beyond the track count as its ends, so a drag may run past either side.
    const double fraction = std::clamp((x - m_track.left()) / m_track.width(), 0.0, 1.0);
    // Rounds to the nearest step. With a maximum of 50 and steps of 5, a press at 0.68 of the
    // track gives 6.8, rounded to 7, and so 35.
    return int(std::lround(fraction * kMax / kStep)) * kStep;
}

void AvatarRadiusSlider::paintEvent(QPaintEvent *)
{
    namespace look = avatar_editor::look;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    m_min.paint(p, QPointF(0, middle - m_min.height() / 2), ui::color::TextMuted);
    m_max.paint(p, QPointF(m_track.right() + look::kSliderThumb / 2.0 + ui::space::GapSmall, middle - m_max.height() / 2),
                ui::color::TextMuted);
    // Multiplying before dividing keeps this in floating point; m_value / kMax on its own would be
    // an integer division. At 35 of 50 on a track 300 wide the thumb sits 210 from the left.
    const qreal thumbX = m_track.left() + m_track.width() * m_value / kMax;
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Outline.color());
    p.drawRoundedRect(m_track, ui::radius::Handle, ui::radius::Handle);
    p.setBrush(ui::color::Accent.color());
    p.drawRoundedRect(QRectF(m_track.left(), m_track.top(), thumbX - m_track.left(), m_track.height()),
                      ui::radius::Handle, ui::radius::Handle);
    p.setBrush(ui::color::AccentLight.color());
    p.drawEllipse(QPointF(thumbX, middle), look::kSliderThumb / 2.0, look::kSliderThumb / 2.0);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Surface.color());
    p.drawRoundedRect(m_valueBox, ui::radius::Control, ui::radius::Control);
    m_box.paint(p, QPointF(m_valueBox.center().x() - m_box.naturalWidth() / 2, middle - m_box.height() / 2),
                ui::color::TextPrimary);
}

void AvatarRadiusSlider::moveTo(int value)
{
    // A drag sends many move events within one step; comparing with m_value drops those once the
    // owner has set the value.
    if (value != m_value && onChange)
        onChange(value);
}

void AvatarRadiusSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        moveTo(valueAt(event->position().x()));
}

void AvatarRadiusSlider::mouseMoveEvent(QMouseEvent *event)
{
    // In a move event button() names no button, so the held ones are read from buttons().
    if (event->buttons() & Qt::LeftButton)
        moveTo(valueAt(event->position().x()));
}

void AvatarRadiusSlider::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down)
        moveTo(std::max(0, m_value - kStep));
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up)
        moveTo(std::min(kMax, m_value + kStep));
    else
        QWidget::keyPressEvent(event);
}

} // namespace kelvra

#include "moc_avatar_radius_slider.cpp"
