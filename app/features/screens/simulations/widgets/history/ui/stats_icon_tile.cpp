/*
 * Paints a tinted tile with a centred glyph, both sized from the tile's fixed side and coloured
 * from one colour.
 */
#include "features/screens/simulations/widgets/history/ui/stats_icon_tile.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr double kTileIconShare = 0.5;
constexpr double kTileCornerShare = 0.28;
} // namespace

StatsIconTile::StatsIconTile(char32_t icon, QColor color, int side, bool round, double tint, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_color(std::move(color)), m_round(round), m_tint(tint)
{
    setFixedSize(side, side);
}

void StatsIconTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(m_color, m_tint));
    const QRectF box(rect());
    // A round tile takes half its width as radius, which turns the square into a circle. At a side
    // of 40 the radius is 20, or 11.2 for the square form, and the glyph is 20 px in both.
    const qreal rad = m_round ? box.width() / 2 : box.width() * kTileCornerShare;
    p.drawRoundedRect(box, rad, rad);
    ui::IconGlyph{m_icon, box.width() * kTileIconShare, m_color}.paint(p, box);
}

} // namespace kelvra

#include "moc_stats_icon_tile.cpp"
