#pragma once
// Every run of text a widget tree draws, with where it lands and what clips it: the tree is
// rendered into a paint device that draws nothing and writes down each text item, so the
// texts that widgets paint themselves are seen as well as those of labels and buttons.

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

namespace kelvra::test {

struct DrawnText {
    QPointer<QWidget> widget; // the widget whose paint event drew it
    QString text;
    // The glyphs' body in root coordinates: the capital height above the baseline and a
    // little of the descent, so that tight line spacing is not read as an overlap.
    QRectF body;
    // What may show of it in root coordinates: the painter's clip within the widget's own
    // rectangle and every ancestor's, up to the first scrolling viewport.
    QRectF visible;
    // The scrolling viewport it lies in, if any: text that scrolls out of one is not cut.
    QPointer<QWidget> viewport;
    // The entry of the window's overlay layer it lies in (a toast, a sheet, a dialog), if
    // any: texts of different layers lie over each other by design.
    QPointer<QWidget> layer;
};

// Renders root (as it is now, laid out) and answers what it drew.
[[nodiscard]] QList<DrawnText> drawnTexts(QWidget *root);

} // namespace kelvra::test
