/*
 * Draws a pressable disc with a glow and an arrow, sized so that the glow fits inside the widget.
 * setColour only sets up a glide between two colours; shownColour blends them by the running mix,
 * and paintEvent uses that one result for both glow and disc. Pressing changes only the opacity.
 */
#include "features/user/presentation/widgets/presentation_forward_button.h"

#include "core/user/league/league_skin.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kForwardIcon = 21;
constexpr qreal kForwardGlowAlpha = 0.4;
constexpr qreal kForwardGlowDy = 5;
constexpr qreal kForwardGlowBlur = 16;
constexpr qreal kForwardPressedOpacity = 0.85;
constexpr char32_t kForwardGlyph = 0xE049; // arrow-right

ui::ShadowSpec forwardGlow(const QColor &c)
{
    return {ui::Rgba(c.rgba()).withAlpha(kForwardGlowAlpha), 0, kForwardGlowDy, kForwardGlowBlur};
}
} // namespace

PresentationForwardButton::PresentationForwardButton(QColor colour, QWidget *parent)
    : ui::Pressable(parent), m_from(colour), m_to(colour)
{
    setAccessibleName(QStringLiteral("Avançar"));
    setCursor(Qt::PointingHandCursor);
    const int side = kSide + 2 * glowReach();
    setFixedSize(side, side);
}

int PresentationForwardButton::glowReach()
{
    // forwardGlow gives the same offset and blur for every colour, so white serves to measure it.
    const QMarginsF m = ui::shadowMargins(forwardGlow(Qt::white));
    return int(std::ceil(std::max({m.left(), m.top(), m.right(), m.bottom()})));
}

QColor PresentationForwardButton::shownColour() const
{
    return blendColor(m_from, m_to, m_mix.value());
}

void PresentationForwardButton::setColour(QColor colour)
{
    // Compared with the target, not the shown colour, so repeating a call in mid-glide does not
    // restart it.
    if (colour == m_to)
        return;
    // Must come before m_to is replaced, since the blend still needs the old target.
    m_from = shownColour();
    m_to = colour;
    m_mix.start([this] { update(); }, 0, 1, kGlide, {.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true});
}

void PresentationForwardButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(glowReach(), glowReach(), kSide, kSide);
    const QColor colour = shownColour();
    ui::paintShadow(p, disc, kSide / 2.0, forwardGlow(colour));
    // Set after the glow is painted, so a press dims the disc and arrow but leaves the glow at
    // full strength.
    if (isPressed())
        p.setOpacity(kForwardPressedOpacity);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(disc);
    ui::IconGlyph{kForwardGlyph, kForwardIcon, ui::color::TextPrimary}.paint(p, disc);
}

} // namespace kelvra

#include "moc_presentation_forward_button.cpp"
