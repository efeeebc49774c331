/*
 * Cross-fades a pressable button between two icons from a single progress value. setOpen changes
 * the state and its texts at once, then animates the progress towards 0 or 1, asking for a repaint
 * on the way; paintEvent derives the size and opacity of both icons from that value. Nothing here
 * flips the state on a press, so the owner calls setOpen.
 */
#include "features/screens/questions/screens/bank_search_toggle.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kSearchToggleSearchGlyph = 0xE151;  // search
constexpr char32_t kSearchToggleCloseGlyph = 0xE1B2;   // x
constexpr qreal kSearchToggleToggleIcon = 20;
constexpr int kSearchToggleToggleSide = 40;
constexpr double kSearchToggleHiddenScale = 0.6;
constexpr double kSearchTogglePressedOpacity = 0.6;
constexpr std::chrono::milliseconds kSearchToggleToggleSwitch{220};
} // namespace

// The progress starts at its end value, so a toggle built open shows the close icon without a
// transition.
BankSearchToggle::BankSearchToggle(bool open, QWidget *parent)
    : ui::Pressable(parent), m_open(open), m_progress(open ? 1.0 : 0.0)
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    describe();
}

void BankSearchToggle::describe()
{
    const QString tip = QString::fromUtf8(m_open ? kCloseTooltip : kOpenTooltip);
    setAccessibleName(tip);
    ui::Tooltip::attach(this, tip);
}

void BankSearchToggle::setOpen(bool open)
{
    // A repeated call with the same state returns here and leaves a running animation alone.
    if (open == m_open)
        return;
    // Set before describe, which picks the text from m_open.
    m_open = open;
    describe();
    m_progress.animateTo([this] { update(); }, open ? 1.0 : 0.0, kSearchToggleToggleSwitch);
}

QSize BankSearchToggle::sizeHint() const
{
    return {kSearchToggleToggleSide, kSearchToggleToggleSide};
}

void BankSearchToggle::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_progress.value();
    const QPointF c = QRectF(rect()).center();
    const auto paintIcon = [&](char32_t glyph, const QColor &color, double shown) {
        if (shown <= 0)
            return;
        // At t = 0.25 the search icon has shown = 0.75, so it is 20 * 0.9 = 18 px at opacity 0.75,
        // while the close icon is 14 px at 0.25. A press multiplies each opacity by 0.6.
        const qreal side = kSearchToggleToggleIcon * ui::lerp(kSearchToggleHiddenScale, 1.0, shown);
        p.setOpacity(shown * (isPressed() ? kSearchTogglePressedOpacity : 1.0));
        ui::IconGlyph{glyph, side, color}.paint(p, QRectF(c.x() - side / 2, c.y() - side / 2, side, side));
    };
    paintIcon(kSearchToggleSearchGlyph, n.textSecondary(), 1.0 - t);
    paintIcon(kSearchToggleCloseGlyph, n.primaryAccent(), t);
}

} // namespace kelvra

#include "moc_bank_search_toggle.cpp"
