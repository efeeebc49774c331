#pragma once
// The colours a desktop dialog hands down to the pieces its body is built from.

#include <QColor>

class QWidget;

namespace kelvra {

struct DesktopDialogPalette {
    QColor surface{0xFF242424};
    QColor border{0xFF3D3D3D};
    QColor divider{0xFF2E2E2E};
    QColor titleText{0xFFFFFFFF};
    QColor bodyText{0xFFB0B0B0};
    QColor mutedText{0xFF808080};
    QColor optionBackground{0xFF1A1A1A};
    QColor optionHoverBackground{0xFF2E2E2E};

    // The palette of the nearest desktop dialog holding context, else the defaults.
    [[nodiscard]] static DesktopDialogPalette of(const QWidget *context);

    friend bool operator==(const DesktopDialogPalette &, const DesktopDialogPalette &) = default;
};

} // namespace kelvra
