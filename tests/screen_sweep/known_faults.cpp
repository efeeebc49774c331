#include "screen_sweep/known_faults.h"

#include <iterator>

namespace kelvra::test {

namespace {

// Keep each entry as narrow as its fault: its route, its width where it shows at one only.
constexpr KnownFault kKnown[] = {
    // The cycle home's group cards at 1440: each title ("ENEM", "Pendências da escola") gets
    // the height of a smaller line and loses the bottom of its glyphs; the card's text column
    // takes its height before the wide layout's title size is applied.
    {"/ciclo-de-estudos", 1440, "cut", "kelvra::ui::TextBlockView", "", "group card titles cut at the bottom at 1440"},
};

} // namespace

const KnownFault *knownFault(const QString &pattern, int width, const TextFault &fault)
{
    for (const KnownFault &k : kKnown) {
        if (pattern == QLatin1String(k.pattern) && (k.width == 0 || k.width == width) && fault.kind == QLatin1String(k.kind)
            && fault.widget.startsWith(QLatin1String(k.widget)) && fault.text.contains(QString::fromUtf8(k.text)))
            return &k;
    }
    return nullptr;
}

} // namespace kelvra::test
