#pragma once
// The colours of the report view; the defaults are the application's dark set.

#include "core/widgets/desktop_dialog_palette.h"

#include <QColor>

namespace kelvra {

struct ReportPalette {
    DesktopDialogPalette dialog{};
    QColor sheetBackground{0xFF242424};
    QColor inputFill{0xFF2E2E2E};
    QColor outline{0xFF3D3D3D};
    QColor divider{0xFF2E2E2E};
    QColor titleText{0xFFFFFFFF};
    QColor bodyText{0xFFB0B0B0};
    QColor mutedText{0xFF808080};
};

} // namespace kelvra
