/*
 * Measures and paints a small card in its own coordinates, from the origin. paint() takes its box
 * from size(), so the tile and the space a caller reserves come from the same font metrics. The
 * caller positions and scales the card through the painter's transform.
 */
#include "features/user/presentation/stages/float_card.h"

#include "features/user/presentation/stages/stage_palette.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra::stage {

namespace {
constexpr qreal kFloatFillAlpha = 0.94;
constexpr qreal kFloatRadius = 12;
constexpr qreal kFloatInsetX = 10;
constexpr qreal kFloatInsetY = 8;
constexpr qreal kFloatIcon = 15;
constexpr qreal kFloatIconGap = 8;
constexpr qreal kFloatShadeAlpha = 0.4;
constexpr ui::TextStyle kFloatTitle{11, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kFloatSubtitle{9};

ui::ShadowSpec floatShadow()
{
    return {stage_palette::Shade.withAlpha(kFloatShadeAlpha), 0, ui::space::Px6, ui::space::Px16};
}
} // namespace

// The wider of the two lines sets the width, added to 2 × 10 + 15 + 8 = 43 for insets, icon and
// gap. Both sides round up so fractional text metrics are not cut.
QSizeF FloatCard::size() const
{
    const QFontMetricsF t(ui::font(kFloatTitle));
    const QFontMetricsF s(ui::font(kFloatSubtitle));
    const qreal textW = std::max(t.horizontalAdvance(title), s.horizontalAdvance(subtitle));
    const qreal textH = t.height() + s.height();
    return {std::ceil(2 * kFloatInsetX + kFloatIcon + kFloatIconGap + textW),
            std::ceil(2 * kFloatInsetY + std::max(kFloatIcon, textH))};
}

// Leaves the painter's pen, brush and font changed; a caller that needs its own must save and
// restore them.
void FloatCard::paint(QPainter &p) const
{
    using namespace stage_palette;
    const QRectF box(QPointF(), size());
    ui::paintShadow(p, box, kFloatRadius, floatShadow());
    p.setPen(QPen(QColor(Border), 1));
    p.setBrush(QColor(PanelTop.withAlpha(kFloatFillAlpha)));
    // A 1-wide pen straddles the path, so the half-unit inset keeps the border inside the box.
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kFloatRadius, kFloatRadius);
    ui::IconGlyph{icon, kFloatIcon, color}.paint(p, QRectF(kFloatInsetX, 0, kFloatIcon, box.height()));
    const QFontMetricsF t(ui::font(kFloatTitle));
    const QFontMetricsF s(ui::font(kFloatSubtitle));
    const qreal x = kFloatInsetX + kFloatIcon + kFloatIconGap;
    const qreal top = (box.height() - t.height() - s.height()) / 2;
    p.setFont(ui::font(kFloatTitle));
    p.setPen(QColor(Primary));
    // Drawing text at a point places its baseline there, hence the ascent added to the top of the
    // line.
    p.drawText(QPointF(x, top + t.ascent()), title);
    p.setFont(ui::font(kFloatSubtitle));
    p.setPen(QColor(Caption));
    p.drawText(QPointF(x, top + t.height() + s.ascent()), subtitle);
}

} // namespace kelvra::stage
