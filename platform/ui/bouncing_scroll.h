#pragma once
// The kit's scroll views. Scrolling that overshoots at the edges and springs back, for touch and pen drags:
// the kit's scroll views (wide dashboards, the heat map's week strip) use it.

class QAbstractScrollArea;

namespace kelvra::ui {

void enableBouncingScroll(QAbstractScrollArea *area);
// Thin dark scroll bars (a rounded handle on no track) instead of the platform's light ones.
void useKitScrollBars(QAbstractScrollArea *area);

} // namespace kelvra::ui
