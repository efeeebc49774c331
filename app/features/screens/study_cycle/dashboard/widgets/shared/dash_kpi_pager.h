#pragma once
// The narrow layout's key figures: the tiles in a sideways pager whose pages take 62 % of
// the width (the next tile peeks in), each tile with a gap on its right, snapping to a
// page when let go; one dot per tile below it, the current page's a purple pill.

#include "core/widgets/dashboard/dash_kpi.h"
#include "platform/ui/animation.h"

#include <QVector>
#include <QWidget>

namespace kelvra {

class DashKpiTile;

class DashKpiPager : public QWidget {
    Q_OBJECT
public:
    static constexpr double kPageShare = 0.62;

    explicit DashKpiPager(QVector<DashKpi> kpis, QWidget *parent = nullptr);

    // clamp(158 × scale, 146, 190).
    [[nodiscard]] static int pagerHeight(double scale);
    [[nodiscard]] int currentPage() const { return m_page; }
    [[nodiscard]] int pageCount() const { return int(m_tiles.size()); }
    [[nodiscard]] const QVector<DashKpiTile *> &tiles() const { return m_tiles; }
    // Moves to a page (clamped), animated.
    void goToPage(int page);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {100, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    [[nodiscard]] double pageWidth() const { return width() * kPageShare; }
    [[nodiscard]] int trackHeight() const;
    [[nodiscard]] double maxPosition() const;
    void place();
    void settle(double target);

    QVector<DashKpiTile *> m_tiles;
    ui::ValueAnimation m_position{0}; // in pages
    ui::ValueAnimation m_dot{0};      // the dots' current page, animated
    int m_page = 0;
    bool m_dragging = false;
    double m_pressX = 0;
    double m_pressPosition = 0;
};

} // namespace kelvra
