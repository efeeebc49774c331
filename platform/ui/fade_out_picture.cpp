/*
 * Lays a one-time grab of a widget over it as a sibling and repaints that picture with falling
 * opacity until it deletes itself.
 */
#include "platform/ui/fade_out_picture.h"

#include <QPainter>

namespace kelvra::ui {

FadeOutPicture::FadeOutPicture(QWidget *parent, QPixmap picture, const QEasingCurve &curve)
    : QWidget(parent), m_picture(std::move(picture)), m_curve(curve)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

FadeOutPicture *FadeOutPicture::cover(QWidget *target, std::chrono::milliseconds duration, const QEasingCurve &curve)
{
    // The cover lives in the target's parent, so a top-level widget gets none and the caller
    // receives null.
    if (!target || !target->parentWidget())
        return nullptr;
    auto *picture = new FadeOutPicture(target->parentWidget(), target->grab(), curve);
    picture->setGeometry(target->geometry());
    picture->show();
    picture->raise();
    // The callback runs from an animation that the picture owns, so deletion is deferred until
    // control returns to the event loop.
    picture->m_progress.start([picture] { picture->update(); }, 1, 0, duration,
                              {.easing = QEasingCurve::Linear, .onFinished = [picture] { picture->deleteLater(); }});
    return picture;
}

qreal FadeOutPicture::opacity() const
{
    // Bounded because a curve may overshoot the valid opacity range.
    return qBound(0.0, m_curve.valueForProgress(m_progress.value()), 1.0);
}

void FadeOutPicture::paintEvent(QPaintEvent *)
{
    const qreal shown = opacity();
    if (shown <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(shown);
    painter.drawPixmap(rect(), m_picture);
}

} // namespace kelvra::ui

#include "moc_fade_out_picture.cpp"
