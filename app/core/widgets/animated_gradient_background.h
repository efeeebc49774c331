#pragma once
// The slowly moving dark backdrop of the full-page screens outside the home shell: a
// diagonal gradient whose direction sways and three faint glows drifting about fixed
// points, behind one child that fills it.
//
// It runs by itself: a 66 ms ticker while it is shown, not covered by an opaque page of
// its navigator (dialogs and sheets do not count) and motion is not reduced. The phase
// comes from a stopwatch on the animation driver's clock, so late ticks never drift and
// a pause keeps the phase. Each tick renders one frame into a small cache (the picture
// is only soft gradients, so it is drawn scaled up) and repaints only
// the backdrop's own area: descendants that paint opaquely (the form cards) are left out
// of that repaint, and draw their rounded corners from the cache (paintUnder).

#include "core/widgets/single_child_host.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QTimer>
#include <array>
#include <chrono>

namespace kelvra {

class AnimatedGradientBackground : public SingleChildHost {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kTick{66};

    struct Orb {
        QPointF centre; // pixels
        double radius = 0;
        QColor colour;  // at its opacity; transparent at the rim
    };
    // Where everything is at one phase, for an area of the given size.
    struct Geometry {
        QPointF gradientStart; // alignment coordinates: (-1, -1) top-left, (1, 1) bottom-right
        QPointF gradientEnd;
        std::array<Orb, 3> orbs;
    };
    [[nodiscard]] static Geometry geometryAt(double phase, QSizeF size);
    [[nodiscard]] static QList<QColor> defaultColours();

    // No colours: the default pair.
    AnimatedGradientBackground(QWidget *child, std::chrono::milliseconds loop, QList<QColor> colors = {},
                               QWidget *parent = nullptr);

    [[nodiscard]] double phase() const { return m_phase; }
    [[nodiscard]] bool isRunning() const { return m_ticker.isActive(); }
    [[nodiscard]] const QList<QColor> &colours() const { return m_colors; }

    // Renders the current frame into image, the whole picture at the image's size (the
    // cache is a quarter of the widget's size each way, frameSizeFor).
    void renderFrame(QImage &image) const;
    [[nodiscard]] static QSize frameSizeFor(QSize widget);
    // For an opaque descendant: fills its whole rectangle with the backdrop behind it.
    static void paintUnder(QPainter &painter, const QWidget *descendant);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void evaluate();
    void start();
    void stop();
    void tick();
    [[nodiscard]] qint64 elapsedMs() const;
    void refreshFrame();
    // The part area of the widget, from the cache, into target.
    void drawFrame(QPainter &painter, const QRect &target, const QRect &area) const;
    void watchNavigators();

    std::chrono::milliseconds m_loop;
    QList<QColor> m_colors;
    QTimer m_ticker;
    double m_phase = 0;
    // Stopwatch: time run before the last start, and when that start was (driver clock).
    qint64 m_runBefore = 0;
    qint64 m_startedAt = -1;
    QImage m_frame;
    bool m_frameStale = true;
};

} // namespace kelvra
