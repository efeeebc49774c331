#pragma once
// The title bar follows the user's Windows colour mode. On Linux the window manager
// decides, and none of this runs.

#include <QtGlobal>
#include <optional>

namespace kelvra::host {

// The attribute that asks for a dark title bar; older SDK headers lack its name.
inline constexpr quint32 kImmersiveDarkModeAttribute = 20;

// From the per-user value "AppsUseLightTheme" (a 32-bit number; nullopt when it is
// missing or of another type): whether to ask for a dark title bar, or nothing to set.
[[nodiscard]] std::optional<bool> darkTitleBarFor(std::optional<quint32> appsUseLightTheme);

// Reads the value and sets the attribute on the window (Windows); does nothing elsewhere.
void applyTitleBarTheme(quintptr windowHandle);

} // namespace kelvra::host
