#pragma once
// The still charts of the export cards: four time charts (minutes by hour of one day, by
// day of up to a week, a trend line, bars by month) and the split by activity, plus the
// chart box and the dashed grid line every export chart shares. Each chart is built once
// from its map; its scale, bars and labels are computed in the constructor and painting
// only reads them. Today and the current month are the machine's local calendar's.

#include "core/db/activity_item.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPen>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace kelvra {

// Fill 0xFF1C1C2E, 1-px border 0xFF2A2A40, radius 14, a black shadow and, with an accent,
// a faint glow of it.
struct ChartBoxDecoration {
    std::optional<QColor> accent;
    void paint(QPainter &p, const QRectF &box) const;
};
[[nodiscard]] ChartBoxDecoration chartBoxDecoration(std::optional<QColor> accent = std::nullopt);
// 0xFF2A2A42, 1 px, dashed 4 on 4 off.
[[nodiscard]] QPen chartGridLine();
// «30m» for 30.0; empty at 0.
[[nodiscard]] QString exportAxisMinutes(double value);

// One bar of a bar chart: its value, label (empty for none) and whether it is the
// current bucket (today or this month).
struct ExportBar {
    int minutes = 0;
    QString label;
    bool current = false;
};

// What the bar charts share: the bars and the top of their scale.
class ExportBarChart {
public:
    [[nodiscard]] const QList<ExportBar> &bars() const { return m_bars; }
    [[nodiscard]] double maxY() const { return m_maxY; }

protected:
    QList<ExportBar> m_bars;
    double m_maxY = 30;
};

// Bars of one width over a dashed grid in thirds, minutes labelled at the left.
class ExportGridBarChart : public ExportBarChart {
public:
    [[nodiscard]] double gridInterval() const { return m_maxY / 3; }
    void paint(QPainter &p, const QRectF &box) const;

protected:
    explicit ExportGridBarChart(qreal barWidth) : m_barWidth(barWidth) {}

private:
    qreal m_barWidth;
};

class ExportHourlyBarChart : public ExportGridBarChart {
public:
    // Hours 6 to 23.
    explicit ExportHourlyBarChart(const QMap<int, int> &minutesByHour);
};

class ExportDailyBarChart : public ExportGridBarChart {
public:
    // Oldest first; «dom» … «sáb».
    ExportDailyBarChart(const QMap<QDate, int> &dailyMinutes, const QDate &today);
};

class ExportLineTrendChart {
public:
    ExportLineTrendChart(const QMap<QDate, int> &dailyMinutes, const QDate &today);
    [[nodiscard]] const QList<ExportBar> &points() const { return m_points; }
    [[nodiscard]] double maxY() const { return m_maxY; }
    [[nodiscard]] double gridInterval() const { return m_maxY / 4; }
    void paint(QPainter &p, const QRectF &box) const;

private:
    QList<ExportBar> m_points; // label «dd/MM» where one is shown
    double m_maxY = 60;
};

class ExportMonthlyBarChart : public ExportBarChart {
public:
    // The last 12 months at most, oldest first.
    ExportMonthlyBarChart(const QMap<QDate, int> &monthlyMinutes, const QDate &today);
    [[nodiscard]] qreal barWidth() const { return m_bars.size() <= 8 ? 16 : 10; }
    void paint(QPainter &p, const QRectF &box) const;
};

class ExportPieChart {
public:
    struct Section {
        QString key;
        ActivityItem item;
        int minutes = 0;
        double share = 0; // of the shown sections' total
        QString title;    // «42%», empty below 8 %
    };
    static inline const QString kEmpty = QStringLiteral("Sem atividades no período");

    explicit ExportPieChart(const QList<QPair<QString, int>> &byActivity);
    // The four focus activities with the most minutes.
    [[nodiscard]] const QList<Section> &sections() const { return m_sections; }
    // «45min», «2h», «1h 30m».
    [[nodiscard]] static QString chipText(int minutes);
    void paint(QPainter &p, const QRectF &box) const;

private:
    QList<Section> m_sections;
};

} // namespace kelvra
