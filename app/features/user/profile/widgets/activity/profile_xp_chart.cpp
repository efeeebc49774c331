/*
 * Builds the XP chart card in one of two forms, chosen by data.isSolo: daily bars with a moving
 * average, or two filled lines comparing two people. The constructor stacks a heading, a row of
 * legend keys and a plot of fixed height, and takes the plot's content from soloSpec or
 * versusSpec. Both fill the raw series for the chosen window and start from the same axes. Days,
 * values and bar colours are parallel lists matched by index, so they have to keep the same length
 * and order.
 */
#include "features/user/profile/widgets/activity/profile_xp_chart.h"

#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/profile_text_view.h"
#include "platform/ui/cartesian_geometry.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kXpChartPadding = 20;
constexpr int kXpChartWindowLabels = 4;
// Counts the day itself, so the average reaches back six days.
constexpr int kXpChartAverageDays = 7;
constexpr double kXpChartBarAlpha = 0.75;
constexpr qreal kXpKeyDot = 8;
constexpr qreal kXpKeyLineWidth = 14;
constexpr qreal kXpKeyLineHeight = 2;
constexpr qreal kXpKeyGap = 6;
constexpr int kXpKeysGap = 14;

// A legend key: a dot (or a short line) and its label on one line, cut with an ellipsis.
class XpChartKey : public QWidget {
public:
    // line picks the mark, a short line or a dot; shrinks decides whether a layout may make the
    // key narrower than its full label.
    XpChartKey(const QColor &color, const QString &label, bool line, bool shrinks)
        : m_color(color), m_label(label), m_line(line), m_style(ProfileType::caption())
    {
        setAccessibleName(label);
        setSizePolicy(shrinks ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {int(std::ceil(mark() + kXpKeyGap + m_style.advance(m_label))), int(std::ceil(QFontMetricsF(m_style.font()).height()))};
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        // A fixed key never goes below its full label. A shrinking one may go down to its mark and
        // gap, 8 + 6 = 14 for a dot, and paintEvent then shortens the label.
        return sizePolicy().horizontalPolicy() == QSizePolicy::Fixed ? sizeHint() : QSize(int(mark() + kXpKeyGap), sizeHint().height());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        const qreal cy = height() / 2.0;
        if (m_line)
            p.drawRoundedRect(QRectF(0, cy - kXpKeyLineHeight / 2, kXpKeyLineWidth, kXpKeyLineHeight), 1, 1);
        else
            p.drawEllipse(QRectF(0, cy - kXpKeyDot / 2, kXpKeyDot, kXpKeyDot));
        p.setFont(m_style.font());
        p.setPen(m_style.color);
        const qreal x = mark() + kXpKeyGap;
        // The label is cut to the room left after the mark, measured with the font it is drawn in.
        const QString text = QFontMetricsF(m_style.font()).elidedText(m_label, Qt::ElideRight, width() - x);
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    }

private:
    // The size hints and the painting both take the mark's width from here, so the text starts
    // where the hint assumed.
    [[nodiscard]] qreal mark() const { return m_line ? kXpKeyLineWidth : kXpKeyDot; }
    QColor m_color;
    QString m_label;
    bool m_line;
    ProfileTextStyle m_style;
};

// The day axis comes from this one series, so the other values put into the spec must run over the
// same days.
ui::CartesianChartSpec xpChartAxes(const QList<XpDayPoint> &days, int window)
{
    ui::CartesianChartSpec spec;
    for (const XpDayPoint &p : days)
        spec.days.append(p.day);
    spec.dateFormat = QStringLiteral("d/MM");
    spec.labelInterval = ui::chart::dateLabelInterval(window, kXpChartWindowLabels);
    const ProfileTextStyle caption = ProfileType::caption();
    spec.labelStyle = profileUiStyle(caption);
    spec.labelColor = caption.color;
    spec.gridColor = ui::color::Hairline;
    spec.gridDashOn = 3;
    spec.gridDashOff = 4;
    spec.trackballColor = ui::color::Outline;
    spec.valueSuffix = QStringLiteral(" XP");
    spec.tooltip.background = ui::color::Hairline.color();
    spec.tooltip.border = Qt::transparent;
    spec.tooltip.radius = 5;
    spec.tooltip.text = ui::TextStyle{11, ui::FontWeight::Regular};
    return spec;
}

// Keeps the order of the points, so value i belongs to day i of the axis.
QList<double> xpValues(const QList<XpDayPoint> &points)
{
    QList<double> out;
    out.reserve(points.size());
    for (const XpDayPoint &p : points)
        out.append(double(p.xp));
    return out;
}

QHBoxLayout *xpLegendRow()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kXpKeysGap);
    return row;
}
} // namespace

// Gives each day the rounded mean of itself and up to six entries before it. The early days divide
// by the entries they have, not by 7: 10, 20, 40 become 10, 15 and 23 (70 / 3). The window counts
// entries and not dates, so the series should hold one entry per day in date order, as the filled
// series in soloSpec is meant to.
QList<XpDayPoint> ProfileXpChart::movingAverage(const QList<XpDayPoint> &s)
{
    QList<XpDayPoint> out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The index is signed, so i - 6 may go below zero before it is clamped: day 2 starts at 0,
        // day 9 starts at 3 and covers seven entries.
        const qsizetype from = std::max<qsizetype>(0, i - (kXpChartAverageDays - 1));
        qint64 sum = 0;
        for (qsizetype j = from; j <= i; ++j)
            sum += s[j].xp;
        out.append({s[i].day, qint64(std::llround(double(sum) / double(i - from + 1)))});
    }
    return out;
}

ui::CartesianChartSpec ProfileXpChart::soloSpec(const XpComparisonData &data, const QColor &accent)
{
    // Data without a window length is shown over 30 days.
    const int window = data.windowDays().value_or(30);
    const QList<XpDayPoint> own = XpComparisonData::filledFor(data.mine, window);
    const auto best = data.bestDay();
    ui::CartesianChartSpec spec = xpChartAxes(own, window);
    ui::CartesianBars bars;
    bars.name = QStringLiteral("XP do dia");
    bars.values = xpValues(own);
    // At most one bar turns gold. It stays that way even if two entries carry the best day's date,
    // and no bar is gold when there is no best day, when it is not among the filled days or when
    // its XP is 0.
    bool goldGiven = false;
    for (const XpDayPoint &p : own) {
        const bool gold = !goldGiven && best && p.day == best->day && p.xp > 0;
        goldGiven = goldGiven || gold;
        // Adds one colour per bar, also for days without XP, to keep the colours in step with
        // bars.values.
        bars.colors.append(gold ? ui::color::Gold.color() : ui::withAlpha(accent, kXpChartBarAlpha));
    }
    bars.share = 0.62;
    bars.topRadius = 3;
    bars.growIn = std::chrono::milliseconds(700);
    spec.bars = bars;
    ui::CartesianLine average;
    average.name = QStringLiteral("seu ritmo de 7 dias");
    // The average sees only the filled series, so its first six points rest on one to six days.
    average.values = xpValues(movingAverage(own));
    average.color = ui::color::TextBody.color();
    average.width = 2;
    average.tension = 0.6;
    average.dashOn = 5;
    average.dashOff = 4;
    average.entrance = ui::CartesianLine::Entrance::DrawIn;
    average.growIn = std::chrono::milliseconds(900);
    average.inTrackball = false;
    spec.lines = {average};
    return spec;
}

// Both series are filled with the same window, so one axis, taken from the user's own days, serves
// the two lines.
ui::CartesianChartSpec ProfileXpChart::versusSpec(const XpComparisonData &data, const QString &name, const QColor &accent)
{
    const int window = data.windowDays().value_or(30);
    const QList<XpDayPoint> own = XpComparisonData::filledFor(data.mine, window);
    const QList<XpDayPoint> theirs = XpComparisonData::filledFor(data.theirs, window);
    ui::CartesianChartSpec spec = xpChartAxes(own, window);
    // Gives both lines the same shape and timing, so they differ only in values, colour and name.
    const auto area = [](const QList<XpDayPoint> &series, const QColor &color, const QString &label) {
        ui::CartesianLine l;
        l.name = label;
        l.values = xpValues(series);
        l.color = color;
        l.width = 2;
        l.tension = 0.5;
        l.area = true;
        l.areaTopAlpha = 0.34;
        l.areaBottomAlpha = 0.02;
        l.entrance = ui::CartesianLine::Entrance::Grow;
        l.growIn = std::chrono::milliseconds(900);
        return l;
    };
    // These colours and names repeat those of the legend keys made in the constructor; change them
    // together.
    spec.lines = {area(own, accent, QStringLiteral("Você")), area(theirs, ui::color::Gold.color(), QStringLiteral("@") + name)};
    spec.groupedTooltip = true;
    return spec;
}

// The surface is given a plain widget as its child, and the column layout is installed on that
// widget.
ProfileXpChart::ProfileXpChart(const XpComparisonData &data, const QString &name, bool wide, const QColor &accent, QWidget *parent)
    : ProfileSurface(new QWidget, QMargins(kXpChartPadding, kXpChartPadding, kXpChartPadding, kXpChartPadding), std::nullopt, {},
                     parent)
{
    setObjectName(QStringLiteral("ProfileXpChart"));
    auto *column = new QVBoxLayout(child());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (data.isSolo) {
        column->addWidget(profileTextView(data.headline(), ProfileType::title(wide ? 20 : 18)));
        column->addSpacing(ui::space::Px4);
        column->addWidget(profileTextView(data.support(), ProfileType::body(wide ? 14 : 13.5)));
        // Without any average on active days the key row is left out and m_legend is not set here,
        // while the plot below is still built.
        if (data.averageOnActiveDays() > 0) {
            column->addSpacing(ui::space::Px10);
            auto *row = xpLegendRow();
            row->addWidget(new XpChartKey(accent, QStringLiteral("XP do dia"), false, false));
            row->addWidget(new XpChartKey(ui::color::TextBody.color(), QStringLiteral("seu ritmo de 7 dias"), true, false));
            // Takes up the spare width, so the two fixed keys stay together at the left.
            row->addStretch(1);
            column->addLayout(row);
            m_legend = {QStringLiteral("XP do dia"), QStringLiteral("seu ritmo de 7 dias")};
        }
    } else {
        column->addWidget(profileTextView(QStringLiteral("Você e @") + name, ProfileType::title(18), 1));
        column->addSpacing(ui::space::Px3);
        auto *row = xpLegendRow();
        row->addWidget(new XpChartKey(accent, QStringLiteral("Você"), false, false));
        // This key may shrink and takes the spare width, so a long name is cut with an ellipsis
        // while «Você» stays whole.
        row->addWidget(new XpChartKey(ui::color::Gold.color(), QStringLiteral("@") + name, false, true), 1);
        column->addLayout(row);
        m_legend = {QStringLiteral("Você"), QStringLiteral("@") + name};
    }
    column->addSpacing(wide ? ui::space::Px20 : ui::space::Px16);
    m_chart = new ui::CartesianChart;
    m_chart->setObjectName(QStringLiteral("XpChartPlot"));
    m_chart->setFixedHeight(wide ? kWidePlot : kNarrowPlot);
    m_chart->setSpec(data.isSolo ? soloSpec(data, accent) : versusSpec(data, name, accent), true);
    column->addWidget(m_chart);
    // Takes up the height left over in a taller card, so the content stays at the top and the plot
    // keeps its fixed height.
    column->addStretch(1);
}

} // namespace kelvra

#include "moc_profile_xp_chart.cpp"
