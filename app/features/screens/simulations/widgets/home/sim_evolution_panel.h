#pragma once
// "Sua evolução" in the desktop hub's side column: the scores of the last ten finished
// simulations as small bars (at least six slots), the best score and the overall hit
// count, and a link to the dashboard. A skeleton while the statistics load; a faint
// block with a hint before the first simulation.
//
// The points are ordered by completion time with a stable insertion sort: two points of
// which either lacks a time compare as equal, which is no strict weak ordering, so the
// library sorts could misbehave on it; this one gives the same order every run.

#include "features/screens/simulations/models/individual_stats.h"
#include "platform/ui/animation.h"
#include "platform/ui/chart_view.h"

#include <QList>
#include <QWidget>
#include <memory>

namespace kelvra {

class Responsive;

// The points, oldest first by completion time (stable; a point without a time is equal
// to every other), the most recent ten kept.
[[nodiscard]] QList<ScoreHistoryPoint> simEvolutionPoints(QList<ScoreHistoryPoint> points);

// `_Bars`: one slot per point, left to right, padded with empty slots up to six; each
// bar grows from 0 over 700 ms when first shown and moves to a new score in its slot.
class SimEvolutionBars : public ui::ChartView {
    Q_OBJECT
public:
    static constexpr int kHeight = 120;
    static constexpr qreal kBarMax = 96;
    static constexpr qreal kFloor = 0.04;
    static constexpr int kMinSlots = 6;
    static constexpr int kMaxBars = 10;
    static constexpr qreal kGap = 6;
    static constexpr std::chrono::milliseconds kGrowth{700};

    explicit SimEvolutionBars(QList<ScoreHistoryPoint> points, QWidget *parent = nullptr);

    void setPoints(QList<ScoreHistoryPoint> points);
    [[nodiscard]] const QList<ScoreHistoryPoint> &points() const { return m_points; }
    [[nodiscard]] int slotCount() const;
    // The bar's full height for a score: 96 × clamp(score / 100, 0.04, 1).
    [[nodiscard]] static qreal barHeight(qint64 score);
    [[nodiscard]] static QColor barColor(qint64 score);
    // The slot's rectangle in this widget.
    [[nodiscard]] QRectF slotRect(int index) const;
    // Growth progress, 1 at rest.
    [[nodiscard]] double growth() const { return m_grow.value(); }

    [[nodiscard]] int hitTest(QPointF point) const override;
    [[nodiscard]] ui::chart::Tooltip tooltipFor(int index) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintChart(QPainter &painter, double progress) const override;
    [[nodiscard]] QPointF tooltipAnchor(int index) const override;
    void showEvent(QShowEvent *event) override;

private:
    void grow();

    QList<ScoreHistoryPoint> m_points;
    QList<qreal> m_from; // each slot's height when the growth began
    ui::ValueAnimation m_grow{0};
    bool m_shown = false;
};

class SimEvolutionPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr char kEmptyText[] = "Suas notas aparecem aqui a partir do primeiro simulado.";

    SimEvolutionPanel(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent = nullptr);

    [[nodiscard]] SimEvolutionBars *bars() const { return m_bars; }
    [[nodiscard]] bool showsSkeleton() const { return m_skeleton; }
    [[nodiscard]] bool showsEmpty() const { return m_empty; }
    // Replaces the statistics, keeping the bars (which move to new scores).
    void setStats(const Responsive &r, std::shared_ptr<const IndividualStats> stats);

private:
    void build(const Responsive &r);
    [[nodiscard]] QWidget *facts(const Responsive &r) const;

    std::shared_ptr<const IndividualStats> m_stats;
    class QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_facts = nullptr;
    SimEvolutionBars *m_bars = nullptr;
    bool m_skeleton = false;
    bool m_empty = false;
};

} // namespace kelvra
