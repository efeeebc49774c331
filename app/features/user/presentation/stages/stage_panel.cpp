/*
 * Paints a rounded gradient surface with two shadows and offers a column for content inside it.
 * The shadows' reach is worked out once, from the accent, and kept as margins. The constructor
 * adds those margins to the column's insets and surfaceRect takes them off the widget's rectangle,
 * so content and painted surface stay aligned at any size.
 */
#include "features/user/presentation/stages/stage_panel.h"

#include "features/user/presentation/stages/stage_palette.h"
#include "platform/ui/shadow_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kPanelShadeAlpha = 0.45;
constexpr qreal kPanelGlowAlpha = 0.16;

ui::ShadowSpec panelShade()
{
    return {stage_palette::Shade.withAlpha(kPanelShadeAlpha), 0, ui::space::Px16, ui::space::Px32};
}

ui::ShadowSpec panelGlow(ui::Rgba accent)
{
    return {accent.withAlpha(kPanelGlowAlpha), 0, ui::space::Px10, ui::space::Px28};
}

// Takes the larger reach of the two shadows on each side, rounded up: reaches of 40.2 and 38 give
// 41, so neither shadow is cut at the widget's edge.
QMargins reachOf(ui::Rgba accent)
{
    const QMarginsF a = ui::shadowMargins(panelShade());
    const QMarginsF b = ui::shadowMargins(panelGlow(accent));
    const auto side = [](qreal x, qreal y) { return int(std::ceil(std::max(x, y))); };
    return {side(a.left(), b.left()), side(a.top(), b.top()), side(a.right(), b.right()), side(a.bottom(), b.bottom())};
}
} // namespace

StagePanel::StagePanel(int inset, ui::Rgba accent, QWidget *parent)
    : QWidget(parent), m_accent(accent), m_shadowMargins(reachOf(accent)), m_column(new QVBoxLayout(this))
{
    // The strip around the surface is left unfilled, so whatever lies behind the panel shows
    // through the soft shadows.
    setAttribute(Qt::WA_NoSystemBackground);
    m_column->setContentsMargins(m_shadowMargins + QMargins(inset, inset, inset, inset));
    m_column->setSpacing(0);
}

QRectF StagePanel::surfaceRect() const
{
    return QRectF(rect()).marginsRemoved(QMarginsF(m_shadowMargins));
}

void StagePanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF surface = surfaceRect();
    // Both shadows come from the shadow painter's cache: one blurred image per size.
    ui::paintShadow(p, surface, stage_palette::PanelRadius, panelShade());
    // Drawn after the black shadow, so the glow tints it instead of being darkened by it.
    ui::paintShadow(p, surface, stage_palette::PanelRadius, panelGlow(m_accent));
    QLinearGradient fill(surface.topLeft(), surface.bottomRight());
    fill.setColorAt(0, stage_palette::PanelTop);
    fill.setColorAt(1, stage_palette::PanelBottom);
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(stage_palette::Border.color(), ui::space::Hairline));
    p.setBrush(fill);
    // The path runs along the middle of the border, so its radius shrinks by the same half pen;
    // the border's outer edge then keeps the full radius of 20.
    p.drawRoundedRect(surface.adjusted(half, half, -half, -half), stage_palette::PanelRadius - half,
                      stage_palette::PanelRadius - half);
}

} // namespace kelvra

#include "moc_stage_panel.cpp"
