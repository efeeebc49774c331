#include "screen_sweep/known_faults.h"

#include <iterator>

namespace kelvra::test {

namespace {

// Keep each entry as narrow as its fault: its route, its width where it shows at one only.
constexpr KnownFault kKnown[] = {
    {"", 0, "", "", "", ""}, // placeholder: no entry
};

} // namespace

const KnownFault *knownFault(const QString &pattern, int width, const TextFault &fault)
{
    for (const KnownFault &k : kKnown) {
        if (!*k.pattern)
            continue;
        if (pattern == QLatin1String(k.pattern) && (k.width == 0 || k.width == width) && fault.kind == QLatin1String(k.kind)
            && fault.widget.startsWith(QLatin1String(k.widget)) && fault.text.contains(QString::fromUtf8(k.text)))
            return &k;
    }
    return nullptr;
}

} // namespace kelvra::test
