#pragma once

#include <QString>
#include <QStringList>

namespace kelvra {

inline constexpr const char kAppFontFamily[] = "Poppins";
inline constexpr const char kIconFontFamily[] = "lucide";

// Registers every font in <dataFolder>/fonts but the KaTeX faces (the math store's, see
// platform/text/math_fonts.h) and makes Poppins the application's default family. Returns the families that were added; a missing or unreadable file
// is skipped, so the system font shows instead of nothing.
QStringList registerPackedFonts(const QString &dataFolder);

} // namespace kelvra
