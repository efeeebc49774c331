#pragma once
// The evolution line of the history: scores oldest first through a monotone curve
// (never overshooting a point) with a fading purple area, the dashed grey average, dots
// on every point (the first highlighted one larger and gold), labels thinned to at most
// six. Fewer than two points: the inline empty state.

#include "features/screens/simulations/widgets/history/ui/stats_chart_records.h"
#include "platform/ui/chart_view.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class TrendPlot : public ui::ChartView {
    Q_OBJECT
public:
    static constexpr int kLabelLimit = 6;

    explicit TrendPlot(QWidget *parent = nullptr);
    void setData(QList<TrendPoint> points, QColor color, QString unit, double maxY);

    [[nodiscard]] static double averageOf(const QList<TrendPoint> &points);
    // The index of the point drawn in gold, -1 for none.
    [[nodiscard]] static int highlightedIndex(const QList<TrendPoint> &points);

    [[nodiscard]] QRectF plot() const;
    [[nodiscard]] QVector<QPointF> positions() const;   // at rest
    [[nodiscard]] double averageY() const;
    [[nodiscard]] QList<int> labelledIndexes() const;

    [[nodiscard]] int hitTest(QPointF point) const override;
    [[nodiscard]] ui::chart::Tooltip tooltipFor(int index) const override;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    [[nodiscard]] QPointF tooltipAnchor(int index) const override;

private:
    [[nodiscard]] QVector<QPointF> positionsOf(const QVector<double> &values) const;
    [[nodiscard]] QVector<double> values() const;

    QList<TrendPoint> m_points;
    QColor m_color;
    QString m_unit;
    double m_maxY = 100;
    QVector<double> m_from;
    bool m_drawn = false;
};

class StatsTrendChart : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmpty = QStringLiteral("Faça mais um simulado para a linha de evolução aparecer.");

    StatsTrendChart(QList<TrendPoint> points, QColor color, double height, QString unit = QStringLiteral("%"),
                    double maxY = 100, QString emptyText = kEmpty, QWidget *parent = nullptr);
    // "média destes N: A" + unit, A the average to the nearest integer.
    [[nodiscard]] static QString averageLabel(const QList<TrendPoint> &points, const QString &unit);
    [[nodiscard]] TrendPlot *plot() const { return m_plot; }

private:
    QPointer<TrendPlot> m_plot;
};

} // namespace kelvra
