#pragma once
// Accuracy by difficulty: per level the student's bar in its accuracy band and, when
// known, the expected accuracy's faint grey bar beside it, on a 0 … 100 scale with
// lines every 25, each level labelled "Nível N" in its difficulty band's colour.

#include "features/screens/simulations/widgets/history/ui/stats_chart_records.h"
#include "platform/ui/chart_view.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class DifficultyPlot : public ui::ChartView {
    Q_OBJECT
public:
    explicit DifficultyPlot(QWidget *parent = nullptr);
    void setBuckets(QList<DifficultyBucket> buckets);

    // plotWidth / n × 0.26, clamped to 6 … 20.
    [[nodiscard]] static double barWidth(int count, double plotWidth);

    [[nodiscard]] QRectF plot() const;
    [[nodiscard]] QRectF studentBar(int index) const;
    [[nodiscard]] std::optional<QRectF> expectedBar(int index) const;

    [[nodiscard]] int hitTest(QPointF point) const override;
    [[nodiscard]] ui::chart::Tooltip tooltipFor(int index) const override;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    [[nodiscard]] QPointF tooltipAnchor(int index) const override;

private:
    [[nodiscard]] QRectF barAt(int index, double value, int side) const;   // side −1 left, 0 centred, 1 right

    QList<DifficultyBucket> m_buckets;
    QVector<double> m_from;
    QVector<double> m_fromExpected;
    bool m_drawn = false;
};

class StatsDifficultyChart : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmpty = QStringLiteral("Nenhuma questão com dificuldade catalogada neste recorte.");

    StatsDifficultyChart(QList<DifficultyBucket> buckets, double height, QWidget *parent = nullptr);
    [[nodiscard]] DifficultyPlot *plot() const { return m_plot; }

private:
    QPointer<DifficultyPlot> m_plot;
};

} // namespace kelvra
