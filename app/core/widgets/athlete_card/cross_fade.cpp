#include "core/widgets/athlete_card/cross_fade.h"

#include "platform/ui/entrance_effect.h"

#include <QPainter>

namespace kelvra {

CrossFade::CrossFade(QPixmap picture, QWidget *parent) : QWidget(parent), m_picture(std::move(picture))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

CrossFade *CrossFade::fadeOutOver(QWidget *leaving, std::chrono::milliseconds duration)
{
    if (!leaving || !leaving->isVisible() || !leaving->parentWidget() || leaving->size().isEmpty())
        return nullptr;
    auto *fade = new CrossFade(leaving->grab(), leaving->parentWidget());
    fade->setGeometry(leaving->geometry());
    fade->show();
    fade->raise();
    fade->m_opacity.start([fade] { fade->update(); }, 1, 0, duration,
                          {.easing = QEasingCurve::Linear, .onFinished = [fade] { fade->deleteLater(); }});
    return fade;
}

void CrossFade::fadeIn(QWidget *arriving, std::chrono::milliseconds duration)
{
    if (!arriving)
        return;
    ui::EntranceEffect::play(arriving, {.duration = duration, .curve = QEasingCurve::Linear, .fadeFrom = 0});
}

void CrossFade::across(QWidget *target, std::chrono::milliseconds duration, const std::function<void()> &change)
{
    const bool shown = fadeOutOver(target, duration) != nullptr;
    change();
    if (shown)
        fadeIn(target, duration);
}

void CrossFade::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setOpacity(m_opacity.value());
    p.drawPixmap(rect(), m_picture);
}

} // namespace kelvra

#include "moc_cross_fade.cpp"
