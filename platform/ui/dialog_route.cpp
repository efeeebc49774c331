/*
 * Sizes dialog content within the window and ties the barrier's level to the content's entrance.
 * show() builds the route and presents it; playEnter() starts the entrance and playExit() runs the
 * same effect backwards, ending in exitDone().
 */
#include "platform/ui/dialog_route.h"

#include <algorithm>

namespace kelvra::ui {

DialogRoute::DialogRoute(QWidget *anchor, QWidget *content, const DialogOptions &options)
    : ModalRoute(anchor, content, options.barrierColor, options.dismissible, options.barrierLabel), m_options(options)
{
}

DialogRoute *DialogRoute::show(QWidget *anchor, QWidget *content, const DialogOptions &options, Animated animated)
{
    auto *route = new DialogRoute(anchor, content, options);
    route->present(animated);
    return route;
}

void DialogRoute::layoutContent()
{
    QWidget *c = content();
    if (!c)
        return;
    const QRect area = available(m_options.insets);
    int preferred = m_options.maxWidth;
    if (preferred <= 0)
        preferred = c->maximumWidth() < QWIDGETSIZE_MAX ? c->maximumWidth() : c->sizeHint().width();
    const int least = std::max(c->minimumSizeHint().width(), c->minimumWidth());
    // The content's minimum beats the preferred width, and the area beats both: preferred 400,
    // minimum 450 and area 420 give 420. The inner max keeps the upper bound from falling below 0,
    // which std::clamp requires.
    const int width = std::clamp(std::max(preferred, least), 0, std::max(0, area.width()));
    const int height = contentHeightFor(width, int(area.height() * m_options.maxHeightFraction));
    c->setGeometry(area.left() + (area.width() - width) / 2, area.top() + (area.height() - height) / 2, width, height);
}

void DialogRoute::playEnter(Animated animated)
{
    EntranceEffect *effect = EntranceEffect::play(content(), m_options.transition, animated);
    if (!effect)
        return;
    connect(effect, &EntranceEffect::progressChanged, this, &DialogRoute::setBarrierLevel);
    // Progress sent inside play() went out before the connection above, so the level is read once
    // by hand.
    setBarrierLevel(effect->progress());
}

void DialogRoute::playExit(Animated animated)
{
    EntranceEffect *effect = EntranceEffect::of(content());
    // Without an entrance no exited() would come, so the exit completes here.
    if (!effect) {
        exitDone();
        return;
    }
    // Connected before reverse(), so an exit that finishes at once is still heard.
    connect(effect, &EntranceEffect::exited, this, &DialogRoute::exitDone, Qt::SingleShotConnection);
    effect->reverse(animated);
}

} // namespace kelvra::ui

#include "moc_dialog_route.cpp"
