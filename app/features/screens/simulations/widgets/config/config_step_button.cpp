/*
 * Draws a small square button with a minus or plus icon that can be tapped only while it has an
 * action. setAction sets the enabled flag and the tap handler together, and paintEvent picks the
 * fill and icon colour from that flag.
 */
#include "features/screens/simulations/widgets/config/config_step_button.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kStepSide = 36;
constexpr qreal kStepIcon = 18;
constexpr char32_t kGlyphMinus = 0xE11C;
constexpr char32_t kGlyphPlus = 0xE13D;
constexpr double kStepIdleFill = 0.06;
constexpr double kStepHoverFill = 0.14;
} // namespace

ConfigStepButton::ConfigStepButton(Kind kind, QWidget *parent)
    : ConfigTappable(ui::duration::Fade, parent), m_kind(kind)
{
    setFixedSize(kStepSide, kStepSide);
    setDisabledCursor(Qt::ForbiddenCursor);
    setAccessibleName(kind == Kind::Minus ? QStringLiteral("Menos") : QStringLiteral("Mais"));
    // There is no action yet, so the button takes no taps until setAction brings one.
    setTapEnabled(false);
}

void ConfigStepButton::setAction(std::function<void()> action)
{
    // Tested before the move below, because a moved-from std::function may or may not still be
    // empty.
    setTapEnabled(bool(action));
    onTap = std::move(action);
}

QSize ConfigStepButton::sizeHint() const
{
    return {kStepSide, kStepSide};
}

void ConfigStepButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double fill = ui::lerp(kStepIdleFill, kStepHoverFill, hoverProgress());
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    // Enabled, the opacity rises from 0.06 to 0.14 with the hover, so 0.10 halfway. Disabled, it
    // stays at 0.03 and ignores the pointer.
    p.setBrush(ui::color::TextPrimary.withAlpha(tapEnabled() ? fill : kStepIdleFill / 2).color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Control, ui::radius::Control);
    const QColor icon = tapEnabled() ? ui::color::TextPrimary.color() : ui::color::TextMuted.color();
    ui::IconGlyph{m_kind == Kind::Minus ? kGlyphMinus : kGlyphPlus, kStepIcon, icon}.paint(p, QRectF(rect()));
}

} // namespace kelvra

#include "moc_config_step_button.cpp"
