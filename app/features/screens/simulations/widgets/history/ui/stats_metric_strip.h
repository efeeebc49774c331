#pragma once
// A strip of metric tiles: as many columns as tiles of at least minTileWidth fit (one
// to the number of metrics), the tiles sharing the width and wrapping into rows, each
// entering in turn. A tile shows an icon and upper-case label, the value large in its
// colour, a caption and an optional difference pill; it lights up under the pointer.

#include "platform/ui/animation.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

struct StatsMetric {
    char32_t icon = 0;
    QString label{};
    QString value{};
    QString caption{};
    QColor color{};
    std::optional<int> delta{};
    QString deltaSuffix = QStringLiteral(" pontos");
    bool invertDelta = false;
};

class StatsMetricTile : public QWidget {
    Q_OBJECT
public:
    explicit StatsMetricTile(const StatsMetric &metric, QWidget *parent = nullptr);
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    bool m_hovered = false;
    ui::ValueAnimation m_lit{0};
};

class StatsMetricStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinTileWidth = 148;
    static constexpr double kGap = 10;

    explicit StatsMetricStrip(QList<StatsMetric> metrics, double minTileWidth = kMinTileWidth, QWidget *parent = nullptr);

    // Columns for a width: floor((W + gap) / (minTile + gap)) clamped to 1 … count (0 for
    // no metrics); each tile (W − (columns − 1) × gap) / columns wide.
    [[nodiscard]] static int columnsFor(double width, int count, double minTile, double gap);
    [[nodiscard]] static double tileWidthFor(double width, int columns, double gap);

    [[nodiscard]] int columns() const { return columnsFor(width(), int(m_tiles.size()), m_minTile, gap()); }
    [[nodiscard]] const QList<QWidget *> &tiles() const { return m_tiles; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] double gap() const;
    int place(int width, bool apply) const;

    QList<QWidget *> m_tiles;
    double m_minTile;
};

} // namespace kelvra
