#pragma once
// Parts the export and import sheets of cycle files share: the phone card's header (tinted
// icon box, title, optional subtitle, close button), the red error notice and the grey
// notice, and the card the phone form stands on.
//
//   ╭──────────────────────────────────────╮
//   │ [▣] Exportar grupo               ✕  │
//   │     ENEM 2026                        │
//   │ …body (scrolls)…                     │
//   │ [        Exportar .kvx         ]     │
//   ╰──────────────────────────────────────╯

#include "core/utils/responsive.h"

#include <QColor>
#include <QString>

class QWidget;

namespace kelvra {

class AppBarIconButton;

inline constexpr int kCycleFileSheetMaxWidth = 560;
inline constexpr int kCycleFileSheetMargin = 12;

struct CycleFileSheetHeader {
    QWidget *view = nullptr;
    AppBarIconButton *close = nullptr; // closes the sheet that holds it
};

[[nodiscard]] CycleFileSheetHeader cycleFileSheetHeader(const Responsive &r, char32_t icon, const QColor &accent, const QString &title,
                                                        const QString &subtitle);
// The red notice: an alert icon and the text, both red.
[[nodiscard]] QWidget *cycleFileErrorNotice(const Responsive &r, const QString &text);
// The grey notice: an info icon (grey) and the text in white.
[[nodiscard]] QWidget *cycleFileNotice(const Responsive &r, const QString &text);
// The phone form: header, the body that scrolls, the main button; on a 24-rounded card
// at most 560 wide, 12 from the window's edges.
[[nodiscard]] QWidget *cycleFileSheetCard(QWidget *header, QWidget *body, QWidget *button);

} // namespace kelvra
