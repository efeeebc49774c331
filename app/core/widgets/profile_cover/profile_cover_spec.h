#pragma once
// The one input of a cover painter: the accent, the intro's progress (0 nothing yet, 1 the
// whole picture) and the horizontal fraction around which the drawing is dimmed (where the
// avatar sits; 0 or less switches the dimming off).

#include <QColor>
#include <QLinearGradient>
#include <QSizeF>

namespace kelvra {

struct ProfileCoverSpec {
    QColor accent;
    double progress = 0;
    double falloffCenter = 0;

    // The dimming factor at the horizontal fraction x: 0.15 over the centre rising linearly
    // to 1 at 0.22 of the width away, 1 everywhere when the dimming is off.
    [[nodiscard]] double falloff(double x) const;
    // A horizontal gradient over (0, 0, width, height) whose 11 stops (0, 0.1 … 1) carry the
    // colour with its opacity times the falloff there; strokes painted with it dim by position.
    [[nodiscard]] QLinearGradient falloffShader(QSizeF size, const QColor &colour) const;

    friend bool operator==(const ProfileCoverSpec &, const ProfileCoverSpec &) = default;
};

} // namespace kelvra
