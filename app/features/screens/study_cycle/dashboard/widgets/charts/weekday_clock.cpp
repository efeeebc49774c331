/*
 * Reduces weekday rows to seven averages, their maximum and the best day, then paints them as
 * wedges around a centre with a caption below. Angles count clockwise from the top in equal
 * sectors, and painting and tap handling share that convention, so a tap lands on the wedge drawn
 * there. The day shown is the tapped one or, without a selection, the best one; it drives both the
 * gold wedge and the caption. A sweep value started on first show scales the wedge lengths. If the
 * maximum is zero, a placeholder covers the view, and painting and taps do nothing.
 */
#include "features/screens/study_cycle/dashboard/widgets/charts/weekday_clock.h"

#include "core/motion/app_motion.h"
#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "core/widgets/dashboard/dash_card_empty.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/cycle_chart_palette.h"
#include "features/screens/study_cycle/dashboard/widgets/shared/cycle_dash_glyphs.h"
#include "platform/ui/tokens.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvra {

namespace {
constexpr double kWcSector = 360.0 / 7.0;
// Narrower than the sector of about 51.4 degrees, which leaves a gap of about 8.2 degrees between
// neighbouring wedges.
constexpr double kWcWedge = 43.2;
// A share of the box's height, while the hub shares below build on the guide circle's radius. The
// clear area is therefore larger than the visible hub: at height 190 it reaches 30.4 px, the disc
// about 13 px.
constexpr double kWcClearShare = 0.16;
constexpr double kWcHubShare = 0.22;
constexpr double kWcHubDisc = 0.86;
// Holds the two caption rows of paintCaption, 20 and 18 px high.
constexpr qreal kWcCaptionLines = 40;
const ui::TextStyle kWcLabel{11, ui::FontWeight::SemiBold};
const ui::TextStyle kWcTitle{14, ui::FontWeight::Bold};
const ui::TextStyle kWcSub{12, ui::FontWeight::Regular};

QString wcEmptyText()
{
    return QStringLiteral("Nenhum estudo registrado neste período ainda.");
}
} // namespace

// Rows may come in any order; a weekday outside 0 to 6 is skipped, and a repeated weekday replaces
// the earlier row instead of adding to it.
WeekdayClockFigures WeekdayClockFigures::of(const std::vector<DashWeekday> &rows)
{
    WeekdayClockFigures f;
    for (const DashWeekday &r : rows) {
        if (r.weekday < 0 || r.weekday > 6)
            continue;
        const auto i = size_t(r.weekday);
        // Whole-second division: 7200 s over 3 active days gives 2400 s, shown as 40 minutes. Zero
        // active days yield 0 rather than a division by zero.
        f.averages[i] = r.activeDays >= 1 ? r.investedSeconds / r.activeDays : 0;
        f.activeDays[i] = r.activeDays;
    }
    // The strict comparison lets the earliest weekday win a tie. If every average is 0, max stays
    // 0, which is what isEmpty() tests, and bestDay stays 0 without meaning anything.
    for (int i = 0; i < 7; ++i)
        if (f.averages[size_t(i)] > f.max) {
            f.max = f.averages[size_t(i)];
            f.bestDay = i;
        }
    return f;
}

// Day 0 is Sunday, matching the index of the figures' arrays; a day outside 0 to 6 gives an empty
// string.
QString WeekdayClock::shortName(int day)
{
    static const char *const names[] = {"Dom", "Seg", "Ter", "Qua", "Qui", "Sex", "Sáb"};
    return day >= 0 && day < 7 ? QString::fromUtf8(names[day]) : QString();
}

QString WeekdayClock::fullName(int day)
{
    static const char *const names[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    return day >= 0 && day < 7 ? QString::fromUtf8(names[day]) : QString();
}

QString WeekdayClock::captionTitle(int day, qint64 average)
{
    return fullName(day) + QStringLiteral("  ·  ") + formatStudyDuration(average) + QStringLiteral(" em média");
}

QString WeekdayClock::captionDays(qint64 activeDays)
{
    if (activeDays <= 0)
        return QStringLiteral("nenhum dia com estudo neste período");
    return QString::number(activeDays) + (activeDays == 1 ? QStringLiteral(" dia") : QStringLiteral(" dias")) +
           QStringLiteral(" com estudo");
}

// There is no outer limit: beyond the clear radius only the angle counts, so a tap on a day's
// label or further out still picks that day.
int WeekdayClock::weekdayAt(QPointF point, QSizeF box)
{
    const QPointF c(box.width() / 2, box.height() / 2);
    const double dx = point.x() - c.x(), dy = point.y() - c.y();
    if (std::hypot(dx, dy) < kWcClearShare * box.height())
        return -1;
    // Clockwise from the top: atan2 of (right, up).
    double deg = std::atan2(dx, -dy) * 180.0 / std::numbers::pi;
    if (deg < 0)
        deg += 360;
    // Half a sector is added because sectors are centred on their day, not started at it. A point
    // straight to the right is at 90 degrees: (90 + 25.7) / 51.4 = 2.25, so day 2. At 350 degrees
    // the result is 7.3, and the modulo wraps that 7 back to Sunday.
    return int(std::floor((deg + kWcSector / 2) / kWcSector)) % 7;
}

WeekdayClock::WeekdayClock(std::vector<DashWeekday> rows, QWidget *parent)
    : QWidget(parent), m_figures(WeekdayClockFigures::of(rows))
{
    setObjectName(QStringLiteral("weekdayClock"));
    setAccessibleName(QStringLiteral("Ritmo da semana"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The placeholder is always created and only its visibility changes, so setRows can switch
    // between the empty and filled states in either direction.
    m_empty = new DashCardEmpty(cycledashglyph::Clock, wcEmptyText(), 180, this);
    m_empty->setVisible(isEmpty());
    setCursor(isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

// The sweep is not restarted, so new wedges are drawn at its current value. A kept selection may
// now point to a day without study; the caption then says so and no gold wedge is drawn.
void WeekdayClock::setRows(std::vector<DashWeekday> rows)
{
    m_figures = WeekdayClockFigures::of(rows);
    m_empty->setVisible(isEmpty());
    setCursor(isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The empty view and the clock ask for different heights, so the layout has to query the size
    // again.
    updateGeometry();
    update();
}

double WeekdayClock::clockHeight() const
{
    return std::clamp(Responsive(this).space(190), 160.0, 230.0);
}

QRectF WeekdayClock::clockBox() const
{
    return QRectF(0, 0, width(), clockHeight());
}

int WeekdayClock::heightForWidth(int) const
{
    if (isEmpty())
        return 180;
    // With spacings of 190 and 10 this is 190 + 10 + 40 = 240. paintEvent places the caption with
    // the same spacing, so the two must change together.
    return int(std::ceil(clockHeight() + Responsive(this).space(10) + kWcCaptionLines));
}

QSize WeekdayClock::sizeHint() const
{
    return {320, heightForWidth(320)};
}

void WeekdayClock::resizeEvent(QResizeEvent *)
{
    m_empty->setGeometry(rect());
}

void WeekdayClock::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show animates; later shows keep the finished wedges.
    if (m_started)
        return;
    m_started = true;
    if (AppMotion::isReduced())
        m_sweep.jumpTo(1);
    else
        m_sweep.start([this] { update(); }, 0, 1, std::chrono::milliseconds(kSweepMs), {QEasingCurve::OutQuart});
}

void WeekdayClock::tapAt(QPointF point)
{
    // Points in the caption are ignored and leave the selection as it was.
    if (isEmpty() || !clockBox().contains(point))
        return;
    const int day = weekdayAt(point, clockBox().size());
    // A tap near the centre clears the selection instead of storing the best day, so shownDay()
    // keeps following bestDay when the rows change.
    m_selected = day < 0 ? std::nullopt : std::optional<int>(day);
    update();
}

void WeekdayClock::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        tapAt(event->position());
}

void WeekdayClock::paintClock(QPainter &p, const QRectF &box, double t) const
{
    const double side = std::min(box.width(), box.height());
    const QPointF c = box.center();
    // The labels sit on radius a and the longest wedge ends 16 px further in at b. For a side of
    // 190 that makes a = 85, b = 69 and hub about 15.2.
    const double a = side / 2 - 10, b = a - 16, hub = kWcHubShare * b;
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(cyclechart::Track.color(), 1));
    // The inner circle lies halfway between hub and b, not at half of b, because wedge lengths are
    // measured from the hub. A day at half the maximum ends exactly on it.
    for (double r : {hub + 0.5 * (b - hub), b})
        p.drawEllipse(c, r, r);

    const int shown = shownDay();
    const QFont label = ui::font(kWcLabel);
    p.setFont(label);
    const QRectF square(c.x() - b, c.y() - b, 2 * b, 2 * b);
    for (int i = 0; i < 7; ++i) {
        const double dir = i * kWcSector; // clockwise from the top
        const qint64 avg = m_figures.averages[size_t(i)];
        if (avg > 0 && m_figures.max > 0) {
            // At t = 0 a wedge already has the hub's radius and grows outwards from there. With b
            // = 69 and hub = 15.2, a day at half the maximum ends at about 42.1.
            const double r = hub + double(avg) / double(m_figures.max) * (b - hub) * t;
            // The gradient spans the whole clock, so a wedge's shade depends on where it lies, not
            // on its length.
            QLinearGradient g(square.topLeft(), square.bottomRight());
            if (i == shown) {
                g.setColorAt(0, ui::color::Gold.color());
                g.setColorAt(1, cyclechart::DeepGold.color());
            } else {
                g.setColorAt(0, ui::color::Accent.color());
                g.setColorAt(1, ui::color::AccentLight.color());
            }
            QPainterPath wedge;
            wedge.moveTo(c);
            // Qt's angles run counter-clockwise from three o'clock.
            wedge.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 - dir + kWcWedge / 2, -kWcWedge);
            wedge.closeSubpath();
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawPath(wedge);
        }
        const double rad = dir * std::numbers::pi / 180.0;
        const QPointF at(c.x() + a * std::sin(rad), c.y() - a * std::cos(rad));
        p.setPen(i == shown ? ui::color::Gold.color() : ui::color::TextMuted.color());
        p.drawText(QRectF(at.x() - 20, at.y() - 8, 40, 16), Qt::AlignCenter, shortName(i));
    }
    // Drawn last to cover the point where the wedges meet. Being smaller than the hub radius, it
    // leaves a thin rim of even the shortest wedge visible.
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Surface.color());
    p.drawEllipse(c, kWcHubDisc * hub, kWcHubDisc * hub);
}

void WeekdayClock::paintCaption(QPainter &p, const QRectF &area) const
{
    const int day = shownDay();
    // The name is gold only for the best day, whereas the wedge is gold for whichever day is
    // shown.
    const bool best = day == m_figures.bestDay;
    const QFont title = ui::font(kWcTitle), sub = ui::font(kWcSub);
    const QString name = fullName(day);
    // Repeats the wording of captionTitle, split in two because name and average use different
    // fonts; a change to one must be made in the other. Both widths are measured first so that the
    // pair is centred as one line.
    const QString rest = QStringLiteral("  ·  ") + formatStudyDuration(m_figures.averages[size_t(day)]) + QStringLiteral(" em média");
    const double wName = QFontMetricsF(title).horizontalAdvance(name), wRest = QFontMetricsF(sub).horizontalAdvance(rest);
    double x = area.center().x() - (wName + wRest) / 2;
    p.setFont(title);
    p.setPen(best ? ui::color::Gold.color() : ui::color::TextPrimary.color());
    p.drawText(QRectF(x, area.top(), wName + 2, 20), Qt::AlignVCenter | Qt::AlignLeft, name);
    p.setFont(sub);
    p.setPen(ui::color::TextBody.color());
    p.drawText(QRectF(x + wName, area.top(), wRest + 2, 20), Qt::AlignVCenter | Qt::AlignLeft, rest);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(area.left(), area.top() + 20, area.width(), 18), Qt::AlignCenter,
               captionDays(m_figures.activeDays[size_t(day)]));
}

void WeekdayClock::paintEvent(QPaintEvent *)
{
    if (isEmpty())
        return;
    QPainter p(this);
    const QRectF box = clockBox();
    paintClock(p, box, m_sweep.value());
    paintCaption(p, QRectF(0, box.bottom() + Responsive(this).space(10), width(), kWcCaptionLines));
}

} // namespace kelvra

#include "moc_weekday_clock.cpp"
