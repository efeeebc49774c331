/*
 * Shows one filter choice as a toggling pill whose whole look follows a single number, m_level,
 * from 0 (resting) to 1 (chosen). A tap does not flip the chip: it calls the spec's onTap, and the
 * new state comes back through setSpec(), which moves m_level towards it. paintEvent() blends
 * colours, outline and badge by that level. The parent flow reads the same level to draw the
 * shadow, so chip and parent have to be repainted together.
 */
#include "features/screens/questions/widgets/filter/selectable_chip.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kChipChange = std::chrono::milliseconds(180);
constexpr qreal kSelectableChipLabel = 12;
constexpr qreal kChipPadH = ui::space::Px14;
constexpr qreal kChipPadV = ui::space::Px8;
constexpr qreal kChipBadge = 18;
constexpr qreal kChipBadgeText = 10;
constexpr qreal kChipBadgeGap = ui::space::Px6;
constexpr qreal kChipSelectedOutline = 1.5;
constexpr qreal kChipBadgeOnFill = 0.25;
constexpr qreal kChipBadgeOffFill = 0.15;

QFont selectableChipFont(bool selected)
{
    return ui::font(ui::TextStyle{kSelectableChipLabel, selected ? ui::FontWeight::SemiBold : ui::FontWeight::Regular});
}
} // namespace

// The level starts at its final value, so a chip created as chosen appears chosen at once, without
// easing in.
SelectableChip::SelectableChip(SelectableChipSpec spec, QWidget *parent)
    : ui::Pressable(parent), m_spec(std::move(spec)), m_level(m_spec.selected ? 1 : 0)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    ui::setAccessibleChecked(this, m_spec.selected);
    setAccessibleName(m_spec.label);
    if (!m_spec.tooltip.isEmpty())
        ui::Tooltip::attach(this, m_spec.tooltip);
    onPressed = [this] {
        // A copy: the tap rebuilds the editor, which hands this widget a new spec.
        const std::function<void()> tap = m_spec.onTap;
        if (tap)
            tap();
    };
}

// Label and badge are expected to stay the same, since no new geometry is requested here;
// SelectableChipFlow::setChips() builds new chips when either differs.
void SelectableChip::setSpec(SelectableChipSpec spec)
{
    // Both comparisons need the old spec, so they come before the move that overwrites it.
    const bool changed = spec.selected != m_spec.selected;
    const bool restyled = spec.accent != m_spec.accent;
    m_spec = std::move(spec);
    if (changed) {
        ui::setAccessibleChecked(this, m_spec.selected);
        // The animation repaints through repaintWithShadow() because the shadow's strength also
        // depends on the level; updating the chip alone would leave an outdated shadow around it.
        m_level.animateTo([this] { repaintWithShadow(); }, m_spec.selected ? 1 : 0, kChipChange,
                          {.easing = QEasingCurve(m_spec.eased ? QEasingCurve::OutCubic : QEasingCurve::Linear)});
    } else if (restyled) {
        // With the choice unchanged there is nothing to ease, but a new accent still colours the
        // fill, the badge and the shadow.
        repaintWithShadow();
    }
}

void SelectableChip::repaintWithShadow()
{
    update();
    // The shadow lies on the flow behind the chip, around it.
    if (QWidget *flow = parentWidget())
        flow->update(geometry().adjusted(-ui::space::Px12, -ui::space::Px12, ui::space::Px12, ui::space::Px12));
}

QSize SelectableChip::sizeHint() const
{
    // Measured in the chosen weight, so a chip keeps its width when it is toggled.
    const QFontMetricsF fm(selectableChipFont(true));
    qreal w = 2 * kChipPadH + fm.horizontalAdvance(m_spec.label);
    qreal h = 2 * kChipPadV + fm.height();
    if (!m_spec.badge.isEmpty()) {
        w += kChipBadge + kChipBadgeGap;
        // A badge needs 18 plus 6 above and below, so the chip is at least 30 high even when the
        // label's font is small. In width the badge adds 18 + 6 = 24.
        h = std::max(h, kChipBadge + 2 * ui::space::Px6);
    }
    return {int(std::ceil(w)), int(std::ceil(h))};
}

void SelectableChip::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    const double t = m_level.value();
    const QColor accent = m_spec.accent;
    const QColor fill = ui::blend(n.surfaceLight(), accent, t);
    const QColor border = ui::blend(n.borderDefault(), accent, t);
    const QColor text = ui::blend(n.textSecondary(), QColor(Qt::white), t);
    // The outline grows with the level from 1 to 1.5; halfway, at t = 0.5, it is 1.25.
    const qreal line = 1 + (kChipSelectedOutline - 1) * t;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so the box is drawn in by half the line to keep the outline
    // inside the widget.
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    // Capped at half the height, so a chip lower than 40 gets fully round ends.
    const qreal r = std::min(kRadius, box.height() / 2);
    p.setPen(QPen(border, line));
    p.setBrush(fill);
    p.drawRoundedRect(box, r, r);
    qreal x = kChipPadH;
    if (!m_spec.badge.isEmpty()) {
        const QRectF badge(x, (height() - kChipBadge) / 2, kChipBadge, kChipBadge);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::blend(ui::withAlpha(accent, kChipBadgeOffFill), ui::withAlpha(Qt::white, kChipBadgeOnFill), t));
        p.drawEllipse(badge);
        p.setFont(ui::font(ui::TextStyle{kChipBadgeText, ui::FontWeight::Bold}));
        p.setPen(ui::blend(accent, QColor(Qt::white), t));
        p.drawText(badge, Qt::AlignCenter, m_spec.badge);
        x += kChipBadge + kChipBadgeGap;
    }
    // A font weight is not blended here, so it switches once, at the middle of the change. The
    // width was measured in semi-bold and does not jump.
    const bool selected = t >= 0.5;
    p.setFont(selectableChipFont(selected));
    p.setPen(text);
    p.drawText(QRectF(x, 0, width() - x - kChipPadH, height()), Qt::AlignCenter, m_spec.label);
}

} // namespace kelvra

#include "moc_selectable_chip.cpp"
