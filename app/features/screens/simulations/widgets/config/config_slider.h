#pragma once
// The panels' slider: a value between a minimum and a maximum, continuous or snapped to
// a number of divisions. A press or a drag moves the thumb and reports the new value;
// setValue from the host moves it without a report.
//
//   ━━━━━━━━━━━━●──────────────   active track (purple) · thumb · inactive track

#include <QWidget>
#include <functional>

namespace kelvra {

class ConfigSlider : public QWidget {
    Q_OBJECT
public:
    explicit ConfigSlider(QWidget *parent = nullptr);

    std::function<void(double)> onChanged;

    // divisions 0: continuous. A range of no width holds the minimum.
    void setRange(double min, double max, int divisions = 0);
    void setValue(double value);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double minimum() const { return m_min; }
    [[nodiscard]] double maximum() const { return m_max; }
    [[nodiscard]] int divisions() const { return m_divisions; }
    // The value a pointer at x (in this widget) stands for, snapped when divided.
    [[nodiscard]] double valueAt(qreal x) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] QRectF track() const;
    [[nodiscard]] double clampSnap(double v) const;
    void moveTo(double v);

    double m_min = 0;
    double m_max = 1;
    int m_divisions = 0;
    double m_value = 0;
};

} // namespace kelvra
