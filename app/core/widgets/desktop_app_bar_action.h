#pragma once
// A labelled button of the desktop feature bar. Without a callback, or while busy, it
// is disabled; a busy one shows a spinner in place of its icon.

#include <QString>
#include <functional>

namespace kelvra {

struct DesktopAppBarAction {
    char32_t icon = 0; // code point in the icon font
    QString label{};
    std::function<void()> callback{};
    bool danger = false; // red label and hover tint
    bool busy = false;
};

} // namespace kelvra
