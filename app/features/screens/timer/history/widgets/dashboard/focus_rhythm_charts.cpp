/*
 * Draws when focus happens, as one chart over the hours of a day and one over the weekdays. Free
 * functions work out the peak, averages and tooltips from plain data, and the chart constructors
 * turn the results into bars, axis cells and an optional headline above them. Both charts then
 * hand their parts to one helper that stacks them in a layout. Everything is computed at
 * construction, and a chart without any focus gets no headline and bars of zero height.
 */
#include "features/screens/timer/history/widgets/dashboard/focus_rhythm_charts.h"

#include "core/utils/responsive.h"
#include "core/utils/study_day.h"
#include "features/screens/timer/history/widgets/dashboard/focus_bar_strip.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr int kFrcHours = 24;
constexpr double kFrcOtherOpacity = 0.7;
constexpr qreal kFrcHourPadding = 1.5;
constexpr qreal kFrcDayPadding = 5;
constexpr qreal kFrcRadius = 3;
constexpr int kFrcInsightGap = 12;
constexpr int kFrcAxisGap = 6;
const ui::TextStyle kFrcInsightLabel{11, ui::FontWeight::Regular};
const ui::TextStyle kFrcInsightValue{18, ui::FontWeight::Bold};
const ui::TextStyle kFrcInsightCaption{11, ui::FontWeight::Regular};

const std::array<QString, 7> &frcLongNames()
{
    static const std::array<QString, 7> names{QStringLiteral("domingo"), QStringLiteral("segunda"), QStringLiteral("terça"),
                                              QStringLiteral("quarta"),  QStringLiteral("quinta"),  QStringLiteral("sexta"),
                                              QStringLiteral("sábado")};
    return names;
}

const std::array<QString, 7> &frcShortNames()
{
    static const std::array<QString, 7> names{QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"), QStringLiteral("qua"),
                                              QStringLiteral("qui"), QStringLiteral("sex"), QStringLiteral("sáb")};
    return names;
}

// Reads a missing hour as 0, so a list shorter than 24 entries, or an empty one, works everywhere
// below.
int frcHourValue(const std::vector<int> &hours, int h)
{
    return h >= 0 && h < int(hours.size()) ? hours[size_t(h)] : 0;
}

// The bar row, the gaps and the axis under an optional insight; the bars take the height
// left when expanded, else a box of exactly `height`.
void frcSized(QWidget *host, FocusInsight *insight, FocusBarStrip *bars, FocusAxisRow *axis, int height, bool expand)
{
    // Creating the layout on the host makes the host the parent of each widget added, which is why
    // the charts create their parts without one.
    auto *col = new QVBoxLayout(host);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    if (insight) {
        col->addWidget(insight);
        col->addSpacing(int(Responsive(host).space(kFrcInsightGap)));
    }
    if (expand) {
        col->addWidget(bars, 1);
    } else {
        bars->setFixedHeight(height);
        col->addWidget(bars);
    }
    col->addSpacing(kFrcAxisGap);
    col->addWidget(axis);
    // With a fixed bar height, the stretch takes any spare room at the bottom, so the parts stay
    // together at the top.
    if (!expand)
        col->addStretch(0);
}
} // namespace

// Adds an hour and the one after it, wrapping at midnight so that 23 pairs with 0. The first
// operand is widened before adding, which keeps two large int values from overflowing.
qint64 focusWindowSum(const std::vector<int> &hours, int hour)
{
    return qint64(frcHourValue(hours, hour)) + frcHourValue(hours, (hour + 1) % kFrcHours);
}

// Finds the start of the two-hour window with the most focus. The strict comparison keeps the
// earliest of equal windows and, starting from 0, leaves the result empty when there is no focus.
// With 1800 s at 9, 3600 s at 10 and 1800 s at 11, windows 9 and 10 both hold 5400 s, so 9 wins.
std::optional<int> focusPeakHour(const std::vector<int> &hours)
{
    std::optional<int> peak;
    qint64 best = 0;
    for (int h = 0; h < kFrcHours; ++h) {
        const qint64 sum = focusWindowSum(hours, h);
        if (sum > best) {
            best = sum;
            peak = h;
        }
    }
    return peak;
}

QString focusHourTooltip(int hour, int seconds)
{
    return QString::number(hour) + QStringLiteral("h: ") + (seconds < 1 ? QStringLiteral("sem foco") : formatStudyDuration(seconds));
}

// Names the window by its start and its exclusive end, wrapped at midnight: 22 gives "22h às 0h"
// and 23 gives "23h às 1h".
QString focusPeakText(int hour)
{
    return QString::number(hour) + QStringLiteral("h às ") + QString::number((hour + 2) % kFrcHours) + QStringLiteral("h");
}

// Gives each weekday a slot whatever the input holds, with index 0 as Sunday to match the name
// tables. Missing days stay zero, days outside 0 to 6 are dropped, and for a repeated day the last
// entry wins.
std::array<FocusWeekdayStat, 7> focusWeekdaySlots(const std::vector<FocusWeekdayStat> &weekdays)
{
    std::array<FocusWeekdayStat, 7> slots;
    for (int i = 0; i < 7; ++i)
        slots[size_t(i)] = FocusWeekdayStat{i, 0, 0, 0};
    for (const FocusWeekdayStat &w : weekdays)
        if (w.dow >= 0 && w.dow <= 6)
            slots[size_t(w.dow)] = w;
    return slots;
}

// Spreads the seconds over all the occurrences of that weekday in the period, including those
// without focus, and drops the remainder: 10000 s over 4 days gives 2500. A weekday that does not
// occur gives 0.
int focusWeekdayAverage(const FocusWeekdayStat &day)
{
    return day.n < 1 ? 0 : day.s / day.n;
}

// Picks by average, so a weekday that merely occurs more often gains nothing. On a tie the earlier
// day stays, and if no average reaches one second the result is empty.
std::optional<int> focusStrongestDay(const std::array<FocusWeekdayStat, 7> &slots)
{
    std::optional<int> strongest;
    int best = 0;
    for (int i = 0; i < 7; ++i) {
        const int avg = focusWeekdayAverage(slots[size_t(i)]);
        if (avg >= 1 && avg > best) {
            best = avg;
            strongest = i;
        }
    }
    return strongest;
}

QString focusWeekdayName(int dow)
{
    return frcLongNames()[size_t(std::clamp(dow, 0, 6))];
}

QString focusWeekdayTooltip(const FocusWeekdayStat &day)
{
    const QString name = focusWeekdayName(day.dow);
    // Zero occurrences means the period does not include this weekday, which is different from
    // including it without focus; that case shows an average and "foco em 0 de" the count.
    if (day.n == 0)
        return name + QStringLiteral(": fora do período");
    return name + QStringLiteral(": média de ") + formatStudyDuration(focusWeekdayAverage(day)) + QStringLiteral(", foco em ") +
           QString::number(day.a) + QStringLiteral(" de ") + QString::number(day.n);
}

// ---- insight ----

FocusInsight::FocusInsight(QString label, QString value, QString caption, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_value(std::move(value)), m_caption(std::move(caption))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The height is fixed from the label and value fonts alone; the caption shares that space at
    // the right and adds no line.
    setFixedHeight(sizeHint().height());
    setAccessibleName(m_label + QStringLiteral(": ") + m_value);
}

QSize FocusInsight::sizeHint() const
{
    const qreal h = QFontMetricsF(ui::font(kFrcInsightLabel)).height() + QFontMetricsF(ui::font(kFrcInsightValue)).height();
    return {160, int(std::ceil(h))};
}

void FocusInsight::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFont labelFont = ui::font(kFrcInsightLabel), valueFont = ui::font(kFrcInsightValue), captionFont = ui::font(kFrcInsightCaption);
    const qreal lh = QFontMetricsF(labelFont).height();
    // The caption's width is reserved first, and label and value get the rest, so a long caption
    // narrows their room.
    const qreal captionW = QFontMetricsF(captionFont).horizontalAdvance(m_caption) + 2;
    p.setFont(labelFont);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(0, 0, width() - captionW, lh), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    p.setFont(valueFont);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(0, lh, width() - captionW, height() - lh), Qt::AlignLeft | Qt::AlignVCenter, m_value);
    p.setFont(captionFont);
    p.setPen(ui::color::TextBody.color());
    p.drawText(QRectF(width() - captionW, 0, captionW, height() - 3), Qt::AlignRight | Qt::AlignBottom, m_caption);
}

// ---- hours ----

FocusHoursChart::FocusHoursChart(const std::vector<int> &hours, int height, bool expand, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("focusHoursChart"));
    int largest = 0;
    // Bars scale to the largest single hour, while the highlight follows the best two-hour window,
    // so the tallest bar need not be gold. With 3000 s at 3 and 2000 s at both 9 and 10, hour 3 is
    // tallest but 9 and 10 are highlighted.
    for (int h = 0; h < kFrcHours; ++h)
        largest = std::max(largest, frcHourValue(hours, h));
    const std::optional<int> peak = focusPeakHour(hours);
    if (peak)
        m_insight = new FocusInsight(QStringLiteral("Seu pico"), focusPeakText(*peak),
                                     formatStudyDuration(focusWindowSum(hours, *peak)) + QStringLiteral(" no período"));
    std::vector<FocusStripBar> bars;
    std::vector<FocusAxisCell> axis;
    for (int h = 0; h < kFrcHours; ++h) {
        const int v = frcHourValue(hours, h);
        // Both hours of the window are gold, with the same midnight wrap as the sum: a peak at 23
        // also colours hour 0. Testing the optional first avoids reading it when empty.
        const bool gold = peak && (h == *peak || h == (*peak + 1) % kFrcHours);
        bars.push_back({largest == 0 ? 0 : double(v) / largest,
                        gold ? ui::color::Gold.color() : ui::color::Accent.withAlpha(kFrcOtherOpacity).color(), focusHourTooltip(h, v), {}, {}});
        // Only 0h, 6h, 12h and 18h carry text; the other hours still add an empty cell, keeping
        // one cell for each bar.
        axis.push_back({h % 6 == 0 ? QString::number(h) + QStringLiteral("h") : QString(), {}, false});
    }
    m_bars = new FocusBarStrip(std::move(bars), {kFrcHourPadding, kFrcRadius, 0, ui::color::Hairline.color()});
    m_bars->setObjectName(QStringLiteral("hourBars"));
    frcSized(this, m_insight, m_bars, new FocusAxisRow(std::move(axis)), height, expand);
}

// ---- weekdays ----

FocusWeekdayChart::FocusWeekdayChart(const std::vector<FocusWeekdayStat> &weekdays, int height, bool expand, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("focusWeekdayChart"));
    const auto slots = focusWeekdaySlots(weekdays);
    int largest = 0;
    // The scale uses averages, the same figure as the bars, so no fraction exceeds 1 and the
    // strongest day fills the full height.
    for (const FocusWeekdayStat &d : slots)
        largest = std::max(largest, focusWeekdayAverage(d));
    const std::optional<int> strongest = focusStrongestDay(slots);
    if (strongest)
        m_insight = new FocusInsight(QStringLiteral("Dia mais forte"), focusWeekdayName(*strongest),
                                     QStringLiteral("média de ") + formatStudyDuration(focusWeekdayAverage(slots[size_t(*strongest)])));
    std::vector<FocusStripBar> bars;
    std::vector<FocusAxisCell> axis;
    for (int i = 0; i < 7; ++i) {
        const bool gold = strongest && *strongest == i;
        const int avg = focusWeekdayAverage(slots[size_t(i)]);
        FocusWeekdayStat named = slots[size_t(i)];
        named.dow = i;
        // If all averages are zero the fraction is set to 0 directly, since the division would
        // have no valid divisor.
        bars.push_back({largest == 0 ? 0 : double(avg) / largest,
                        gold ? ui::color::Gold.color() : ui::color::Accent.withAlpha(kFrcOtherOpacity).color(), focusWeekdayTooltip(named), {}, {}});
        // The strongest day's axis label is gold and flagged like its bar, so the two must use the
        // same index.
        axis.push_back({frcShortNames()[size_t(i)], gold ? ui::color::Gold.color() : ui::color::TextMuted.color(), gold});
    }
    m_bars = new FocusBarStrip(std::move(bars), {kFrcDayPadding, kFrcRadius, 0, ui::color::Hairline.color()});
    m_bars->setObjectName(QStringLiteral("weekdayBars"));
    frcSized(this, m_insight, m_bars, new FocusAxisRow(std::move(axis)), height, expand);
}

} // namespace kelvra

#include "moc_focus_rhythm_charts.cpp"
