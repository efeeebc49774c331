/*
 * Supplies the placement functions that turn an area and a content widget into the content's
 * rectangle. Height is worked out after width, since wrapped content may grow taller when
 * narrowed.
 */
#include "platform/router/modal_route.h"

#include <QWidget>

namespace kelvra {

namespace {
// What the content asks for; a widget without a size hint keeps the size it was given.
QSize wanted(const QWidget &content)
{
    const QSize hint = content.sizeHint().expandedTo(content.minimumSize());
    return hint.isValid() ? hint : content.size();
}

int heightFor(const QWidget &content, int width)
{
    const int h = content.hasHeightForWidth() ? content.heightForWidth(width) : wanted(content).height();
    return std::max({h, content.minimumHeight(), 0});
}
} // namespace

ModalRoute::Placement ModalRoute::centered()
{
    return [](const QRect &area, const QWidget &content) {
        // The inner max keeps the upper bound from falling below 0, which std::clamp requires.
        const int w = std::clamp(wanted(content).width(), 0, std::max(area.width(), 0));
        const int h = std::min(heightFor(content, w), area.height());
        return QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
    };
}

ModalRoute::Placement ModalRoute::bottom()
{
    return [](const QRect &area, const QWidget &content) {
        const int h = std::min(heightFor(content, area.width()), area.height());
        // QRect::bottom() is the last row inside, hence the + 1: rows 0 to 599 with h = 200 start
        // at 400.
        return QRect(area.x(), area.bottom() + 1 - h, area.width(), h);
    };
}

ModalRoute::Placement ModalRoute::fill()
{
    return [](const QRect &area, const QWidget &) { return area; };
}

} // namespace kelvra
