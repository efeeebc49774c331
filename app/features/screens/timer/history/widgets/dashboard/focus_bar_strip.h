#pragma once
// A row of equal columns, each holding a bottom-aligned bar, drawn as plain boxes: the
// rhythm charts' and the ranking weeks' bars. A bar with a fraction above 0 is the bar
// area's height × fraction but at least 4 px; a fraction of 0 is a 3 px stub (in the
// stub colour when the strip gives one, else the bar's own). A column may carry a small
// label line above its bar area and a tooltip (shown on hover, hidden by a press). The
// bars grow from zero over 900 ms when first shown, at once under reduced motion.

#include "platform/ui/animation.h"

#include <QColor>
#include <QWidget>
#include <vector>

namespace kelvra {

struct FocusStripBar {
    double fraction = 0;
    QColor color;
    QString tooltip;
    QString topLabel;     // empty: none
    QColor topLabelColor;
};

struct FocusStripStyle {
    qreal padding = 1.5;     // left and right inside each column
    qreal radius = 3;
    qreal labelHeight = 0;   // the label line above the bars (0: none)
    QColor stubColor{};      // invalid: a stub keeps its bar's colour
};

class FocusBarStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kGrowth{900};
    static constexpr qreal kMinBar = 4;
    static constexpr qreal kStub = 3;

    FocusBarStrip(std::vector<FocusStripBar> bars, FocusStripStyle style, QWidget *parent = nullptr);
    [[nodiscard]] const std::vector<FocusStripBar> &bars() const { return m_bars; }
    // The bar's height at rest for a bar area of `available` pixels.
    [[nodiscard]] static qreal barHeight(double fraction, qreal available);
    // The bar of column index as drawn now, and its colour.
    [[nodiscard]] QRectF barRect(int index) const;
    [[nodiscard]] QColor barColor(int index) const;
    [[nodiscard]] int columnAt(QPointF point) const;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    std::vector<FocusStripBar> m_bars;
    FocusStripStyle m_style;
    ui::ValueAnimation m_grow{0};
    bool m_started = false;
};

// One line under or over a chart: equal cells with centred texts (empty ones draw nothing).
struct FocusAxisCell {
    QString text;
    QColor color;
    bool bold = false;
};

class FocusAxisRow : public QWidget {
    Q_OBJECT
public:
    explicit FocusAxisRow(std::vector<FocusAxisCell> cells, QWidget *parent = nullptr);
    [[nodiscard]] const std::vector<FocusAxisCell> &cells() const { return m_cells; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<FocusAxisCell> m_cells;
};

} // namespace kelvra
