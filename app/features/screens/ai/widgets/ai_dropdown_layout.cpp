/*
 * Pure geometry for the dropdown: both results follow from the struct's fields and the sizes
 * passed in, so equal inputs place the menu equally.
 */
#include "features/screens/ai/widgets/ai_dropdown_layout.h"

#include <algorithm>

namespace kelvra {

double AiDropdownLayout::maxHeight(double areaHeight) const
{
    // The bottom safe inset is left out of the room below on purpose: the position keeps
    // the menu above it.
    const double room = side == AiDropdownSide::above
                            ? anchor.top() - kGap - (topSafeInset + kMargin)
                            : areaHeight - keyboardInset - kMargin - anchor.bottom() - kGap;
    if (areaHeight < kMinHeight)
        return areaHeight;
    // With an anchor bottom at 700 in an area 800 high and no insets, room below is 800 − 12 − 700
    // − 8 = 80, and the floor lifts it to 120.
    return std::min(std::max(room, kMinHeight), areaHeight);
}

QPointF AiDropdownLayout::position(const QSizeF &areaSize, const QSizeF &size) const
{
    const double w = size.width();
    const double h = size.height();
    const double minTop = topSafeInset + kMargin;
    const double maxBottom = areaSize.height() - keyboardInset - bottomSafeInset - kMargin;
    const double yAbove = anchor.top() - kGap - h;
    const double yBelow = anchor.bottom() + kGap;
    const bool fitsAbove = yAbove >= minTop;
    const bool fitsBelow = yBelow + h <= maxBottom;
    double y;
    if (side == AiDropdownSide::below)
        y = (fitsBelow || !fitsAbove) ? yBelow : yAbove;
    else
        y = fitsAbove ? yAbove : (fitsBelow ? yBelow : yAbove);

    double x;
    switch (alignment) {
    case AiDropdownAlignment::centerRight: x = anchor.right() - w; break;
    case AiDropdownAlignment::center: x = anchor.center().x() - w / 2; break;
    case AiDropdownAlignment::centerLeft:
    default: x = anchor.left(); break;
    }
    // std::clamp needs low ≤ high, so the upper bound is raised to the lower one when the menu is
    // too big. A 268 wide menu in a 270 wide area gives max(12, −10) = 12, so x is 12.
    x = std::clamp(x, kMargin, std::max(kMargin, areaSize.width() - w - kMargin));
    y = std::clamp(y, minTop, std::max(minTop, maxBottom - h));
    return {x, y};
}

bool AiDropdownLayout::shouldRelayout(const AiDropdownLayout &next) const
{
    return anchor != next.anchor || side != next.side || width != next.width || keyboardInset != next.keyboardInset;
}

} // namespace kelvra
