#pragma once
// The progress indicators of the cycle screens. CycleProgressRing: a ring of a diameter
// and stroke around a centre view, its arc running clockwise from twelve o'clock over the
// value and painted with a sweep from the colour at 65 % to the full colour; complete
// (1 or more) it is gold. The drawn value grows from 0 on first show and afterwards moves
// from the shown value to a new one (620 ms, ease-out cubic). The ring is painted on a
// layer of its own below the centre view, only when the painted value, the colour or the
// stroke changed. CycleProgressBar: the straight form (corners of 4, 520 ms).

#include "platform/ui/animation.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QPainter;

namespace kelvra {

// What the ring's painter reads.
struct CycleRingPaint {
    double value = 0; // clamped and animated
    qreal stroke = 4;
    QColor color;
    friend bool operator==(const CycleRingPaint &, const CycleRingPaint &) = default;
};

// Paints the ring into the rectangle (track, then the arc when the value is above 0).
void paintCycleRing(QPainter &painter, const QRectF &box, const CycleRingPaint &paint);
// Gold at 1 or more, else the colour given.
[[nodiscard]] QColor cycleProgressColor(double value, QColor color);

class CycleProgressRing : public QWidget {
    Q_OBJECT
public:
    CycleProgressRing(double value, qreal diameter, qreal stroke, QColor color, QWidget *center = nullptr,
                      QWidget *parent = nullptr);
    ~CycleProgressRing() override;

    // A new value turns the running animation toward it (from the shown value).
    void setValue(double value);
    void setColor(QColor color);

    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double shownValue() const { return m_shown.value(); }
    [[nodiscard]] QColor shownColor() const { return cycleProgressColor(m_value, m_color); }
    [[nodiscard]] CycleRingPaint paintState() const;
    [[nodiscard]] int paintCount() const { return m_paints; }
    [[nodiscard]] QWidget *center() const { return m_center; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class CycleRingLayer;
    void animateToValue();
    void notePainted() { ++m_paints; }

    double m_value;
    QColor m_color;
    qreal m_diameter;
    qreal m_stroke;
    QWidget *m_layer = nullptr;
    QPointer<QWidget> m_center;
    ui::ValueAnimation m_shown{0};
    bool m_started = false;
    int m_paints = 0;
};

class CycleProgressBar : public QWidget {
    Q_OBJECT
public:
    CycleProgressBar(double value, QColor color, qreal height, QWidget *parent = nullptr);

    void setValue(double value);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] double shownValue() const { return m_shown.value(); }
    [[nodiscard]] QColor shownColor() const { return cycleProgressColor(m_value, m_color); }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void animateToValue();

    double m_value;
    QColor m_color;
    ui::ValueAnimation m_shown{0};
    bool m_started = false;
};

} // namespace kelvra
