#pragma once
// The corner rounding: "0", a slider from 0 to 50 that stops at multiples of 5, "50",
// and a small box with the value as a whole number. Moving it asks for the new value.

#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class AvatarRadiusSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMax = 50;
    static constexpr int kStep = 5;

    explicit AvatarRadiusSlider(QWidget *parent = nullptr);

    [[nodiscard]] int value() const { return m_value; }
    void setValue(int value);
    // The value a press or drag at x stands for (a multiple of 5 from 0 to 50).
    [[nodiscard]] int valueAt(qreal x) const;

    std::function<void(int value)> onChange;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void moveTo(int value);

    int m_value = kMax;
    ui::TextBlock m_min;
    ui::TextBlock m_max;
    ui::TextBlock m_box;
    QRectF m_track;
    QRectF m_valueBox;
};

} // namespace kelvra
