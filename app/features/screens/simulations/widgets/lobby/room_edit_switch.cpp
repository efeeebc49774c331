/*
 * Draws a labelled switch row whose checked state is the selected flag of the tappable base, so
 * there is no second copy to keep in step. A tap goes through setChecked() and then onToggled,
 * while a host's own setChecked() call ends before the report. Painting takes colours and thumb
 * position from selectProgress().
 */
#include "features/screens/simulations/widgets/lobby/room_edit_switch.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kSwitchText = 14;
constexpr qreal kTrackW = 40;
constexpr qreal kTrackH = 22;
constexpr qreal kThumbInset = 3;
constexpr int kSwitchRowV = ui::space::Px8;
} // namespace

RoomEditSwitch::RoomEditSwitch(const QString &label, QWidget *parent) : ConfigTappable(ui::duration::Fade, parent)
{
    m_label.setText(label);
    m_label.setStyle(ui::TextStyle{kSwitchText});
    setAccessibleName(label);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    onTap = [this] {
        const bool next = !isChecked();
        // The state changes before the report, so a handler that reads isChecked() already sees
        // the new value.
        setChecked(next);
        if (onToggled)
            onToggled(next);
    };
}

void RoomEditSwitch::setChecked(bool checked)
{
    setSelected(checked);
    ui::setAccessibleChecked(this, checked);
}

int RoomEditSwitch::heightForWidth(int width) const
{
    // Must use the same width as paintEvent(), or the label could wrap into more lines than the
    // height allows. The floor of 1 covers rows narrower than the track and gap.
    const qreal text = m_label.layout(std::max<qreal>(1, width - kTrackW - ui::space::Gap));
    return int(std::ceil(std::max(text, kTrackH))) + 2 * kSwitchRowV;
}

QSize RoomEditSwitch::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void RoomEditSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal textWidth = width() - kTrackW - ui::space::Gap;
    const qreal h = m_label.layout(std::max<qreal>(1, textWidth));
    m_label.paint(p, QPointF(0, (height() - h) / 2), ui::color::TextPrimary);
    const double on = selectProgress();
    const QRectF track(width() - kTrackW, (height() - kTrackH) / 2, kTrackW, kTrackH);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::blend(ui::color::Outline, ui::color::Accent, on));
    p.drawRoundedRect(track, kTrackH / 2, kTrackH / 2);
    const qreal d = kTrackH - 2 * kThumbInset;
    // The thumb is 22 - 2 * 3 = 16 wide, so its left edge travels from 3 to 21 within the 40-wide
    // track.
    const qreal x = ui::lerp(track.left() + kThumbInset, track.right() - kThumbInset - d, on);
    p.setBrush(ui::blend(ui::color::TextBody, ui::color::TextPrimary, on));
    p.drawEllipse(QRectF(x, track.top() + kThumbInset, d, d));
}

} // namespace kelvra

#include "moc_room_edit_switch.cpp"
