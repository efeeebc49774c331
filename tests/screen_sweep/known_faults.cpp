#include "screen_sweep/known_faults.h"

#include <iterator>

namespace kelvra::test {

namespace {

// Keep each entry as narrow as its fault: its route, its width where it shows at one only.
constexpr KnownFault kKnown[] = {
    // The presentation's slides 7 and 8 draw their stages scaled down: the sweep finds the
    // sample month's last column (slide 7 at 420) and the sample card's QR caption (slide 8)
    // past their clips, while the pictures show them whole. Not yet told apart from a real
    // cut: the recorded positions may be the unscaled ones.
    {"/presentation@slides", 420, "cut", "kelvra::StageLabel", "", "slide 7 at 420: the sample month's last weekday letter past its clip"},
    {"/presentation@slides", 420, "cut", "kelvra::stage::Grade", "", "slide 7 at 420: the sample month's last column of days past its clip"},
    {"/presentation@slides", 0, "cut", "kelvra::PlayerCardWidget", "", "slide 8: the sample card's QR caption outside its clip"},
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
