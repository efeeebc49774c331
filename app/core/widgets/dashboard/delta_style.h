#pragma once
// How a change against the previous period reads: «+12%» in green when it is good news,
// in orange when it is not, «estável» in grey when it rounds to nothing.

#include "platform/ui/tokens.h"

#include <QString>
#include <optional>

namespace kelvra {

struct DeltaStyle {
    QString text;
    ui::Rgba color;
    char32_t icon = 0;

    // Nothing without a (finite) delta; 0.1 means +10 %.
    [[nodiscard]] static std::optional<DeltaStyle> of(std::optional<double> delta, bool higherIsBetter);
};

} // namespace kelvra
