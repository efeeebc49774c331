#include "platform/ui/bouncing_scroll.h"

#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

namespace kelvra::ui {

void enableBouncingScroll(QAbstractScrollArea *area)
{
    if (!area)
        return;
    // Touch only: a mouse press must stay a click (cells and buttons under the pointer).
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    QScrollerProperties properties = QScroller::scroller(area->viewport())->scrollerProperties();
    const QVariant whenScrollable = QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, whenScrollable);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, whenScrollable);
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.5);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.2);
    QScroller::scroller(area->viewport())->setScrollerProperties(properties);
}

} // namespace kelvra::ui
