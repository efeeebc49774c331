#pragma once
// A widget's picture, taken once, fading out where the widget was and then gone. A page on
// its way out is drawn once this way instead of once per frame of its fade (a graphics
// effect on a live widget keeps no picture and draws the widget again every frame).

#include "platform/ui/animation.h"

#include <QEasingCurve>
#include <QPixmap>
#include <QWidget>

namespace kelvra::ui {

class FadeOutPicture : public QWidget {
    Q_OBJECT
public:
    // Covers target, inside its parent, with target's picture, which fades over duration:
    // the opacity follows curve as its progress runs from 1 to 0, as an entrance played
    // back. Mouse events pass through. Reduced motion removes it at once.
    static FadeOutPicture *cover(QWidget *target, std::chrono::milliseconds duration,
                                 const QEasingCurve &curve = QEasingCurve::OutCubic);

    [[nodiscard]] qreal opacity() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FadeOutPicture(QWidget *parent, QPixmap picture, const QEasingCurve &curve);

    QPixmap m_picture;
    QEasingCurve m_curve;
    ValueAnimation m_progress{1};
};

} // namespace kelvra::ui
