/*
 * Draws a round icon button whose look follows whether it can be pressed. setAction stores the
 * callback in onPressed, which hasAction also reads as the flag, and fades the opacity that
 * paintEvent applies. setColour changes the disc, and iconColour works out the arrow's shade from
 * it at paint time. Widget size and disc position both come from glowReach, so they must change
 * together.
 */
#include "features/user/presentation/widgets/presentation_arrow_button.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kArrowIcon = 19;
constexpr qreal kArrowInertOpacity = 0.3;
constexpr qreal kArrowGlowAlpha = 0.35;
constexpr qreal kArrowGlowDy = 6;
constexpr qreal kArrowGlowBlur = 16;
constexpr qreal kArrowPlainAlpha = 0.06;
constexpr qreal kArrowLightColour = 0.5; // relative luminance above which the arrow is dark

ui::ShadowSpec arrowGlow(const QColor &c)
{
    return {ui::Rgba(c.rgba()).withAlpha(kArrowGlowAlpha), 0, kArrowGlowDy, kArrowGlowBlur};
}

double arrowChannel(double c)
{
    // Undoes the sRGB curve of a channel in 0..1, so 0.5 becomes about 0.21.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double arrowLuminance(const QColor &c)
{
    return 0.2126 * arrowChannel(c.redF()) + 0.7152 * arrowChannel(c.greenF()) + 0.0722 * arrowChannel(c.blueF());
}
} // namespace

PresentationArrowButton::PresentationArrowButton(char32_t icon, const QString &name, QWidget *parent)
    : ui::Pressable(parent), m_icon(icon)
{
    setAccessibleName(name);
    m_opacity.jumpTo(kArrowInertOpacity); // no action yet
    const int side = kSide + 2 * glowReach();
    setFixedSize(side, side);
}

int PresentationArrowButton::glowReach()
{
    const QMarginsF m = ui::shadowMargins(arrowGlow(Qt::white));
    // The largest margin is used on all four sides, which keeps the disc centred although the glow
    // is shifted down.
    return int(std::ceil(std::max({m.left(), m.top(), m.right(), m.bottom()})));
}

void PresentationArrowButton::setAction(std::function<void()> action)
{
    // Read before onPressed is replaced: swapping one action for another must not start a fade.
    const bool had = hasAction();
    onPressed = std::move(action);
    if (hasAction())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    if (had != hasAction())
        m_opacity.animateTo([this] { update(); }, hasAction() ? 1 : kArrowInertOpacity, kFade,
                            {.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true});
}

void PresentationArrowButton::setColour(std::optional<QColor> colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    update();
}

QColor PresentationArrowButton::iconColour() const
{
    if (!m_colour)
        return ui::color::TextBody;
    // Pure green has a luminance of 0.7152 and gets the dark arrow; pure red has 0.2126 and gets
    // the light one.
    return arrowLuminance(*m_colour) > kArrowLightColour ? QColor(ui::color::PageBackground) : QColor(ui::color::TextPrimary);
}

void PresentationArrowButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity.value());
    const QRectF disc(glowReach(), glowReach(), kSide, kSide);
    if (m_colour) {
        if (hasAction())
            ui::paintShadow(p, disc, kSide / 2.0, arrowGlow(*m_colour));
        p.setPen(Qt::NoPen);
        p.setBrush(*m_colour);
    } else {
        p.setPen(QPen(QColor(ui::color::Outline), ui::space::Hairline));
        p.setBrush(QColor(ui::color::TextPrimary.withAlpha(kArrowPlainAlpha)));
    }
    // A stroke straddles its path, so the outlined disc is inset by half a pixel: 43 px plus a
    // one-pixel pen ends at the 44-px edge.
    p.drawEllipse(m_colour ? disc : disc.adjusted(0.5, 0.5, -0.5, -0.5));
    ui::IconGlyph{m_icon, kArrowIcon, iconColour()}.paint(p, disc);
}

} // namespace kelvra

#include "moc_presentation_arrow_button.cpp"
