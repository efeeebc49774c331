#pragma once
// A filled dot in one colour (a group's colour on a card line or a list row). It takes no
// pointer events: a press goes to the row around it.

#include <QPainter>
#include <QWidget>

namespace kelvra {

class CycleDot : public QWidget {
public:
    CycleDot(QColor color, int diameter, QWidget *parent = nullptr) : QWidget(parent), m_color(color)
    {
        setFixedSize(diameter, diameter);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

} // namespace kelvra
