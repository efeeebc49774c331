#pragma once
// An achievement drawn as an emblem: the tier's hexagon with the achievement's icon in
// the middle at 0.34 of the size (grey when locked, else the accent lightened 15 %).
// The widget keeps its picture in a pixmap until one of its inputs changes; the paint
// function serves views that draw the emblem themselves.

#include "core/models/achievement.h"

#include <QPixmap>
#include <QWidget>

namespace kelvra {

// Draws the emblem of a in the square box.
void paintEmblemMedallion(QPainter &painter, const QRectF &box, const Achievement &a, bool locked);

class EmblemMedallion : public QWidget {
    Q_OBJECT
public:
    EmblemMedallion(const Achievement &achievement, qreal size, bool locked, QWidget *parent = nullptr);

    void setAchievement(const Achievement &achievement, bool locked);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Achievement m_achievement;
    qreal m_size;
    bool m_locked;
    QPixmap m_cache;
};

} // namespace kelvra
