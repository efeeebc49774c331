#pragma once
// The heat map's day grid: the weekday labels on the left, then the squares, painted by
// HeatmapGridPainter into a picture of their own that is kept while the painter says it
// may be (a new selection never repaints it). The pointer selects the day under it: the
// cell under a point is found by truncated division by the step, so the gap to the right
// of and below a square belongs to it. A selected day shows its tooltip above the square
// at once, for 2.2 s; leaving the grid clears the selection. Dragging with the mouse
// scrolls the strip the grid lies in.
//
//   ┌ 26 ┐3┌─────────── weeks × step − 3 ───────────┐
//    seg   ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■
//          ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■
//    qua   ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ▣   ← today
//          ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■
//    sex   ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■ ■      (future days blank)

#include "features/user/profile/widgets/activity/heatmap_grid_painter.h"

#include "platform/ui/tooltip.h"

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {



class HeatmapDayGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTooltipShowFor{2200};

    explicit HeatmapDayGrid(QWidget *parent = nullptr);

    // New inputs; the squares' picture is kept unless the painter asks for a repaint. A
    // selection beyond the new weeks is cleared.
    void setInputs(HeatmapGridPainter painter, qreal labelTextSize);
    [[nodiscard]] const HeatmapGridPainter &painter() const { return m_painter; }

    [[nodiscard]] qreal step() const { return m_painter.step(); }
    // The squares' area in this widget's coordinates.
    [[nodiscard]] QRectF cellArea() const;
    // The (column, row) under a point of the cell area; none outside the weeks.
    [[nodiscard]] std::optional<QPoint> cellAt(QPointF position) const;
    [[nodiscard]] std::optional<QPoint> selected() const { return m_selected; }
    // Selects the cell under a point of the cell area and shows its tooltip; the same cell
    // again does nothing unless forced (a tap shows it again).
    void point(QPointF position, bool force = false);
    void clear();
    [[nodiscard]] QDate dateOf(QPoint cell) const;
    // «qua, 11 de mar de 2026» and «120 XP» or «Sem atividade» under it (past days).
    [[nodiscard]] QString message(QPoint cell) const;
    [[nodiscard]] ui::Tooltip *tooltip() const { return m_tooltip; }
    // How many times the squares were painted (for tests and benchmarks).
    [[nodiscard]] int gridRenders() const { return m_renders; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showTooltip();
    void dragBy(int dx);

    HeatmapGridPainter m_painter;
    qreal m_labelSize = 8.5;
    std::optional<QPoint> m_selected;
    QPointer<ui::Tooltip> m_tooltip;
    mutable QPixmap m_picture;
    mutable int m_renders = 0;
    QPoint m_pressGlobal;
    int m_pressScroll = 0;
    bool m_pressing = false;
    bool m_dragging = false;
};

} // namespace kelvra
