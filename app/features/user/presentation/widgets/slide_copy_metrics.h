#pragma once
// The two metric sets of a slide's copy and closing panel: compact on phones, wide on
// the desktop layout. Logical pixels.

#include <QtGlobal>

namespace kelvra {

struct SlideCopyMetrics {
    int tagGap;
    qreal titleSize;
    int titleGap;
    qreal bodySize;
    int bulletsGap;
    int bulletSpace;
    qreal bulletSize;
    qreal checkDrop; // how far the check mark sits below the line's top
    int factsGap;
    int factsTop;
    qreal factValueSize;
    qreal factLabelSize;
    int factSpacing;
    int noteGap;
    qreal noteSize;
    // Closing panel.
    int ctaMaxWidth;
    int badgeSide;
    qreal badgeIcon;
    int badgeGap;
    int ctaTitleGap;
    qreal ctaTitleSize;
    qreal ctaBodySize;
    int ctaButtonsGap;
    int primaryHeight;
    qreal primaryText;
    int secondaryHeight;

    [[nodiscard]] static constexpr SlideCopyMetrics of(bool compact)
    {
        if (compact)
            return {10, 22, 8, 13, 10, 6, 12.5, 3, 16, 14, 19, 10, 12, 10, 11,
                    460, 64, 27, 22, 10, 30, 13.5, 24, 52, 15, 48};
        return {16, 36, 16, 15.5, 16, 9, 14, 4, 28, 22, 27, 11.5, 24, 18, 12.5,
                560, 76, 32, 30, 14, 40, 15.5, 32, 56, 16, 52};
    }
};

} // namespace kelvra
