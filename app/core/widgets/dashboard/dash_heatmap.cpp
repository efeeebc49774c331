/*
 * Shows daily values as a grid of weeks with a legend beneath. Area paints the grid and turns
 * pointer positions into days, while DashHeatmap holds the values, grid geometry, hovered day and
 * fade that Area reads on each paint. A resize rebuilds the geometry in relayout; new values or
 * another hovered day go through syncLegend and a repaint.
 */
#include "core/widgets/dashboard/dash_heatmap.h"

#include "core/motion/app_motion.h"
#include "core/utils/responsive.h"
#include "core/widgets/dashboard/heatmap_legend.h"
#include "core/widgets/dashboard/heatmap_painter.h"
#include "platform/ui/bouncing_scroll.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

namespace kelvra {

namespace {
using namespace std::chrono_literals;
constexpr auto kFadeIn = 900ms;
constexpr qreal kLabelText = 10;
constexpr qreal kLegendGap = 10; // × s
} // namespace

// The painted grid: one painter for every cell, and the pointer.
class DashHeatmap::Area : public QWidget {
public:
    // Starts without a parent: the owner either adopts it directly or hands it to the scroll area.
    // The owner's callback must already be set, as the cursor is chosen here once.
    explicit Area(DashHeatmap *owner) : QWidget(nullptr), m_owner(owner)
    {
        // Without tracking, move events come only while a button is held, and hovering would not
        // work.
        setMouseTracking(true);
        setCursor(owner->m_onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const Responsive r(m_owner);
        HeatmapPainter painter;
        painter.grid = &m_owner->m_grid;
        painter.values = &m_owner->m_values;
        painter.top = m_owner->m_top;
        painter.progress = m_owner->m_fade.value();
        painter.hovered = m_owner->m_hovered;
        painter.labelFont = ui::font(ui::TextStyle{r.text(kLabelText)});
        painter.labelColor = ui::color::TextMuted;
        painter.paint(p);
    }
    void mouseMoveEvent(QMouseEvent *event) override { m_owner->setHovered(m_owner->m_grid.dateAt(event->position())); }
    void leaveEvent(QEvent *) override { m_owner->setHovered(std::nullopt); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_pressed = m_owner->m_grid.dateAt(event->position());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        const std::optional<QDate> day = m_owner->m_grid.dateAt(event->position());
        // A tap needs press and release on the same day; a release where dateAt finds no day is
        // none, even if the press found none either.
        const bool tap = day && m_pressed == day;
        // Cleared before the callback runs, so nothing of the area is touched after it.
        m_pressed.reset();
        if (tap)
            m_owner->tapped(*day);
    }

private:
    DashHeatmap *m_owner;
    std::optional<QDate> m_pressed;
};

// The scale top is read from the member m_values, since the parameter has been moved from by then;
// this relies on m_values being declared before m_top.
DashHeatmap::DashHeatmap(HeatmapValues values, const QDate &start, const QDate &end, bool fitWidth, TapCallback onTap,
                         QWidget *parent)
    : QWidget(parent), m_values(std::move(values)), m_start(start), m_end(end), m_fitWidth(fitWidth),
      m_onTap(std::move(onTap)), m_grid(start, end), m_top(heatmapScaleTop(m_values))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *area = new Area(this);
    m_area = area;
    if (m_fitWidth) {
        area->setParent(this);
    } else {
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The area keeps the size relayout gives it, so it can be wider than the viewport and
        // scroll.
        m_scroll->setWidgetResizable(false);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        m_scroll->viewport()->setAutoFillBackground(false);
        m_scroll->setAutoFillBackground(false);
        m_scroll->setWidget(area);
        ui::enableBouncingScroll(m_scroll);
        ui::useKitScrollBars(m_scroll);
        // The latest weeks first, once the strip knows how far it scrolls; the user
        // scrolls back in time from there.
        connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
            // The range is 0 while the strip fits, so the jump waits for the first positive
            // maximum. The flag makes it happen once; later resizes leave the user's position
            // alone.
            if (m_scrolledToEnd || maximum <= 0)
                return;
            m_scroll->horizontalScrollBar()->setValue(maximum);
            m_scrolledToEnd = true;
        });
    }
    m_legend = new HeatmapLegend(this);
    syncLegend();
}

void DashHeatmap::setValues(const HeatmapValues &values)
{
    // Compares shared storage, not contents: passing the same map again costs nothing, while an
    // equal map built separately is taken as new.
    if (m_values.isSharedWith(values))
        return;
    m_values = values;
    // Must precede syncLegend, which hands this top to the legend along with the hovered day's new
    // value.
    m_top = heatmapScaleTop(m_values);
    syncLegend();
    m_area->update();
}

qreal DashHeatmap::cellFor(qreal width) const
{
    return HeatmapGrid::cellSizeFor(m_fitWidth, width, m_grid.weeks());
}

int DashHeatmap::legendGap() const
{
    return int(std::round(Responsive(this).space(kLegendGap)));
}

int DashHeatmap::stripExtra(qreal width) const
{
    // The strip's scroll bar, when the weeks do not fit.
    if (!m_scroll || m_grid.paintedSize().width() <= width)
        return 0;
    // Room reserved below the grid for the horizontal bar. The test reads m_grid, so relayout
    // replaces the grid before asking.
    return m_scroll->horizontalScrollBar()->sizeHint().height();
}

int DashHeatmap::heightForWidth(int width) const
{
    // A temporary grid answers the query, so m_grid, which painting and hit testing use, keeps
    // matching the real width.
    const HeatmapGrid sized(m_start, m_end, cellFor(width));
    return int(std::ceil(sized.paintedSize().height())) + stripExtra(width) + legendGap() + m_legend->legendHeight();
}

QSize DashHeatmap::sizeHint() const
{
    const int width = int(std::ceil(HeatmapGrid(m_start, m_end).paintedSize().width()));
    return {width, heightForWidth(width)};
}

QSize DashHeatmap::minimumSizeHint() const
{
    // The minimum width is 0 so the view can shrink. The height follows the current width, or the
    // hinted one before the view has any.
    return {0, heightForWidth(width() > 0 ? width() : sizeHint().width())};
}

// Places the strip or bare area at the top and the legend under it, in the same sum as
// heightForWidth. A grid 120 high with a bar of 8 and a gap of 10 puts the legend at y 138.
void DashHeatmap::relayout()
{
    m_grid = HeatmapGrid(m_start, m_end, cellFor(width()));
    const QSize painted(int(std::ceil(m_grid.paintedSize().width())), int(std::ceil(m_grid.paintedSize().height())));
    int y = 0;
    if (m_scroll) {
        const int stripHeight = painted.height() + stripExtra(width());
        m_area->resize(painted);
        m_scroll->setGeometry(0, 0, width(), stripHeight);
        y = stripHeight;
    } else {
        m_area->setGeometry(0, 0, painted.width(), painted.height());
        y = painted.height();
    }
    y += legendGap();
    m_legend->setGeometry(0, y, width(), m_legend->legendHeight());
}

void DashHeatmap::resizeEvent(QResizeEvent *)
{
    relayout();
}

void DashHeatmap::showEvent(QShowEvent *)
{
    // The fade runs on the first show only; hiding and showing again leaves the progress as it is.
    if (m_fadeStarted)
        return;
    m_fadeStarted = true;
    // With reduced motion the cells appear at full strength at once.
    if (AppMotion::isReduced()) {
        m_fade.jumpTo(1);
        m_area->update();
        return;
    }
    m_fade.start([this] { m_area->update(); }, 0, 1, kFadeIn, {.easing = QEasingCurve::Linear});
}

void DashHeatmap::setHovered(std::optional<QDate> day)
{
    // Moves within one day stop here, so legend and grid refresh only when the day changes.
    if (day == m_hovered)
        return;
    m_hovered = day;
    syncLegend();
    m_area->update();
}

void DashHeatmap::tapped(const QDate &day)
{
    if (m_onTap)
        m_onTap(day, m_values.value(day, 0));
}

void DashHeatmap::syncLegend()
{
    // The value is passed as 0 when no day is hovered, as well as for a hovered day missing from
    // the map.
    m_legend->setState(m_top, m_hovered, m_hovered ? m_values.value(*m_hovered, 0) : 0);
}

} // namespace kelvra

#include "moc_dash_heatmap.cpp"
