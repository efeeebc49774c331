/*
 * Builds and draws the charts of an exported card: bars by hour, day and month, a smoothed trend
 * line, and a ring with its legend. The constructors turn a map or list into bars, points or
 * sections and, for the time charts, fix the top of the scale, which is at least 30 and so can be
 * divided by. Painting turns these into pixels: the chart box first, then for the time charts the
 * grid, where there is one, and the data over it. The painter's pen, brush and font are set along
 * the way and not restored, so the order of the drawing steps matters.
 */
#include "core/export/export_charts.h"

#include "core/utils/dash_formats.h"
#include "core/models/timer_session_limits.h"
#include "core/services/user_activity_service.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace kelvra {

namespace {
// Same values as exportcard::kPurple and kGold but separate constants, so a change of palette has
// to be made in both places.
constexpr QRgb kExportChartPurple = 0xFF9B59D0;
// The deep shades are the foot of the gradient bars, which lighten towards the top.
constexpr QRgb kChartPurpleDeep = 0xFF7B3FB0;
constexpr QRgb kExportChartGold = 0xFFECC855;
constexpr QRgb kChartGoldDeep = 0xFFD4A200;
constexpr QRgb kAxisInk = 0xFF5A5A7A;
// Also the ring around the current point of the trend line, which has to match the box behind it.
constexpr QRgb kChartFill = 0xFF1C1C2E;
constexpr qreal kPlotPad = 12;
// Room kept for the minute labels left of the plot, on top of kPlotPad; charts without those
// labels get it back as width.
constexpr qreal kLeftAxis = 30;
constexpr qreal kBottomAxis = 18;

const ui::TextStyle kAxisStyle{9, ui::FontWeight::Medium};

// Starts from 0, so an empty list gives 0 and the callers fall back to their smallest scale.
int tallest(const QList<ExportBar> &bars)
{
    int most = 0;
    for (const ExportBar &b : bars)
        most = std::max(most, b.minutes);
    return most;
}

// Rounds up to a multiple of step, which must be above 0: 47 in steps of 15 gives 60, while 45
// stays 45.
double ceilStep(double value, double step)
{
    return step * std::ceil(value / step);
}

// The day must be valid: dayOfWeek() runs from 1 for Monday to 7 for Sunday and is 0 for an
// invalid date, which has no entry here.
QString exportWeekdayShort(const QDate &day)
{
    static const std::array<QString, 7> names{QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
                                              QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb"),
                                              QStringLiteral("dom")};
    return names[size_t(day.dayOfWeek() - 1)];
}

// With left labels the plot starts 42 in from the box (12 + 30), 16 from its top, and ends 12 from
// the right and 30 above the bottom, where the bucket labels go.
QRectF plotArea(const QRectF &box, bool leftLabels)
{
    return box.adjusted(kPlotPad + (leftLabels ? kLeftAxis : 0), kPlotPad + 4, -kPlotPad, -kPlotPad - kBottomAxis);
}

// Draws a line at each multiple of interval above zero; the base line gets none. maxY must be the
// one the data is drawn with, or the labels no longer fit the bars.
void paintGrid(QPainter &p, const QRectF &plot, double maxY, double interval, bool leftLabels)
{
    // A step of zero or less would never reach maxY and the loop would not end.
    if (interval <= 0)
        return;
    p.setFont(ui::font(kAxisStyle));
    // The small allowance keeps the top line when the repeated additions end a hair above maxY.
    for (double v = interval; v <= maxY + 1e-9; v += interval) {
        const qreal y = plot.bottom() - plot.height() * v / maxY;
        // Set anew on each turn, because the label below changes the pen.
        p.setPen(chartGridLine());
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        if (leftLabels) {
            p.setPen(QColor(kAxisInk));
            // The box ends 6 px left of the plot and is centred on the line, so right-aligned
            // labels sit level with it.
            p.drawText(QRectF(plot.left() - kLeftAxis - 2, y - 8, kLeftAxis - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                       exportAxisMinutes(v));
        }
    }
}

// Shares the plot's width equally among the bars and centres each in its slot. A bucket with zero
// minutes draws no bar but keeps its slot and label, so the time axis stays even.
void paintBarSeries(QPainter &p, const QRectF &plot, const QList<ExportBar> &bars, double maxY, qreal barWidth, bool allCorners,
                    bool solid)
{
    if (bars.isEmpty())
        return;
    const qreal slot = plot.width() / qreal(bars.size());
    p.setFont(ui::font(kAxisStyle));
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const ExportBar &b = bars[i];
        const qreal cx = plot.left() + slot * (qreal(i) + 0.5);
        const qreal h = plot.height() * std::min(1.0, b.minutes / maxY);
        const QRectF bar(cx - barWidth / 2, plot.bottom() - h, barWidth, h);
        if (h > 0) {
            QPainterPath path;
            // The radius shrinks with a low bar so that the curves fit: a bar 3 high gets 3 when
            // only the top is rounded, but 1.5 when all corners are, as two radii then share the
            // height.
            const qreal r = std::min<qreal>(allCorners ? 4 : 5, std::min(barWidth / 2, h / (allCorners ? 2 : 1)));
            if (allCorners) {
                path.addRoundedRect(bar, r, r);
            } else {
                path.moveTo(bar.bottomLeft());
                path.lineTo(bar.left(), bar.top() + r);
                path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
                path.lineTo(bar.right() - r, bar.top());
                path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
                path.lineTo(bar.bottomRight());
                path.closeSubpath();
            }
            if (solid) {
                p.fillPath(path, QColor(b.current ? kExportChartGold : kExportChartPurple));
            } else {
                // Runs over this bar's own height, so low and tall bars both show the full change
                // of shade.
                QLinearGradient fill(0, bar.bottom(), 0, bar.top());
                fill.setColorAt(0, QColor(b.current ? kChartGoldDeep : kChartPurpleDeep));
                fill.setColorAt(1, QColor(b.current ? kExportChartGold : kExportChartPurple));
                p.fillPath(path, fill);
            }
        }
        if (!b.label.isEmpty()) {
            QFont f = ui::font(b.current ? ui::TextStyle{9, ui::FontWeight::Bold} : kAxisStyle);
            p.setFont(f);
            p.setPen(b.current ? QColor(kExportChartGold) : QColor(kAxisInk));
            // Two slots wide and centred on the bar, which lets a label wider than its slot spill
            // over instead of being cut; the hourly chart labels only every third bar.
            p.drawText(QRectF(cx - slot, plot.bottom() + 3, 2 * slot, kBottomAxis), Qt::AlignHCenter | Qt::AlignTop, b.label);
        }
    }
}
} // namespace

// Paints from back to front: the shadow, 3 px larger and moved 4 px down, then the glow, then the
// opaque box over both, so that only their rims show. The fill stays behind as the painter's
// brush.
void ChartBoxDecoration::paint(QPainter &p, const QRectF &box) const
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(box.adjusted(-3, 1, 3, 7), 16, 16);
    if (accent) {
        QColor glow = *accent;
        glow.setAlphaF(0.08f);
        p.setBrush(glow);
        p.drawRoundedRect(box.adjusted(-4, -2, 4, 6), 18, 18);
    }
    p.setBrush(QColor(kChartFill));
    // The half-pixel inset below keeps the 1-px border, which is centred on its outline, inside
    // the box.
    p.setPen(QPen(QColor(0xFF2A2A40), 1));
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

ChartBoxDecoration chartBoxDecoration(std::optional<QColor> accent)
{
    return ChartBoxDecoration{std::move(accent)};
}

QPen chartGridLine()
{
    QPen pen(QColor(0xFF2A2A42), 1);
    // Qt counts dash lengths in pen widths, so these are pixels only while the pen is 1 wide.
    pen.setDashPattern({4, 4});
    return pen;
}

// The fraction is cut off, not rounded: 22.5 gives «22m».
QString exportAxisMinutes(double value)
{
    const int n = int(value);
    return n == 0 ? QString() : QString::number(n) + QLatin1Char('m');
}

void ExportGridBarChart::paint(QPainter &p, const QRectF &box) const
{
    chartBoxDecoration(QColor(kExportChartPurple)).paint(p, box);
    const QRectF plot = plotArea(box, true);
    paintGrid(p, plot, m_maxY, gridInterval(), true);
    paintBarSeries(p, plot, m_bars, m_maxY, m_barWidth, false, false);
}

// Minutes in hours before 6 are left out of the bars and of the scale. Hours missing from the map
// count as 0, so there are 18 bars in every case.
ExportHourlyBarChart::ExportHourlyBarChart(const QMap<int, int> &minutesByHour) : ExportGridBarChart(12)
{
    for (int h = 6; h <= 23; ++h)
        m_bars << ExportBar{minutesByHour.value(h, 0), (h - 6) % 3 == 0 && h <= 21 ? QString::number(h) + QLatin1Char('h') : QString(),
                            false};
    const int most = tallest(m_bars);
    // The top is the next multiple of 15, with no extra headroom: 47 gives 60 and grid lines at
    // 20, 40 and 60, while 45 gives 45 and the tallest bar touches the top.
    m_maxY = most < 30 ? 30 : ceilStep(most, 15);
}

// QMap iterates by ascending key, which puts the bars in date order. Only the days in the map get
// a bar; a missing day is not filled in.
ExportDailyBarChart::ExportDailyBarChart(const QMap<QDate, int> &dailyMinutes, const QDate &today) : ExportGridBarChart(18)
{
    for (auto it = dailyMinutes.cbegin(); it != dailyMinutes.cend(); ++it)
        m_bars << ExportBar{it.value(), exportWeekdayShort(it.key()), it.key() == today};
    const int most = tallest(m_bars);
    // Adding 15 before rounding up leaves at least that much air above the tallest bar: 30 gives
    // 45, and 47 gives 75.
    m_maxY = most < 30 ? 30 : 15 * std::ceil((most + 15) / 15.0);
}

ExportLineTrendChart::ExportLineTrendChart(const QMap<QDate, int> &dailyMinutes, const QDate &today)
{
    const qsizetype count = dailyMinutes.size();
    // The count divided by five, rounded up, so about five labels are shown however long the
    // period is: 7 days give 2, 31 days give 7.
    const qsizetype k = std::max<qsizetype>(1, (count + 4) / 5);
    qsizetype i = 0;
    int most = 0;
    // With 31 days k is 7 and the candidates are 0, 7, 14, 21 and 28. Day 28 is only 2 before the
    // last, less than (7 + 1) / 2 = 4, so it yields and 30 is labelled.
    for (auto it = dailyMinutes.cbegin(); it != dailyMinutes.cend(); ++it, ++i) {
        // Every k-th day and the last one; a k-th day within half a step of the last gives way
        // to it ("29/12" and "31/12" drew over each other).
        const bool labelled = i == count - 1 || (i % k == 0 && count - 1 - i >= (k + 1) / 2);
        m_points << ExportBar{it.value(), labelled ? fmtDayMonth(it.key()) : QString(), it.key() == today};
        most = std::max(most, it.value());
    }
    // Leaves at least 30 minutes of air above the highest point: 47 gives 90, while anything up to
    // 30 gives 60.
    m_maxY = most < 30 ? 60 : 30 * std::ceil((most + 30) / 30.0);
}

void ExportLineTrendChart::paint(QPainter &p, const QRectF &box) const
{
    chartBoxDecoration(QColor(kExportChartPurple)).paint(p, box);
    if (m_points.isEmpty())
        return;
    // The first and last points lie on the plot's side edges, so it is drawn in a little to make
    // room for their dots.
    const QRectF plot = plotArea(box, true).adjusted(4, 0, -4, 0);
    paintGrid(p, plot, m_maxY, gridInterval(), true);
    const qsizetype n = m_points.size();
    // Points are spaced by index, not by date, so a day missing from the map leaves no gap. A
    // single point goes in the middle, which also avoids dividing by n - 1 = 0.
    auto at = [&](qsizetype i) {
        const qreal x = n == 1 ? plot.center().x() : plot.left() + plot.width() * qreal(i) / qreal(n - 1);
        return QPointF(x, plot.bottom() - plot.height() * std::min(1.0, m_points[i].minutes / m_maxY));
    };
    // A smooth curve through the points (control points a third of the way, eased).
    QPainterPath line;
    line.moveTo(at(0));
    constexpr qreal smoothness = 0.35;
    for (qsizetype i = 1; i < n; ++i) {
        // At both ends the missing neighbour is replaced by the end point itself, which halves the
        // handle there.
        const QPointF p0 = at(std::max<qsizetype>(0, i - 2)), p1 = at(i - 1), p2 = at(i), p3 = at(std::min(n - 1, i + 1));
        // The handle follows the line between the neighbours: with points 10 apart, p2 - p0 is 20
        // wide and the handle reaches 20 * 0.35 / 2 = 3.5 towards p2.
        const QPointF c1 = p1 + (p2 - p0) * smoothness / 2;
        const QPointF c2 = p2 - (p3 - p1) * smoothness / 2;
        // A Bézier curve stays within the hull of its control points, so holding these at the base
        // line keeps the curve from dipping below zero between two low days.
        line.cubicTo(QPointF(c1.x(), std::min(c1.y(), plot.bottom())), QPointF(c2.x(), std::min(c2.y(), plot.bottom())), p2);
    }
    // The same curve closed down to the base line; it is filled before the stroke so that the line
    // lies on top.
    QPainterPath area = line;
    area.lineTo(at(n - 1).x(), plot.bottom());
    area.lineTo(at(0).x(), plot.bottom());
    area.closeSubpath();
    QLinearGradient areaFill(0, plot.top(), 0, plot.bottom());
    QColor top(kExportChartPurple), bottom(kExportChartGold);
    top.setAlphaF(0.28f);
    bottom.setAlphaF(0.02f);
    areaFill.setColorAt(0, top);
    areaFill.setColorAt(1, bottom);
    p.fillPath(area, areaFill);
    QLinearGradient stroke(plot.left(), 0, plot.right(), 0);
    stroke.setColorAt(0, QColor(kExportChartPurple));
    stroke.setColorAt(1, QColor(kExportChartGold));
    // The chart box left its fill as the brush, and drawPath would fill the open curve with it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(stroke), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(line);
    p.setFont(ui::font(kAxisStyle));
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF c = at(i);
        if (m_points[i].current) {
            // The outline in the box's colour cuts the gold dot free from the line beneath it.
            p.setPen(QPen(QColor(kChartFill), 2));
            p.setBrush(QColor(kExportChartGold));
            p.drawEllipse(c, 5.5, 5.5);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 153));
            p.drawEllipse(c, 2, 2);
        }
        if (!m_points[i].label.isEmpty()) {
            p.setPen(QColor(kAxisInk));
            p.drawText(QRectF(c.x() - 20, plot.bottom() + 4, 40, kBottomAxis), Qt::AlignHCenter | Qt::AlignTop, m_points[i].label);
        }
    }
}

// The keys are expected to be the first day of each month: the current one is found by comparing
// with the first of today's month, and any other day would not be highlighted.
ExportMonthlyBarChart::ExportMonthlyBarChart(const QMap<QDate, int> &monthlyMinutes, const QDate &today)
{
    QList<QPair<QDate, int>> months;
    for (auto it = monthlyMinutes.cbegin(); it != monthlyMinutes.cend(); ++it)
        months << qMakePair(it.key(), it.value());
    // The list is in ascending order, so the tail holds the newest months. Cutting before the
    // scale is computed keeps a dropped month from stretching it.
    if (months.size() > 12)
        months = months.mid(months.size() - 12);
    const QDate current(today.year(), today.month(), 1);
    // Judged on the months that are kept. Within one year a single capital letter is enough;
    // across two, the label adds the year's last two digits, such as 05 for 2005.
    const bool twoYears = !months.isEmpty() && months.first().first.year() != months.last().first.year();
    for (const auto &[month, minutes] : months) {
        const QString label = twoYears ? monthShortName(month.month()) + QStringLiteral("./") +
                                             QString::number(month.year() % 100).rightJustified(2, QLatin1Char('0'))
                                       : monthShortName(month.month()).left(1).toUpper();
        m_bars << ExportBar{minutes, label, month == current};
    }
    const int most = tallest(m_bars);
    // Whole hours with at least 30 minutes of air: 90 gives 120, and 100 gives 180.
    m_maxY = most < 30 ? 60 : 60 * std::ceil((most + 30) / 60.0);
}

void ExportMonthlyBarChart::paint(QPainter &p, const QRectF &box) const
{
    chartBoxDecoration(QColor(kExportChartPurple)).paint(p, box);
    // No grid is drawn here, so the plot also takes the width of the left labels.
    paintBarSeries(p, plotArea(box, false), m_bars, m_maxY, barWidth(), true, true);
}

// Keeps the focus activities with minutes above zero, sorts them and cuts to four before adding
// up, so the shares refer to what is shown and the ring closes.
ExportPieChart::ExportPieChart(const QList<QPair<QString, int>> &byActivity)
{
    QList<QPair<QString, int>> focus;
    for (const auto &entry : byActivity)
        if (TimerSessionLimits::isFocus(entry.first) && entry.second > 0)
            focus << entry;
    // Stable, so activities with equal minutes keep the order they came in, which also decides who
    // stays among the four.
    std::stable_sort(focus.begin(), focus.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    if (focus.size() > 4)
        focus = focus.mid(0, 4);
    int total = 0;
    for (const auto &entry : focus)
        total += entry.second;
    // Each section stores its resolved item, so painting has no need of the service.
    const UserActivityService &activities = UserActivityService::instance();
    for (const auto &[key, minutes] : focus) {
        Section s;
        s.key = key;
        s.item = activities.resolve(key);
        s.minutes = minutes;
        s.share = total > 0 ? double(minutes) / total : 0;
        // Each share is rounded by itself, so the titles need not add up to 100: three equal
        // sections show 33% each.
        s.title = s.share >= 0.08 ? QString::number(std::lround(s.share * 100)) + QLatin1Char('%') : QString();
        m_sections << s;
    }
}

QString ExportPieChart::chipText(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("min");
    const int h = minutes / 60, r = minutes % 60;
    if (r == 0)
        return QString::number(h) + QLatin1Char('h');
    return QString::number(h) + QStringLiteral("h ") + QString::number(r) + QLatin1Char('m');
}

void ExportPieChart::paint(QPainter &p, const QRectF &box) const
{
    // Without an accent the box has only its shadow, no glow.
    if (m_sections.isEmpty()) {
        chartBoxDecoration().paint(p, box);
        p.setFont(ui::font(ui::TextStyle{12, ui::FontWeight::Medium}));
        p.setPen(QColor(kAxisInk));
        p.drawText(box, Qt::AlignCenter, kEmpty);
        return;
    }
    chartBoxDecoration(QColor(kExportChartPurple)).paint(p, box);
    // Leaves 8 px above and below in a low box.
    const qreal side = std::min<qreal>(130, box.height() - 16);
    const QRectF square(box.left() + 14, box.center().y() - side / 2, side, side);
    // The hole's radius 28 and the sections 35 thick, scaled when the box is lower than 130.
    const qreal hole = 28.0 * side / 130, outer = hole + 35.0 * side / 130;
    const QPointF c = square.center();
    // Sections clockwise from the top, each with a 3-px gap on both sides.
    double angle = 90;
    for (const Section &s : m_sections) {
        const double sweep = 360.0 * s.share;
        // The gap is 3 px along the outer edge, turned into degrees: at full size outer is 63, so
        // 3 / 63 rad is about 2.7°. A single section needs none and closes the ring.
        const double gapDeg = m_sections.size() > 1 ? 3.0 / outer * 180.0 / M_PI : 0;
        QPainterPath ring;
        const QRectF ob(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer);
        const QRectF ib(c.x() - hole, c.y() - hole, 2 * hole, 2 * hole);
        // Half the gap comes off each end. Qt counts angles counter-clockwise, hence the negative
        // span for going clockwise.
        const double a0 = angle - gapDeg / 2, span = -(sweep - gapDeg);
        ring.arcMoveTo(ob, a0);
        ring.arcTo(ob, a0, span);
        // Runs back along the inner edge; arcTo first joins the two arcs with a straight line,
        // which forms the section's side.
        ring.arcTo(ib, a0 + span, -span);
        ring.closeSubpath();
        p.fillPath(ring, QColor(s.item.color));
        if (!s.title.isEmpty()) {
            const double mid = (angle - sweep / 2) * M_PI / 180.0;
            const qreal r = (outer + hole) / 2;
            // The sine is subtracted because y grows downwards on the painter while the angle is
            // counted upwards.
            const QPointF at(c.x() + r * std::cos(mid), c.y() - r * std::sin(mid));
            const QFont f = ui::font(ui::TextStyle{10, ui::FontWeight::ExtraBold});
            p.setFont(f);
            // A dark copy, slightly offset, is drawn first so that the white figure stays readable
            // on light section colours.
            p.setPen(QColor(0, 0, 0, 138));
            p.drawText(QRectF(at.x() - 20 + 0.5, at.y() - 8 + 1, 40, 16), Qt::AlignCenter, s.title);
            p.setPen(Qt::white);
            p.drawText(QRectF(at.x() - 20, at.y() - 8, 40, 16), Qt::AlignCenter, s.title);
        }
        // Moves on by the full sweep, without the gap, so rounding and gaps do not shift the later
        // sections.
        angle -= sweep;
    }
    // Legend.
    const qreal left = square.right() + 20;
    const qreal rowH = 20, gap = 12;
    // Gaps only between the rows: four sections take 4 * 20 + 3 * 12 = 116, centred on the box.
    const qreal total = qreal(m_sections.size()) * rowH + qreal(m_sections.size() - 1) * gap;
    qreal y = box.center().y() - total / 2;
    const QFont labelFont = ui::font(ui::TextStyle{12, ui::FontWeight::Medium});
    const QFont chipFont = ui::font(ui::TextStyle{10, ui::FontWeight::Bold});
    const qreal right = box.right() - 12;
    for (const Section &s : m_sections) {
        const QColor col(s.item.color);
        QColor glow = col;
        glow.setAlphaF(0.35f);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(QPointF(left + 4, y + rowH / 2), 5, 5);
        p.setBrush(col);
        p.drawEllipse(QPointF(left + 4, y + rowH / 2), 3.5, 3.5);
        ui::IconGlyph::of(ActivityItem::iconFromName(s.item.iconName), 13, col).paint(p, QRectF(left + 14, y + 3.5, 13, 13));
        const QString chip = chipText(s.minutes);
        // The chip is as wide as its text plus 7 on each side and is measured first, because the
        // label gets what is left.
        const qreal chipW = QFontMetricsF(chipFont).horizontalAdvance(chip) + 14;
        const QRectF chipBox(right - chipW, y, chipW, rowH);
        QColor chipFill = col, chipBorder = col;
        chipFill.setAlphaF(0.12f);
        chipBorder.setAlphaF(0.2f);
        p.setBrush(chipFill);
        p.setPen(QPen(chipBorder, 0.5));
        p.drawRoundedRect(chipBox, 7, 7);
        p.setFont(chipFont);
        p.setPen(col);
        p.drawText(chipBox, Qt::AlignCenter, chip);
        const qreal labelLeft = left + 32;
        // Ends 6 px before the chip; a longer name is shortened with an ellipsis instead of
        // running into it.
        const qreal labelW = chipBox.left() - 6 - labelLeft;
        p.setFont(labelFont);
        p.setPen(QColor(0xFFD0D0E8));
        p.drawText(QRectF(labelLeft, y, labelW, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(labelFont).elidedText(s.item.label, Qt::ElideRight, labelW));
        y += rowH + gap;
    }
}

} // namespace kelvra
