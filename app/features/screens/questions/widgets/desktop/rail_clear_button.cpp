/*
 * Draws the clear button and fades it with the filter's state. setActive() switches pointer, focus
 * and cursor at once, while the opacity follows over the fade and paintEvent() draws whatever
 * value it has reached. The widget is never hidden, so its layout space stays the same in both
 * states.
 */
#include "features/screens/questions/widgets/desktop/rail_clear_button.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kRailClearFade = std::chrono::milliseconds(160);
constexpr qreal kRailClearLabelPx = 12;
constexpr qreal kRailClearIcon = 14;
constexpr qreal kRailClearPadH = ui::space::Px10;
constexpr qreal kRailClearPadV = ui::space::Px6;
constexpr qreal kRailClearGap = ui::space::Px6;
constexpr char32_t kRailClearGlyph = 0xE3B5;  // funnel-x

QFont railClearFont()
{
    return ui::font(ui::TextStyle{kRailClearLabelPx, ui::FontWeight::Medium});
}
} // namespace

RailClearButton::RailClearButton(QuestionsDisplayNotifier *display, std::function<void()> clear, QWidget *parent)
    : ui::Pressable(parent), m_display(display ? display : &QuestionsThemeScope::fallback())
{
    onPressed = [this, clear = std::move(clear)] {
        // Checked at the press itself, so a press that arrives while inactive, during the fade-out
        // for example, does nothing.
        if (m_active && clear)
            clear();
    };
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QString::fromUtf8(kLabel));
    connect(m_display, &QuestionsDisplayNotifier::changed, this, [this] { update(); });
    // m_active starts as true so that this call gets past the early return and applies the
    // inactive settings. The jump to 0 must come after it, or the button would be seen fading out
    // when first shown.
    setActive(false);
    m_opacity.jumpTo(0);
}

void RailClearButton::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // Clicks pass through and Tab skips the button as soon as it turns inactive, before the fade
    // has ended.
    setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    setFocusPolicy(active ? Qt::TabFocus : Qt::NoFocus);
    setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
    m_opacity.animateTo([this] { update(); }, active ? 1 : 0, kRailClearFade, {.easing = QEasingCurve::Linear});
}

QSize RailClearButton::sizeHint() const
{
    const QFontMetricsF fm(railClearFont());
    // Padding, icon, gap, label, padding: a label 70 wide gives 20 + 14 + 6 + 70 = 110. Rounded up
    // so a fractional text width is not cut.
    return {int(std::ceil(kRailClearPadH * 2 + kRailClearIcon + kRailClearGap + fm.horizontalAdvance(QString::fromUtf8(kLabel)))),
            int(std::ceil(kRailClearPadV * 2 + std::max(fm.height(), kRailClearIcon)))};
}

void RailClearButton::paintEvent(QPaintEvent *)
{
    if (m_opacity.value() <= 0)
        return;
    QPainter p(this);
    p.setOpacity(m_opacity.value());
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, so the hairline border lies on whole pixels and inside the
    // widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(isPressed() ? m_display->borderDefault() : m_display->surfaceLight());
    p.setPen(QPen(m_display->borderSubtle(), ui::space::Hairline));
    p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
    const QColor ink = m_display->textSecondary();
    ui::IconGlyph{kRailClearGlyph, kRailClearIcon, ink}.paint(p, QRectF(kRailClearPadH, (height() - kRailClearIcon) / 2, kRailClearIcon, kRailClearIcon));
    // The label starts at 10 + 14 + 6 = 30, the same parts sizeHint() adds up.
    const qreal x = kRailClearPadH + kRailClearIcon + kRailClearGap;
    p.setFont(railClearFont());
    p.setPen(ink);
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8(kLabel));
}

} // namespace kelvra

#include "moc_rail_clear_button.cpp"
