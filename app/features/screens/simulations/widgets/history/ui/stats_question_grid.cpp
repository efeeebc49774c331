/*
 * Arranges question cells as a grid of squares filling the available width, and paints each cell.
 * One calculation turns the width, the window width and the scale into columns, side and gap; both
 * the reported height and the placement use it, so they agree. Each cell sits in an entrance
 * wrapper, and it is the wrappers that the grid positions on a resize. A cell keeps its own hover
 * state and passes its data to the callback when clicked. Without questions a message takes the
 * grid's place.
 */
#include "features/screens/simulations/widgets/history/ui/stats_question_grid.h"

#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/shared/sim_entrance.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr double kGridTargetWide = 52, kTargetNarrow = 46;
constexpr double kGridGap = 7;
constexpr int kGridMinColumns = 5, kMaxColumns = 14;
constexpr double kGridWideWindow = 600;
constexpr double kGridTintQuiet = 0.12, kTintHover = 0.22;
constexpr double kGridBorderQuiet = 0.45, kGridBorderHover = 0.85;
constexpr qreal kGridLift = 2;
constexpr std::chrono::milliseconds kGridHoverLook{160};
} // namespace

StatsQuestionCellView::StatsQuestionCellView(QuestionCell cell, std::function<void(const QuestionCell &)> onTap, QWidget *parent)
    : QWidget(parent), m_cell(std::move(cell)), m_onTap(std::move(onTap))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // Qt's tooltip closes on the next press, as a tap dismisses it.
    setToolTip(m_cell.tooltip);
    setAccessibleName(QStringLiteral("Questão %1").arg(m_cell.number));
}

QColor StatsQuestionCellView::tone() const
{
    if (m_cell.blank)
        return stats::Grey;
    return m_cell.correct ? QColor(stats::Good) : QColor(stats::Bad);
}

QColor StatsQuestionCellView::borderColor() const
{
    if (m_cell.gold)
        return stats::Gold;
    // Follows the hover flag and so switches at once, while painting fades between the same two
    // strengths with m_lift.
    return ui::withAlpha(tone(), m_hovered ? kGridBorderHover : kGridBorderQuiet);
}

char32_t StatsQuestionCellView::glyphOf(const QuestionCell &cell)
{
    if (cell.blank)
        return stats::glyph::Dash;
    return cell.correct ? stats::glyph::Check : stats::glyph::Cross;
}

void StatsQuestionCellView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    m_lift.animateTo([this] { update(); }, 1, kGridHoverLook);
}

void StatsQuestionCellView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_lift.animateTo([this] { update(); }, 0, kGridHoverLook);
}

void StatsQuestionCellView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release has to land inside the cell, so dragging off before letting go cancels the tap.
    // An empty callback is allowed.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap(m_cell);
}

void StatsQuestionCellView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_lift.value();
    // Two pixels are kept free at the top for the lift, so the raised box still fits: its top edge
    // moves from 3 to 1. A cell of 52 gets a box 48 high.
    const QRectF box = QRectF(rect()).adjusted(1, 1 + kGridLift, -1, -1).translated(0, -kGridLift * t);
    const QColor c = tone();
    if (t > 0) {
        ui::ShadowSpec shadow{ui::Rgba{ui::withAlpha(c, 0.35 * t).rgba()}, 0, 3, 8};
        ui::paintShadow(p, box, ui::radius::Control, shadow);
    }
    // A gold frame keeps its colour and its thicker line whatever the hover state; other borders
    // go from 0.45 to 0.85 alpha, 0.65 halfway.
    p.setPen(QPen(m_cell.gold ? QColor(stats::Gold) : ui::withAlpha(c, kGridBorderQuiet + (kGridBorderHover - kGridBorderQuiet) * t),
                  m_cell.gold ? 1.6 : 1.0));
    p.setBrush(stats::statsTint(c, kGridTintQuiet + (kTintHover - kGridTintQuiet) * t));
    p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
    // Small cells keep a readable number: a box 48 high gives 12.96 px, one 30 high would give 8.1
    // and is raised to 10.
    const qreal numberPx = std::max<qreal>(10, box.height() * 0.27);
    p.setFont(ui::font(ui::TextStyle{numberPx, ui::FontWeight::Bold}));
    p.setPen(c);
    // The number sits at the bottom of a band from 12% to 56% of the box, and the icon starts 2 px
    // below it. In a box 48 high the band ends at 26.88 and the icon covers 28.88 to 43.28,
    // measured from the box's top.
    const QRectF upper(box.left(), box.top() + box.height() * 0.12, box.width(), box.height() * 0.44);
    p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QString::number(m_cell.number));
    const qreal icon = box.height() * 0.3;
    ui::IconGlyph{glyphOf(m_cell), icon, c}.paint(p, QRectF(box.center().x() - icon / 2, upper.bottom() + 2, icon, icon));
}

StatsQuestionGrid::Layout StatsQuestionGrid::layoutFor(double width, double windowWidth, double scale)
{
    const double target = windowWidth >= kGridWideWindow ? kGridTargetWide : kTargetNarrow;
    const double gap = kGridGap * scale;
    // N columns have only N - 1 gaps, so one gap is added to the width before dividing. Width 400
    // in a window of 800 at scale 1 gives 407 / 59, so 6 columns with sides of 365 / 6 = 60.83. At
    // width 200 the minimum of 5 applies and the sides shrink to 34.4, below the target.
    const int columns = std::clamp(int(std::floor((width + gap) / (target + gap))), kGridMinColumns, kMaxColumns);
    return {columns, (width - (columns - 1) * gap) / columns, gap};
}

StatsQuestionGrid::StatsQuestionGrid(QList<QuestionCell> cells, std::function<void(const QuestionCell &)> onTap, QWidget *parent)
    : QWidget(parent)
{
    if (cells.isEmpty()) {
        auto *col = new QVBoxLayout(this);
        col->setContentsMargins(0, 0, 0, 0);
        col->addWidget(new StatsInlineEmpty(kEmpty, stats::glyph::Dashboard));
        return;
    }
    for (int i = 0; i < cells.size(); ++i) {
        auto *view = new StatsQuestionCellView(cells.at(i), onTap);
        m_cells.append(view);
        // The index 0 is provisional: the row is unknown until the width is, and place() sets it.
        m_slots.append(new SimEntrance(view, 0, 12, 0, this));
    }
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

StatsQuestionGrid::Layout StatsQuestionGrid::currentLayout() const
{
    const Responsive rs = stats::rs(this);
    return layoutFor(width(), rs.width(), rs.space(1));
}

int StatsQuestionGrid::heightForWidth(int width) const
{
    if (m_cells.isEmpty())
        return QWidget::heightForWidth(width);
    const Responsive rs = stats::rs(this);
    const Layout l = layoutFor(width, rs.width(), rs.space(1));
    // Rounds up so that a part-filled last row counts: 13 cells in 6 columns make 3 rows. With
    // sides of 60.83 and gaps of 7 the height is 196.5, reported as 197.
    const int rows = (int(m_cells.size()) + l.columns - 1) / l.columns;
    return int(std::ceil(rows * l.side + (rows - 1) * l.gap));
}

QSize StatsQuestionGrid::sizeHint() const
{
    if (m_cells.isEmpty())
        return QWidget::sizeHint();
    // The width may still be tiny before the first layout, so the height is estimated for at least
    // 300. The zero width leaves the real width to the parent layout.
    return {0, heightForWidth(std::max(width(), 300))};
}

void StatsQuestionGrid::resizeEvent(QResizeEvent *)
{
    place();
}

void StatsQuestionGrid::place()
{
    if (m_slots.isEmpty())
        return;
    const Layout l = currentLayout();
    for (int i = 0; i < m_slots.size(); ++i) {
        const int row = i / l.columns, col = i % l.columns;
        const double x = col * (l.side + l.gap), y = row * (l.side + l.gap);
        // The entrance index is the row, so the cells of one row share it.
        m_slots.at(i)->setIndex(row);
        // Both edges are rounded and the size is their difference, so rounding errors do not add
        // up along a row. With side 60.83 and gap 7, column 1 runs from 68 to 129.
        m_slots.at(i)->setGeometry(QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(x + l.side)) - int(std::lround(x)),
                                         int(std::lround(y + l.side)) - int(std::lround(y))));
    }
}

} // namespace kelvra

#include "moc_stats_question_grid.cpp"
