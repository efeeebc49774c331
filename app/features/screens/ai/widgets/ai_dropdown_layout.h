#pragma once
// Where the chat's dropdown menu goes next to its anchor: a pure rule over the anchor's
// rectangle, the requested side, the menu's width and size, the anchor alignment and the
// keyboard and safe insets, inside the area of the layer that shows it.
//
//   room above = A.top − 8 − (pt + 12)      room below = H − k − 12 − A.bottom − 8
//   max height = room, at least 120, at most H
//   minTop = pt + 12                         maxBottom = H − k − pb − 12
//   below asked: below when it fits or above does not; above asked: above when it fits,
//   else below when that fits, else above. x by alignment, clamped to 12 … W − w − 12;
//   y clamped to minTop … maxBottom − h.

#include <QRectF>
#include <QSizeF>

namespace kelvra {

enum class AiDropdownSide { above, below };
enum class AiDropdownAlignment { centerLeft, center, centerRight };

struct AiDropdownLayout {
    static constexpr double kGap = 8;
    static constexpr double kMargin = 12;
    static constexpr double kMinHeight = 120;

    QRectF anchor;
    AiDropdownSide side = AiDropdownSide::below;
    double width = 268;
    AiDropdownAlignment alignment = AiDropdownAlignment::centerLeft;
    double keyboardInset = 0;
    double topSafeInset = 0;
    double bottomSafeInset = 0;

    // The tallest the menu may be in an area areaHeight high.
    [[nodiscard]] double maxHeight(double areaHeight) const;
    // The menu's top-left corner for a menu of size inside an area of areaSize.
    [[nodiscard]] QPointF position(const QSizeF &areaSize, const QSizeF &size) const;
    // Whether the placement must be computed again after a change to next: only the
    // anchor, the side, the width and the keyboard inset count.
    [[nodiscard]] bool shouldRelayout(const AiDropdownLayout &next) const;
};

} // namespace kelvra
