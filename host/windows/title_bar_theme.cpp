/*
 * Reads the user's colour mode from the registry and sets the title bar of one window to match.
 * The decision is kept apart from the Windows calls, so it compiles on other platforms too.
 */
#include "host/windows/title_bar_theme.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <dwmapi.h>
#endif

namespace kelvra::host {

// 0 gives true (dark), 1 or another number gives false, and a missing value stays missing, which
// leaves the window untouched.
std::optional<bool> darkTitleBarFor(std::optional<quint32> appsUseLightTheme)
{
    if (!appsUseLightTheme)
        return std::nullopt;
    return *appsUseLightTheme == 0;
}

#ifdef Q_OS_WIN
namespace {
std::optional<quint32> readAppsUseLightTheme()
{
    DWORD value = 0;
    // Goes in as the room in value, and comes back as the bytes written.
    DWORD size = sizeof(value);
    const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &value, &size);
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    return quint32(value);
}
} // namespace

void applyTitleBarTheme(quintptr windowHandle)
{
    const std::optional<bool> dark = darkTitleBarFor(readAppsUseLightTheme());
    if (!dark)
        return;
    // The attribute takes a four-byte BOOL; a one-byte C++ bool would have the wrong size.
    const BOOL on = *dark ? TRUE : FALSE;
    // The result is ignored: an older Windows without the attribute keeps its default.
    (void)DwmSetWindowAttribute(reinterpret_cast<HWND>(windowHandle), DWORD(kImmersiveDarkModeAttribute), &on, sizeof(on));
}
#else
void applyTitleBarTheme(quintptr) {}
#endif

} // namespace kelvra::host
