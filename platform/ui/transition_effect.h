#pragma once
// A graphics effect that draws its widget faded, shifted and scaled. It is installed
// only while a transition runs (EntranceEffect removes it at rest), so a resting widget
// paints directly and costs nothing extra.

#include <QGraphicsEffect>
#include <QPointF>

namespace kelvra::ui {

class TransitionEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;

    // origin is a fraction of the widget's size: (0.5, 0.5) scales about its centre.
    void setState(qreal opacity, QPointF offset, qreal scale, QPointF origin);
    [[nodiscard]] qreal opacity() const { return m_opacity; }
    [[nodiscard]] QPointF offset() const { return m_offset; }
    [[nodiscard]] qreal scale() const { return m_scale; }

protected:
    QRectF boundingRectFor(const QRectF &rect) const override;
    void draw(QPainter *painter) override;

private:
    [[nodiscard]] QTransform transformFor(const QRectF &rect) const;

    qreal m_opacity = 1;
    QPointF m_offset;
    qreal m_scale = 1;
    QPointF m_origin{0.5, 0.5};
};

} // namespace kelvra::ui
