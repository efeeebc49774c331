#pragma once
// Draws a card with a soft shadow around its rounded shape, shifted and scaled: the
// lift of a hovered card and the shrink of a pressed one. The shadow reaches beyond the
// widget's own rectangle, which a widget cannot paint into by itself.

#include "platform/ui/tokens.h"

#include <QGraphicsEffect>
#include <QPointF>

namespace kelvra::ui {

class CardLiftEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;

    // shadow: around the widget's rectangle with corners of radius; offset and scale
    // (about the centre) move the card and its shadow together.
    void setState(const ShadowSpec &shadow, qreal radius, QPointF offset, qreal scale);
    [[nodiscard]] const ShadowSpec &shadow() const { return m_shadow; }
    [[nodiscard]] QPointF offset() const { return m_offset; }
    [[nodiscard]] qreal scale() const { return m_scale; }

protected:
    QRectF boundingRectFor(const QRectF &rect) const override;
    void draw(QPainter *painter) override;

private:
    [[nodiscard]] QTransform transformFor(const QRectF &rect) const;

    ShadowSpec m_shadow{};
    qreal m_radius = 0;
    QPointF m_offset;
    qreal m_scale = 1;
};

} // namespace kelvra::ui
