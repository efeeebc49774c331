/*
 * Sets up scroll areas in two independent ways. enableBouncingScroll() attaches a QScroller to the
 * viewport and tunes how far the content can be pulled past its edges, while useKitScrollBars()
 * restyles both scroll bars with a style sheet. Both do nothing for a null area.
 */
#include "platform/ui/bouncing_scroll.h"

#include "platform/ui/tokens.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>

namespace kelvra::ui {

namespace {
constexpr int kBarThickness = space::Px6;
constexpr int kHandleMinimum = space::Px32;
} // namespace

void enableBouncingScroll(QAbstractScrollArea *area)
{
    if (!area)
        return;
    // Touch only: a mouse press must stay a click (cells and buttons under the pointer).
    QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
    // The properties are read, changed and written back as a whole, so metrics not named here keep
    // their values.
    QScrollerProperties properties = QScroller::scroller(area->viewport())->scrollerProperties();
    const QVariant whenScrollable = QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable);
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy, whenScrollable);
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy, whenScrollable);
    // Past the edge the content follows at half the finger's movement: a 40 px drag pulls it 20
    // px.
    properties.setScrollMetric(QScrollerProperties::OvershootDragResistanceFactor, 0.5);
    properties.setScrollMetric(QScrollerProperties::OvershootScrollDistanceFactor, 0.2);
    QScroller::scroller(area->viewport())->setScrollerProperties(properties);
}

} // namespace kelvra::ui

namespace kelvra::ui {

void useKitScrollBars(QAbstractScrollArea *area)
{
    if (!area)
        return;
    // Each arg() fills the lowest number left, wherever it occurs, so the calls must stay in the
    // order %1 to %4. The zero-sized add-line and sub-line remove the arrow buttons.
    const QString sheet =
        QStringLiteral("QScrollBar:horizontal { height: %1px; background: transparent; margin: 0; }"
                       "QScrollBar:vertical { width: %1px; background: transparent; margin: 0; }"
                       "QScrollBar::handle { background: %2; border-radius: %3px; min-width: %4px; min-height: %4px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
            .arg(kBarThickness)
            .arg(color::Outline.color().name())
            .arg(kBarThickness / 2)
            .arg(kHandleMinimum);
    // Set on the bars and not on the area, whose style sheet would also apply to its child
    // widgets.
    area->horizontalScrollBar()->setStyleSheet(sheet);
    area->verticalScrollBar()->setStyleSheet(sheet);
}

} // namespace kelvra::ui
