#pragma once
// The height a child wants at a width: its height-for-width when it has one, else its
// size hint within its minimum and maximum (a plain widget with a fixed size has no
// hint of its own).

#include <QWidget>
#include <algorithm>

namespace kelvra {

[[nodiscard]] inline int preferredHeight(const QWidget *widget, int width)
{
    if (!widget)
        return 0;
    if (widget->hasHeightForWidth())
        return std::max(0, widget->heightForWidth(width));
    const QSize hint = widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
    return std::max(0, hint.height());
}

} // namespace kelvra
