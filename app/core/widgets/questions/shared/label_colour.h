#pragma once
// The text colour of a bank label, set through the label's own style sheet: a palette
// colour set on a label inside the bank's lists does not survive (the labels drew in the
// application's text colour, white on the light theme's white cards), a style sheet of the
// label's own is applied again whenever the label is polished.

#include <QColor>
#include <QLabel>
#include <QString>

namespace kelvra {

inline void setLabelColour(QLabel *label, const QColor &colour)
{
    label->setStyleSheet(QStringLiteral("QLabel { color: rgba(%1, %2, %3, %4); background: transparent; }")
                             .arg(colour.red())
                             .arg(colour.green())
                             .arg(colour.blue())
                             .arg(colour.alpha()));
}

} // namespace kelvra
