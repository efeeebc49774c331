/*
 * Paints the form panel in layers: a plain page fill, the animated backdrop, then a rounded,
 * nearly opaque box with its border.
 */
#include "features/user/auth/widgets/auth_panel.h"

#include "core/widgets/animated_gradient_background.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr ui::Rgba kPanelPanel{0xF2202024};
constexpr qreal kPanelBorderOpacity = 0.35;
constexpr qreal kAuthPanelCorner = ui::radius::Px24;
} // namespace

AuthPanel::AuthPanel(QWidget *parent) : QWidget(parent)
{
    // Qt no longer clears the area first, so paintEvent must cover every pixel; its full-rect fill
    // does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AuthPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color()); // outside a backdrop (captures)
    AnimatedGradientBackground::paintUnder(p, this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::withAlpha(ui::color::Gold, kPanelBorderOpacity), 1));
    p.setBrush(kPanelPanel.color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAuthPanelCorner, kAuthPanelCorner);
}

} // namespace kelvra

#include "moc_auth_panel.cpp"
