/*
 * Stacks the title, subtitle, tiles, divider and size line from top to bottom. layoutFor works out
 * the vertical positions for a given width, and the size queries, the tile placement and the
 * painting all start from it, so they agree. The panel paints the texts and the divider itself,
 * while the tiles are child widgets that draw themselves.
 */
#include "core/export/wide_export_panel.h"

#include "core/export/wide_action_tile.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr ui::TextStyle kWideExportPanelTitleStyle{26, ui::FontWeight::Bold};
constexpr ui::TextStyle kWideExportPanelSubtitleStyle{14, ui::FontWeight::Regular, 0, 1.4};
constexpr ui::TextStyle kSizeStyle{12, ui::FontWeight::Medium};
constexpr int kTileGap = ui::space::Px10;
} // namespace

//   Title
//   subtitle
//   ┌ tile ┐ 10 ┌ tile ┐ …
//   ───────────
//   PNG de W × H px
WideExportPanel::WideExportPanel(QString title, QString subtitle, QString sizeLine, QWidget *parent)
    : QWidget(parent), m_title(title, kWideExportPanelTitleStyle), m_subtitle(subtitle, kWideExportPanelSubtitleStyle), m_sizeLine(sizeLine, kSizeStyle)
{
    setAccessibleName(title);
    setAccessibleDescription(sizeLine);
}

void WideExportPanel::setTiles(QList<WideActionTile *> tiles)
{
    // The earlier tiles are destroyed at once, so pointers taken from tiles() before this call
    // dangle, and the new list must not hold a tile of the old one.
    qDeleteAll(m_tiles);
    m_tiles = std::move(tiles);
    for (WideActionTile *tile : m_tiles) {
        tile->setParent(this);
        // setParent hides a widget, so each tile has to be shown again.
        tile->show();
    }
    updateGeometry();
    // New tiles need placing even if the panel keeps its size and Qt sends no resize. The null
    // event tells resizeEvent to skip the base class call.
    resizeEvent(nullptr);
}

WideExportPanel::Layout WideExportPanel::layoutFor(int width) const
{
    Layout l{};
    l.titleTop = 0;
    l.subtitleTop = l.titleTop + m_title.layout(width) + ui::space::GapSmall;
    l.tilesTop = l.subtitleTop + m_subtitle.layout(width) + ui::space::GapSection;
    qreal y = l.tilesTop;
    for (const WideActionTile *tile : m_tiles)
        y += tile->heightForWidth(width) + kTileGap;
    // y already holds a tile gap after the last tile: two tiles of 60 starting at 100 give 240, so
    // the divider lies 10 plus GapSmall below them.
    l.dividerTop = y + ui::space::GapSmall;
    l.sizeTop = l.dividerTop + ui::space::Hairline + ui::space::GapLarge;
    l.height = l.sizeTop + m_sizeLine.layout(width);
    return l;
}

int WideExportPanel::heightForWidth(int width) const
{
    return int(std::ceil(layoutFor(width).height));
}

QSize WideExportPanel::sizeHint() const
{
    return {kWidth, heightForWidth(kWidth)};
}

void WideExportPanel::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    const Layout l = layoutFor(width());
    qreal y = l.tilesTop;
    for (WideActionTile *tile : m_tiles) {
        const int h = tile->heightForWidth(width());
        tile->setGeometry(0, int(y), width(), h);
        // The same step as in layoutFor; changing only one of them would move the tiles away from
        // the divider.
        y += h + kTileGap;
    }
    update();
}

void WideExportPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Wraps the texts again for the real width, since sizeHint may have left them laid out for
    // kWidth.
    const Layout l = layoutFor(width());
    m_title.paint(p, QPointF(0, l.titleTop), ui::color::TextPrimary);
    m_subtitle.paint(p, QPointF(0, l.subtitleTop), ui::color::TextBody);
    p.fillRect(QRectF(0, l.dividerTop, width(), ui::space::Hairline), QColor(ui::color::Hairline));
    m_sizeLine.paint(p, QPointF(0, l.sizeTop), ui::color::TextMuted);
}

} // namespace kelvra

#include "moc_wide_export_panel.cpp"
