#pragma once
// The tier's name in upper case, bold and spaced, in the tier colour on a pill tinted
// and outlined in it; the compact pill (cards) is smaller.

#include "core/models/emblem_tier.h"

#include <QWidget>

namespace kelvra {

class EmblemTierPill : public QWidget {
    Q_OBJECT
public:
    EmblemTierPill(EmblemTier tier, bool compact, QWidget *parent = nullptr);
    void setTier(EmblemTier tier);
    [[nodiscard]] QString text() const;
    [[nodiscard]] qreal fontSize() const;
    [[nodiscard]] QSize sizeHint() const override;
    // Draws the pill with its top-left corner at origin and answers its size.
    static QSizeF paintPill(QPainter &painter, QPointF origin, EmblemTier tier, bool compact);
    [[nodiscard]] static QSizeF pillSize(EmblemTier tier, bool compact);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EmblemTier m_tier;
    bool m_compact;
};

} // namespace kelvra
