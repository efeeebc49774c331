#pragma once
// The drawing kit of the avatar image service: one painter per part of a portrait, each
// drawing variant `index` of its part on a 100 × 100 canvas in the look (`Ink`) of a
// style. Variants differ in shape, so every value of a part is told apart at a glance.
// Only what the client's SVG renderer draws is used: paths, circles, ellipses, rects and
// groups.

#include <QString>

namespace kelvra::backend::avatar_art {

// How a style inks its shapes: filled colour portraits, hand-drawn outlines or black line art.
struct Ink {
    QString line;       // outline colour
    double lineWidth;   // 0: no outlines
    bool monochrome;    // black-and-white: fills become white or black
};

[[nodiscard]] QString num(double v);

// Each returns SVG elements (no group) for variant index of count; colours are "#rrggbb".
[[nodiscard]] QString headShape(int index, const QString &skin, const Ink &ink);
[[nodiscard]] QString body(int index, const QString &cloth, const Ink &ink);
[[nodiscard]] QString hair(int index, const QString &colour, const Ink &ink);
[[nodiscard]] QString eyes(int index, const Ink &ink);
[[nodiscard]] QString eyebrows(int index, const Ink &ink);
[[nodiscard]] QString nose(int index, const Ink &ink);
// sad: the mouth turns down.
[[nodiscard]] QString mouth(int index, bool sad, const Ink &ink);
[[nodiscard]] QString glasses(int index, const Ink &ink);
[[nodiscard]] QString eyepatch(const Ink &ink);
[[nodiscard]] QString beard(int index, const QString &colour, const Ink &ink);
[[nodiscard]] QString earrings(int index, const Ink &ink);
[[nodiscard]] QString mask(int index, const Ink &ink);
[[nodiscard]] QString flowers(const Ink &ink);
[[nodiscard]] QString freckles(const Ink &ink);

} // namespace kelvra::backend::avatar_art
