#pragma once
// Registers the fonts the build packs (Poppins weights, the icon fonts, KaTeX and the colour
// emoji font) with the application, once per folder; the emoji font stands in for the text
// families wherever they have no glyph.

#include <QString>

namespace kelvra::ui {

// Adds every .ttf/.otf in fontsDir; true when the text family and the icon font both
// loaded. Missing files are reported, never fatal: text falls back to a system font.
bool loadKitFonts(const QString &fontsDir);

} // namespace kelvra::ui
