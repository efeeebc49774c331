#pragma once
// What the sweep counts as text a student cannot read whole, found in what a widget tree
// drew (drawn_text.h):
//   cut      - glyphs drawn past the clip: the widget's own rectangle, the painter's clip
//              (a text drawn in a rectangle it does not fit) or an ancestor's bounds;
//   squeezed - an elided text that keeps fewer than three characters before its "…", or
//              ends in a number cut short;
//   overlap  - two texts drawn over each other in the same layer.
// A text that ends in "…" is the widget's own elision and is accepted otherwise. Text that
// scrolls out of a viewport, what editors scroll inside themselves, and icon-font glyphs
// (pictures, not text) are not faults.

#include "screen_sweep/drawn_text.h"

#include <QList>
#include <QString>

namespace kelvra::test {

struct TextFault {
    QString kind;   // "cut", "squeezed", "overlap"
    QString widget; // the class (and object name) of the widget that drew it
    QString text;   // the text (both, for an overlap)
    QString detail; // the rectangles, for the reader
};

[[nodiscard]] QList<TextFault> textFaults(const QList<DrawnText> &drawn);

// "ClassName" or "ClassName#objectName".
[[nodiscard]] QString widgetLabel(const QWidget *w);

} // namespace kelvra::test
