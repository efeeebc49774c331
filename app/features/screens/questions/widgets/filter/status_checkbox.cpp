/*
 * Paints a full-width status row that moves between its neutral and chosen looks by one level,
 * m_level, from 0 to 1. Pressing the row does not change it: onTap tells the owner, who answers
 * through setSpec(), and a changed choice starts the animation. Each frame redraws the row from
 * the current spec and level. sizeHint() and paintEvent() place their parts with the same
 * constants, so a change to one calls for a change to the other.
 */
#include "features/screens/questions/widgets/filter/status_checkbox.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kStatusChange = std::chrono::milliseconds(160);
constexpr qreal kStatusIcon = 16;
constexpr qreal kStatusLabel = 13;
constexpr qreal kStatusCheck = 18;
constexpr qreal kStatusCheckMark = 12;
constexpr qreal kStatusFill = 0.10;
constexpr qreal kStatusOutline = 0.50;
constexpr int kStatusPadH = ui::space::Px14;
constexpr int kStatusPadV = ui::space::Px12;
constexpr char32_t kStatusCheckGlyph = 0xE06C; // check
} // namespace

// The level takes the initial choice directly, so a row built as chosen does not animate on first
// display.
StatusCheckbox::StatusCheckbox(StatusCheckboxSpec spec, QWidget *parent)
    : ui::Pressable(parent), m_spec(std::move(spec)), m_level(m_spec.selected ? 1 : 0)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    ui::setAccessibleRole(this, QAccessible::CheckBox);
    ui::setAccessibleChecked(this, m_spec.selected);
    setAccessibleName(m_spec.label);
    onPressed = [this] {
        // A copy: the tap rebuilds the editor, which hands this widget a new spec.
        const std::function<void()> tap = m_spec.onTap;
        if (tap)
            tap();
    };
}

void StatusCheckbox::setSpec(StatusCheckboxSpec spec)
{
    // Compared before the move, while the old choice is still at hand.
    const bool changed = spec.selected != m_spec.selected;
    m_spec = std::move(spec);
    if (!changed) {
        // The icon, label, accent or tap handler may have changed even though the choice did not,
        // so the row is redrawn without an animation.
        update();
        return;
    }
    ui::setAccessibleChecked(this, m_spec.selected);
    m_level.animateTo([this] { update(); }, m_spec.selected ? 1 : 0, kStatusChange);
}

QSize StatusCheckbox::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{kStatusLabel, ui::FontWeight::Medium}));
    // Measured in the medium weight of the chosen state, so the hint does not change with the
    // choice. The height is 12 + 18 + 12 = 42 at least, since the check sets the minimum even for
    // a lower label.
    return {int(std::ceil(2 * kStatusPadH + kStatusIcon + ui::space::Px10 + fm.horizontalAdvance(m_spec.label) + kStatusCheck)),
            int(std::ceil(2 * kStatusPadV + std::max<qreal>(fm.height(), kStatusCheck)))};
}

void StatusCheckbox::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    const double t = m_level.value();
    const QColor accent = m_spec.accent;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so that a one-pixel outline falls on whole pixels and is not
    // cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::blend(n.borderDefault(), ui::withAlpha(accent, kStatusOutline), t), ui::space::Hairline));
    // The inner blend gives the chosen fill, 10 % accent over the card background; the outer one
    // moves from the neutral fill to it as t grows.
    p.setBrush(ui::blend(n.surfaceLight(), ui::blend(n.cardBackground(), accent, kStatusFill), t));
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    const qreal mid = height() / 2.0;
    ui::IconGlyph{m_spec.icon, kStatusIcon, ui::blend(n.textTertiary(), accent, t)}.paint(
        p, QRectF(kStatusPadH, mid - kStatusIcon / 2, kStatusIcon, kStatusIcon));
    const qreal x = kStatusPadH + kStatusIcon + ui::space::Px10;
    // Room for the check is kept even while it is hidden, so the label does not shift when the row
    // is chosen. In a row 300 wide the label runs from 14 + 16 + 10 = 40 to 300 - 14 - 18 - 8 =
    // 260.
    const qreal right = width() - kStatusPadH - kStatusCheck - ui::space::Px8;
    p.setFont(ui::font(ui::TextStyle{kStatusLabel, t >= 0.5 ? ui::FontWeight::Medium : ui::FontWeight::Regular}));
    p.setPen(ui::blend(n.textSecondary(), n.textPrimary(), t));
    p.drawText(QRectF(x, 0, right - x, height()), Qt::AlignLeft | Qt::AlignVCenter, m_spec.label);
    if (t > 0) {
        const QRectF check(width() - kStatusPadH - kStatusCheck, mid - kStatusCheck / 2, kStatusCheck, kStatusCheck);
        // Opacity affects everything painted after it, so the check is drawn last and fades in
        // alone.
        p.setOpacity(t);
        p.setPen(Qt::NoPen);
        p.setBrush(accent);
        p.drawEllipse(check);
        // Centres the mark of 12 in the circle of 18, with (18 - 12) / 2 = 3 on each side.
        ui::IconGlyph{kStatusCheckGlyph, kStatusCheckMark, Qt::white}.paint(
            p, check.adjusted((kStatusCheck - kStatusCheckMark) / 2, (kStatusCheck - kStatusCheckMark) / 2,
                              -(kStatusCheck - kStatusCheckMark) / 2, -(kStatusCheck - kStatusCheckMark) / 2));
    }
}

} // namespace kelvra

#include "moc_status_checkbox.cpp"
