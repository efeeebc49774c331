#pragma once
// A profile text style as a kit paragraph: the wrapped text view (with a line limit and
// an ellipsis) in the style's size, weight, spacing, line height and colour.

#include "core/widgets/profile_type.h"
#include "platform/ui/text_block_view.h"

namespace kelvra {

[[nodiscard]] ui::TextStyle profileUiStyle(const ProfileTextStyle &style);
[[nodiscard]] ui::TextBlockView *profileTextView(const QString &text, const ProfileTextStyle &style, int maxLines = 0,
                                                 QWidget *parent = nullptr);

} // namespace kelvra
