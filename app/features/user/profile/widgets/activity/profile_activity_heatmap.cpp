/*
 * Shows a series of XP days as a heat map card. An inner body widget turns the points into a
 * HeatmapCalendar once, then arrange() derives the cell size and the weeks from each new width and
 * hands the same values to the day grid and the month row, which keeps their columns aligned. The
 * height reported to the layout comes from the same cell size. The outer surface stretches the
 * body when its box is taller, and its accessors read through to the body.
 */
#include "features/user/profile/widgets/activity/profile_activity_heatmap.h"

#include "core/utils/responsive.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/activity/heatmap_day_grid.h"
#include "features/user/profile/widgets/activity/heatmap_labels.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kActivityInset = 16;
constexpr qreal kActivityHeaderGap = 14;
constexpr qreal kActivityMonthGap = 4;
constexpr qreal kActivityLegendGap = 10;
constexpr qreal kActivityLegendInnerGap = 6;
// Content width assumed for the size hint and for the first arrangement, before a real width is
// known.
constexpr qreal kActivityUnboundedWidth = 800;

QLabel *activityLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Plain text keeps Qt from reading markup into a label's content.
    label->setTextFormat(Qt::PlainText);
    return label;
}

void activityStyle(QLabel *label, const ProfileTextStyle &style)
{
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
}

// The body lays its parts out by hand: the cell size and the weeks follow its width, and
// its height follows the cell size; a taller box than needed pushes the legend down.
class ActivityHeatmapBody : public QWidget {
public:
    // m_calendar is declared first and so is built first. The grid and the month row share one
    // strip inside the scroller, so they move sideways together, while the labels and the legend
    // stay in place.
    explicit ActivityHeatmapBody(const QList<XpDayPoint> &points)
        : m_calendar(HeatmapCalendar::of(points)), m_header(activityLabel(this)), m_period(activityLabel(this)),
          m_scroll(new ui::HorizontalScrollRow(this)), m_legend(new ActivityHeatmapLegend(this))
    {
        m_header->setText(m_calendar.headerText());
        m_period->setText(m_calendar.periodLabel());
        m_header->setObjectName(QStringLiteral("HeatmapHeader"));
        m_period->setObjectName(QStringLiteral("HeatmapPeriod"));
        m_header->setAccessibleName(m_header->text());
        m_period->setAccessibleName(m_period->text());
        auto *strip = new QWidget;
        m_months = new HeatmapMonthRow(strip);
        m_grid = new HeatmapDayGrid(strip);
        m_scroll->addItem(strip, 0);
        m_strip = strip;
        ui::enableBouncingScroll(m_scroll);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Runs last because it touches all the child widgets. It gives them weeks and sizes before
        // the first resize event; at scale 1 the assumed width is 800 + 32 = 832.
        arrange(int(kActivityUnboundedWidth + 2 * kActivityInset * scale()));
    }

    [[nodiscard]] const HeatmapCalendar &calendar() const { return m_calendar; }
    [[nodiscard]] QLabel *header() const { return m_header; }
    [[nodiscard]] QLabel *period() const { return m_period; }
    [[nodiscard]] HeatmapDayGrid *grid() const { return m_grid; }
    [[nodiscard]] HeatmapMonthRow *months() const { return m_months; }
    [[nodiscard]] ui::HorizontalScrollRow *scroll() const { return m_scroll; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return naturalHeight(cellFor(width)); }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int w = int(kActivityUnboundedWidth + 2 * inset());
        return {w, heightForWidth(w)};
    }
    // A minimum width of 0 lets the layout make the body narrower than its strip, which then
    // scrolls. The height follows the current width, so arrange() has to announce each change.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        arrange(event->size().width());
        // Only the first resize moves the strip; later ones leave the position the user has
        // scrolled to.
        if (!m_jumpTried) {
            m_jumpTried = true;
            // After the first layout, once: the newest weeks in view at the right edge.
            QTimer::singleShot(0, m_scroll, [scroll = m_scroll] {
                // The scroll range is read here, when the deferred call runs, and not at the time
                // of the resize. A maximum of 0 means the strip fits. The scroller is also the
                // timer's context object, so the call is dropped if the scroller is destroyed
                // first.
                QScrollBar *bar = scroll->horizontalScrollBar();
                if (bar->maximum() > 0)
                    bar->setValue(bar->maximum());
            });
        }
    }

private:
    [[nodiscard]] qreal scale() const { return r(this).space(1); }
    [[nodiscard]] qreal inset() const { return kActivityInset * scale(); }
    // Takes the full width of the body and removes both insets, giving the same content width that
    // arrange() uses. If the two differed, the reported height would belong to another cell size.
    [[nodiscard]] qreal cellFor(int width) const { return m_calendar.cellForWidth(width - 2 * inset()); }
    [[nodiscard]] ProfileTextStyle headerStyle() const
    {
        return {r(this).text(12), int(ui::FontWeight::Medium), ui::color::TextBody.color()};
    }
    [[nodiscard]] ProfileTextStyle periodStyle() const
    {
        return {r(this).text(10), int(ui::FontWeight::Regular), ui::color::TextMuted.color()};
    }
    [[nodiscard]] int headerHeight() const
    {
        // Both labels share one row, so the taller font decides.
        return int(std::ceil(std::max(QFontMetricsF(headerStyle().font()).height(), QFontMetricsF(periodStyle().font()).height())));
    }
    [[nodiscard]] int stripHeight(qreal cell) const
    {
        const qreal step = cell + HeatmapCalendar::kGap;
        // The month row, its gap and seven steps less the last gap. At scale 1, with cell 14 and
        // gap 3, that is 14 + 4 + 119 - 3 = 134.
        return int(std::ceil(HeatmapMonthRow::kHeight + kActivityMonthGap * scale() + 7 * step - HeatmapCalendar::kGap));
    }
    // Adds up, from top to bottom, the parts that arrange() places. A part added or resized there
    // has to be counted here too, or the legend no longer fits the height the layout grants.
    [[nodiscard]] int naturalHeight(qreal cell) const
    {
        return int(std::ceil(2 * inset() + headerHeight() + kActivityHeaderGap * scale() + stripHeight(cell)
                             + kActivityLegendGap * scale() + HeatmapCalendar::kLegendSquare));
    }

    // The width is a parameter because the constructor calls this with an assumed one. The order
    // matters: the strip can be sized only after the grid and the month row have their inputs, as
    // it reads their sizes.
    void arrange(int width)
    {
        const qreal s = scale();
        const qreal in = inset();
        const qreal w = width - 2 * in;
        const qreal cell = m_calendar.cellForWidth(w);
        const qreal step = cell + HeatmapCalendar::kGap;
        const QList<QDate> weeks = m_calendar.buildWeeks(HeatmapCalendar::weeksForWidth(w, step));
        activityStyle(m_header, headerStyle());
        activityStyle(m_period, periodStyle());
        // The values are matched by position, so they must follow the order of the fields in
        // HeatmapGridPainter.
        HeatmapGridPainter painter{weeks, m_calendar.today, m_calendar.xpByDay, m_calendar.highestDay, cell, HeatmapCalendar::kGap};
        m_grid->setInputs(std::move(painter), r(this).text(8.5));
        m_months->setWeeks(weeks, step, r(this).text(9));
        const int monthsBottom = HeatmapMonthRow::kHeight + int(std::round(kActivityMonthGap * s));
        m_months->move(0, 0);
        m_grid->move(0, monthsBottom);
        // The fixed size makes the scroller scroll the strip instead of squeezing it.
        m_strip->setFixedSize(std::max(m_months->width(), m_grid->width()), monthsBottom + m_grid->height());
        m_legend->setScale(kActivityLegendInnerGap * s, r(this).text(9));

        const int x = int(std::round(in));
        // A body narrower than its two insets has a negative content width (20 - 32 = -12 at scale
        // 1), which becomes 0 here.
        const int cw = std::max(0, int(std::floor(w)));
        const int hh = headerHeight();
        // The period takes the width it wants first, up to the whole row; the header gets what is
        // left after a small gap, down to 0.
        const int periodW = std::min(cw, m_period->sizeHint().width());
        m_period->setGeometry(x + cw - periodW, x, periodW, hh);
        m_header->setGeometry(x, x, std::max(0, cw - periodW - ui::space::GapSmall), hh);
        int y = x + hh + int(std::round(kActivityHeaderGap * s));
        const int sh = stripHeight(cell);
        m_scroll->setFixedHeight(sh);
        m_scroll->setGeometry(x, y, cw, sh);
        y += sh;
        const int legendH = HeatmapCalendar::kLegendSquare;
        const int natural = y + int(std::round(kActivityLegendGap * s));
        // The legend sits right below the strip, or at the bottom inset if that is lower. For
        // example, with a natural top of 230, a height of 300, an inset of 16 and a legend 10 high
        // it goes to 300 - 16 - 10 = 274.
        const int legendY = std::max(natural, height() - x - legendH);
        m_legend->setGeometry(x, legendY, cw, legendH);
        // The height depends on the width just applied, so the parent layout has to ask again.
        updateGeometry();
    }

    HeatmapCalendar m_calendar;
    QLabel *m_header;
    QLabel *m_period;
    ui::HorizontalScrollRow *m_scroll;
    ActivityHeatmapLegend *m_legend;
    QWidget *m_strip = nullptr;
    HeatmapMonthRow *m_months = nullptr;
    HeatmapDayGrid *m_grid = nullptr;
    bool m_jumpTried = false;
};

// The cast relies on the constructor below, which gives the surface an ActivityHeatmapBody as its
// child. Putting another widget there would break the accessors that go through this function.
ActivityHeatmapBody *activityBody(const ProfileActivityHeatmap *heatmap)
{
    return static_cast<ActivityHeatmapBody *>(heatmap->child());
}
} // namespace

// The surface gets empty margins because the body adds its own scaled inset.
ProfileActivityHeatmap::ProfileActivityHeatmap(const QList<XpDayPoint> &points, QWidget *parent)
    : ProfileSurface(new ActivityHeatmapBody(points), QMargins(), std::nullopt, {}, parent)
{
    setObjectName(QStringLiteral("ProfileActivityHeatmap"));
}

void ProfileActivityHeatmap::resizeEvent(QResizeEvent *event)
{
    ProfileSurface::resizeEvent(event);
    fillHeight();
}

bool ProfileActivityHeatmap::event(QEvent *event)
{
    // The base class goes first, so the stretch is applied on top of whatever it does with the
    // child.
    const bool handled = ProfileSurface::event(event);
    if (event->type() == QEvent::LayoutRequest)
        fillHeight();
    return handled;
}

void ProfileActivityHeatmap::fillHeight()
{
    // Only grows the child, never shrinks it. The resize makes the body request a layout again; by
    // then the heights match and the test fails, so the stretch does not repeat itself.
    if (child() && child()->height() < height())
        child()->setGeometry(rect());
}

const HeatmapCalendar &ProfileActivityHeatmap::calendar() const
{
    return activityBody(this)->calendar();
}

QString ProfileActivityHeatmap::headerText() const
{
    return activityBody(this)->header()->text();
}

QString ProfileActivityHeatmap::periodText() const
{
    return activityBody(this)->period()->text();
}

HeatmapDayGrid *ProfileActivityHeatmap::grid() const
{
    return activityBody(this)->grid();
}

HeatmapMonthRow *ProfileActivityHeatmap::monthRow() const
{
    return activityBody(this)->months();
}

ui::HorizontalScrollRow *ProfileActivityHeatmap::scroller() const
{
    return activityBody(this)->scroll();
}

} // namespace kelvra

#include "moc_profile_activity_heatmap.cpp"
