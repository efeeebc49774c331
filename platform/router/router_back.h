#pragma once
// Leaving a page the way a back arrow does: to the page below it, or, on the first page
// (opened from a link, or after a sign-in), to a fallback location.

#include "platform/router/router.h"

#include <QString>

namespace kelvra {

inline void popOrGo(Router &router, const QString &fallback)
{
    if (router.canPop())
        router.pop();
    else
        router.go(fallback);
}

// The same for the navigator of widget; nothing where it has none.
inline void popOrGo(QWidget *widget, const QString &fallback)
{
    if (Router *router = Router::of(widget))
        popOrGo(*router, fallback);
}

} // namespace kelvra
