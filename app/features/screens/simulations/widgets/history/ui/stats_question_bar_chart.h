#pragma once
// The per-question bar chart of the history: one bar per question in its answer's
// colour (a grey stub for a blank one), an optional neutral shadow bar behind each, the
// dashed blue average over them, value labels at quarters of the top and question
// numbers thinned to at most ten. Empty: the kit's inline empty state.

#include "features/screens/simulations/widgets/history/ui/stats_chart_records.h"
#include "platform/ui/chart_view.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kelvra {

class QuestionBarPlot : public ui::ChartView {
    Q_OBJECT
public:
    using Format = std::function<QString(double)>;
    static constexpr int kLabelLimit = 10;
    static constexpr double kStubShare = 0.012;

    explicit QuestionBarPlot(QWidget *parent = nullptr);
    void setData(QList<QuestionPoint> points, Format format, std::optional<double> maxY, double average);

    // The colour of a point: its own, else grey blank, green correct, red wrong.
    [[nodiscard]] static QColor colorOf(const QuestionPoint &point);
    // maxY when given; else 1.22 × the largest value or shadow, 10 when that is 0 or less.
    [[nodiscard]] static double topOf(const QList<QuestionPoint> &points, std::optional<double> maxY);
    // 8 without bars; else plotWidth / n × 0.55 clamped to 3 … 22.
    [[nodiscard]] static double barWidth(int count, double plotWidth);

    [[nodiscard]] double top() const { return m_top; }
    [[nodiscard]] QRectF plot() const;
    // The bar as drawn at rest (a blank's stub included).
    [[nodiscard]] QRectF barRect(int index) const;
    [[nodiscard]] std::optional<QRectF> shadowRect(int index) const;
    [[nodiscard]] double averageY() const;
    // Indexes of the points whose number is drawn under the bar.
    [[nodiscard]] QList<int> labelledIndexes() const;

    [[nodiscard]] int hitTest(QPointF point) const override;
    [[nodiscard]] ui::chart::Tooltip tooltipFor(int index) const override;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    [[nodiscard]] QPointF tooltipAnchor(int index) const override;

private:
    [[nodiscard]] QRectF columnFor(int index, double value) const;
    [[nodiscard]] QVector<double> heights() const;

    QList<QuestionPoint> m_points;
    Format m_format;
    double m_top = 10;
    double m_average = 0;
    QVector<double> m_from;
    QVector<double> m_fromShadow;
    bool m_drawn = false;
};

class StatsQuestionBarChart : public QWidget {
    Q_OBJECT
public:
    static inline const QString kEmpty = QStringLiteral("Nenhuma questão registrada nesta prova.");

    StatsQuestionBarChart(QList<QuestionPoint> points, QuestionBarPlot::Format format, std::optional<double> maxY,
                          double average, const QString &averageLabel, double height, QWidget *parent = nullptr);
    // The plot, none when the chart is empty.
    [[nodiscard]] QuestionBarPlot *plot() const { return m_plot; }

private:
    QPointer<QuestionBarPlot> m_plot;
};

} // namespace kelvra
