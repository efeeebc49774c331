/*
 * Draws one filter pill and eases it between its selected and unselected looks. Two animations run
 * side by side: m_look goes from 0 to 1 and blends the colours and border width from m_from to the
 * current target, while m_scale holds the size factor. shown() gives the blended look for painting
 * and is also the starting point when the selection changes midway.
 */
#include "features/screens/calendar/widgets/calendar_rail_chip.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kRailLookDuration = std::chrono::milliseconds(180);
constexpr auto kRailScaleDuration = ui::duration::Ms160;
constexpr qreal kRailSelectedScale = 1.04;
constexpr qreal kRailIconPx = 14;
constexpr qreal kRailLabelPx = 13;
constexpr qreal kRailCountPx = 11;
constexpr int kRailPadH = ui::space::Px14;
constexpr int kRailHeight = 36;
constexpr int kRailGap = ui::space::Px6;
// Room around the pill for the selected chip's growth.
constexpr int kRailGrowBand = 2;
} // namespace

// A missing colour falls back to gold, and an empty onTap is accepted because the press handler
// checks it.
CalendarRailChip::CalendarRailChip(QString label, bool selected, std::function<void()> onTap, std::optional<int> count,
                                   std::optional<QColor> color, char32_t icon, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_selected(selected), m_count(count),
      m_color(color.value_or(QColor(ui::color::Gold))), m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    ui::setAccessibleChecked(this, selected);
    setAccessibleName(m_count ? QStringLiteral("%1, %2").arg(m_label).arg(*m_count) : m_label);
    onPressed = [tap = std::move(onTap)] {
        if (tap)
            tap();
    };
    // m_look starts at 1, its finished value, so a new chip shows its final look at once; the
    // scale is likewise set without easing.
    m_from = lookFor(m_selected);
    m_scale.jumpTo(m_selected ? kRailSelectedScale : 1);
}

void CalendarRailChip::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    // Must come before m_selected changes, because shown() blends towards the look of the current
    // selection. Reversed halfway from unselected, the border is 1 + (1.4 - 1) × 0.5 = 1.2 px, and
    // the new run starts from there instead of jumping.
    m_from = shown();
    m_selected = selected;
    ui::setAccessibleChecked(this, selected);
    m_look.start([this] { update(); }, 0, 1, kRailLookDuration, {.easing = QEasingCurve::OutCubic});
    m_scale.animateTo([this] { update(); }, selected ? kRailSelectedScale : 1, kRailScaleDuration,
                      {.easing = QEasingCurve::OutCubic});
}

QFont CalendarRailChip::labelFont(bool selected) const
{
    return ui::font(ui::TextStyle{kRailLabelPx, selected ? ui::FontWeight::ExtraBold : ui::FontWeight::SemiBold});
}

CalendarRailChip::Look CalendarRailChip::lookFor(bool selected) const
{
    if (selected)
        return {ui::withAlpha(m_color, 0.16), ui::withAlpha(m_color, 0.55), m_color, m_color, ui::withAlpha(m_color, 0.8), 1.4};
    return {ui::color::Surface, ui::color::Hairline, ui::color::TextMuted, ui::color::TextBody, ui::color::TextMuted, 1};
}

// At 0 this is exactly m_from and at 1 exactly the target look; the border width is interpolated
// by the same share as the colours.
CalendarRailChip::Look CalendarRailChip::shown() const
{
    const Look to = lookFor(m_selected);
    const double t = m_look.value();
    return {ui::blend(m_from.fill, to.fill, t),   ui::blend(m_from.border, to.border, t),
            ui::blend(m_from.icon, to.icon, t),   ui::blend(m_from.label, to.label, t),
            ui::blend(m_from.count, to.count, t), m_from.borderWidth + (to.borderWidth - m_from.borderWidth) * t};
}

// Measured in the extra-bold font even when unselected, so that selecting a chip does not change
// its width and push its neighbours along. A label of 45.2 px without icon or count needs 28 +
// 45.2 = 73.2, rounded up to 74, plus 4 for the growth band: 78 px wide and 40 px high.
QSize CalendarRailChip::sizeHint() const
{
    qreal w = kRailPadH * 2 + QFontMetricsF(labelFont(true)).horizontalAdvance(m_label);
    if (m_icon)
        w += kRailIconPx + kRailGap;
    if (m_count)
        w += kRailGap + QFontMetricsF(ui::font(ui::TextStyle{kRailCountPx, ui::FontWeight::Bold}))
                            .horizontalAdvance(QString::number(*m_count));
    return {int(std::ceil(w)) + 2 * kRailGrowBand, kRailHeight + 2 * kRailGrowBand};
}

void CalendarRailChip::paintEvent(QPaintEvent *)
{
    const Look look = shown();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(kRailGrowBand, kRailGrowBand, -kRailGrowBand, -kRailGrowBand);
    const qreal scale = m_scale.value();
    // Moves the origin to the pill's centre for the scaling and back again, so the chip grows
    // evenly on all sides. At 1.04 the 36 px height becomes 37.44, which is 0.72 px more above and
    // below and stays inside the 2 px band.
    p.translate(pill.center());
    p.scale(scale, scale);
    p.translate(-pill.center());
    // Half of the widest border, 1.4 px, so the stroke of a selected chip stays within the pill.
    const QRectF box = pill.adjusted(0.7, 0.7, -0.7, -0.7);
    p.setBrush(look.fill);
    p.setPen(QPen(look.border, look.borderWidth));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    if (isPressed()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(ui::color::TextPrimary, 0.06));
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    }
    qreal x = box.left() + kRailPadH;
    if (m_icon) {
        ui::IconGlyph{m_icon, kRailIconPx, look.icon}.paint(p, QRectF(x, box.center().y() - kRailIconPx / 2, kRailIconPx, kRailIconPx));
        x += kRailIconPx + kRailGap;
    }
    // The weight switches at once with the selection; only the colours and the scale ease.
    const QFont label = labelFont(m_selected);
    p.setFont(label);
    p.setPen(look.label);
    p.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    if (m_count) {
        // Uses the advance of the font just drawn, so the count follows the label directly in
        // either weight.
        x += QFontMetricsF(label).horizontalAdvance(m_label) + kRailGap;
        p.setFont(ui::font(ui::TextStyle{kRailCountPx, ui::FontWeight::Bold}));
        p.setPen(look.count);
        p.drawText(QRectF(x, box.top(), box.right() - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(*m_count));
    }
}

} // namespace kelvra

#include "moc_calendar_rail_chip.cpp"
