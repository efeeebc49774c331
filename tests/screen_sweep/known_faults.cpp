#include "screen_sweep/known_faults.h"

#include <array>

namespace kelvra::test {

namespace {

// Keep each entry as narrow as its fault: its route, its width where it shows at one only.
// None at present; an entry reads as:
//   {"/route/:id", 1440, "cut", "kelvra::ui::TextBlockView", "a part of the text", "what a reader sees"},
constexpr std::array<KnownFault, 0> kKnown{};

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
