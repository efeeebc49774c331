/*
 * Rules the area with vertical and horizontal lines at a fixed step, every fifth one stronger, and
 * lays a glow over the top right. Progress does not move anything here; it just scales the
 * opacities. There is no early return, so at progress 0 the lines and the glow are still added to
 * the sketch.
 */
#include "core/widgets/profile_cover/painters/malha_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>

namespace kelvra {

namespace malha_cover {
constexpr double kStep = 22;
constexpr int kMajorEvery = 5;
} // namespace malha_cover

void MalhaCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace malha_cover;
    // The raw progress, neither clamped nor shaped.
    const double a = spec().progress;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    const auto colourOf = [&](bool major, double v) {
        return major ? atOpacity(accent, 0.16 * a * v) : atOpacity(white, 0.045 * a * v);
    };
    int n = 0;
    // n counts lines alongside x, so strong lines fall at 0, 110, 220 and so on.
    for (double x = 0; x <= w; x += kStep, ++n) {
        const bool major = n % kMajorEvery == 0;
        const double v = fall(x / w);
        // Minor vertical lines appear just where fall reaches 0.9, while major ones are kept
        // everywhere and merely fade.
        if (!major && v < 0.9)
            continue;
        out.line(major ? "majorV" : "minorV", {x, 0}, {x, h}, colourOf(major, v), {major ? 1.0 : 0.7});
    }
    // The count restarts so that the top line is a strong one again.
    n = 0;
    for (double y = 0; y <= h; y += kStep, ++n) {
        const bool major = n % kMajorEvery == 0;
        out.line(major ? "majorH" : "minorH", {0, y}, {w, y}, colourOf(major, 1), {major ? 1.0 : 0.7});
    }
    out.glow("glow", {0.925 * w, 0.05 * h}, 1.1 * std::min(w, h), atOpacity(accent, 0.22 * a), atOpacity(accent, 0));
}

} // namespace kelvra
