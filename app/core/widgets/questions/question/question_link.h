#pragma once
// A link tapped in question text: only web and mail addresses (the system's one address
// rule) are opened, through openURL; any other target, or one that does not parse, does
// nothing. A failure to open changes nothing on screen.

#include <QString>

class QWidget;

namespace kelvra {

// True when the target was handed to the system.
bool openQuestionLink(const QString &target);

// The question card marks its statement area; views inside it leave the selecting to it.
void markSelectionArea(QWidget *area);
[[nodiscard]] bool isUnderSelectionArea(const QWidget *view);

} // namespace kelvra
