#pragma once
// How a page or modal route enters and leaves. A transition is a small strategy: a
// duration each way, a curve each way and a paint function that draws a snapshot of
// the content for one progress value. The navigator drives the progress with an
// animation; painting only reads it.

#include <QEasingCurve>
#include <QPointF>
#include <QRectF>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPixmap;

namespace kelvra {

enum class TransitionDirection { Forward, Reverse };

struct TransitionProgress {
    // Runs 0 → 1 while entering and 1 → 0 while leaving, evenly in time.
    qreal linear = 1.0;
    // linear through the curve of the direction; may overshoot 0..1 (ease-out-back).
    qreal curved = 1.0;
    TransitionDirection direction = TransitionDirection::Forward;
};

class PageTransition {
public:
    PageTransition(std::chrono::milliseconds forward, std::chrono::milliseconds reverse,
                   QEasingCurve curve = QEasingCurve::Linear, std::optional<QEasingCurve> reverseCurve = std::nullopt);
    virtual ~PageTransition() = default;

    // Zero when motion is reduced: the change then jumps to its end.
    [[nodiscard]] int durationMs(TransitionDirection direction) const;
    [[nodiscard]] TransitionProgress progress(qreal linear, TransitionDirection direction) const;

    // Draws snapshot (the content as it looks at rest) into target, its place at rest.
    virtual void paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
                       const TransitionProgress &progress) const = 0;

    // The global reduced-motion switch; the application connects its own setting here.
    static void setReducedMotion(bool reduced);
    [[nodiscard]] static bool reducedMotion();

private:
    std::chrono::milliseconds m_forward;
    std::chrono::milliseconds m_reverse;
    QEasingCurve m_curve;
    QEasingCurve m_reverseCurve;
};

using PageTransitionPtr = std::shared_ptr<const PageTransition>;

// Appears and disappears at once.
class NoTransition : public PageTransition {
public:
    NoTransition();
    void paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
               const TransitionProgress &progress) const override;
};

// Opacity follows the curved value.
class FadeTransition : public PageTransition {
public:
    using PageTransition::PageTransition;
    void paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
               const TransitionProgress &progress) const override;
};

// Moves in from an offset given in fractions of the content's size ((0, 0.04) is 4 %
// of its height below its place), optionally fading at the same time.
class SlideTransition : public PageTransition {
public:
    SlideTransition(QPointF from, bool fade, std::chrono::milliseconds forward,
                    std::chrono::milliseconds reverse, QEasingCurve curve = QEasingCurve::Linear,
                    std::optional<QEasingCurve> reverseCurve = std::nullopt);
    void paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
               const TransitionProgress &progress) const override;

private:
    QPointF m_from;
    bool m_fade;
};

// Grows from fromScale around the content's centre, optionally fading.
class ScaleTransition : public PageTransition {
public:
    ScaleTransition(qreal fromScale, bool fade, std::chrono::milliseconds forward,
                    std::chrono::milliseconds reverse, QEasingCurve curve = QEasingCurve::Linear,
                    std::optional<QEasingCurve> reverseCurve = std::nullopt);
    void paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
               const TransitionProgress &progress) const override;

private:
    qreal m_fromScale;
    bool m_fade;
};

// Any other effect, given as a paint function.
class CustomTransition : public PageTransition {
public:
    using PaintFn = std::function<void(QPainter &, const QPixmap &, const QRectF &, const TransitionProgress &)>;
    CustomTransition(PaintFn paint, std::chrono::milliseconds forward, std::chrono::milliseconds reverse,
                     QEasingCurve curve = QEasingCurve::Linear, std::optional<QEasingCurve> reverseCurve = std::nullopt);
    void paint(QPainter &painter, const QPixmap &snapshot, const QRectF &target,
               const TransitionProgress &progress) const override;

private:
    PaintFn m_paint;
};

} // namespace kelvra
