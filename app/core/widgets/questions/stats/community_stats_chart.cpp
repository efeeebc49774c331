/*
 * Shows answer statistics as a bar for each alternative and a pie of right and wrong answers, with
 * a header, captions and a legend painted around them. chartPlaces turns a width into the
 * rectangles of the parts, and the height query, the placing of the child charts and the painting
 * all use it, so they stay in step. New inputs and theme changes both go through applyPalette,
 * which hands the charts their values and colours. With empty inputs the view shrinks to zero size
 * and draws nothing.
 */
#include "core/widgets/questions/stats/community_stats_chart.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/stats/community_stats_math.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr QRgb kChartGreen = 0xFF4CAF50;
constexpr QRgb kChartRed = 0xFFEF5350;
constexpr QRgb kChartPurple = 0xFF8B45A3;
constexpr QRgb kChartGold = 0xFFECC855;
constexpr qreal kChartFaded = 0.5;
constexpr int kChartHeaderHeight = 28;
constexpr qreal kChartHeaderBarWidth = 4;
constexpr qreal kChartHeaderBarHeight = 18;
constexpr qreal kChartHeaderText = 14;
constexpr qreal kChartCaptionText = 12;
constexpr int kChartCaptionHeight = 22;
constexpr int kChartLegendHeight = 24;
constexpr qreal kChartLegendDot = 8;
constexpr int kChartGap = 16;

// Where the parts go at a width: the header, the two sections and the closing caption.
struct ChartPlaces {
    QRect bars;      // the bar chart itself
    QRect barsCaption;
    QRect pie;
    QRect pieCaption;
    QRect legend;
    QRect caption;
    int height = 0;
};

// Moves y down from the header, placing the sections one below the other or, with side set, the
// pie in a fixed-width column at the right. It stores nothing, so it can be asked about a width
// the view does not have, as heightForWidth does.
ChartPlaces chartPlaces(int width, bool side)
{
    ChartPlaces at;
    // The sections start at 28 + 16 = 44.
    int y = kChartHeaderHeight + kChartGap;
    if (side) {
        // Kept at zero when the width cannot hold even the pie column and the gap.
        const int barWidth = std::max(0, width - CommunityStatsChart::kPieSectionWidth - kChartGap);
        at.barsCaption = QRect(0, y, barWidth, kChartCaptionHeight);
        at.bars = QRect(0, y + kChartCaptionHeight, barWidth, CommunityStatsChart::kBarChartHeight);
        const int px = width - CommunityStatsChart::kPieSectionWidth;
        at.pieCaption = QRect(px, y, CommunityStatsChart::kPieSectionWidth, kChartCaptionHeight);
        at.pie = QRect(px, y + kChartCaptionHeight, CommunityStatsChart::kPieSectionWidth, CommunityStatsChart::kPieHeight);
        // QRect::bottom() is the last row inside the rectangle, top + height − 1, so the next part
        // begins one below it. The same + 1 recurs in the other steps.
        at.legend = QRect(px, at.pie.bottom() + 1, CommunityStatsChart::kPieSectionWidth, kChartLegendHeight);
        // The taller column decides where the closing caption goes: the bars alone, or the pie
        // with its legend.
        y += kChartCaptionHeight + std::max(CommunityStatsChart::kBarChartHeight, CommunityStatsChart::kPieHeight + kChartLegendHeight);
    } else {
        at.barsCaption = QRect(0, y, width, kChartCaptionHeight);
        at.bars = QRect(0, y + kChartCaptionHeight, width, CommunityStatsChart::kBarChartHeight);
        y = at.bars.bottom() + 1 + kChartGap;
        at.pieCaption = QRect(0, y, width, kChartCaptionHeight);
        at.pie = QRect(0, y + kChartCaptionHeight, width, CommunityStatsChart::kPieHeight);
        at.legend = QRect(0, at.pie.bottom() + 1, width, kChartLegendHeight);
        y = at.legend.bottom() + 1;
    }
    at.caption = QRect(0, y + kChartGap, width, kChartCaptionHeight);
    at.height = at.caption.bottom() + 1;
    return at;
}
} // namespace

// Makes one bar for each key, in the order of the keys. The correct key is tested before the
// selected one, so a right choice shows green and only a wrong choice shows red; the others are a
// faded purple.
QList<ui::BarChartBar> CommunityStatsChart::barsFor(const CommunityChartInputs &in, const QColor &labelColor)
{
    QList<ui::BarChartBar> bars;
    for (int i = 0; i < in.keys.size(); ++i) {
        const QString &key = in.keys.at(i);
        // A key nobody chose may be missing from the counts; it still gets a bar, of value 0, and
        // keeps its place.
        const qint64 count = in.stats.alternativeCounts.value(key, 0);
        ui::BarChartBar bar;
        bar.value = double(count);
        // With no correct key known, no bar turns green.
        const bool correct = in.correctKey && *in.correctKey == key;
        if (correct)
            bar.color = QColor(kChartGreen);
        else if (in.selectedKey && *in.selectedKey == key)
            bar.color = QColor(kChartRed);
        else
            bar.color = ui::withAlpha(QColor(kChartPurple), kChartFaded);
        // A key beyond the end of the labels keeps its bar but gets no label or tooltip.
        if (i < in.labels.size()) {
            bar.label = in.labels.at(i);
            bar.labelColor = correct ? QColor(kChartGreen) : labelColor;
            bar.labelBold = correct;
            bar.tooltip = communityBarTooltip(bar.label, count, in.stats.totalAttempts);
        }
        bars.append(bar);
    }
    return bars;
}

// The wrong answers are what is left of the total: 50 attempts with 30 correct give sections of 30
// and 20. The title list must hold at least two entries, the one for the correct answers first.
QList<ui::PieSection> CommunityStatsChart::pieFor(const CommunityStats &stats)
{
    const QStringList titles = communityPieTitles(stats);
    return {ui::PieSection{double(stats.correctAttempts), QColor(kChartGreen), titles.at(0)},
            ui::PieSection{double(stats.totalAttempts - stats.correctAttempts), QColor(kChartRed), titles.at(1)}};
}

CommunityStatsChart::CommunityStatsChart(CommunityChartInputs inputs, QWidget *parent)
    : QuestionsThemedView(parent), m_inputs(std::move(inputs))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The child charts are not made for empty inputs; setInputs makes them when there is something
    // to show.
    if (isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    makeParts();
    applyPalette();
}

void CommunityStatsChart::makeParts()
{
    setAccessibleName(QStringLiteral("Estatísticas da Comunidade"));
    m_bars = new ui::BarChart(this);
    m_bars->setAccessibleName(QStringLiteral("Marcações por alternativa"));
    m_pie = new ui::PieChart(this);
    m_pie->setAccessibleName(QStringLiteral("Acertos vs Erros"));
}

// Replaces the data in a living view, which may go from empty to filled and back. The child charts
// are kept and hidden while empty, then reused.
void CommunityStatsChart::setInputs(CommunityChartInputs inputs)
{
    m_inputs = std::move(inputs);
    if (isEmpty()) {
        // makeParts creates both charts together, so testing one is enough.
        if (m_bars) {
            m_bars->hide();
            m_pie->hide();
        }
        setFixedSize(0, 0);
        update();
        return;
    }
    // Undoes setFixedSize(0, 0), which pins the minimum and the maximum alike; otherwise a view
    // that was empty would stay at zero size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!m_bars)
        makeParts();
    // Needed both for charts hidden while empty and for ones just made, since a child added to a
    // visible parent stays hidden until shown.
    m_bars->show();
    m_pie->show();
    // The same bars and sections with new values move to them; the rest is drawn anew.
    applyPalette();
    // Done here because new inputs at the same size bring no resize event.
    placeParts(width());
    updateGeometry();
}

void CommunityStatsChart::applyPalette()
{
    // The theme can change while the view is empty, when the charts below may not exist yet.
    if (isEmpty())
        return;
    setAccessibleDescription(communityCaption(m_inputs.stats.totalAttempts));
    const QuestionsDisplayNotifier &n = notifier();
    ui::BarChartStyle style;
    style.top = communityChartTop(m_inputs.stats, m_inputs.keys);
    style.track = n.surfaceLight();
    style.tooltipColor = n.textPrimary();
    style.tooltipBackground = n.cardBackground();
    style.tooltipBorder = n.borderDefault();
    // Read before setBars and put back after it, so the bar that was active stays active through a
    // change of theme or values.
    const int active = m_bars->activeBar();
    m_bars->setBars(barsFor(m_inputs, n.textSecondary()), style);
    m_bars->setActiveBar(active);
    m_pie->setSections(pieFor(m_inputs.stats));
    update();
}

void CommunityStatsChart::themeChanged()
{
    applyPalette();
}

int CommunityStatsChart::heightForWidth(int width) const
{
    // Uses the same comparison as placeParts, so the height fits the form chosen at that width. A
    // width of exactly kSideBySideAbove is still stacked.
    return isEmpty() ? 0 : chartPlaces(width, width > kSideBySideAbove).height;
}

QSize CommunityStatsChart::sizeHint() const
{
    // A dialog's body is wider than the line: side by side is the usual form.
    constexpr int usual = kSideBySideAbove + kPieSectionWidth;
    return isEmpty() ? QSize(0, 0) : QSize(usual, heightForWidth(usual));
}

QSize CommunityStatsChart::minimumSizeHint() const
{
    // The height follows the width (heightForWidth); a minimum height taken at the narrowest
    // width would hold a wide box at the stacked height.
    return isEmpty() ? QSize(0, 0) : QSize(kPieSectionWidth, 0);
}

void CommunityStatsChart::placeParts(int width)
{
    // Remembered for paintEvent, so the captions and legend are painted in the form the child
    // charts were placed in.
    m_sideBySide = width > kSideBySideAbove;
    const ChartPlaces at = chartPlaces(width, m_sideBySide);
    m_bars->setGeometry(at.bars);
    m_pie->setGeometry(at.pie);
}

void CommunityStatsChart::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    // An empty view may have no charts to place.
    if (!isEmpty())
        placeParts(width());
}

void CommunityStatsChart::paintEvent(QPaintEvent *)
{
    if (isEmpty())
        return;
    setAccessibleDescription(communityCaption(m_inputs.stats.totalAttempts));
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ChartPlaces at = chartPlaces(width(), m_sideBySide);
    // The header: a short gold bar and the title.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(kChartGold));
    // The top is (28 − 18) / 2 = 5, which centres the bar in the header; a radius of half its
    // width rounds the ends fully.
    p.drawRoundedRect(QRectF(0, (kChartHeaderHeight - kChartHeaderBarHeight) / 2, kChartHeaderBarWidth, kChartHeaderBarHeight),
                      kChartHeaderBarWidth / 2, kChartHeaderBarWidth / 2);
    p.setFont(ui::font(ui::TextStyle{kChartHeaderText, ui::FontWeight::SemiBold}));
    p.setPen(n.textSecondary());
    p.drawText(QRectF(kChartHeaderBarWidth + ui::space::Px10, 0, width(), kChartHeaderHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Estatísticas da Comunidade"));

    const QFont caption = ui::font(ui::TextStyle{kChartCaptionText, ui::FontWeight::Medium});
    p.setFont(caption);
    p.setPen(n.textTertiary());
    // Side by side, the bars' caption starts at the left edge of its section; stacked, it is
    // centred like the pie's.
    const Qt::Alignment sectionAlign = m_sideBySide ? (Qt::AlignLeft | Qt::AlignVCenter) : Qt::AlignCenter;
    p.drawText(at.barsCaption, sectionAlign, QStringLiteral("Marcações por alternativa"));
    p.drawText(at.pieCaption, Qt::AlignCenter, QStringLiteral("Acertos vs Erros"));
    p.drawText(at.caption, Qt::AlignCenter, communityCaption(m_inputs.stats.totalAttempts));

    // The legend: a dot and a label for each section, centred.
    const QList<std::pair<QRgb, QString>> legend{{kChartGreen, QStringLiteral("Acertos")}, {kChartRed, QStringLiteral("Erros")}};
    const QFontMetricsF fm(caption);
    // The full width is summed first, because the starting point of a centred row depends on it.
    qreal total = 0;
    for (const auto &[color, label] : legend)
        total += kChartLegendDot + ui::space::Px6 + fm.horizontalAdvance(label);
    // One gap, for the two entries there are; a third entry would need a second gap here to stay
    // centred.
    total += ui::space::Px16;
    // Starts half the row's width to the left of the legend's centre.
    qreal x = at.legend.center().x() - total / 2;
    for (const auto &[color, label] : legend) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(color));
        p.drawEllipse(QRectF(x, at.legend.center().y() - kChartLegendDot / 2, kChartLegendDot, kChartLegendDot));
        x += kChartLegendDot + ui::space::Px6;
        p.setPen(n.textSecondary());
        const qreal w = fm.horizontalAdvance(label);
        // The spare pixel keeps a fractional text width from cutting the last letter.
        p.drawText(QRectF(x, at.legend.top(), w + 1, at.legend.height()), Qt::AlignLeft | Qt::AlignVCenter, label);
        // The gap after the last entry is added too, but nothing is drawn past it.
        x += w + ui::space::Px16;
    }
}

} // namespace kelvra

#include "moc_community_stats_chart.cpp"
