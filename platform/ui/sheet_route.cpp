/*
 * Slides a modal sheet up from the bottom edge and lets a drag resize, scroll or dismiss it.
 * layoutContent() derives the geometry from the entrance progress, the height share m_extent and
 * the pull distance m_drag, and the animations call it as they run. contentPress() sets the
 * starting point that contentMove() measures from. With an extent, a move changes the share and
 * the release snaps it; without one, a move pulls the sheet down and the release closes it or
 * sends it back.
 */
#include "platform/ui/sheet_route.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

namespace kelvra::ui {

SheetRoute::SheetRoute(QWidget *anchor, QWidget *content, const SheetOptions &options)
    : ModalRoute(anchor, content, options.barrierColor, options.dismissible, options.barrierLabel), m_options(options)
{
    if (m_options.extent)
        m_extent = std::clamp(m_options.extent->initial, m_options.extent->min, m_options.extent->max);
}

SheetRoute *SheetRoute::show(QWidget *anchor, QWidget *content, const SheetOptions &options, Animated animated)
{
    auto *route = new SheetRoute(anchor, content, options);
    route->present(animated);
    return route;
}

// The progress itself runs linearly and the curve is applied here, so the barrier fades evenly
// while the sheet follows the curve, and closing retraces the same path.
qreal SheetRoute::rise() const
{
    return m_options.curve.valueForProgress(m_progress.value());
}

void SheetRoute::changed()
{
    setBarrierLevel(m_progress.value());
    layoutContent();
}

void SheetRoute::layoutContent()
{
    QWidget *c = content();
    if (!c)
        return;
    int width = std::min(this->width(), c->maximumWidth());
    if (m_options.maxWidth > 0)
        width = std::min(width, m_options.maxWidth);
    const int height = m_options.extent ? int(std::round(this->height() * m_extent))
                                        : contentHeightFor(width, int(this->height() * m_options.maxHeightFraction));
    // In a route 800 high, a sheet of 400 starts at 800, just below the edge, and rests at 400. A
    // pull of 30 puts it at 430.
    const qreal top = this->height() - height * rise() + m_drag.value();
    c->setGeometry((this->width() - width) / 2, int(std::round(top)), width, height);
}

void SheetRoute::playEnter(Animated animated)
{
    m_progress.start([this] { changed(); }, 0, 1, m_options.enterDuration,
                     {.easing = QEasingCurve::Linear, .animated = animated});
}

void SheetRoute::playExit(Animated animated)
{
    // Closing midway through the entrance takes a matching part of the time: at progress 0.4, an
    // exit of 250 ms lasts 100 ms.
    const auto length = std::chrono::milliseconds(qRound64(double(m_options.exitDuration.count()) * m_progress.value()));
    m_progress.start([this] { changed(); }, m_progress.value(), 0, length,
                     {.easing = QEasingCurve::Linear, .animated = animated, .onFinished = [this] { exitDone(); }});
}

bool SheetRoute::contentPress(QMouseEvent *event)
{
    if (!m_options.draggable || event->button() != Qt::LeftButton)
        return false;
    m_drag.stop();
    m_lastY = event->globalPosition().y();
    m_lastTime = event->timestamp();
    m_snap.stop();
    m_velocity = 0;
    m_scrollUnder = nullptr;
    if (QWidget *sheet = content()) {
        QWidget *hit = sheet->childAt(sheet->mapFrom(this, event->position().toPoint()));
        // Walks up from the deepest widget under the pointer, so the innermost of nested scroll
        // areas is the one that scrolls.
        for (QWidget *w = hit; w && w != sheet; w = w->parentWidget()) {
            if (auto *area = qobject_cast<QAbstractScrollArea *>(w)) {
                m_scrollUnder = area;
                break;
            }
        }
    }
    return true;
}

// Content follows the pointer: a dy of -12 moves the bar from 40 to 52. False means that nothing
// scrolled, because there is no bar, it is at its end or the move rounds to zero, and the caller
// may move the sheet instead.
bool SheetRoute::scrollContent(qreal dy)
{
    QScrollBar *bar = m_scrollUnder ? m_scrollUnder->verticalScrollBar() : nullptr;
    const int step = qRound(dy);
    if (!bar || step == 0 || (step < 0 && bar->value() >= bar->maximum()) || (step > 0 && bar->value() <= bar->minimum()))
        return false;
    bar->setValue(bar->value() - step);
    return true;
}

void SheetRoute::contentMove(QMouseEvent *event)
{
    const qreal y = event->globalPosition().y();
    const quint64 t = event->timestamp();
    const qreal dy = y - m_lastY;
    // Pixels per second, so 8 pixels in 16 ms give 500. Events with an equal timestamp keep the
    // previous speed, which avoids dividing by zero.
    if (t > m_lastTime)
        m_velocity = dy * 1000.0 / double(t - m_lastTime);
    m_lastY = y;
    m_lastTime = t;
    if (m_options.extent) {
        // Up: the sheet grows to its largest share first. Down: the content goes back to
        // its top first.
        const bool tallest = m_extent >= m_options.extent->max;
        if ((dy < 0 && tallest) || dy > 0) {
            if (scrollContent(dy))
                return;
        }
        // Moving up by 80 in a route 800 high adds 0.1 to the share.
        const qreal share = m_extent - dy / std::max(1, this->height());
        // Reaching the smallest share closes the sheet during the move, without waiting for the
        // release.
        if (share <= m_options.extent->min) {
            m_extent = m_options.extent->min;
            close({}, Animated::Yes);
            return;
        }
        m_extent = std::min(share, m_options.extent->max);
        layoutContent();
        return;
    }
    // A sheet in place scrolls its content either way; pulled down, it follows the pointer
    // until it is back in place.
    if (m_drag.value() <= 0 && scrollContent(dy))
        return;
    // The floor at 0 keeps a sheet from being dragged above its resting place.
    m_drag.jumpTo(std::max<qreal>(0, m_drag.value() + dy));
    layoutContent();
}

void SheetRoute::contentRelease(QMouseEvent *)
{
    if (m_options.extent) {
        const QList<qreal> &snaps = m_options.extent->snaps;
        if (snaps.isEmpty() || isClosing())
            return; // stays at the share it was let go at
        // With snaps at 0.5 and 0.9, a share of 0.62 goes to 0.5. On a tie the earlier entry in
        // the list wins.
        const qreal nearest = *std::min_element(snaps.cbegin(), snaps.cend(), [this](qreal a, qreal b) {
            return std::abs(a - m_extent) < std::abs(b - m_extent);
        });
        m_snap.start([this] { m_extent = m_snap.value(); layoutContent(); }, m_extent, nearest, m_options.exitDuration);
        return;
    }
    const qreal height = content() ? content()->height() : 0;
    const bool pulled = m_drag.value() > 0; // not when the drag only scrolled the content
    // Either a fast pull or a long one closes the sheet: at height 400 and a fraction of 0.5, 200
    // pixels are enough at no speed. Without the height check, missing content would meet 0 >= 0
    // and close.
    if ((pulled && m_velocity >= m_options.flingVelocity) || (height > 0 && m_drag.value() >= height * m_options.dragDismissFraction)) {
        close({}, Animated::Yes);
        return;
    }
    m_drag.animateTo([this] { layoutContent(); }, 0, m_options.exitDuration);
}

} // namespace kelvra::ui

#include "moc_sheet_route.cpp"
