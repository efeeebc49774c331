/*
 * Draws a pill toggle whose border, fill and label colours are worked out at paint time. target
 * gives the colours for the current selection, hover and theme; shown blends from m_from to them
 * by the progress of the animation. setState therefore saves the shown colours first, changes the
 * state and then restarts the progress through restyle. The chip does not flip its own selection
 * on a tap; it runs the action and waits for setState.
 */
#include "features/screens/questions/widgets/desktop/filter_rail_chip.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kRailChipFade = std::chrono::milliseconds(140);
constexpr qreal kRailChipLabelPx = 11.5;
constexpr qreal kRailChipPadH = ui::space::Px10;
constexpr qreal kRailChipPadV = ui::space::Px5;
constexpr qreal kRailChipBorderAlpha = 0.60;
constexpr qreal kRailChipFillAlpha = 0.14;
} // namespace

FilterRailChip::FilterRailChip(QString label, bool selected, QuestionsDisplayNotifier *display, std::function<void()> onTap,
                               std::optional<QColor> accent, QWidget *parent)
    : ui::Pressable(parent), m_label(std::move(label)), m_selected(selected), m_accent(std::move(accent)), m_onTap(std::move(onTap)),
      m_display(display ? display : &QuestionsThemeScope::fallback())
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    ui::setAccessibleChecked(this, m_selected);
    setAccessibleName(m_label);
    onPressed = [this] {
        if (m_onTap)
            m_onTap();
    };
    // target asks the notifier for its colours on each paint, so a repaint is enough to take on a
    // new theme.
    connect(m_display, &QuestionsDisplayNotifier::changed, this, [this] { update(); });
    m_from = target();
}

QColor FilterRailChip::accent() const
{
    return m_accent.value_or(m_display->primaryAccent());
}

void FilterRailChip::setState(bool selected, std::optional<QColor> accent, std::function<void()> onTap)
{
    // Replaced even when the look is unchanged, so a tap does not run the action of an earlier
    // state.
    m_onTap = std::move(onTap);
    if (selected == m_selected && accent == m_accent)
        return;
    // Has to come before the members change: shown blends towards target, which reads m_selected
    // and m_accent. A change halfway through a fade then starts from the half-blended colours
    // instead of jumping.
    const Look before = shown();
    m_selected = selected;
    m_accent = std::move(accent);
    ui::setAccessibleChecked(this, m_selected);
    m_from = before;
    restyle();
    updateGeometry();  // the label's weight changes its width
}

FilterRailChip::Look FilterRailChip::target() const
{
    const QuestionsDisplayNotifier &d = *m_display;
    // Selection wins over hover, so a selected chip has the same colours under the pointer.
    if (m_selected) {
        const QColor a = accent();
        return {ui::withAlpha(a, kRailChipBorderAlpha), ui::blend(d.cardBackground(), a, kRailChipFillAlpha), a};
    }
    if (isHovered())
        return {d.borderDefault(), d.surfaceLight(), d.textSecondary()};
    // Zero alpha on the light surface keeps the colour channels of the hovered fill, unlike a
    // transparent black.
    return {d.borderSubtle(), ui::withAlpha(d.surfaceLight(), 0), d.textSecondary()};
}

FilterRailChip::Look FilterRailChip::shown() const
{
    const Look to = target();
    const double t = m_progress.value();
    return {ui::blend(m_from.border, to.border, t), ui::blend(m_from.fill, to.fill, t), ui::blend(m_from.text, to.text, t)};
}

void FilterRailChip::restyle()
{
    m_progress.start([this] { update(); }, 0, 1, kRailChipFade);
}

QFont FilterRailChip::labelFont() const
{
    return ui::font(ui::TextStyle{kRailChipLabelPx, m_selected ? ui::FontWeight::SemiBold : ui::FontWeight::Regular});
}

QSize FilterRailChip::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    return {int(std::ceil(kRailChipPadH * 2 + fm.horizontalAdvance(m_label))), int(std::ceil(kRailChipPadV * 2 + fm.height()))};
}

void FilterRailChip::hoveredChanged()
{
    m_from = shown();
    restyle();
}

void FilterRailChip::paintEvent(QPaintEvent *)
{
    const Look look = shown();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path; half a pixel of inset keeps the outline inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(look.fill);
    p.setPen(QPen(look.border, ui::space::Hairline));
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(labelFont());
    p.setPen(look.text);
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

} // namespace kelvra

#include "moc_filter_rail_chip.cpp"
