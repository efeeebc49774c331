/*
 * Draws the hours studied per week as stacked columns, timer time below and manual time above,
 * with a stepped target line over them. The model part works out flags, axis top and tooltip texts
 * without painting, and the widget maps them to pixels. Painting, hit tests and the tooltip anchor
 * share the same plot area, axis and week window, so a click lands on what is drawn. Wheel, pinch
 * and drag end in zoomBy() or panBy(), which replace the window and report the change. A press
 * selects a week, and a release without a drag on a timer column reports a tap.
 */
#include "features/screens/study_cycle/dashboard/widgets/charts/adherence_chart.h"

#include "core/utils/dash_formats.h"
#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/cycle_chart_palette.h"
#include "platform/ui/chart_series_painter.h"
#include "platform/ui/tokens.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QPinchGesture>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
// The records hold seconds and the axis runs in hours, so each value is divided by this before it
// is placed.
constexpr double kAcHour = 3600.0;
constexpr qreal kAcAxisBand = 36;     // value labels left of the plot
constexpr qreal kAcLabelBand = 20;    // week labels under the plot
constexpr qreal kAcLegendGap = 8;
constexpr qreal kAcLegendLine = 16;
constexpr qreal kAcLegendItemGap = 14;
constexpr qreal kAcCorner = 3;
constexpr qreal kAcDragStart = 4;
constexpr double kAcMinSpan = 4;
constexpr double kAcColumnsShare = 750.0 / 900.0; // columns grow over 750 of the 900 ms
const ui::TextStyle kAcLegendText{11, ui::FontWeight::Regular};
const ui::TextStyle kAcLabelText{10, ui::FontWeight::Regular};

QString acLegendTimer()
{
    return QStringLiteral("Cronômetro");
}
QString acLegendManual()
{
    return QStringLiteral("Registrado à mão");
}
QString acLegendTarget()
{
    return QStringLiteral("Meta");
}
// The series is recognised by its legend text, so the text functions above are the single source
// for both the wording and the colour.
QColor acSeriesColor(const QString &legend)
{
    if (legend == acLegendManual())
        return ui::color::AccentLight.withAlpha(cyclechart::LighterShare);
    if (legend == acLegendTarget())
        return ui::color::Gold;
    return ui::color::Accent;
}
} // namespace

// The flags cover all the weeks, not just the visible ones, so the legend and the stacking do not
// change while the user pans.
AdherenceModel AdherenceModel::of(std::vector<DashWeek> weeks)
{
    AdherenceModel m;
    m.weeks = std::move(weeks);
    for (const DashWeek &w : m.weeks) {
        m.hasTarget = m.hasTarget || w.targetSeconds > 0;
        m.hasManual = m.hasManual || w.manualSeconds > 0;
    }
    return m;
}

QStringList AdherenceModel::legend() const
{
    QStringList out{acLegendTimer()};
    if (hasManual)
        out << acLegendManual();
    if (hasTarget)
        out << acLegendTarget();
    return out;
}

// A week with less than one second of target gives an empty entry instead of a step at zero. The
// list keeps one entry per week, so its positions match the week indexes; 5,400 s becomes 1.5.
QList<std::optional<double>> AdherenceModel::targetSteps() const
{
    QList<std::optional<double>> out;
    for (const DashWeek &w : weeks)
        out << (w.targetSeconds >= 1 ? std::optional<double>(w.targetSeconds / kAcHour) : std::nullopt);
    return out;
}

double AdherenceModel::topHours() const
{
    double top = 0;
    for (const DashWeek &w : weeks) {
        // Manual time sits on top of timer time, so the two are added. The target is a separate
        // line and is compared on its own.
        top = std::max(top, (w.realSeconds() + (hasManual ? w.manualSeconds : 0)) / kAcHour);
        if (hasTarget)
            top = std::max(top, w.targetSeconds / kAcHour);
    }
    // With nothing recorded and no target the axis still needs a height, so it runs to one hour.
    if (top <= 0)
        return 1;
    // Picks the first step that covers a quarter of the peak, then rounds the peak up to a
    // multiple of it. A peak of 9 h gives raw 2.25, step 2.5 and a top of 10.
    static const double steps[] = {0.25, 0.5, 1, 2, 2.5, 5, 10, 20, 25, 50, 100};
    const double raw = top / 4;
    // The largest step is the fallback when none is big enough: a peak of 450 h needs 112.5, keeps
    // 100 and ends at 500.
    double step = steps[std::size(steps) - 1];
    for (double s : steps)
        if (s >= raw) {
            step = s;
            break;
        }
    // The small subtraction keeps a peak that is already a multiple from gaining an extra step
    // through floating-point error.
    return step * std::ceil(top / step - 1e-9);
}

// A count of zero is treated as a zero-width slot, which avoids the division. The last three
// arguments are the same as in columnWidth(), so change them together.
double AdherenceModel::columnShareFor(double width, int count)
{
    return ui::chart::columnShare(count > 0 ? width / count : 0, kColumnTarget, 0.12, 0.62);
}

// The first entry is always the heading, which tooltip() relies on. An index out of range gives an
// empty list, and so a tooltip without lines.
QStringList AdherenceModel::tooltipTexts(int index) const
{
    if (index < 0 || index >= int(weeks.size()))
        return {};
    const DashWeek &w = weeks[size_t(index)];
    QStringList out{QStringLiteral("Semana de ") + fmtDayMonth(w.weekStart),
                    QStringLiteral("Cronômetro ") + formatStudyDuration(w.realSeconds())};
    if (w.manualSeconds > 0)
        out << QStringLiteral("À mão ") + formatStudyDuration(w.manualSeconds);
    if (w.targetSeconds > 0)
        out << QStringLiteral("Meta ") + formatStudyDuration(w.targetSeconds);
    return out;
}

ui::chart::Tooltip AdherenceModel::tooltip(int index) const
{
    ui::chart::Tooltip t;
    const QStringList texts = tooltipTexts(index);
    for (int i = 0; i < texts.size(); ++i) {
        if (i == 0) {
            t.lines << ui::chart::TooltipLine{texts[i], ui::color::TextPrimary, true};
            continue;
        }
        // The dot colour is found from the start of the text, with the timer colour as the
        // default. Rewording a line in tooltipTexts() means changing the matching prefix here.
        QColor dot = ui::color::Accent;
        if (texts[i].startsWith(QStringLiteral("À mão")))
            dot = ui::color::AccentLight;
        else if (texts[i].startsWith(QStringLiteral("Meta")))
            dot = ui::color::Gold;
        t.lines << ui::chart::TooltipLine{QStringLiteral("●"), dot, false, QStringLiteral(" ") + texts[i], ui::color::TextBody};
    }
    return t;
}

// The window reads the week count from m_model. Members are initialised in the order the class
// declares them, not in the order written here, so m_model must be declared before m_window.
AdherenceChart::AdherenceChart(std::vector<DashWeek> weeks, bool zoomable, std::function<void(const DashWeek &)> onWeekTap,
                               QWidget *parent)
    : ui::ChartView(parent), m_model(AdherenceModel::of(std::move(weeks))), m_zoomable(zoomable), m_onWeekTap(std::move(onWeekTap)),
      m_window(ui::chart::CategoryWindow::all(int(m_model.weeks.size())))
{
    setObjectName(QStringLiteral("adherenceChart"));
    setAccessibleName(QStringLiteral("Meta x realizado"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Pinch gestures reach event() only after this grab, so a chart that cannot zoom does not
    // claim them.
    if (zoomable)
        grabGesture(Qt::PinchGesture);
}

// The height does not depend on the width: 230 scaled for the screen and kept between 200 and 300,
// or a fixed 200 without weeks.
int AdherenceChart::heightForWidth(int) const
{
    if (m_model.weeks.empty())
        return 200;
    return int(std::clamp(Responsive(this).space(230), 200.0, 300.0));
}

QSize AdherenceChart::sizeHint() const
{
    return {480, heightForWidth(480)};
}

// Repeats the wrapping of paintLegend() to learn how many lines it will need; if the two differ,
// the legend runs into the plot. With items 80, 110 and 50 px wide in 200 px, the second would end
// at 94 + 110 = 204, so it wraps and the height is 32.
double AdherenceChart::legendHeight(double width) const
{
    const QFontMetricsF fm(ui::font(kAcLegendText));
    double x = 0;
    int lines = 1;
    for (const QString &text : m_model.legend()) {
        const double w = 16 + fm.horizontalAdvance(text);
        // The test for x > 0 keeps an item wider than the chart from wrapping off a line that is
        // still empty.
        if (x > 0 && x + w > width) {
            ++lines;
            x = 0;
        }
        x += w + kAcLegendItemGap;
    }
    return lines * kAcLegendLine;
}

QRectF AdherenceChart::plotArea() const
{
    const double top = legendHeight(width()) + kAcLegendGap;
    // Both sizes stop at zero, so a very small widget gets an empty plot and not a negative one.
    // At 480 x 230 with a one-line legend, the plot starts at (36, 24) and measures 440 x 186.
    return QRectF(kAcAxisBand, top, std::max(0.0, width() - kAcAxisBand - 4), std::max(0.0, height() - top - kAcLabelBand));
}

ui::chart::ValueAxis AdherenceChart::axis() const
{
    return ui::chart::ValueAxis::divided(m_model.topHours(), 4);
}

double AdherenceChart::columnWidth() const
{
    const double slot = m_window.slotWidth(plotArea());
    return slot * ui::chart::columnShare(slot, AdherenceModel::kColumnTarget, 0.12, 0.62);
}

// Gives the column at its full height, without the growth animation, so a tap is tested against
// the final shape even while the column is still rising.
QRectF AdherenceChart::timerColumn(int index) const
{
    if (index < 0 || index >= int(m_model.weeks.size()))
        return {};
    const QRectF plot = plotArea();
    return ui::chart::stackSegment(m_window.centreOf(index, plot), columnWidth(), plot, axis(), 0,
                                   m_model.weeks[size_t(index)].realSeconds() / kAcHour);
}

int AdherenceChart::timerColumnAt(QPointF point) const
{
    const int i = m_window.categoryAt(point.x(), int(m_model.weeks.size()), plotArea());
    if (i < 0)
        return -1;
    // A week whose timer column has no height cannot be tapped. A 2 px column is extended upwards
    // by 4 px, to 6 px in total.
    const QRectF col = timerColumn(i);
    if (col.height() <= 0)
        return -1;
    // A thin column stays easy to hit.
    return col.adjusted(0, -std::max(0.0, 6 - col.height()), 0, 0).contains(point) ? i : -1;
}

// Accepts any height within the plot and the label band, so a week without a column can still be
// selected.
int AdherenceChart::hitTest(QPointF point) const
{
    const QRectF plot = plotArea();
    if (point.y() < plot.top() || point.y() > plot.bottom() + kAcLabelBand)
        return -1;
    return m_window.categoryAt(point.x(), int(m_model.weeks.size()), plot);
}

bool AdherenceChart::zoomBy(double factor, double anchor)
{
    if (!m_zoomable || m_model.weeks.empty())
        return false;
    const int n = int(m_model.weeks.size());
    // The narrowest span allowed is four weeks, or the whole set when there are fewer: with 3
    // weeks it is 3.
    const auto next = m_window.zoomed(factor, anchor, n, std::min<double>(n, kAcMinSpan));
    // The false result tells wheelEvent() that the zoom did not change anything and the page may
    // scroll.
    if (next == m_window)
        return false;
    m_window = next;
    // Zooming moves the weeks under a still pointer, so the selected week is dropped. panBy()
    // keeps it.
    setActiveIndex(-1);
    inputsChanged(false);
    return true;
}

void AdherenceChart::panBy(double weeks)
{
    if (!m_zoomable || m_model.weeks.empty())
        return;
    const auto next = m_window.panned(weeks, int(m_model.weeks.size()));
    if (next == m_window)
        return;
    m_window = next;
    inputsChanged(false);
}

void AdherenceChart::paintLegend(QPainter &p) const
{
    const QFont font = ui::font(kAcLegendText);
    const QFontMetricsF fm(font);
    p.setFont(font);
    double x = 0, y = 0;
    for (const QString &text : m_model.legend()) {
        const double w = 16 + fm.horizontalAdvance(text);
        if (x > 0 && x + w > width()) {
            x = 0;
            y += kAcLegendLine;
        }
        // The 8 px swatch is centred in the 16 px line, and the text starts 16 px after the
        // swatch's left edge, the same allowance legendHeight() counts.
        const QRectF swatch(x, y + (kAcLegendLine - 8) / 2, 10, 8);
        if (text == acLegendTarget())
            ui::chart::paintDashSample(p, swatch, ui::color::Gold, 2);
        else {
            p.setPen(Qt::NoPen);
            p.setBrush(acSeriesColor(text));
            p.drawRoundedRect(swatch, 2, 2);
        }
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(x + 16, y, w, kAcLegendLine), Qt::AlignVCenter | Qt::AlignLeft, text);
        x += w + kAcLegendItemGap;
    }
}

void AdherenceChart::paintChart(QPainter &p, double progress) const
{
    if (m_model.weeks.empty())
        return;
    namespace ch = ui::chart;
    const QRectF plot = plotArea();
    const ch::ValueAxis ax = axis();
    ch::AxisStyle style;
    style.label = kAcLabelText;
    style.grid = cyclechart::Track;
    paintLegend(p);
    ch::paintGrid(p, plot, ax, style);
    ch::paintValueLabels(p, plot, ax, [](double v) { return fmtHoursShort(std::llround(v * kAcHour)); }, style);

    const int n = int(m_model.weeks.size());
    // Rounds outwards so that weeks cut by an edge are still drawn and then clipped. With first at
    // 2.5 and a span of 4, the loop covers weeks 2 to 7, as far as they exist.
    const int firstShown = std::max(0, int(std::floor(m_window.first)));
    const int lastShown = std::min(n - 1, int(std::ceil(m_window.first + m_window.span)));
    // The columns finish before the target line does: at progress 0.5 they stand at 0.6 of their
    // height, and from about 0.83 they are complete.
    const double colT = std::clamp(progress / kAcColumnsShare, 0.0, 1.0);
    const double cw = columnWidth();

    p.save();
    // The 8 px left free above the plot keep the line and markers whole when a target reaches the
    // top of the axis.
    p.setClipRect(plot.adjusted(0, -8, 0, 1));
    for (int i = firstShown; i <= lastShown; ++i) {
        const DashWeek &w = m_model.weeks[size_t(i)];
        const double cx = m_window.centreOf(i, plot);
        const double real = w.realSeconds() / kAcHour * colT;
        // Scaled by the same factor as the timer part and stacked on its scaled height, so the two
        // stay joined while they grow.
        const double manual = m_model.hasManual ? w.manualSeconds / kAcHour * colT : 0;
        const QColor timer = w.isCurrent ? ui::color::Accent.withAlpha(cyclechart::LighterShare) : ui::color::Accent.color();
        if (real > 0)
            ch::paintColumn(p, ch::stackSegment(cx, cw, plot, ax, 0, real), timer, kAcCorner);
        if (manual > 0)
            ch::paintColumn(p, ch::stackSegment(cx, cw, plot, ax, real, real + manual), acSeriesColor(acLegendManual()), kAcCorner);
    }
    if (m_model.hasTarget) {
        // The line draws from the left over the transition.
        QList<std::optional<double>> steps = m_model.targetSteps();
        const auto runs = ch::stepRuns(steps, m_window, plot, ax);
        p.save();
        // setClipRect() replaces the current clip, so this one repeats the same vertical limits, 8
        // px above to 1 px below, and only the width follows the progress. The restore brings back
        // the clip used for the columns.
        p.setClipRect(QRectF(plot.left(), plot.top() - 8, plot.width() * progress, plot.height() + 9));
        ch::paintStepRuns(p, runs, ui::color::Gold, 2, {5, 4});
        if (m_model.showsMarkers()) {
            QList<ch::Dot> dots;
            // Runs over all the weeks, including those outside the window, because the clip hides
            // their dots. Weeks without a target get none.
            for (int i = 0; i < steps.size(); ++i)
                if (steps[i])
                    dots << ch::Dot{QPointF(m_window.centreOf(i, plot), ax.yOf(*steps[i], plot)), 2.5, ui::color::Gold,
                                    cyclechart::MarkerRim, 1.5};
            ch::paintDots(p, dots);
        }
        p.restore();
    }
    p.restore();

    // Week labels, thinned so that they never overlap.
    const QFontMetricsF fm(ui::font(kAcLabelText));
    const double labelWidth = fm.horizontalAdvance(QStringLiteral("00/00")) + 6;
    // With labels of 40 px and slots of 15 px the step is 3, so one week in three is labelled. The
    // slot is taken as at least 1 px to avoid dividing by zero.
    const int step = std::max(1, int(std::ceil(labelWidth / std::max(1.0, m_window.slotWidth(plot)))));
    QList<double> xs;
    QList<ch::CategoryLabel> labels;
    for (int i = firstShown; i <= lastShown; ++i) {
        const double cx = m_window.centreOf(i, plot);
        // The step counts from the first week of the data, not the first visible one, so the same
        // weeks keep their labels while panning. The position checks drop weeks whose centre lies
        // outside the plot.
        if (i % step != 0 || cx < plot.left() || cx > plot.right())
            continue;
        xs << cx;
        labels << ch::CategoryLabel{fmtDayMonth(m_model.weeks[size_t(i)].weekStart), ui::color::TextMuted};
    }
    ch::paintCategoryLabels(p, plot, xs, labels, style);
}

void AdherenceChart::paintOverlay(QPainter &p) const
{
    const int i = activeIndex();
    if (i < 0 || i >= int(m_model.weeks.size()))
        return;
    ui::chart::paintTrackball(p, plotArea(), m_window.centreOf(i, plotArea()), ui::color::Accent, {4, 4});
}

QPointF AdherenceChart::tooltipAnchor(int index) const
{
    const QRectF plot = plotArea();
    if (index < 0 || index >= int(m_model.weeks.size()))
        return plot.center();
    const DashWeek &w = m_model.weeks[size_t(index)];
    const double stack = (w.realSeconds() + (m_model.hasManual ? w.manualSeconds : 0)) / kAcHour;
    const double target = m_model.hasTarget ? w.targetSeconds / kAcHour : 0;
    // The tooltip points at the higher of the stack and the target: 3 h timed plus 1 h by hand
    // with a target of 5 h anchors it at 5.
    return {m_window.centreOf(index, plot), axis().yOf(std::max(stack, target), plot)};
}

ui::chart::TooltipStyle AdherenceChart::tooltipStyle() const
{
    ui::chart::TooltipStyle s;
    s.background = cyclechart::Track;
    s.border = ui::color::Accent;
    return s;
}

void AdherenceChart::showEvent(QShowEvent *event)
{
    ui::ChartView::showEvent(event);
    // A widget is shown again each time its page returns, but the first-show notice is sent only
    // once.
    if (m_started)
        return;
    m_started = true;
    inputsChanged(true);
}

void AdherenceChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position();
    // The window start is stored with the press, so mouseMoveEvent() can measure the whole drag
    // from one fixed point.
    m_pressFirst = m_window.first;
    m_dragged = false;
    setActiveIndex(hitTest(event->position()));
}

void AdherenceChart::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressAt && (event->buttons() & Qt::LeftButton)) {
        const double dx = event->position().x() - m_pressAt->x();
        // Once the pointer has moved more than 4 px the drag stays on, so coming back to the start
        // does not turn it into a tap. A chart that cannot zoom never drags.
        if (m_zoomable && (m_dragged || std::abs(dx) > kAcDragStart)) {
            m_dragged = true;
            const double slot = m_window.slotWidth(plotArea());
            if (slot > 0)
                panBy(m_pressFirst - dx / slot - m_window.first);
            return;
        }
    }
    ui::ChartView::mouseMoveEvent(event);
}

void AdherenceChart::mouseReleaseEvent(QMouseEvent *event)
{
    // Worked out before the reset below, because it reads the stored press position.
    const bool tap = m_pressAt && !m_dragged && event->button() == Qt::LeftButton;
    m_pressAt.reset();
    if (!tap)
        return;
    const int week = timerColumnAt(event->position());
    if (week >= 0 && m_onWeekTap)
        m_onWeekTap(m_model.weeks[size_t(week)]);
}

// Qt sends this event in place of the second press. Without passing it on, no press position would
// be stored and the second release would not count as a tap.
void AdherenceChart::mouseDoubleClickEvent(QMouseEvent *event)
{
    // No double-click zoom: a second click is one more tap.
    mousePressEvent(event);
}

void AdherenceChart::wheelEvent(QWheelEvent *event)
{
    if (!m_zoomable || m_model.weeks.empty()) {
        event->ignore();
        return;
    }
    const QRectF plot = plotArea();
    // The point that the zoom holds on to, as a share of the plot width: 0 is the left edge, 1 the
    // right. A wheel turn of 120 gives a factor of about 1.2, and the opposite turn gives its
    // inverse.
    const double anchor = plot.width() > 0 ? (event->position().x() - plot.left()) / plot.width() : 0.5;
    // At either end of the zoom the wheel has nothing to do here: the page scrolls on
    // instead of stopping under the pointer.
    if (zoomBy(std::pow(1.0015, event->angleDelta().y()), anchor))
        event->accept();
    else
        event->ignore();
}

bool AdherenceChart::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture && m_zoomable) {
        auto *g = static_cast<QNativeGestureEvent *>(event);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            const QRectF plot = plotArea();
            // The trackpad reports the change since the last event, so 0.05 becomes a factor of
            // 1.05.
            zoomBy(1 + g->value(), plot.width() > 0 ? (g->position().x() - plot.left()) / plot.width() : 0.5);
            return true;
        }
    }
    if (event->type() == QEvent::Gesture && m_zoomable) {
        auto *g = static_cast<QGestureEvent *>(event);
        if (auto *pinch = static_cast<QPinchGesture *>(g->gesture(Qt::PinchGesture))) {
            const QRectF plot = plotArea();
            // The pinch centre comes in global coordinates and has to be mapped before it can be
            // compared with the plot.
            const QPointF at = mapFromGlobal(pinch->centerPoint());
            // scaleFactor() is relative to the previous step of the pinch, so the steps multiply
            // into the full zoom. A pinch event without a scale change is still accepted, but does
            // not zoom.
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
                zoomBy(pinch->scaleFactor(), plot.width() > 0 ? (at.x() - plot.left()) / plot.width() : 0.5);
            g->accept(pinch);
            return true;
        }
    }
    return ui::ChartView::event(event);
}

} // namespace kelvra

#include "moc_adherence_chart.cpp"
