/*
 * Lays out and paints the export card from values fixed at construction. The constructor picks the
 * texts, stat cards and one chart variant from the data, and paintEvent stacks them downwards with
 * a running top. Header, stats and footer take fixed heights, and the two charts share what
 * remains.
 */
#include "features/screens/timer/history/export/export_chart_widget.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kFocusCardClockGlyph = 0xE087; // clock
constexpr char32_t kFocusCardTargetGlyph = 0xE180; // target
constexpr char32_t kFocusCardDaysGlyph = 0xE2B7; // calendar-check

// The three date-based charts also receive today; the hourly one needs only its minutes. The
// return after the switch covers a value outside the enumerators.
ExportChartWidget::MainChart mainChartOf(const ExportData &data, ExportChartType type, const QDate &today)
{
    switch (type) {
    case ExportChartType::hourly: return ExportHourlyBarChart(data.minutesByHour);
    case ExportChartType::dailyBars: return ExportDailyBarChart(data.dailyMinutes, today);
    case ExportChartType::lineTrend: return ExportLineTrendChart(data.dailyMinutes, today);
    case ExportChartType::monthlyBars: return ExportMonthlyBarChart(data.monthlyMinutes, today);
    }
    return ExportHourlyBarChart(data.minutesByHour);
}

// Strips a single leading at sign, so «@ana» and «ana» both give «ana». A missing or empty
// username gives an empty handle.
QString handleOf(const ExportData &data)
{
    if (!data.username || data.username->isEmpty())
        return {};
    return data.username->startsWith(QLatin1Char('@')) ? data.username->mid(1) : *data.username;
}
} // namespace

ExportStatsRow::ExportStatsRow(const HistoryStats &stats, const ExportSelection &selection)
{
    using namespace exportcard;
    m_cards << ExportStatCard(kFocusCardClockGlyph, QStringLiteral("Tempo Total"), stats.totalTimeFormatted(), QColor(kGold))
            << ExportStatCard(kFocusCardTargetGlyph, QStringLiteral("Sessões"), QString::number(stats.totalSessions), QColor(kPurple));
    if (selection.daysInRange() > 7)
        m_cards << ExportStatCard(kFocusCardDaysGlyph, QStringLiteral("Dias Ativos"), QString::number(stats.uniqueDays), QColor(kTeal));
}

// m_chart is built from m_chartType, so m_chartType must stay declared before it in the class:
// members initialise in declaration order.
ExportChartWidget::ExportChartWidget(const ExportData &data, QWidget *parent)
    : QWidget(parent),
      m_header(data.name && !data.name->isEmpty() ? *data.name : QStringLiteral("Meu Progresso"), handleOf(data), data.selection.icon(),
               data.selection.label()),
      m_stats(data.stats, data.selection), m_chartTitle(data.selection.chartTitle()), m_chartType(data.selection.chartType()),
      m_chart(mainChartOf(data, m_chartType, exportToday())), m_pie(data.stats.byActivity)
{
    // Tells Qt not to clear the widget first, which relies on the backdrop covering the whole
    // card.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Rounded up so no part of the card is cut: 711.1 becomes 712.
    resize(int(exportcard::kWidth), int(std::ceil(exportcard::kHeight)));
}

void ExportChartWidget::paintEvent(QPaintEvent *)
{
    using namespace exportcard;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card(0, 0, width(), height());
    p.setClipRect(card);
    paintExportBackdrop(p, card);
    const qreal inner = card.width() - 2 * kMargin;
    m_header.paint(p, kMargin, kHeaderTop, inner);
    qreal top = kHeaderTop + m_header.height() + 16;
    m_stats.paint(p, QRectF(kMargin, top, inner, ExportStatCard::kHeight));
    top += ExportStatCard::kHeight + 16;
    const qreal bottom = card.bottom() - ExportFooter::kHeight - 16;
    const qreal fixed = 2 * (ExportSectionTitle::kHeight + 10) + 14;
    // The free height is split in ninths, five for the main chart and four for the pie: 450 free
    // gives 250 and 200. The floor at zero keeps the boxes from turning negative when space runs
    // out.
    const qreal parts = std::max<qreal>(0, bottom - top - fixed) / 9;
    ExportSectionTitle(m_chartTitle).paint(p, kMargin, top, inner);
    top += ExportSectionTitle::kHeight + 10;
    const QRectF chartBox(kMargin, top, inner, 5 * parts);
    // Every alternative in MainChart needs a paint taking a painter and a box.
    std::visit([&](const auto &chart) { chart.paint(p, chartBox); }, m_chart);
    top = chartBox.bottom() + 14;
    ExportSectionTitle(QStringLiteral("Distribuição por Atividade")).paint(p, kMargin, top, inner);
    top += ExportSectionTitle::kHeight + 10;
    m_pie.paint(p, QRectF(kMargin, top, inner, 4 * parts));
    // Receives the whole card, not a slot; bottom has already kept its height free.
    m_footer.paint(p, card);
}

} // namespace kelvra

#include "moc_export_chart_widget.cpp"
