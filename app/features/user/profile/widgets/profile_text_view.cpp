/*
 * Maps a profile text style onto the kit's and builds text views from it.
 */
#include "features/user/profile/widgets/profile_text_view.h"

namespace kelvra {

ui::TextStyle profileUiStyle(const ProfileTextStyle &style)
{
    // A line height of exactly 1 is passed as 0.
    return ui::TextStyle{style.size, ui::FontWeight(style.weight), style.letterSpacing, style.lineHeight == 1 ? 0 : style.lineHeight};
}

ui::TextBlockView *profileTextView(const QString &text, const ProfileTextStyle &style, int maxLines, QWidget *parent)
{
    return new ui::TextBlockView(text, profileUiStyle(style), style.color, maxLines, parent);
}

} // namespace kelvra
