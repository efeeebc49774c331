#pragma once
// A pan-and-zoom viewer for one picture: the picture is fitted (contained, centred) in
// the view, then drag pans, the wheel, a trackpad pinch and a touch pinch zoom about the
// pointer, between minScale and maxScale times the fitted size. The content never moves
// past its own edges (no margin beyond the picture's box); a released drag glides to a
// stop with friction.

#include "platform/ui/animation.h"

#include <QImage>
#include <QPointF>
#include <QWidget>

class QGestureEvent;

namespace kelvra::ui {

class PanZoomView : public QWidget {
    Q_OBJECT
public:
    struct Limits {
        qreal minScale = 0.5;
        qreal maxScale = 4.0;
    };

    explicit PanZoomView(QWidget *parent = nullptr);

    void setImage(QImage image);
    [[nodiscard]] const QImage &image() const { return m_image; }
    void setLimits(Limits limits);

    [[nodiscard]] qreal scale() const { return m_scale; }
    [[nodiscard]] QPointF offset() const { return m_offset; }
    // Where the picture is drawn, in the view's coordinates.
    [[nodiscard]] QRectF pictureRect() const;

    // Zooms by factor about a point of the view, within the limits.
    void zoomBy(qreal factor, QPointF anchor);
    void panBy(QPointF delta);
    void resetView();

    // The offset a given scale and wish allow: centred while the content is smaller than
    // the view, otherwise kept so that no edge of the content comes inside the view.
    [[nodiscard]] static QPointF clampedOffset(QPointF wish, qreal scale, QSizeF view);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void gesture(QGestureEvent *event);
    void startGlide(QPointF velocityPxPerSec);

    QImage m_image;
    Limits m_limits;
    qreal m_scale = 1;
    QPointF m_offset; // of the content's top-left corner, at m_scale
    bool m_dragging = false;
    QPointF m_lastPos;
    qint64 m_lastMs = 0;
    QPointF m_velocity;
    ValueAnimation m_glide;
    QPointF m_glideFrom;
    QPointF m_glideBy;
};

} // namespace kelvra::ui
