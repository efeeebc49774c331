#pragma once
// The focus export's story card (400 × 711.1, captured at ratio 2.7 as a 1080 × 1920 PNG):
// the header with the student's name and the period, two or three stat cards, the period's
// main chart, the split by activity and the footer. Built once from its data; painting only
// reads what the constructor prepared.

#include "core/export/export_card_blocks.h"
#include "core/export/export_charts.h"
#include "core/models/export_data.h"

#include <QWidget>
#include <memory>
#include <variant>

namespace kelvra {

class ExportStatsRow {
public:
    ExportStatsRow(const HistoryStats &stats, const ExportSelection &selection);
    // Tempo Total and Sessões; Dias Ativos too past a week.
    [[nodiscard]] const QList<ExportStatCard> &cards() const { return m_cards; }
    void paint(QPainter &p, const QRectF &row) const { paintExportStatRow(p, m_cards, row); }

private:
    QList<ExportStatCard> m_cards;
};

class ExportChartWidget : public QWidget {
    Q_OBJECT
public:
    using MainChart = std::variant<ExportHourlyBarChart, ExportDailyBarChart, ExportLineTrendChart, ExportMonthlyBarChart>;

    explicit ExportChartWidget(const ExportData &data, QWidget *parent = nullptr);

    [[nodiscard]] const ExportHeader &header() const { return m_header; }
    [[nodiscard]] const ExportStatsRow &statsRow() const { return m_stats; }
    [[nodiscard]] const QString &chartTitle() const { return m_chartTitle; }
    [[nodiscard]] ExportChartType chartType() const { return m_chartType; }
    [[nodiscard]] const MainChart &mainChart() const { return m_chart; }
    [[nodiscard]] const ExportPieChart &pie() const { return m_pie; }
    [[nodiscard]] const ExportFooter &footer() const { return m_footer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ExportHeader m_header;
    ExportStatsRow m_stats;
    QString m_chartTitle;
    ExportChartType m_chartType;
    MainChart m_chart;
    ExportPieChart m_pie;
    ExportFooter m_footer;
};

} // namespace kelvra
