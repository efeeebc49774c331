#pragma once
// Registers the fonts the build packs (Poppins weights and the icon font) with the
// application, once per folder.

#include <QString>

namespace kelvra::ui {

// Adds every .ttf/.otf in fontsDir; true when the text family and the icon font both
// loaded. Missing files are reported, never fatal: text falls back to a system font.
bool loadKitFonts(const QString &fontsDir);

} // namespace kelvra::ui
