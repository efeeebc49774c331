#pragma once
// The light band sweeping over the card while the profile is being prepared: a faint
// white stripe, slanted, clipped to the card's face, crossing from left to right as its
// value runs from 0 to 1. It lets every tap through.

#include <QRectF>
#include <QWidget>

namespace kelvra {

class PreparingShine : public QWidget {
    Q_OBJECT
public:
    // face: the card's face within this widget; radius: its corners.
    explicit PreparingShine(QWidget *parent = nullptr);

    void setFace(const QRectF &face, qreal radius);
    void setValue(double value);
    [[nodiscard]] double value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF m_face;
    qreal m_radius = 0;
    double m_value = 0;
};

} // namespace kelvra
