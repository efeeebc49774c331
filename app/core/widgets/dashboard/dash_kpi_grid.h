#pragma once
// Key figures in equal columns: as many columns of at least the minimum width as fit (at
// most maxColumns), rows cut in order, a short last row completed with empty slots so
// every column keeps its width, and all tiles of a row as tall as the tallest.

#include "core/widgets/dashboard/dash_kpi.h"

#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

namespace kelvra {

class DashKpiTile;

struct DashKpiGridOptions {
    int gap = 12;            // between columns and between rows
    bool fillHeight = false; // rows share the available height
    bool hoverable = false;  // handed to every tile
    int minTileWidth = 196;
    int maxColumns = 3;
};

class DashKpiGrid : public QWidget {
    Q_OBJECT
public:
    DashKpiGrid(QVector<DashKpi> kpis, DashKpiGridOptions options = {}, QWidget *parent = nullptr);

    [[nodiscard]] static int columnsFor(int width, int gap, int minTileWidth, int maxColumns);

    // One slot of the layout: a tile (its index in the list) or an empty filler (−1).
    struct Slot {
        QRect rect;
        int tile = -1;
    };
    // The slots for a size, row by row; height is used only with fillHeight.
    [[nodiscard]] QVector<Slot> slotsFor(int width, int height) const;
    [[nodiscard]] const QVector<DashKpiTile *> &tiles() const { return m_tiles; }
    [[nodiscard]] const DashKpiGridOptions &options() const { return m_options; }

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_options.fillHeight; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QVector<DashKpi> m_kpis;
    DashKpiGridOptions m_options;
    QVector<DashKpiTile *> m_tiles;
};

} // namespace kelvra
