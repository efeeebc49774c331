#include "platform/ui/desktop_input.h"

#include "platform/ui/focus_ring.h"
#include "platform/ui/kit_style.h"
#include "platform/ui/wheel_guard.h"

#include <QApplication>

namespace kelvra::ui {

void installDesktopInput()
{
    if (!qApp)
        return;
    if (!qobject_cast<KitStyle *>(QApplication::style())) {
        // The palette set before stays: the application's own palette wins over the style's.
        const QPalette palette = QApplication::palette();
        QApplication::setStyle(new KitStyle);
        QApplication::setPalette(palette);
    }
    WheelGuard::install();
    FocusRing::install();
}

} // namespace kelvra::ui
