#pragma once
// The medal of a board's places 1 to 3, as the league tab and the timer's weekly board
// show it: a painter for rows that draw themselves, and a widget of a fixed size.

#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace kelvra {

// The picture of a board position's medal.
[[nodiscard]] QString ligaMedalAsset(int position);
// Paints the medal of places 1 to 3 into box.
void paintLigaMedal(QPainter &painter, const QRectF &box, int position);

class LigaMedal : public QWidget {
    Q_OBJECT
public:
    LigaMedal(int position, int size, QWidget *parent = nullptr);
    [[nodiscard]] int position() const { return m_position; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_position;
};

} // namespace kelvra
