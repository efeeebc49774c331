/*
 * Places popup content next to an anchor widget and plays its entrance and exit on top of
 * ModalRoute. show() checks the anchor, builds the route and presents it. layoutContent() turns
 * the anchor's position and the content's size into a rectangle through place(), which is pure
 * arithmetic. playEnter() starts an EntranceEffect on the content, and playExit() looks that
 * effect up again to reverse it.
 */
#include "platform/ui/anchored_route.h"

#include "platform/ui/entrance_effect.h"

namespace kelvra::ui {

AnchoredRoute::AnchoredRoute(QWidget *anchor, QWidget *content, const AnchoredOptions &options)
    : ModalRoute(anchor, content, QColor(Qt::transparent), true, QString()), m_anchorWidget(anchor), m_options(options)
{
}

AnchoredRoute *AnchoredRoute::show(QWidget *anchor, QWidget *content, const AnchoredOptions &options, Animated animated)
{
    // The content belongs to this call from the start, so it is deleted even when no route is
    // made.
    if (!anchor || !anchor->window()) {
        delete content;
        return nullptr;
    }
    auto *route = new AnchoredRoute(anchor, content, options);
    route->present(animated);
    return route;
}

QRect AnchoredRoute::place(const QRect &anchor, const QSize &size, const QRect &bounds)
{
    const int width = std::min(size.width(), bounds.width());
    const int height = std::min(size.height(), bounds.height());
    int x = std::clamp(anchor.left(), bounds.left(), std::max(bounds.left(), bounds.right() + 1 - width));
    int y = anchor.bottom() + 1;
    // Above is taken only if the full height fits there; otherwise the content rests on the bottom
    // edge of bounds and may cover the anchor. With bounds from 8 to 591, an anchor from 350 to
    // 389 and a height of 300, 390 + 300 passes 592, so y becomes 350 - 300 = 50.
    if (y + height > bounds.bottom() + 1)
        y = anchor.top() - height >= bounds.top() ? anchor.top() - height : bounds.bottom() + 1 - height;
    return {x, std::max(bounds.top(), y), width, height};
}

void AnchoredRoute::layoutContent()
{
    QWidget *c = content();
    if (!c || !m_anchorWidget)
        return;
    const QRect anchor(mapFromGlobal(m_anchorWidget->mapToGlobal(QPoint(0, 0))), m_anchorWidget->size());
    const int width = std::max({m_options.minWidth, c->sizeHint().width(), c->minimumWidth()});
    // The width is settled first because wrapping content derives its height from it.
    const int height = std::max(c->hasHeightForWidth() ? c->heightForWidth(width) : c->sizeHint().height(), c->minimumHeight());
    const QRect bounds = rect().adjusted(m_options.margin, m_options.margin, -m_options.margin, -m_options.margin);
    c->setGeometry(place(anchor, QSize(width, height), bounds));
}

void AnchoredRoute::playEnter(Animated animated)
{
    EntranceEffect::play(content(), EntranceSpec{.duration = m_options.fade, .curve = QEasingCurve::OutCubic, .fadeFrom = 0},
                         animated);
    setBarrierLevel(1);
}

void AnchoredRoute::playExit(Animated animated)
{
    EntranceEffect *effect = EntranceEffect::of(content());
    if (!effect) {
        exitDone();
        return;
    }
    // Connected before reverse(), so an exited signal sent during that call still reaches
    // exitDone().
    connect(effect, &EntranceEffect::exited, this, &AnchoredRoute::exitDone, Qt::SingleShotConnection);
    effect->reverse(animated);
}

} // namespace kelvra::ui

#include "moc_anchored_route.cpp"
