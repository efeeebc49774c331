#pragma once
// A turning three-quarter ring: the spinner of a load or of a busy button.

#include <QColor>
#include <QWidget>

namespace kelvra {

class BusyRing : public QWidget {
    Q_OBJECT
public:
    BusyRing(QColor color, int diameter, qreal stroke = 2.5, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    int m_diameter;
    qreal m_stroke;
    int m_timer = 0;
    int m_step = 0;
};

} // namespace kelvra
