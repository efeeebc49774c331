#pragma once
// Faults the sweep still finds and that are known, each naming what a student sees: the
// sweep reports them as known instead of failing, and a fault not listed fails it. An entry
// goes when its fault is mended.

#include "screen_sweep/cut_text_rules.h"

namespace kelvra::test {

struct KnownFault {
    const char *pattern; // the route's pattern
    int width;           // 0: at every width
    const char *kind;    // "cut", "squeezed", "overlap" or "past the edge"
    const char *widget;  // the start of the widget's label
    const char *text;    // a part of the text
    const char *item;    // what is wrong, as a reader of the picture says it
};

[[nodiscard]] const KnownFault *knownFault(const QString &pattern, int width, const TextFault &fault);

} // namespace kelvra::test
