#pragma once
// The chat's thin scroll bar: a 6-px outline-grey handle on a clear track, no arrows.

class QScrollArea;

namespace kelvra {

void styleAiScrollBar(QScrollArea *area);

} // namespace kelvra
