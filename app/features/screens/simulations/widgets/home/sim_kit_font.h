#pragma once
// The kit's Poppins font at a logical size, passed through Responsive's text scale.

#include "core/utils/responsive.h"
#include "platform/ui/tokens.h"

namespace kelvra {

[[nodiscard]] inline QFont simKitFont(const Responsive &r, qreal px, ui::FontWeight weight)
{
    return ui::font(ui::TextStyle{r.text(px), weight});
}

} // namespace kelvra
