#pragma once
// What the sweep counts as a box a student cannot see whole: a widget that starts inside
// the scrolling page it lies in and is cut by the page's right edge, where the page scrolls
// down only (a card laid out wider than a narrow window, or left wide by a wider one). A
// widget cut inside its own card, one wholly past the edge, and what leans out of the
// window's fixed parts (a glow in a button's margins) are not faults here; of a box and
// its children, the box alone is told.

#include <QList>
#include <QString>

class QWidget;

namespace kelvra::test {

struct EdgeFault {
    QString widget; // the class (and object name) of the box
    QString detail; // its rectangle and the area's width, for the reader
};

[[nodiscard]] QList<EdgeFault> pastEdgeFaults(QWidget *window);

} // namespace kelvra::test
