/*
 * Arranges metric tiles in a wrapping grid without a QLayout. One routine, place(), works out
 * columns, row heights and positions; the height queries run it without moving anything and
 * resizeEvent runs it again to set the geometry, so the measured and the real arrangement come
 * from the same arithmetic. Each tile lays out its own texts and paints its own frame, whose
 * strength follows an animated value driven by the pointer.
 */
#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"

#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_chips.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr std::chrono::milliseconds kMetricTileLook{180};
constexpr double kMetricTileTintQuiet = 0.06;
constexpr double kMetricTileTintLit = 0.12;
constexpr double kMetricTileBorderQuiet = 0.22;
constexpr double kMetricTileBorderLit = 0.5;
constexpr int kMetricTilePad = 14;
} // namespace

StatsMetricTile::StatsMetricTile(const StatsMetric &m, QWidget *parent) : QWidget(parent), m_color(m.color)
{
    // Makes Qt repaint the tile when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
    const Responsive rs = stats::rs(this);
    auto *col = new QVBoxLayout(this);
    const int pad = int(rs.space(kMetricTilePad));
    col->setContentsMargins(pad, pad, pad, pad);
    col->setSpacing(ui::space::GapTight);
    auto *head = new QHBoxLayout;
    head->setSpacing(ui::space::Px6);
    head->addWidget(new ui::IconGlyphView(ui::IconGlyph{m.icon, rs.icon(14), m.color}));
    head->addWidget(new ui::TextBlockView(m.label.toUpper(), {rs.text(10.5), ui::FontWeight::SemiBold, 0.4}, stats::TextSecondary, 1),
                    1);
    col->addLayout(head);
    col->addWidget(new ui::TextBlockView(m.value, {rs.text(24), ui::FontWeight::Bold}, m.color, 1));
    col->addWidget(new ui::TextBlockView(m.caption, {rs.text(11), ui::FontWeight::Regular}, stats::TextSecondary, 1));
    // Tests whether a difference is present, not its value, so a difference of 0 still gets its
    // pill.
    if (m.delta)
        col->addWidget(new StatsDeltaChip(*m.delta, m.deltaSuffix, m.invertDelta, true), 0, Qt::AlignLeft);
    setAccessibleName(m.label + QStringLiteral(": ") + m.value);
}

int StatsMetricTile::heightForWidth(int width) const
{
    // The frame is painted inside the layout's margins, so the layout's height is already the full
    // height of the tile.
    return layout()->heightForWidth(width);
}

void StatsMetricTile::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    // The callback requests a repaint so that paintEvent can read the new value; leaveEvent runs
    // the same animation back to 0.
    m_lit.animateTo([this] { update(); }, 1, kMetricTileLook);
}

void StatsMetricTile::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_lit.animateTo([this] { update(); }, 0, kMetricTileLook);
}

void StatsMetricTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Border and fill move together with t: halfway, at 0.5, the border's alpha is 0.36 and the
    // tint strength 0.09.
    const double t = m_lit.value();
    p.setPen(QPen(ui::withAlpha(m_color, kMetricTileBorderQuiet + (kMetricTileBorderLit - kMetricTileBorderQuiet) * t), ui::space::Hairline));
    p.setBrush(stats::statsTint(m_color, kMetricTileTintQuiet + (kMetricTileTintLit - kMetricTileTintQuiet) * t));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
}

StatsMetricStrip::StatsMetricStrip(QList<StatsMetric> metrics, double minTileWidth, QWidget *parent)
    : QWidget(parent), m_minTile(minTileWidth)
{
    for (int i = 0; i < metrics.size(); ++i) {
        // The strip is the parent, as no layout would take the tile over. m_tiles therefore holds
        // the SimEntrance wrappers, and these are what place() measures and moves.
        auto *entrance = new SimEntrance(new StatsMetricTile(metrics.at(i)), i, 16, 0, this);
        m_tiles.append(entrance);
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

int StatsMetricStrip::columnsFor(double width, int count, double minTile, double gap)
{
    // This must come before the clamp, whose upper bound would otherwise lie below its lower bound
    // of 1, which std::clamp doesn't allow.
    if (count < 1)
        return 0;
    // n tiles need n × minTile + (n − 1) × gap; adding one gap to both sides leaves a plain
    // division. For 640 px, tiles of 148 and a gap of 10, 650 ÷ 158 is 4.1, so 4 columns, each
    // 152.5 wide.
    const int fit = int(std::floor((width + gap) / (minTile + gap)));
    return std::clamp(fit, 1, count);
}

double StatsMetricStrip::tileWidthFor(double width, int columns, double gap)
{
    return columns < 1 ? 0 : (width - (columns - 1) * gap) / columns;
}

double StatsMetricStrip::gap() const
{
    return stats::rs(this).space(kGap);
}

// Returns the total height for a width, and with apply also moves the tiles. It can be const
// because it changes only the child widgets, not the strip's own members.
int StatsMetricStrip::place(int width, bool apply) const
{
    const int cols = columnsFor(width, int(m_tiles.size()), m_minTile, gap());
    if (cols < 1)
        return 0;
    const double tileW = tileWidthFor(width, cols, gap());
    double y = 0;
    for (int row = 0; row * cols < m_tiles.size(); ++row) {
        int rowH = 0;
        // The tallest tile sets the height of its row, so a whole row must be measured before its
        // first tile is placed.
        for (int c = 0; c < cols && row * cols + c < m_tiles.size(); ++c)
            rowH = std::max(rowH, m_tiles.at(row * cols + c)->heightForWidth(int(tileW)));
        for (int c = 0; c < cols && row * cols + c < m_tiles.size(); ++c) {
            if (apply) {
                // x is worked out afresh from the unrounded width, so rounding errors don't add up
                // along a row: a width of 152.5 and a gap of 10 give 0, 163, 325 and 488.
                const double x = c * (tileW + gap());
                m_tiles.at(row * cols + c)->setGeometry(QRect(int(std::lround(x)), int(std::lround(y)), int(tileW), rowH));
            }
        }
        y += rowH + gap();
    }
    // Each row added a gap after itself, so the last one is taken off again: two rows of 110 with
    // a gap of 10 give 240 − 10 = 230.
    return int(std::lround(y - gap()));
}

int StatsMetricStrip::heightForWidth(int width) const
{
    return place(width, false);
}

QSize StatsMetricStrip::sizeHint() const
{
    // The width hint of 0 leaves the width to the surrounding layout. The height is measured for
    // at least one minimal tile, so a very narrow strip doesn't ask for the height of squeezed
    // texts.
    return {0, m_tiles.isEmpty() ? 0 : heightForWidth(std::max(width(), int(m_minTile)))};
}

void StatsMetricStrip::resizeEvent(QResizeEvent *)
{
    place(width(), true);
}

} // namespace kelvra

#include "moc_stats_metric_strip.cpp"
