#pragma once
// A transparent vertical scroll area around a piece of a slide, centred when it is
// shorter than the room; it takes no focus, so the screen keeps the keys.

class QWidget;

namespace kelvra {

// Takes the content. alignment places it across the room (Qt::AlignHCenter), 0 fills the width.
[[nodiscard]] QWidget *presentationScroll(QWidget *content, int alignment);

} // namespace kelvra
