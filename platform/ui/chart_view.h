#pragma once
// The widget base of every chart of the chart layer. A chart keeps its inputs and
// draws them in paintChart(); the view caches that drawing in a pixmap against its
// inputs (a revision bumped by inputsChanged), its size, its pixel ratio and the
// transition's progress, so hovering, tooltips and repaints of an unchanged chart are
// one blit. Value transitions: inputsChanged(true) runs progress() from 0 to 1 over
// 900 ms (or the chart's own duration, through the reduced-motion switch); charts blend
// old values into new ones by it. Pointing (hover, or a press on touch; a press only for
// charts that ask so) picks the item under the pointer and shows its tooltip on top; a
// press on the item whose tooltip shows dismisses it.

#include "platform/ui/animation.h"
#include "platform/ui/chart_painter.h"

#include <QPixmap>
#include <QWidget>

namespace kelvra::ui {

class ChartView : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTransition{900};

    explicit ChartView(QWidget *parent = nullptr);

    // The item whose tooltip shows, -1 for none.
    [[nodiscard]] int activeIndex() const { return m_active; }
    void setActiveIndex(int index);
    // The item under a point of the widget, -1 for none.
    [[nodiscard]] virtual int hitTest(QPointF point) const = 0;
    // The transition's progress, 1 at rest.
    [[nodiscard]] double progress() const { return m_progress.value(); }
    // How many times the cached drawing was made (for tests and benchmarks).
    [[nodiscard]] int renderCount() const { return m_renders; }
    // How long inputsChanged(true) moves the values (kTransition unless set).
    void setTransitionDuration(std::chrono::milliseconds duration) { m_duration = duration; }
    // The transition's curve (ease-out cubic unless set), and whether it keeps its duration
    // when motion is reduced (for charts whose grow-in is part of reading them).
    void setTransitionEasing(const QEasingCurve &easing) { m_easing = easing; }
    void setTransitionKeepsDurationWhenReduced(bool keeps) { m_keepsWhenReduced = keeps; }
    // Tooltips only on a press (the chart's tap activation): hovering picks nothing.
    void setTooltipOnPressOnly(bool pressOnly) { m_pressOnly = pressOnly; }
    // The tooltip of an item (empty for none).
    [[nodiscard]] virtual chart::Tooltip tooltipFor(int index) const = 0;
    // Draws the whole chart (without tooltip) on a painter, uncached.
    void drawChart(QPainter &painter) const { paintChart(painter, progress()); }

    [[nodiscard]] static double blend(double from, double to, double t) { return from + (to - from) * t; }

protected:
    // The inputs changed: the cache is dropped; with animate the values move over the
    // transition, else they jump.
    void inputsChanged(bool animate);
    virtual void paintChart(QPainter &painter, double progress) const = 0;
    [[nodiscard]] virtual QPointF tooltipAnchor(int index) const = 0;
    [[nodiscard]] virtual QRectF tooltipBounds() const { return QRectF(rect()); }
    [[nodiscard]] virtual chart::TooltipStyle tooltipStyle() const { return {}; }
    virtual void activeChanged() {}
    // Drawn over the cached chart and under the tooltip (a trackball, a hover mark).
    virtual void paintOverlay(QPainter &painter) const { (void)painter; }

    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    ValueAnimation m_progress{1};
    mutable QPixmap m_cache;
    mutable quint64 m_cachedRevision = 0;
    mutable double m_cachedProgress = -1;
    mutable int m_renders = 0;
    quint64 m_revision = 1;
    int m_active = -1;
    std::chrono::milliseconds m_duration = kTransition;
    bool m_pressOnly = false;
    QEasingCurve m_easing{QEasingCurve::OutCubic};
    bool m_keepsWhenReduced = false;
};

} // namespace kelvra::ui
