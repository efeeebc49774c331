/*
 * Lays out a grid of questions, each with a short stub and five bubbles, and marks some answers in
 * reading order. The grid adapts to the cover size, and a seeded generator picks the answers, so a
 * given size yields the same sheet in each frame. Two clocks run together: columns are revealed
 * from left to right, while a front moves through the question numbers and pops in the marks. A
 * row of timing strokes along the bottom edge closes the drawing.
 */
#include "core/widgets/profile_cover/painters/gabarito_cover_painter.h"

#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

namespace gabarito_cover {
constexpr std::uint64_t kSeed = 2027;
constexpr double kRowPitch = 31;
constexpr double kColumnWidth = 106;
} // namespace gabarito_cover

void GabaritoCoverPainter::draw(CoverSketch &out, QSizeF size) const
{
    using namespace ui::canvas;
    using namespace gabarito_cover;
    const double t = easeOutCubic(clampedProgress());
    if (t <= 0)
        return;
    const double w = size.width();
    const double h = size.height();
    const QColor white(Qt::white);
    const QColor accent = spec().accent;
    // The clamps keep at least one row and three columns on tiny covers, which also avoids a
    // division by zero below. At 1000 by 100 there are 3 rows and 9 columns, with the first row at
    // y = 19.
    const int rows = std::clamp(int(std::floor(h / kRowPitch)), 1, 4);
    const int cols = std::clamp(int(std::round(w / kColumnWidth)), 3, 10);
    const int questions = rows * cols;
    const double cw = w / cols;
    const double firstRow = (h - kRowPitch * rows) / 2 + kRowPitch / 2;
    const double front = questions * t;
    SeededRandom random(kSeed);
    for (int i = 0; i < questions; ++i) {
        // Both draws come before any skip, so a question keeps its answer while its column is
        // still hidden.
        const int answer = random.nextInt(5);
        const bool marked = random.nextDouble() < 0.62;
        const int row = i / cols;
        const int col = i % cols;
        const double g = revealWindow(t, 0.3 * col / cols);
        if (g <= 0)
            continue;
        const double x0 = col * cw + 20;
        const double y = firstRow + row * kRowPitch;
        out.line("stub", {x0 - 14, y}, {x0 - 8, y}, atOpacity(white, 0.1 * g * fall((x0 - 12) / w)), {1.4, true});
        for (int k = 0; k < 5; ++k) {
            const double x = x0 + 15 * k;
            if (x > w + 5)
                break;
            const double f = fall(x / w);
            if (f <= 0.2)
                continue;
            out.ring("bubble", {x, y}, 5, atOpacity(white, 0.1 * g * f), {0.9});
            if (!marked || k != answer)
                continue;
            // Question i is marked while front goes from i to i + 1. With 27 questions at t = 0.5
            // front is 13.5, so question 13 is half way and question 14 has no mark yet.
            double s = std::clamp(front - i, 0.0, 1.0);
            if (s <= 0)
                continue;
            if (s < 1)
                s = easeOutBack(s);
            // The back easing can pass 1, which makes the mark pop; the cap holds its radius to
            // 4.56, inside the bubble's radius of 5.
            s = std::clamp(s, 0.0, 1.2);
            out.disc("mark", {x, y}, 3.8 * s, atOpacity(accent, 0.22 * f));
        }
    }
    for (int i = 0; i < 2 * cols; ++i) {
        const double x = 14 + i * w / (2 * cols);
        // Strokes are 7 long, so this stop keeps their ends at least 1 short of the right edge.
        if (x > w - 8)
            break;
        out.line("timing", {x, h - 5}, {x + 7, h - 5}, atOpacity(accent, 0.14 * t * fall(x / w)), {2});
    }
}

} // namespace kelvra
