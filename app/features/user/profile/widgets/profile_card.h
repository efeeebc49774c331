#pragma once
// The plain card of the profile pages: a 16-px rounded box on the surface colour with a
// hairline border (grey unless a colour is given) around its padded child.

#include "features/user/profile/widgets/profile_box.h"

#include <QColor>
#include <optional>

namespace kelvra {

class ProfileCard : public ProfileBox {
    Q_OBJECT
public:
    // Padding 16 on all sides and a grey border unless given.
    explicit ProfileCard(QWidget *child, std::optional<QMargins> padding = std::nullopt,
                         std::optional<QColor> border = std::nullopt, QWidget *parent = nullptr);

    [[nodiscard]] QColor borderColor() const { return m_border; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_border;
};

// Paints the rounded card shape with a 1-px border inside the widget's rect.
void paintProfileCardShape(QPainter &painter, const QRectF &rect, qreal radius, const QColor &fill,
                           const QColor &border);

} // namespace kelvra
