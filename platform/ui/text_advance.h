#pragma once
// The width of one line of text in a font, remembered per font and text. A layout pass asks
// a widget for its size several times, and a page of cards asks the same texts again; each
// ask would otherwise shape the text anew.

#include <QFont>
#include <QString>

namespace kelvra::ui {

// QFontMetricsF(font).horizontalAdvance(text), from the memory when it was asked before.
[[nodiscard]] qreal textAdvance(const QFont &font, const QString &text);

// QFontMetricsF(font).elidedText(text, Qt::ElideRight, width): the text itself when its
// remembered width fits, so a line that fits is not shaped again to be elided.
[[nodiscard]] QString elidedRight(const QFont &font, const QString &text, qreal width);

// Forgets every width this thread remembers: fonts were added, and the same family may
// measure otherwise.
void forgetTextAdvances();

} // namespace kelvra::ui
