/*
 * Stores the mark as a dynamic property on the subtree's root and finds it by climbing the
 * parents, so a reparented widget follows its new ancestors.
 */
#include "core/utils/neutral_media.h"

#include <QWidget>

namespace kelvra {

namespace {
constexpr const char *kNeutralMediaProperty = "kelvraNeutralMedia";
}

void markNeutralMedia(QWidget *widget)
{
    if (widget)
        widget->setProperty(kNeutralMediaProperty, true);
}

bool inNeutralMedia(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->property(kNeutralMediaProperty).toBool())
            return true;
    }
    return false;
}

} // namespace kelvra
