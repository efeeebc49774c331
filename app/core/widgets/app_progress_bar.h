#pragma once
// A pill-shaped progress bar whose fill grows in on an ease-out curve (from where it is
// when the value changes) and carries a light sheen on bars tall enough for one.

#include "platform/ui/animation.h"
#include "platform/ui/tokens.h"

#include <QWidget>
#include <optional>

class QPainter;

namespace kelvra {

class AppProgressBar : public QWidget {
    Q_OBJECT
public:
    AppProgressBar(double value, QColor fill, qreal height, std::optional<QColor> track = std::nullopt,
                   QWidget *parent = nullptr);

    // A value that is not finite counts as 0; any other is clamped to 0..1.
    [[nodiscard]] static double sanitize(double value);
    // Bars from 8 px tall show the sheen once the drawn value passes 0.02.
    [[nodiscard]] static bool sheenFor(qreal height, double drawnValue);

    void setValue(double value);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double drawnValue() const { return m_drawn.value(); }
    [[nodiscard]] bool showsSheen() const { return sheenFor(m_height, drawnValue()); }
    [[nodiscard]] QRectF fillRect() const;
    // The bar drawn at value into track, for views that paint their bars themselves.
    static void paintBar(QPainter &painter, const QRectF &track, double value, const QColor &fill, const QColor &trackColor);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void growTo(double value);

    double m_value;
    QColor m_fill;
    qreal m_height;
    QColor m_track;
    bool m_started = false;
    ui::ValueAnimation m_drawn{0};
};

} // namespace kelvra
